#!/usr/bin/env bash
# Installs what is missing, builds the program alone (no tests, benchmarks or package) and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/configure.sh default
cmake --build --preset default --target qelvaro
# The program reads its diagrams from the working directory.
cd data && exec ../build/default/ui/qelvaro
