#!/usr/bin/env bash
# vorkel-sim play driven through tmux as a user would drive it, reading the
# screen as a user reads it.
#  1. CrewDemo: ? opens the help overlay (the Vorkel's keys, the scenario's
#     description), F1 closes it; a typed capital E is explained and not
#     taken; e sends Ann Lee out; the arrow keys walk her in her own frame
#     (the frame of her ship, which she leaves turned as it is): a step that
#     keeps her inside the airlock box takes nobody aboard, walking out and
#     back in does, and the focus comes back to the ship.
#  2. Docked: the state panel, status updates hidden until F3, the columns
#     kept when the terminal narrows, e moves Ann Lee over to Miner2 through
#     the docking port, F2 saves (into the scratch copy of the world, never
#     into the world itself), q quits with status 0 and the terminal given back.
#  3. A crafted scenario: a unit named with the C1 control CSI (byte 0x9B)
#     shows as CARG\x9B01, in its column, on the screen and in the transcript;
#     its tank line that the Vorkel cannot read is told at once.
#  4. Mission at 80x24, the whole path in one session: the hints begin with
#     help and quit; ':' takes the script's commands (dock, a mistyped one
#     with its likely meaning, a failed expect); a unit made by 7 counts down
#     to its set-down at place 1, the next going to place 2; Shift+Tab and
#     the F4 list move the focus; the panel keeps its height; EVA, F2, q
#     names the command that plays the save again, and that command brings
#     the mission back with its own description.
#   play_tmux.sh VORKEL_SIM WORLD WORK
set -euo pipefail
sim="$1" world="$2" work="$3"
rm -rf "$work" && mkdir -p "$work"
session="vorkel-play-test-$$"
export TMUX_TMPDIR="$work"  # a server of its own, away from any user's
cleanup() { tmux kill-server 2>/dev/null || true; }
trap cleanup EXIT

screen() { tmux capture-pane -p -t "$session"; }
fail() {
  echo "$1" >&2
  screen >&2
  exit 1
}
# Waits up to 10 s for the text (fixed string) on the screen.
wait_for() {
  for _ in $(seq 100); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "not on the screen: $1"
}
# Waits up to 10 s for a line that matches the extended regular expression.
wait_for_re() {
  for _ in $(seq 100); do
    if screen | grep -qE -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "no line on the screen matches: $1"
}
# Waits up to 10 s until the text is gone from the screen.
wait_gone() {
  for _ in $(seq 100); do
    if ! screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "still on the screen: $1"
}
keys() { tmux send-keys -t "$session" "$@"; }
start_play() {  # SCENARIO TRANSCRIPT
  tmux kill-server 2>/dev/null || true
  # Each session on a server of its own: a server just told to end may still
  # hold its socket while a new one starts, which then dies at once.
  export TMUX_TMPDIR="$work/tmux-$(basename "$1")"
  mkdir -p "$TMUX_TMPDIR"
  tmux new-session -d -s "$session" -x "${COLUMNS_WIDE:-160}" -y "${LINES_HIGH:-48}" \
    "TMPDIR='$work' '$sim' play $1 --world '${3:-$world}' --transcript '$2' 2>'$2.err'; echo \"play exit \$?\"; sleep 30"
}
# The screen row (from 1) of the first line that matches the regular expression.
row_of() { screen | grep -nE -- "$1" | head -1 | cut -d: -f1; }
quit_play() {
  keys q
  wait_for "play exit 0"
  # The terminal is back: the screen no longer shows the play screen.
  if screen | grep -qF "vorkel-sim play  t "; then fail "the play screen is still up after q"; fi
}

