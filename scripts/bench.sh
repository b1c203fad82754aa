#!/usr/bin/env bash
# Builds the Release build and runs vorkel-bench, which prints every
# performance figure beside its budget (docs/performance.md) and the
# machine's core count. Takes about a minute; run it on a quiet machine.
#
#   scripts/bench.sh
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

stage "packages"
ensure_packages "${BASE_PACKAGES[@]}"

stage "Release: build vorkel-bench and the module"
dir="$BUILD_ROOT/release"
configure_and_build "$dir" Release vorkel-bench Vorkel

stage "vorkel-bench (nproc: $(nproc))"
"$dir/bin/vorkel-bench"
