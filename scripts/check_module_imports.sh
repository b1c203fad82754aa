#!/usr/bin/env bash
# Checks that a built module imports nothing but the host interface and the
# system. A simulator exports only its interface: a module that needs any other
# symbol of the host library does not load there, however well it runs beside
# the simulated host.
#
#   check_module_imports.sh MODULE [INTERFACE_DIR] [HOST_LIBRARY]
#
# MODULE is Vorkel.so or Vorkel.dll. INTERFACE_DIR holds the interface headers
# (api.h, platform.h; default: host/ of this tree). HOST_LIBRARY is the library
# that stands for the simulator: for a .so the file (default libvorkelhost.so
# beside the module), for a .dll the DLL's name (default libvorkelhost.dll).
#
# Each symbol the module takes from the host library must be declared by the
# interface: an oapi* call or a member of VESSEL or VESSEL2 (their
# constructor, destructor, type info and virtual table included), or one of
# the system calls of platform.h, which the simulated host stands in for
# outside Windows. Every other import must come from the system: the C and C++
# runtimes (and an instrumented build's sanitizer runtime) on Linux, the
# system's DLLs on Windows.
set -euo pipefail
module="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
iface="${2:-$here/../host}"
case "$module" in
  *.dll | *.DLL) hostlib="${3:-libvorkelhost.dll}" ;;
  *) hostlib="${3:-$(dirname "$module")/libvorkelhost.so}" ;;
esac
NM="${NM:-nm}"
OBJDUMP="${OBJDUMP:-x86_64-w64-mingw32-objdump}"
CXXFILT="${CXXFILT:-c++filt}"

[ -f "$module" ] || { echo "no module at $module" >&2; exit 2; }
for h in api.h platform.h; do
  [ -f "$iface/$h" ] || { echo "no interface header $iface/$h" >&2; exit 2; }
done

# Every name the interface headers declare as a function or a class.
declared="$(cat "$iface/api.h" "$iface/platform.h" |
  grep -oE '(\b(class|struct)[[:space:]]+[A-Za-z_][A-Za-z0-9_]*|~?\b[A-Za-z_][A-Za-z0-9_]*[[:space:]]*\()' |
  sed -E 's/^(class|struct)[[:space:]]+//; s/[[:space:]]*\($//' | sort -u)"
is_declared() { grep -qxF -- "$1" <<<"$declared"; }

# True when a demangled host symbol belongs to the interface.
interface_symbol() {
  local s="$1" cls name
  case "$s" in
    "typeinfo for "* | "vtable for "* | "typeinfo name for "*)
      cls="${s##* for }"
      [[ "$cls" == VESSEL || "$cls" == VESSEL2 ]]
      return
      ;;
  esac
  s="${s%%(*}"  # drop the parameter list
  if [[ "$s" == *::* ]]; then
    cls="${s%%::*}"
    name="${s#*::}"
    [[ "$cls" == VESSEL || "$cls" == VESSEL2 ]] || return 1
    [[ "$name" != *::* ]] || return 1
    is_declared "$name"
    return
  fi
  is_declared "$s"
}

foreign=()
case "$module" in
  *.dll | *.DLL)
    # The import table, one "DLL Name:" section after another.
    current=""
    while IFS= read -r line; do
      if [ -z "$line" ]; then
        current=""  # a blank line ends a DLL's list of names
        continue
      fi
      if [[ "$line" =~ DLL\ Name:\ (.*)$ ]]; then
        current="${BASH_REMATCH[1]}"
        lower="${current,,}"
        if [[ "$lower" != "${hostlib,,}" && ! "$lower" =~ ^(kernel32|msvcrt|ucrtbase|user32|gdi32|advapi32|ntdll|api-ms-win-.*)\.dll$ ]]; then
          foreign+=("$current (not a system DLL)")
        fi
        continue
      fi
      [[ "${current,,}" == "${hostlib,,}" ]] || continue
      [[ "$line" =~ ^[[:space:]]+[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+([^[:space:]]+) ]] || continue
      raw="${BASH_REMATCH[1]}"
      symbol="$("$CXXFILT" <<<"$raw")"
      interface_symbol "$symbol" || foreign+=("$symbol (from $current)")
    done < <("$OBJDUMP" -p "$module")
    ;;
  *)
    [ -f "$hostlib" ] || { echo "no host library at $hostlib" >&2; exit 2; }
    # What the host library defines; anything else the module needs comes
    # from the system's libraries.
    hostdefs="$("$NM" -D --defined-only "$hostlib" | awk '{print $NF}' | sed 's/@.*//' | sort -u)"
    while read -r raw; do
      raw="${raw%%@*}"
      grep -qxF -- "$raw" <<<"$hostdefs" || continue
      symbol="$("$CXXFILT" <<<"$raw")"
      interface_symbol "$symbol" || foreign+=("$symbol")
    done < <("$NM" -D --undefined-only "$module" | awk '$(NF-1) == "U" {print $NF}')
    ;;
esac

if [ "${#foreign[@]}" -gt 0 ]; then
  echo "$module imports what the host interface does not declare:" >&2
  printf '  %s\n' "${foreign[@]}" >&2
  exit 1
fi
echo "$(basename "$module"): every import is the host interface's or the system's"
