#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a number of seconds, in parallel
# (at most VORKEL_FUZZ_JOBS targets at once, default: the cores less one,
# at most 8), each on its own working corpus seeded from fuzz/corpus/<target>/
# and with the dictionary fuzz/<target>.dict.
#
#   scripts/run_fuzz.sh BUILD_DIR [SECONDS]
#
# VORKEL_FUZZ_TARGETS="fuzz_a fuzz_b" runs only the named targets.
#
# Each target is one libFuzzer run for the whole time: the host gives back
# the memory of deleted vessels and ended worlds, so a process stays flat
# however long it runs, under libFuzzer's memory limit (-rss_limit_mb, here
# VORKEL_FUZZ_RSS_MB, default 3072). VORKEL_FUZZ_SEGMENT=S cuts a run into
# segments of S seconds that go on from the corpus the previous one left.
# VORKEL_FUZZ_LEAKS=1 checks every input for leaks (slower).
#
# The working corpora stay in BUILD_DIR/fuzz-corpus/<target>/ for the next
# run and for scripts/coverage.sh. Prints each target's executions, corpus
# and coverage; fails when any target found a crash or broke an invariant
# (the input is kept as BUILD_DIR/fuzz-artifacts/<target>-crash-...).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$(cd "$1" && pwd)"  # absolute: the targets work inside a temporary folder
seconds="${2:-30}"
segment="${VORKEL_FUZZ_SEGMENT:-$seconds}"
[ "$segment" -gt 0 ] || segment="$seconds"
rss="${VORKEL_FUZZ_RSS_MB:-3072}"
leaks="${VORKEL_FUZZ_LEAKS:-0}"
# The default leaves the machine usable: the cores less one, at most 8. An
# explicit VORKEL_FUZZ_JOBS is taken as it is (all 13 targets at once, say).
jobs="${VORKEL_FUZZ_JOBS:-$((JOBS > 1 ? JOBS - 1 : 1))}"
[ -z "${VORKEL_FUZZ_JOBS:-}" ] && [ "$jobs" -gt 8 ] && jobs=8
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

targets=()
for bin in "$build"/bin/fuzz_*; do
  name="$(basename "$bin")"
  if [ -n "${VORKEL_FUZZ_TARGETS:-}" ] && [[ " $VORKEL_FUZZ_TARGETS " != *" $name "* ]]; then
    continue
  fi
  [ -x "$bin" ] && targets+=("$name")
done
if [ "${#targets[@]}" -eq 0 ]; then
  echo "no fuzz targets in $build/bin" >&2
  exit 1
fi

# One target for `seconds` (in segments, when asked); its log is
# BUILD_DIR/<target>.log (each segment appends), its totals
# BUILD_DIR/<target>.totals.
fuzz_one() {
  local t="$1" corpus="$build/fuzz-corpus/$1" log="$build/$1.log"
  local seeds=() dict=() left="$seconds" runs=0 status=0
  mkdir -p "$corpus"
  [ -d "$ROOT/fuzz/corpus/$t" ] && seeds=("$ROOT/fuzz/corpus/$t")
  [ -f "$ROOT/fuzz/$t.dict" ] && dict=("-dict=$ROOT/fuzz/$t.dict")
  : >"$log"
  while [ "$left" -gt 0 ]; do
    local now=$((left < segment ? left : segment))
    # Leak checks per input only when asked (VORKEL_FUZZ_LEAKS=1): they cost
    # about 2.5 times the inputs a second, and the Asan test suite checks for
    # leaks anyway.
    if ! ASAN_OPTIONS="detect_leaks=$leaks:abort_on_error=1" \
      UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
      "$build/bin/$t" -max_total_time="$now" -print_final_stats=1 -max_len=4096 \
      -detect_leaks="$leaks" -rss_limit_mb="$rss" -artifact_prefix="$artifacts/$t-" "${dict[@]}" \
      "$corpus" "${seeds[@]}" >>"$log" 2>&1; then
      status=1
      break
    fi
    runs=$((runs + $(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)))
    left=$((left - now))
  done
  echo "$runs $status" >"$build/$t.totals"
  return "$status"
}

echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
pids=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  fuzz_one "$t" &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || true
done
for t in "${targets[@]}"; do
  read -r runs failed <"$build/$t.totals" || { runs="?"; failed=1; }
  if [ "$failed" = 0 ]; then
    result="no findings"
  else
    result="FINDING (see $build/$t.log and $artifacts/)"
    status=1
  fi
  corpus="$(find "$build/fuzz-corpus/$t" -type f | wc -l)"
  cov="$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$build/$t.log" | tail -1 || true)"
  printf '%-30s executions %-10s corpus %-6s %s  %s\n' "$t" "$runs" "$corpus" "${cov:-}" "$result"
done
exit "$status"
