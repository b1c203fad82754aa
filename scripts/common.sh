# Shared by scripts/test.sh and scripts/demo.sh: the source root, the number
# of cores, stage banners and the installation of missing Debian packages.
# Sourced, not run.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${VORKEL_JOBS:-$(nproc 2>/dev/null || echo 2)}"  # VORKEL_JOBS caps it on a shared machine
BUILD_ROOT="${VORKEL_BUILD_ROOT:-$ROOT/build}"

stage() {
  printf '\n==== %s ====\n' "$*"
}

# Installs those of the given Debian packages that are not installed yet.
# Runs apt-get update first, and sudo when not root.
ensure_packages() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "no dpkg-query: not a Debian system; make sure these are installed: $*" >&2
    return 0
  fi
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    echo "packages present: $*"
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "missing packages ${missing[*]}, and no sudo to install them: run as root" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "installing missing packages: ${missing[*]}"
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "${missing[@]}"
}

# The tests read numbers in a process whose LC_NUMERIC has a decimal comma;
# they skip where no such locale exists. Makes de_DE.UTF-8 from the locales
# package when it is missing (as root or through sudo; otherwise says so).
ensure_decimal_comma_locale() {
  if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "locale present: de_DE.UTF-8"
    return 0
  fi
  if ! command -v localedef >/dev/null 2>&1; then
    echo "no localedef: the decimal-comma tests will be skipped" >&2
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "no de_DE.UTF-8 locale and no sudo to make it: the decimal-comma tests will be skipped" >&2
      return 0
    fi
    sudo=(sudo)
  fi
  echo "making the locale de_DE.UTF-8"
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 ||
    echo "cannot make de_DE.UTF-8: the decimal-comma tests will be skipped" >&2
}

# Makes those of the given UTF-8 locales (ja_JP.UTF-8 ...) that the C library
# lacks, from the definitions of Debian's locales package (through sudo when
# not root).
ensure_locales() {
  local name missing=()
  for name in "$@"; do
    # `locale -a` spells the code set "utf8".
    if ! locale -a 2>/dev/null | grep -qix "${name%%.*}.utf8"; then
      missing+=("$name")
    fi
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    echo "locales present: $*"
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  for name in "${missing[@]}"; do
    echo "making the locale $name"
    "${sudo[@]}" localedef -i "${name%%.*}" -f UTF-8 "$name"
  done
}

# The packages every build on this machine needs (the configure step looks for
# GoogleTest, curses and CLI11 even when only vorkel-sim is built).
BASE_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libncurses-dev libcli11-dev)

# configure_and_build DIR BUILD_TYPE [TARGET...] [-- CMAKE_ARG...]
configure_and_build() {
  local dir="$1" type="$2"
  shift 2
  local targets=() args=()
  while [ "$#" -gt 0 ]; do
    if [ "$1" = "--" ]; then
      shift
      args=("$@")
      break
    fi
    targets+=("$1")
    shift
  done
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${args[@]}"
  if [ "${#targets[@]}" -gt 0 ]; then
    cmake --build "$dir" -j "$JOBS" --target "${targets[@]}"
  else
    cmake --build "$dir" -j "$JOBS"
  fi
}
