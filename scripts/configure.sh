#!/usr/bin/env bash
# Configures a CMake preset (default when none is named). A build folder that an older checkout
# set up for Make is set up afresh for Ninja, which CMake would otherwise refuse.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
cache="build/$preset/CMakeCache.txt"
if [[ -f $cache ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  cmake --preset "$preset" --fresh
else
  cmake --preset "$preset"
fi
