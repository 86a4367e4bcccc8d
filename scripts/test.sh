#!/usr/bin/env bash
# Builds every test with the sanitizers on and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
cmake --workflow --preset test
