#!/usr/bin/env bash
# vorkel-sim play driven through tmux as a user would drive it: the Docked
# scenario, e moves Ann Lee over to Miner2 through the docking port, F2 saves
# (into the scratch copy of the world, never into the world itself), q quits
# with status 0 and the terminal given back.
#   play_tmux.sh VORKEL_SIM WORLD WORK
set -euo pipefail
sim="$1" world="$2" work="$3"
rm -rf "$work" && mkdir -p "$work"
session="vorkel-play-test-$$"
export TMUX_TMPDIR="$work"  # a server of its own, away from any user's
cleanup() { tmux kill-server 2>/dev/null || true; }
trap cleanup EXIT

screen() { tmux capture-pane -p -t "$session"; }
# Waits up to 10 s for the text on the screen.
wait_for() {
  for _ in $(seq 100); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "not on the screen: $1" >&2
  screen >&2
  return 1
}

tmux new-session -d -s "$session" -x 160 -y 48 \
  "TMPDIR='$work' '$sim' play Docked --world '$world' --transcript '$work/transcript.txt'; echo \"play exit \$?\"; sleep 30"
wait_for "focus Miner1 (Vorkel, landed)"
wait_for "Controls: SHF+C = grapple/release"
tmux send-keys -t "$session" e
wait_for "Transfer to docked ship Ok - Ann Lee transfered"
tmux send-keys -t "$session" F2
wait_for "saved Scenarios/Saved/"
tmux send-keys -t "$session" q
wait_for "play exit 0"
# The terminal is back: the screen no longer shows the play screen.
if screen | grep -qF "vorkel-sim play  t "; then
  echo "the play screen is still up after q" >&2
  exit 1
fi
wait_for "saved scenarios are in $work/vorkel-play-"
grep -q " key Miner1 e taken" "$work/transcript.txt"
grep -q " save Scenarios/Saved/" "$work/transcript.txt"
if [ -d "$world/Scenarios/Saved" ]; then
  echo "play wrote into the world folder" >&2
  exit 1
fi
echo "play under tmux: ok"