# ---------------------------------------------------------------- 1. EVA
start_play CrewDemo "$work/eva.txt"
wait_for "focus Miner1 (Vorkel, landed)"
wait_for "crew: Capt Ann Lee, 62 kg"
keys '?'
wait_for "Keys of the Vorkel"
wait_for "Scenario CrewDemo"
wait_for "to send her out on EVA"
wait_for_re "^ *\| e +EVA"
keys F1
wait_gone "Keys of the Vorkel"
keys E
wait_for "Shift+E is not a key of the Vorkel; e is EVA"
keys e
wait_for "EVA OK - Ann Lee left the ship"
wait_for "crew: nobody aboard"
keys Tab
wait_for "focus UMmu_Capt-Ann_Lee (UMmu"
# She stands at the EVA position (1.7, 1.2, -0.2) of Miner1, inside its box
# (x -3..3, z -7..7): Miner1 is at a bearing of atan2(-1.7, 0.2), 277.
wait_for_re "^Miner1 .* 277( |$)"
wait_for "UMmu_Capt-Ann_Lee is in the airlock box"
# One step left, to x 0.7: still inside, and one who has just gone out is
# not taken back from inside.
keys Left
wait_for_re "^Miner1 .* 286( |$)"
sleep 1
wait_for "focus UMmu_Capt-Ann_Lee (UMmu"
# Three steps right, to x 3.7: outside the box (bearing 273); up is ahead,
# +z, to z 0.8 (bearing 258).
keys Right Right Right
wait_for_re "^Miner1 .* 273( |$)"
wait_gone "is in the airlock box"
keys Up
wait_for_re "^Miner1 .* 258( |$)"
sleep 1  # seen outside by the ship's scan
# One step left, to x 2.7: back inside, and aboard.
keys Left
wait_for 'Capt "Ann Lee" aged 34 entered into our ship'
wait_for "focus Miner1 (Vorkel, landed)"
wait_for "crew: Capt Ann Lee, 62 kg"
quit_play
grep -q " key Miner1 shift+E passed" "$work/eva.txt"
grep -q " key Miner1 e taken" "$work/eva.txt"
grep -q " delete UMmu_Capt-Ann_Lee" "$work/eva.txt"

# ----------------------------------------------------------- 2. transfer
start_play Docked "$work/transcript.txt"
wait_for "focus Miner1 (Vorkel, landed)"
wait_for "Controls: SHF+C = grapple/release"
wait_for "docked: Miner2 (port 0 to 0)"
wait_for "crew: Capt Ann Lee, 62 kg"
wait_for "slot: empty"
# The status line's rewrites stay out of the events until F3.
sleep 2.5
if screen | grep -qE "^[0-9.]+ hud Miner1 21 Status: "; then fail "status updates shown by default"; fi
keys F3
wait_for_re "^[0-9.]+ hud Miner1 21 Status: Autospawn disabled\. Rock tanks at "
keys F3
wait_gone "hud Miner1 21 Status: "
# Narrow terminals keep name, distance, bearing and the dock: Miner2 stands
# 7 m ahead, docked to Miner1.
tmux resize-window -t "$session" -x 60 -y 40
wait_for_re "^Miner2 +.* 7\.0 +0 +=Miner1"
tmux resize-window -t "$session" -x 40 -y 40
wait_for_re "^vessel +dist m +brg"
wait_for_re "^=Miner2 +7\.0 +0"
tmux resize-window -t "$session" -x 160 -y 48
keys e
wait_for "Transfer to docked ship Ok - Ann Lee transfered"
wait_for "crew: nobody aboard"
keys F2
wait_for "saved Scenarios/Saved/"
quit_play
grep -qF "saved $work/vorkel-play-" "$work/transcript.txt.err" || fail "the save is not named"
grep -qF "Play it again with:" "$work/transcript.txt.err" || fail "no command to play it again"
grep -q " key Miner1 e taken" "$work/transcript.txt"
grep -q " save Scenarios/Saved/" "$work/transcript.txt"
if [ -d "$world/Scenarios/Saved" ]; then
  echo "play wrote into the world folder" >&2
  exit 1
