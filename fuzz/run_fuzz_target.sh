#!/usr/bin/env bash
# Runs one libFuzzer target for ctest, never writing into the committed seed corpus.
#
#   run_fuzz_target.sh replay  TARGET SEED_DIR ARTIFACT_DIR [libFuzzer flags...]
#       runs every seed once (a quick check that no known input crashes again);
#   run_fuzz_target.sh explore TARGET SEED_DIR ARTIFACT_DIR [libFuzzer flags...]
#       fuzzes over a copy of the seeds in a temporary folder, for as long as the flags say
#       (-max_total_time=...). An input that breaks a property lands in ARTIFACT_DIR as crash-*;
#       the run's log, with libFuzzer's final statistics, as ARTIFACT_DIR/last-explore.log.
set -euo pipefail

mode=$1 target=$2 seeds=$3 artifacts=$4
shift 4
mkdir -p "$artifacts"

case "$mode" in
  replay)
    shopt -s nullglob
    inputs=("$seeds"/*)
    ((${#inputs[@]})) || { echo "no seeds in $seeds" >&2; exit 1; }
    exec "$target" -artifact_prefix="$artifacts/" "$@" "${inputs[@]}"
    ;;
  explore)
    corpus=$(mktemp -d "${TMPDIR:-/tmp}/qelvaro-fuzz.XXXXXX")
    trap 'rm -rf "$corpus"' EXIT
    cp -R "$seeds"/. "$corpus"/
    "$target" -artifact_prefix="$artifacts/" -print_final_stats=1 "$@" "$corpus" 2>&1 |
      tee "$artifacts/last-explore.log"
    ;;
  *)
    echo "unknown mode '$mode' (replay or explore)" >&2
    exit 2
    ;;
esac
