#!/usr/bin/env bash
# Builds the Release build and runs the demo scenario: the Vorkel "Miner1"
# landed on the body, driven by scripts/demo.script for 60 simulated seconds,
# on a fresh copy of the sample world (the source tree stays clean). The
# transcript of the run goes to standard output.
#
#   scripts/demo.sh [extra vorkel-sim run options, e.g. --state state.json]
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

stage "packages"
ensure_packages "${BASE_PACKAGES[@]}"

stage "Release: build vorkel-sim and the module"
dir="$BUILD_ROOT/release"
configure_and_build "$dir" Release vorkel-sim Vorkel

work="$dir/demo-world"
rm -rf "$work"
mkdir -p "$work"
cp -R "$ROOT/world/." "$work/"

stage "vorkel-sim run Demo --until 60"
"$dir/bin/vorkel-sim" run Demo --world "$work" --script "$ROOT/scripts/demo.script" \
  --until 60 "$@"