fi
# ------------------------------------------------ 3. unprintable bytes
printf 'BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\nBEGIN_FOCUS\n  Ship Miner1\nEND_FOCUS\n%s\n' \
  'BEGIN_SHIPS' >"$work/crafted.scn"
printf 'Miner1:Vorkel\n  STATUS Landed Vesta\n  POS 12.5 -3.25\n  HEADING 45\n  OreTankLevel lots\nEND\n' \
  >>"$work/crafted.scn"
printf 'CARG\x9b01:UCGO\\Cargos\\CargoRock\n  STATUS Landed Vesta\n  POS 12.50001 -3.25\nEND\n' \
  >>"$work/crafted.scn"
printf 'END_SHIPS\n' >>"$work/crafted.scn"
start_play "$work/crafted.scn" "$work/crafted.txt"
wait_for "focus Miner1 (Vorkel, landed)"
# A line the Vorkel did not take is told at once, as run tells it.
wait_for "! crafted.scn:12: Miner1: OreTankLevel lots: OreTankLevel needs a number"
wait_for_re '^CARG\\x9B01 +UCGO'
keys Tab
wait_for 'focus CARG\x9B01 ('
wait_for_re '^[0-9.]+ focus CARG\\x9B01 '  # the event, in the screen's list
quit_play
grep -qF ' focus CARG\x9B01' "$work/crafted.txt" || fail "no escaped focus line in the transcript"
if LC_ALL=C grep -q $'\x9b' "$work/crafted.txt"; then fail "a raw 0x9B byte in the transcript"; fi

# ------------------------------------------- 4. the mission in one session
COLUMNS_WIDE=80 LINES_HIGH=24 start_play Mission "$work/mission.txt"
wait_for "focus Miner1 (Vorkel, landed)"
wait_for_re '^\? help  q quit  : command'
listRow=$(row_of '^vessel ')
keys :
wait_for_re '^:'
keys 'dock Miner1 0 Miner2 0' Enter
wait_for "docked: Miner2 (port 0 to 0)"
keys : 'dokc Miner1 0' Enter
wait_for 'unknown command "dokc" (did you mean dock?)'
keys : 'expect vessel Miner9' Enter
wait_for "expect FAILED vessel Miner9"
keys 6 6 7
wait_for_re "slot: CargoRock 20 kg, set down in (10|9|8) s at place 1"
wait_for "next unit to place 2 of 6"
[ "$(row_of '^vessel ')" = "$listRow" ] || fail "the vessel list moved when the panel changed"
keys BTab
wait_for "focus Miner2 (Vorkel, landed)"
keys F4
wait_for "focus: Up/Down, Enter picks"
keys Up Enter
wait_gone "focus: Up/Down, Enter picks"
wait_for "focus Miner1 (Vorkel, landed)"
wait_for_re "slot: CargoRock 20 kg, set down in [1-8] s at place 1"  # counting down
# Set down 10 s after it was made, on the simulation's clock (warp 1).
wait_for "create CARG01 UCGO"
wait_for "slot: empty"
keys F2
wait_for "saved Scenarios/Saved/"
quit_play
grep -q "Play it again with:" "$work/mission.txt.err" || fail "no command to play the save again"
again=$(grep -A1 "Play it again with:" "$work/mission.txt.err" | tail -1 | sed 's/^ *//')
savedWorld=${again##* --world }
savedFile=$(echo "$again" | sed -E 's/^.* play (.*) --world .*$/\1/')
[ -f "$savedFile" ] || fail "the command names no saved file: $again"
COLUMNS_WIDE=100 LINES_HIGH=40 start_play "$savedFile" "$work/again.txt" "$savedWorld"
wait_for "focus Miner1 (Vorkel, landed)"
wait_for "docked: Miner2 (port 0 to 0)"
keys '?'
wait_for "Miner1 stands on the ground with an empty rock tank"
keys q q
wait_for "play exit 0"

echo "play under tmux: ok"
