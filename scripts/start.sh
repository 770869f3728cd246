#!/usr/bin/env bash
# Installs what is missing, builds Qelvaro and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
if [[ -x build/default/ui/qelvaro ]]; then
  # The program reads its diagrams from the working directory.
  cd data && exec ../build/default/ui/qelvaro
else
  echo "Built the geometry core; the window is not part of this build yet."
fi
