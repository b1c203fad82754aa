#!/usr/bin/env bash
# Builds the Release build and runs the demo of the whole mission: the
# scenario Mission driven by scripts/mission.script (mining, seven rock
# cargo units, grapple and release, autospawn, EVA and back, a transfer to a
# docked ship, a save), then the saved scenario reloaded and driven on by
# scripts/mission.then. Every step is checked by an expect line.
#
# Everything goes into one output folder, named at the end: the transcripts,
# the saved scenario, the state JSON, the maps and the timelines of both
# runs (SVG, and PNG when rsvg-convert is there) and summary.txt. The runs
# work on a fresh copy of the sample world, so the source tree stays clean.
#
#   scripts/demo.sh [OUTPUT_FOLDER]    default: build/release/demo
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

stage "packages"
ensure_packages "${BASE_PACKAGES[@]}" librsvg2-bin

stage "Release: build vorkel-sim and the module"
dir="$BUILD_ROOT/release"
configure_and_build "$dir" Release vorkel-sim Vorkel
sim="$dir/bin/vorkel-sim"

out="$(mkdir -p "${1:-$dir/demo}" && cd "${1:-$dir/demo}" && pwd)"
work="$out/world"
rm -rf "$work" "$out"/*.txt "$out"/*.svg "$out"/*.png "$out"/*.json "$out"/*.scn
mkdir -p "$work"
cp -R "$ROOT/world/." "$work/"

status=0
run_part() { # TITLE SCENARIO SCRIPT UNTIL TRANSCRIPT TIMELINE
  stage "$1"
  "$sim" run "$2" --world "$work" --script "$ROOT/scripts/$3" --until "$4" \
    --plot "$out/$6.svg" >"$out/$5" || status=$?
  grep -E ' (expect|save|map) ' "$out/$5" || true
}
run_part "vorkel-sim run Mission: the whole mission" Mission mission.script 112 transcript.txt \
  timeline
run_part "vorkel-sim run MissionSaved: the saved scenario, reloaded" MissionSaved mission.then 130 \
  transcript-reload.txt timeline-reload

for f in map-units map-eva map-docked map-reloaded timeline timeline-reload; do
  [ -f "$work/$f.svg" ] && cp "$work/$f.svg" "$out/"
  if command -v rsvg-convert >/dev/null 2>&1 && [ -f "$out/$f.svg" ]; then
    rsvg-convert -o "$out/$f.png" "$out/$f.svg"
  fi
done
for f in state.json state-reloaded.json; do [ -f "$work/$f" ] && cp "$work/$f" "$out/"; done
[ -f "$work/Scenarios/MissionSaved.scn" ] && cp "$work/Scenarios/MissionSaved.scn" "$out/"

summary() {
  local t="$out/transcript.txt" r="$out/transcript-reload.txt"
  local ok failed
  ok=$(cat "$t" "$r" | grep -c ' expect ok ' || true)
  failed=$(cat "$t" "$r" | grep -c ' expect FAILED ' || true)
  echo "The Vorkel mission, scenario Mission, then MissionSaved (vorkel-sim exit status $status)"
  echo "expect lines: $ok ok, $failed FAILED"
  echo
  echo "What happened (from the transcripts):"
  # The HUD messages (not the status line), vessels made and removed, docking
  # and saves; the controls text once.
  cat "$t" "$r" | grep -E '^[0-9.]+ (hud Miner[12] (12|15|18) |create |delete |dock |save )' |
    grep -v ' Rock mined' | awk '!/Controls:/ || !seen++' | sed 's/^/  /'
  echo
  echo "Files in $out:"
  (cd "$out" && ls -1 --ignore=world | sed 's/^/  /')
}
summary >"$out/summary.txt"
stage "summary"
cat "$out/summary.txt"
echo
echo "demo output folder: $out"
exit "$status"
