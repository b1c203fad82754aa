#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a number of seconds, all at once,
# each on its own working corpus seeded from fuzz/corpus/<target>/.
#
#   scripts/run_fuzz.sh BUILD_DIR [SECONDS]
#
# Prints each target's executions and findings; fails when any target found a
# crash (the input is kept as BUILD_DIR/fuzz-artifacts/<target>-crash-...).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$(cd "$1" && pwd)"  # absolute: the targets work inside a temporary folder
seconds="${2:-30}"
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

targets=()
for bin in "$build"/bin/fuzz_*; do
  [ -x "$bin" ] && targets+=("$(basename "$bin")")
done
if [ "${#targets[@]}" -eq 0 ]; then
  echo "no fuzz targets in $build/bin" >&2
  exit 1
fi

pids=()
for t in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$t"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$ROOT/fuzz/corpus/$t" ] && seeds=("$ROOT/fuzz/corpus/$t")
  echo "running $t for ${seconds}s"
  # No leak checks per input: the host keeps the records of deleted vessels and
  # ended worlds on purpose (their handles stay safe), which would make every
  # input look like a leak and cost a full heap scan. The Asan test suite
  # checks for leaks.
  ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$build/bin/$t" -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 -detect_leaks=0 \
    -artifact_prefix="$artifacts/$t-" "$corpus" "${seeds[@]}" >"$build/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    result="no findings"
  else
    result="FINDING (see $build/$t.log and $artifacts/)"
    status=1
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t.log" | tail -1)"
  cov="$(grep -Eo 'cov: [0-9]+' "$build/$t.log" | tail -1 || true)"
  printf '%-30s executions %-10s %-10s %s\n' "$t" "${runs:-?}" "${cov:-}" "$result"
done
exit "$status"
