#!/usr/bin/env bash
# Cross-builds the program for 32- and 64-bit Windows with MinGW-w64 and
# checks each quelvar.exe with the toolchain's own objdump: a GUI program of
# the right machine type that imports the Windows functions the system
# calls from their DLLs and needs no DLL of the compiler's. The builds are
# compiled and checked here, not run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows

fail() {
  echo "windows-build: $*" >&2
  exit 1
}

advapi32_functions=(RegOpenKeyExA RegCreateKeyA RegQueryValueExA RegSetValueExA RegCloseKey
                    RegDeleteKeyA RegOpenKeyA RegQueryValueA RegEnumKeyA RegEnumValueA)
user32_functions=(MessageBoxA GetActiveWindow)

# "DLL function" for each import, the DLL's name in capitals, read from the
# import tables that objdump -p prints: a "DLL Name:" line, then one line
# per function (address, hint, name) up to a blank line.
imports_of() {
  awk '/^[[:space:]]*DLL Name:/ { dll = toupper($3); next }
       /^[[:space:]]*$/ { dll = "" }
       dll != "" && $1 ~ /^[0-9a-fA-F]+$/ && $2 ~ /^[0-9]+$/ { print dll " " $3 }' <<<"$1"
}

# check_program PRESET TRIPLE FILE_FORMAT ARCHITECTURE
check_program() {
  local preset=$1 triple=$2 format=$3 architecture=$4
  local exe=build/$preset/app/quelvar.exe
  local objdump=$triple-objdump
  [ -f "$exe" ] || fail "$preset: $exe was not built"

  # The system's code must see the real <windows.h>, and no stand-in of
  # ours may be compiled in.
  if grep -q 'platform/windows/' "build/$preset/compile_commands.json"; then
    fail "$preset: a stand-in's source or our own windows.h is part of the Windows build"
  fi

  local file_header headers imports
  file_header=$("$objdump" -f "$exe")
  headers=$("$objdump" -p "$exe")
  imports=$(imports_of "$headers")

  grep -q "file format $format\$" <<<"$file_header" ||
    fail "$preset: $exe is not a $format image: $(grep 'file format' <<<"$file_header")"
  grep -q "^architecture: $architecture," <<<"$file_header" ||
    fail "$preset: $exe is not built for $architecture: $(grep '^architecture' <<<"$file_header")"
  grep -Eq '^Subsystem[[:space:]]+0*2[[:space:]]' <<<"$headers" ||
    fail "$preset: $exe is not a GUI-subsystem program (2): $(grep '^Subsystem' <<<"$headers")"

  local function
  for function in "${advapi32_functions[@]}"; do
    grep -qx "ADVAPI32.DLL $function" <<<"$imports" || fail "$preset: $exe does not import $function from ADVAPI32.dll"
  done
  for function in "${user32_functions[@]}"; do
    grep -qx "USER32.DLL $function" <<<"$imports" || fail "$preset: $exe does not import $function from USER32.dll"
  done

  # libgcc and libstdc++ are linked in: the program stands alone.
  local compiler_dlls
  compiler_dlls=$(grep -Eio '^[[:space:]]*DLL Name: *lib[^[:space:]]*' <<<"$headers" | sed 's/.*: *//' || true)
  [ -z "$compiler_dlls" ] || fail "$preset: $exe needs DLLs that Windows does not have: $compiler_dlls"

  echo "windows-build: $exe: $architecture, GUI subsystem, imports the registry functions and message boxes"
}

for preset in windows-i686 windows-x86_64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

check_program windows-i686 i686-w64-mingw32 pei-i386 i386
check_program windows-x86_64 x86_64-w64-mingw32 pei-x86-64 i386:x86-64
