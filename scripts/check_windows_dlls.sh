#!/usr/bin/env bash
# Checks the Windows cross build in DIR (its bin folder): both DLLs exist, the
# module exports its three entries, and neither they nor the programs beside
# them (vorkel-sim.exe and the tests, when built) need the compiler's own DLLs
# (libstdc++, libgcc, winpthread), which a simulator installation lacks.
set -euo pipefail
dir="$1"
objdump=x86_64-w64-mingw32-objdump
status=0
programs=()
for exe in "$dir"/*.exe; do
  [ -f "$exe" ] && programs+=("$(basename "$exe")")
done
for dll in libvorkelhost.dll Vorkel.dll "${programs[@]}"; do
  if [ ! -f "$dir/$dll" ]; then
    echo "missing: $dir/$dll" >&2
    exit 1
  fi
  imports="$("$objdump" -p "$dir/$dll" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '\n' ' ')"
  echo "$dll imports: $imports"
  if [[ "$imports" == *libstdc++* || "$imports" == *libgcc* || "$imports" == *libwinpthread* ]]; then
    echo "$dll needs a compiler runtime DLL" >&2
    status=1
  fi
done
exports="$("$objdump" -p "$dir/Vorkel.dll")"
for entry in InitModule ovcInit ovcExit; do
  if ! grep -Eq "[[:space:]]$entry\$" <<<"$exports"; then
    echo "Vorkel.dll does not export $entry" >&2
    status=1
  fi
done
[[ "$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$exports")" == *libvorkelhost.dll* ]] ||
  { echo "Vorkel.dll does not import libvorkelhost.dll" >&2; status=1; }
[ "$status" -eq 0 ] && echo "Windows DLLs and programs: ok"
exit "$status"
