#!/usr/bin/env bash
# Builds the program and runs it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake --preset default >/dev/null
cmake --build --preset default
exec ./build/default/app/quelvar "$@"
