#!/usr/bin/env bash
# Builds and runs every test: the Debug build, the AddressSanitizer +
# UndefinedBehaviorSanitizer build, the Release build, and the Windows cross
# build (vorkel-sim.exe, the DLLs and the test programs) with the whole suite
# under Wine, its e2e runs compared byte for byte with the Release build's.
# Stops at the first failure with a non-zero exit status.
#
#   scripts/test.sh                 all stages
#   scripts/test.sh debug asan      only the named stages (debug, asan, release, windows, fuzz)
#
# The fuzz stage (clang + libFuzzer) is not part of the default run; name it, or
# set VORKEL_FUZZ_SECONDS to run each fuzz target that long after building.
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

STAGES=("$@")
if [ "${#STAGES[@]}" -eq 0 ]; then
  STAGES=(debug asan release windows)
  if [ -n "${VORKEL_FUZZ_SECONDS:-}" ]; then
    STAGES+=(fuzz)
  fi
fi

CURRENT="setup"
trap 'echo; echo "==== FAILED in stage: $CURRENT ====" >&2' ERR

wants() {
  local s
  for s in "${STAGES[@]}"; do
    [ "$s" = "$1" ] && return 0
  done
  return 1
}

run_tests() {
  ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$JOBS"
}

# LeakSanitizer needs ptrace-like access to the process; some containers and
# debuggers deny it. Probe once with a tiny leaking program.
leak_check_works() {
  local dir
  dir="$(mktemp -d)"
  printf '#include <cstdlib>\nvoid* volatile p;\nint main() { p = std::malloc(7); p = nullptr; return 0; }\n' \
    >"$dir/leak.cpp"
  local out=""
  if g++ -fsanitize=address "$dir/leak.cpp" -o "$dir/leak" 2>/dev/null; then
    out="$(ASAN_OPTIONS=detect_leaks=1 "$dir/leak" 2>&1 || true)"
  fi
  rm -rf "$dir"
  [[ "$out" == *"detected memory leaks"* ]]
}

# The source tree as git sees it, ignored files included, without the build
# folders: a test that writes into the tree (a stray save, an exchange file in
# the sample world) shows as a change between the start and the end.
tree_state() {
  git -C "$ROOT" status --porcelain --untracked-files=all --ignored=matching 2>/dev/null |
    grep -Ev '^(!!|\?\?) "?(build[^/]*|out)/' || true
}
TREE_BEFORE="$(tree_state)"

PACKAGES=("${BASE_PACKAGES[@]}" libbenchmark-dev tmux locales)
wants windows && PACKAGES+=(g++-mingw-w64-x86-64 googletest wine64 wine)
wants fuzz && PACKAGES+=(clang)
CURRENT="packages"
stage "packages"
ensure_packages "${PACKAGES[@]}"
ensure_decimal_comma_locale
# The Windows stage runs the HUD capture under the code pages of these locales too.
wants windows && ensure_locales ru_RU.UTF-8 ja_JP.UTF-8

if wants debug; then
  CURRENT="debug"
  stage "Debug: build"
  configure_and_build "$BUILD_ROOT/debug" Debug
  stage "Debug: tests"
  run_tests "$BUILD_ROOT/debug"
fi

if wants asan; then
  CURRENT="asan"
  stage "Asan (AddressSanitizer + UndefinedBehaviorSanitizer): build"
  configure_and_build "$BUILD_ROOT/asan" Asan
  if leak_check_works; then
    leaks=1
  else
    leaks=0
    echo "note: LeakSanitizer cannot run here; the Asan tests run without leak detection"
  fi
  stage "Asan: tests (detect_leaks=$leaks)"
  ASAN_OPTIONS="detect_leaks=$leaks:abort_on_error=0:strict_string_checks=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_tests "$BUILD_ROOT/asan"
fi

if wants release; then
  CURRENT="release"
  stage "Release: build"
  configure_and_build "$BUILD_ROOT/release" Release
  stage "Release: tests"
  run_tests "$BUILD_ROOT/release"
fi

if wants windows; then
  CURRENT="windows"
  # What the Windows runs must equal: the native Release build's e2e runs
  # (built here when the release stage did not run).
  native="$BUILD_ROOT/release"
  if ! wants release; then
    stage "Windows: the native Release build to compare with"
    configure_and_build "$native" Release
  fi
  stage "Windows: the native e2e runs to compare with"
  ctest --test-dir "$native" --output-on-failure --no-tests=error -j "$JOBS" -L e2e
  stage "Windows cross build (mingw-w64): vorkel-sim.exe, the DLLs, the tests"
  win="$BUILD_ROOT/windows"
  # A fresh Wine prefix for every run, made by the configure step (after the
  # session of the last one, if it still runs, is stopped).
  if [ -x "$win/wine-run" ]; then
    "$win/wine-run" --stop || true
  fi
  rm -rf "$win/wine-prefix"
  configure_and_build "$win" Release -- \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" -DVORKEL_BUILD_TOOLS=ON \
    -DVORKEL_BUILD_BENCH=OFF -DVORKEL_REFERENCE_E2E="$native/e2e"
  "$ROOT/scripts/check_windows_dlls.sh" "$win/bin"
  stage "Windows: every unit test and e2e scenario under Wine"
  # The Wine server and its services run for the whole of CTest, started
  # before it with their output in build/windows/wine-session.log (not in a
  # test's output, where they would keep the test waiting until they end),
  # and stopped after it, passed or not.
  "$win/wine-run" --start
  trap '"$win/wine-run" --stop' EXIT
  # A test that fails is run once more: now and then Wine's own loader dies
  # at a program's exit ("Inconsistency detected by ld.so: dl-fini.c") after
  # every check of the test passed. A test that fails twice fails the stage.
  # At most six at once: every Wine program talks to the one Wine server,
  # which more programs than that only keep waiting (the stage takes as long
  # on 15 jobs as on 6, and each case three times longer).
  WINE_JOBS=$(( JOBS < 6 ? JOBS : 6 ))
  ctest --test-dir "$win" --output-on-failure --no-tests=error -j "$WINE_JOBS" --repeat until-pass:2
  "$win/wine-run" --stop
  trap - EXIT
fi

if wants fuzz; then
  CURRENT="fuzz"
  stage "Fuzz targets (clang, libFuzzer): build"
  configure_and_build "$BUILD_ROOT/fuzz" Debug fuzz_targets -- \
    -DCMAKE_CXX_COMPILER=clang++ -DVORKEL_BUILD_FUZZ=ON -DVORKEL_BUILD_BENCH=OFF
  "$ROOT/scripts/run_fuzz.sh" "$BUILD_ROOT/fuzz" "${VORKEL_FUZZ_SECONDS:-30}"
fi

CURRENT="clean tree"
if git -C "$ROOT" rev-parse --git-dir >/dev/null 2>&1; then
  stage "the suite left the source tree as it found it"
  TREE_AFTER="$(tree_state)"
  if [ "$TREE_AFTER" != "$TREE_BEFORE" ]; then
    echo "files changed or left in the source tree by the tests:" >&2
    diff <(echo "$TREE_BEFORE") <(echo "$TREE_AFTER") | sed -n 's/^> /  /p' >&2
    false
  fi
fi

CURRENT="done"
stage "all stages passed: ${STAGES[*]}"
