#!/usr/bin/env bash
# Source-based coverage of the module (vessel/, cargo/, crew/) and of the
# whole tree: builds with clang's coverage instrumentation (the fuzz targets
# included), runs the test suite and every fuzz target over its corpora
# (the seeds of fuzz/corpus/<target>/ and the working corpus that
# scripts/run_fuzz.sh left in each FUZZ_BUILD/fuzz-corpus/<target>/), and prints
# line, function, region and branch ("edge") coverage from the fuzzing, from
# the suite, and from both, and the module functions that fuzzing never enters.
#
#   scripts/coverage.sh [FUZZ_BUILD...]   FUZZ_BUILD defaults to build/fuzz
#
# The build is build/coverage (VORKEL_BUILD_ROOT moves it); reports land in
# build/coverage/report/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

fuzzbuilds=("$@")
[ "${#fuzzbuilds[@]}" -eq 0 ] && fuzzbuilds=("$BUILD_ROOT/fuzz")
dir="$BUILD_ROOT/coverage"
out="$dir/report"
ensure_packages "${BASE_PACKAGES[@]}" clang llvm
flags="-fprofile-instr-generate -fcoverage-mapping"
configure_and_build "$dir" Debug -- -DCMAKE_CXX_COMPILER=clang++ -DVORKEL_BUILD_FUZZ=ON \
  -DVORKEL_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$flags"
cmake --build "$dir" -j "$JOBS" --target fuzz_targets

rm -rf "$out"
mkdir -p "$out/suite" "$out/fuzz"
echo "== the test suite"
LLVM_PROFILE_FILE="$out/suite/%p-%m.profraw" ASAN_OPTIONS=detect_leaks=0 \
  ctest --test-dir "$dir" -j "$JOBS" --output-on-failure >"$out/suite.log" 2>&1 ||
  { tail -20 "$out/suite.log"; exit 1; }
echo "== the fuzz corpora"
for bin in "$dir"/bin/fuzz_*; do
  t="$(basename "$bin")"
  corpora=()
  [ -d "$ROOT/fuzz/corpus/$t" ] && corpora+=("$ROOT/fuzz/corpus/$t")
  for fb in "${fuzzbuilds[@]}"; do
    [ -d "$fb/fuzz-corpus/$t" ] && corpora+=("$(cd "$fb/fuzz-corpus/$t" && pwd)")
  done
  echo "$t: $(find "${corpora[@]}" -type f | wc -l) inputs"
  LLVM_PROFILE_FILE="$out/fuzz/%p-%m.profraw" ASAN_OPTIONS=detect_leaks=0 \
    "$bin" -runs=0 -detect_leaks=0 "${corpora[@]}" >"$out/$t.log" 2>&1 ||
    echo "$t: an input of its corpora fails (see $out/$t.log); coverage counts what ran"
done

llvm-profdata merge -sparse "$out"/suite/*.profraw -o "$out/suite.profdata"
llvm-profdata merge -sparse "$out"/fuzz/*.profraw -o "$out/fuzz.profdata"
llvm-profdata merge -sparse "$out/suite.profdata" "$out/fuzz.profdata" -o "$out/all.profdata"

objects=("$dir/bin/Vorkel.so" -object "$dir/bin/libvorkelhost.so")
for bin in "$dir"/bin/*_tests "$dir"/bin/fuzz_* "$dir/bin/vorkel-sim"; do
  objects+=(-object "$bin")
done
module=("$ROOT/vessel" "$ROOT/cargo" "$ROOT/crew")
for which in fuzz suite all; do
  echo
  echo "== module coverage: $which"
  llvm-cov report "${objects[@]}" -instr-profile="$out/$which.profdata" -show-branch-summary \
    "${module[@]}" | tee "$out/module-$which.txt" | tail -1
  llvm-cov report "${objects[@]}" -instr-profile="$out/$which.profdata" -show-branch-summary \
    "$ROOT/host" "$ROOT/sim" "$ROOT/app" >"$out/host-app-$which.txt"
done
echo
echo "== module functions that fuzzing never enters"
llvm-cov export "${objects[@]}" -instr-profile="$out/fuzz.profdata" "${module[@]}" |
  ROOT="$ROOT" python3 -c '
import json, os, sys
root = os.environ["ROOT"]
module = tuple(root + "/" + d + "/" for d in ("vessel", "cargo", "crew"))
seen = {}
for data in json.load(sys.stdin)["data"]:
    for f in data["functions"]:
        files = [x for x in f["filenames"] if x.startswith(module)]
        if files:
            key = (files[0], f["name"])
            seen[key] = max(seen.get(key, 0), f["count"])
never = sorted(k for k, c in seen.items() if c == 0)
for path, name in never:
    print(path.split("/")[-2] + "/" + path.split("/")[-1], name)
print("%d of %d module functions never entered" % (len(never), len(seen)))
' | tee "$out/module-functions-not-fuzzed.txt"
echo
echo "per-file tables: $out/module-*.txt, $out/host-app-*.txt"
