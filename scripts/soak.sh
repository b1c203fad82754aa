#!/usr/bin/env bash
# Soak: ten Vorkels on a fresh copy of the sample world, driven by a
# generated script that keeps the world the same size while units and crew
# vessels come and go through the module's own roads only, never a deletion
# by the script: each ship makes one unit at the start; from then on, every
# minute, every ship grapples its unit (the host deletes the loose vessel)
# and sets it down again (a new vessel), and one ship sends its pilot out on
# EVA and back in (a crew vessel made, and deleted as she comes aboard). The
# world is saved every simulated hour.
#
#   scripts/soak.sh [HOURS] [BUILD_DIR]     default 24 hours, build/release
#
# Runs vorkel-sim for one hour and for HOURS hours and prints each run's peak
# resident size; passes when the longer run's peak is within 10 % of the
# one-hour run's and every hourly save loads and runs again. Not part of the
# test suite: 24 hours take some seconds to minutes. Work folder: BUILD_DIR/soak/.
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

# The scenario: Miner0 .. Miner9 in a row 230 m apart, each with its pilot,
# autospawn off: the units are the ten the script has made at the start.
{
  printf 'BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\n'
  printf 'BEGIN_FOCUS\n  Ship Miner0\nEND_FOCUS\nBEGIN_SHIPS\n'
  for i in 0 1 2 3 4 5 6 7 8 9; do
    printf 'Miner%d:Vorkel\n  STATUS Landed Vesta\n  POS %s -3.25\n  HEADING 45\n' \
      "$i" "$(awk "BEGIN { printf \"%.4f\", 12.5 + 0.05 * $i }")"
    printf '  UMMUCREW Capt-Pat_P%c-30-70-70\n' "$(printf "\\x$(printf %x $((65 + i)))")"
    printf '  OreTankLevel 40\n  Autospawn 0\nEND\n'
  done
  printf 'END_SHIPS\n'
} >"$work/world/Scenarios/Soak.scn"

# The script, for HOURS hours. At second 30 + j ship j makes a unit (key 7;
# a key goes to the focus of its step, so one ship a second), set down ten
# seconds later: CARG01 .. CARG10 in ship order. From the second
# minute on, at second 20 + j of each minute, ship j grapples its unit, the
# only one within its 50 m, and sets it down again in the same step, under
# the lowest name still free then (the grappled unit's goes at the end of
# the step), so the names move on. The ship of the minute (each in turn)
# sends its pilot out at second 2, walks her 20 m away and back into the
# airlock. So every minute ten units and one crew vessel are made and as
# many deleted, by the module and the host alone, and the world is the same
# size at the end of every minute: the hourly saves must hold the ten ships
# and ten units, and no crew vessel (an expect line).
script() {
  local minutes=$(( $1 * 60 )) k b i j letter walker
  for j in 0 1 2 3 4 5 6 7 8 9; do
    echo "$((30 + j)) focus Miner$j"
    echo "$((30 + j)) key 7"
  done
  for ((k = 0; k < minutes; k++)); do
    b=$((k * 60)) i=$((k % 10))
    letter="$(printf "\\x$(printf %x $((65 + i)))")"
    walker="UMmu_Capt-Pat_P$letter"
    echo "$((b + 2)) focus Miner$i"
    echo "$((b + 2)) key E"
    echo "$((b + 5)) place $walker Miner$i 0 0 20"
    echo "$((b + 8)) place $walker Miner$i 0 2 0"
    if ((k > 0)); then
      for j in 0 1 2 3 4 5 6 7 8 9; do
        echo "$((b + 20 + j)) focus Miner$j"
        echo "$((b + 20 + j)) key C"
      done
    fi
    if ((k % 60 == 59)); then
      echo "$((b + 59)) expect novessel $walker"
      echo "$((b + 59)) save Scenarios/Soak/hour$(((k + 1) / 60)).scn"
    fi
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
transcript="$work/transcript-${hours}h.txt"
echo "units created: $(grep -c ' create CARG' "$transcript"), deleted: $(grep -c ' delete CARG' "$transcript"); EVAs: $(grep -c ' create UMmu_' "$transcript"), boardings: $(grep -c ' delete UMmu_' "$transcript")"
status=0
for f in "$work"/world/Scenarios/Soak/hour*.scn; do
  ships=$(grep -c '^Miner[0-9]:Vorkel$' "$f") units=$(grep -c '^CARG[0-9]*:UCGO' "$f") all=$(grep -c '^[^ ].*:' "$f")
  if [ "$ships/$units/$all" != "10/10/20" ]; then
    echo "$(basename "$f"): $ships ships, $units units, $all vessels; the world changed size" >&2
    status=1
  fi
done
echo "every hourly save holds 10 ships and 10 units: $([ "$status" = 0 ] && echo yes || echo NO)"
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
