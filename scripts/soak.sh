#!/usr/bin/env bash
# Soak: ten Vorkels with autospawn on a fresh copy of the sample world, driven
# by a generated script that, for every ship every ten minutes, grapples the
# nearest unit back (which deletes it; the release that follows makes a new
# one), sends the pilot out on EVA, walks them away and back into the
# airlock, and produces a unit; the world is saved every simulated hour.
#
#   scripts/soak.sh [HOURS] [BUILD_DIR]     default 24 hours, build/release
#
# Runs vorkel-sim for one hour and for HOURS hours and prints each run's peak
# resident size; passes when the longer run's peak is within 10 % of the
# one-hour run's and every hourly save loads and runs again. Not part of the
# test suite: 24 hours take some minutes. Work folder: BUILD_DIR/soak/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

hours="${1:-24}"
build="$(cd "${2:-$BUILD_ROOT/release}" && pwd)"
sim="$build/bin/vorkel-sim"
work="$build/soak"
[ -x "$sim" ] || { echo "no $sim: build it first (scripts/test.sh release)" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
cp -r "$ROOT/world" "$work/world"
mkdir -p "$work/world/Scenarios/Soak"

# The scenario: Miner0 .. Miner9 in a row 230 m apart, each with its pilot.
{
  printf 'BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\n'
  printf 'BEGIN_FOCUS\n  Ship Miner0\nEND_FOCUS\nBEGIN_SHIPS\n'
  for i in 0 1 2 3 4 5 6 7 8 9; do
    printf 'Miner%d:Vorkel\n  STATUS Landed Vesta\n  POS %s -3.25\n  HEADING 45\n' \
      "$i" "$(awk "BEGIN { printf \"%.4f\", 12.5 + 0.05 * $i }")"
    printf '  UMMUCREW Capt-Pat_P%c-30-70-70\n' "$(printf "\\x$(printf %x $((65 + i)))")"
    printf '  OreTankLevel 40\n  Autospawn 1\n  SpawnTime 60\n  RefillRate 0.5\nEND\n'
  done
  printf 'END_SHIPS\n'
} >"$work/world/Scenarios/Soak.scn"

# The script, for HOURS hours.
script() {
  local until=$(( $1 * 3600 )) t i letter
  for ((t = 0; t < until; t += 600)); do
    for i in 0 1 2 3 4 5 6 7 8 9; do
      letter="$(printf "\\x$(printf %x $((65 + i)))")"
      local s=$((t + 30 * i + 1)) walker="UMmu_Capt-Pat_P$letter"
      echo "$s focus Miner$i"
      echo "$((s + 1)) key E"
      echo "$((s + 5)) place $walker Miner$i 0 0 20"
      echo "$((s + 10)) place $walker Miner$i 0 2 0"
      echo "$((s + 15)) focus Miner$i"
      echo "$((s + 15)) key 7"
      echo "$((s + 25)) key C"
      echo "$((s + 29)) key C"
    done
    if (( t % 3600 == 3000 )); then echo "$((t + 599)) save Scenarios/Soak/hour$(( (t + 600) / 3600 )).scn"; fi
  done
}

# Runs the soak for $1 hours; prints the peak resident size in KB.
run_for() {
  script "$1" >"$work/soak-$1h.script"
  (cd "$work" && /usr/bin/time -f '%M' -o "$work/peak-$1h.txt" "$sim" run Soak --world "$work/world" \
    --script "$work/soak-$1h.script" --until $(( $1 * 3600 )) --step 1 >"$work/transcript-$1h.txt" \
    2>"$work/errors-$1h.txt") || { echo "soak of $1 h failed:" >&2; tail "$work/errors-$1h.txt" >&2; exit 1; }
  cat "$work/peak-$1h.txt"
}

start=$(date +%s)
peak1="$(run_for 1)"
peakN="$(run_for "$hours")"
echo "peak resident size: $peak1 KB after 1 h, $peakN KB after $hours h"
echo "units created: $(grep -c ' create CARG' "$work/transcript-${hours}h.txt"), deleted: $(grep -c ' delete CARG' "$work/transcript-${hours}h.txt"); EVAs: $(grep -c 'create UMmu_' "$work/transcript-${hours}h.txt")"
status=0
for f in "$work"/world/Scenarios/Soak/hour*.scn; do
  if ! "$sim" run "$f" --world "$work/world" --until 60 --step 1 >/dev/null 2>"$work/reload.err"; then
    echo "saved $(basename "$f") does not run again: $(cat "$work/reload.err")" >&2
    status=1
  fi
done
echo "hourly saves reloaded: $(ls "$work"/world/Scenarios/Soak/hour*.scn | wc -l)"
if awk "BEGIN { exit !($peakN > 1.1 * $peak1) }"; then
  echo "memory grew: more than 10 % above the one-hour peak" >&2
  status=1
fi
echo "soak took $(( $(date +%s) - start )) s"
exit "$status"
