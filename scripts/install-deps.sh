#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs, only those missing.
#   scripts/install-deps.sh build|test|...
set -euo pipefail

packages_for() {
  case "$1" in
    build) echo "cmake ninja-build g++ pkg-config libsqlite3-dev" ;;
    test) echo "cmake ninja-build g++ pkg-config libsqlite3-dev libgtest-dev libgmock-dev libgtk-3-dev xvfb xdotool" ;;
    bench) echo "cmake ninja-build g++ pkg-config libsqlite3-dev libbenchmark-dev" ;;
    windows) echo "cmake ninja-build g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64" ;;
    fuzz) echo "cmake ninja-build clang clang-14 libclang-rt-14-dev pkg-config libsqlite3-dev libgtest-dev" ;;
    *) echo "install-deps: unknown purpose '$1'" >&2; return 1 ;;
  esac
}

wanted=()
for purpose in "$@"; do
  read -r -a list <<<"$(packages_for "$purpose")"
  wanted+=("${list[@]}")
done

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}" >&2
sudo_prefix=()
[ "$(id -u)" -ne 0 ] && sudo_prefix=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_prefix[@]}" apt-get update -qq
"${sudo_prefix[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
