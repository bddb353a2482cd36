#!/usr/bin/env bash
# One segment of a capture on a cluster: array task K draws part K of N.
# Submitted by scripts/cluster-capture, which exports
#   VELTRANO_CAPTURE  the program, by a path every node sees (the shared
#                     folder's build, or an installed copy)
#   VELTRANO_PARTS    the shared folder of the parts, beside the film
#   VELTRANO_N        the number of parts
# and passes the capture's options as arguments. The part is written under a
# temporary name and renamed when complete, so a task stopped mid-way (a
# node lost, preemption, scancel) leaves nothing a join could take for a
# part; a part already there is not drawn again. A task requeued more than
# VELTRANO_TRIES times (3 by default) gives up, so a part that cannot be
# drawn does not hold the cluster for ever.
#SBATCH --job-name=veltrano-segment
#SBATCH --requeue
#SBATCH --open-mode=append
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
set -euo pipefail
: "${VELTRANO_CAPTURE:?} ${VELTRANO_PARTS:?} ${VELTRANO_N:?}"
k=${SLURM_ARRAY_TASK_ID:?this script runs as a task of a job array}
part="$VELTRANO_PARTS/part-$k-of-$VELTRANO_N.mkv"
tries=${VELTRANO_TRIES:-3}
if [ "${SLURM_RESTART_COUNT:-0}" -ge "$tries" ]; then
  echo "veltrano segment $k/$VELTRANO_N: requeued ${SLURM_RESTART_COUNT} times; giving up" >&2
  exit 1
fi
if [ -f "$part" ]; then
  echo "veltrano segment $k/$VELTRANO_N: $part is already there"
  exit 0
fi
# The node draws off-screen with no window system, on the GL device that
# VELTRANO_GPU names (auto: its GPU if it has one).
echo "veltrano segment $k/$VELTRANO_N on $(hostname), try $((${SLURM_RESTART_COUNT:-0} + 1))"
exec "$VELTRANO_CAPTURE" "$part" --segment "$k/$VELTRANO_N" "$@"
