#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each from its seed corpus for a
# bounded time (FUZZ_SECONDS, 30 by default). The corpus is copied to a
# temporary folder first, so the repository's seeds are never grown here.
# A target that crashes fails the run: its input is printed and copied to
# tests/fuzz/regressions/<target>/, which the ordinary test suite replays.
#   scripts/fuzz.sh [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-30}"
bash scripts/install-deps.sh fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for folder in tests/fuzz/corpus/*/; do targets+=("$(basename "$folder")"); done
fi

cmake --preset fuzz
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failed=()
for target in "${targets[@]}"; do
  corpus="$work/$target/corpus"
  artifacts="$work/$target/artifacts"
  mkdir -p "$corpus" "$artifacts"
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  # Inputs that once failed seed the run too: a fix that regresses shows at once.
  find tests/fuzz/regressions/"$target" -type f ! -name '.*' -exec cp {} "$corpus"/ \; 2>/dev/null || true

  echo "fuzz: $target for ${seconds}s"
  log="$work/$target/log"
  status=0
  # The targets' registry stores go in temporary folders; keep them in the
  # work folder so that a crashed run leaves none behind.
  mkdir -p "$work/$target/tmp"
  TMPDIR="$work/$target/tmp" ./build/fuzz/tests/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1 || status=$?
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units)' "$log" | sed 's/^/fuzz:   /' || true
  if [ "$status" -eq 0 ]; then
    continue
  fi

  failed+=("$target")
  echo "fuzz: $target FAILED (exit status $status); its report:" >&2
  tail -n 80 "$log" >&2
  mkdir -p tests/fuzz/regressions/"$target"
  for input in "$artifacts"/*; do
    [ -f "$input" ] || continue
    kept="tests/fuzz/regressions/$target/$(basename "$input")"
    cp "$input" "$kept"
    echo "fuzz: the failing input, $(stat -c %s "$input") bytes:" >&2
    od -A x -t x1z -v "$input" | head -n 64 >&2
    echo "fuzz: kept as $kept; the test suite now replays it (ctest --preset test -R fuzz_replay_$target)" >&2
  done
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failing targets: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: every target ran ${seconds}s without a failure"
