#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless: first the normal
# build, then the same suite under AddressSanitizer and UndefinedBehaviorSanitizer (`asan`),
# then the clang build with the fuzz targets, each fuzzing for a minute (`fuzz`).
# Stops at the first failure, so the last lines are always the summary of the ctest run that
# decided the result, and the exit status is non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
for preset in default asan fuzz; do
  echo "=== preset $preset"
  bash scripts/configure.sh "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
