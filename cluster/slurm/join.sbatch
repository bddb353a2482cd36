#!/usr/bin/env bash
# Joins the parts of a capture on a cluster into the film, once every array
# task has ended well (submitted with --dependency=afterok by
# scripts/cluster-capture, which exports VELTRANO_CAPTURE, VELTRANO_PARTS and
# VELTRANO_N as for segment.sbatch). Argument: the film's path. The parts
# stay in VELTRANO_PARTS until the film is complete, then are removed with
# any temporary file a killed task left (".part-K-of-N.mkv.*.partial"); the
# logs stay.
#SBATCH --job-name=veltrano-join
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
set -euo pipefail
: "${VELTRANO_CAPTURE:?} ${VELTRANO_PARTS:?} ${VELTRANO_N:?}"
out=${1:?the film to write}
parts=()
for ((k = 1; k <= VELTRANO_N; ++k)); do parts+=("$VELTRANO_PARTS/part-$k-of-$VELTRANO_N.mkv"); done
"$VELTRANO_CAPTURE" --join "$out" "${parts[@]}"
rm -f "${parts[@]}" "$VELTRANO_PARTS/options" "$VELTRANO_PARTS"/.part-*-of-"$VELTRANO_N".mkv.*.partial
echo "veltrano: $out is complete"
