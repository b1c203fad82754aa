#!/bin/sh
# Instructions of the arrivals scan beside its floor, counted by callgrind
# (this machine has no hardware counters): 50 calls of each at 100, 1,000
# and 10,000 vessels, inclusive of the host calls they make.
# Usage: scripts/scan_instructions.sh [BUILD_DIR]   (default build/release)
set -eu
build=${1:-build/release}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for n in 100 1000 10000; do
  valgrind --tool=callgrind --callgrind-out-file="$out/cg.$n" \
    "$build/bin/vorkel-bench" calls "$n" >/dev/null 2>&1
  callgrind_annotate --inclusive=yes "$out/cg.$n" 2>/dev/null |
    awk -v n="$n" '
      /CrewManager::ProcessArrivals\(\)/ && !scan { gsub(",", "", $1); scan = $1 }
      /vorkel_bench::ArrivalsFloor\(/ && !floor { gsub(",", "", $1); floor = $1 }
      END { printf "%6d vessels: scan %d, floor %d instructions, %.2fx\n", n, scan, floor, scan / floor }'
done
