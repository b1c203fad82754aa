#!/usr/bin/env bash
# Saves that are interrupted or that do not fit leave the last good scenario.
#  1. vorkel-sim saves a scenario of 40 Vorkels at every step and is killed
#     (SIGKILL) at a random moment, KILLS times; after every kill the file
#     loads, holds all 40 ships and ends with its END_SHIPS line; the next
#     save removes what the killed ones left beside it.
#  2. A disk too small for the save (a 1 MB tmpfs, where the machine lets
#     this user mount one; else a file size limit, which fails the write in
#     the same way): the run says it cannot write the scenario, exits 2, and
#     the scenario saved there before is unchanged, byte for byte.
#   save_interrupted.sh VORKEL_SIM WORLD WORK [KILLS]
set -euo pipefail
sim="$1" world="$2" work="$3" kills="${4:-40}"
umount "$work/disk" 2>/dev/null || true  # left by a run that was killed
rm -rf "$work" && mkdir -p "$work"
cp -r "$world" "$work/world"
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Forty Vorkels in a row, each with a pilot and a tank.
ships=40
{
  printf 'BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\nBEGIN_FOCUS\n  Ship Miner0\nEND_FOCUS\n'
  printf 'BEGIN_SHIPS\n'
  for ((i = 0; i < ships; i++)); do
    printf 'Miner%d:Vorkel\n  STATUS Landed Vesta\n  POS %d.5 -3.25\n  HEADING 45\n' "$i" $((10 + i))
    printf '  UMMUCREW Capt-Pat_Pilot%d-30-70-70\n  OreTankLevel 40\nEND\n' "$i"
  done
  printf 'END_SHIPS\n'
} >"$work/world/Scenarios/Many.scn"
for ((t = 0; t < 100000; t++)); do echo "$t save Scenarios/Kept.scn"; done >"$work/saves.script"

# The saved scenario loads, with every ship, and is complete.
check_kept() {
  local kept="$work/world/Scenarios/Kept.scn" out
  out="$("$sim" run "$kept" --world "$work/world" --check 2>&1)" || fail "$1: does not load: $out"
  [[ "$out" == *"($ships vessels"* ]] || fail "$1: not every ship: $out"
  [ "$(tail -n 1 "$kept")" = "END_SHIPS" ] || fail "$1: not complete"
}

# A first save to kill the later ones over.
"$sim" run Many --world "$work/world" --until 0 --save "$work/world/Scenarios/Kept.scn" \
  >/dev/null || fail "the first save"
check_kept "the first save"

for ((k = 1; k <= kills; k++)); do
  "$sim" run Many --world "$work/world" --script "$work/saves.script" --until 100000 \
    --no-progress >/dev/null 2>&1 &
  pid=$!
  sleep "0.$((RANDOM % 30 + 5))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  check_kept "after kill $k"
done
# What a killed save leaves beside the file goes with the next save.
"$sim" run Many --world "$work/world" --until 0 --save "$work/world/Scenarios/Kept.scn" \
  >/dev/null || fail "the save after the kills"
if ls -A "$work/world/Scenarios" | grep -q '\.new-'; then fail "files of killed saves are left"; fi
echo "$kills kills during saves: every one left a scenario that loads"

# 2. A disk too small for the save.
disk="$work/disk"
mkdir -p "$disk"
mounted=0
if mount -t tmpfs -o size=1m tmpfs "$disk" 2>/dev/null; then
  mounted=1
  trap 'umount "$disk" 2>/dev/null || true' EXIT
fi
"$sim" run Demo --world "$work/world" --until 0 --save "$disk/s.scn" >/dev/null || fail "the save"
cp "$disk/s.scn" "$work/before.scn"
status=0
if ((mounted)); then
  # Fill the disk, then save the bigger scenario where the small one lies.
  dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
  "$sim" run Many --world "$work/world" --until 0 --save "$disk/s.scn" >"$work/out.txt" \
    2>"$work/err.txt" || status=$?
  how="a full 1 MB disk"
else
  (trap '' XFSZ; ulimit -f 2; exec "$sim" run Many --world "$work/world" --until 0 \
    --save "$disk/s.scn") >"$work/out.txt" 2>"$work/err.txt" || status=$?
  how="a file size limit of 2 KB"
fi
[ "$status" = 2 ] || fail "$how: exit status $status, not 2: $(cat "$work/err.txt")"
grep -q "s.scn: cannot write the scenario" "$work/err.txt" || fail "$how: $(cat "$work/err.txt")"
cmp -s "$disk/s.scn" "$work/before.scn" || fail "$how: the scenario saved before changed"
if ls -A "$disk" | grep -q '\.new-'; then fail "$how: a half-written file is left"; fi
echo "$how: exit 2, the message, the scenario saved before unchanged"
