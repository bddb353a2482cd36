#!/usr/bin/env bash
# scripts/cluster-capture where it must not submit, as a new user meets it:
# each case is refused with one line and its status (2 a bad argument, 1
# Slurm unable to take the jobs here), having checked the capture options
# through veltrano-capture --check, and leaves no parts folder behind;
# --help prints the usage and exits 0. No cluster is started: Slurm is
# missing, not configured, or its controller does not answer.
#   refusals_test.sh SOURCE_FOLDER RUN_FOLDER
set -euo pipefail
source_folder=$1 run_folder=$2
script=$source_folder/scripts/cluster-capture
work=$(mktemp -d /tmp/veltrano-cluster-refusals.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A PATH with what the script uses but no Slurm.
mkdir "$work/bin-without-slurm"
for tool in bash dirname realpath mktemp rmdir cat find head sed; do
  ln -s "$(command -v "$tool")" "$work/bin-without-slurm/$tool"
done
# A cluster whose controller is not running: a port nobody listens on.
node=$(hostname -s)
cat >"$work/down.conf" <<CONF
ClusterName=veltrano-nobody
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=9
AuthType=auth/munge
AuthInfo=socket=$work/no-munge.socket
NodeName=$node NodeAddr=127.0.0.1 CPUs=1 State=UNKNOWN
PartitionName=test Nodes=$node Default=YES State=UP
CONF
: >"$work/empty.conf"
mkdir "$work/films"

# status | environment | arguments (@ is the films folder) | what the one line says
cases=(
  "2|-|@/x.mkv 4 --bogus-option|veltrano-capture: The following argument was not expected: --bogus-option"
  "2|-|@/x.mkv 4 --bogus-option --size 13x7|--bogus-option"
  "2|-|@/x.mkv 4 --size 13x7|veltrano-capture: --size"
  "2|-|@/x.mp4 4 --codec ffv1|cannot go into .mp4"
  "2|-|@/x.mkv 4 --from 0 --to 100 --fps 10|--segment 1/4: the section has only 1 frame"
  "2|-|@/x.mkv 4 --segment 2/4|--segment is this script's own"
  "2|-|@/x.avi 4|join into .mkv or .mp4"
  "2|-|@/x.mkv four|N must be a whole number"
  "2|-|@/x.mkv|usage: cluster-capture OUT N"
  "1|-|@/missing/x.mkv 4|does not exist"
  "1|PATH=$work/bin-without-slurm|@/x.mkv 4|cluster-capture: Slurm is not installed here (no sbatch)"
  "1|SLURM_CONF=$work/missing.conf|@/x.mkv 4|cluster-capture: Slurm is not configured here: SLURM_CONF names $work/missing.conf"
  "1|SLURM_CONF=$work/empty.conf|@/x.mp4 2 --size 640x480|cluster-capture: Slurm is installed but not configured here (scontrol ping: Unable to process configuration file)"
  "1|SLURM_CONF=$work/down.conf|@/x.mkv 4|cluster-capture: the Slurm controller does not answer (Slurmctld(primary) at $node is DOWN)"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r status environment arguments said <<<"$entry"
  [ "$environment" != - ] || environment=UNUSED=
  read -ra words <<<"${arguments//@/$work/films}"
  got=0
  env "$environment" VELTRANO_CAPTURE="$run_folder/veltrano-capture" "$script" "${words[@]}" \
    >"$work/out" 2>"$work/err" </dev/null || got=$?
  what="cluster-capture $arguments ($environment)"
  [ "$got" -eq "$status" ] || fail "$what: status $got, not $status"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: not one line: $(cat "$work/err")"
  grep -qF -- "$said" "$work/err" || fail "$what: no \"$said\" in: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$what: printed $(cat "$work/out")"
  [ -z "$(ls -A "$work/films")" ] || fail "$what: left $(ls -A "$work/films")"
done

# --help: the usage on standard output, status 0, even without Slurm.
got=0
env PATH="$work/bin-without-slurm" "$script" --help >"$work/out" 2>"$work/err" || got=$?
[ "$got" -eq 0 ] || fail "--help: status $got"
grep -q "^Usage: scripts/cluster-capture OUT N" "$work/out" || fail "--help printed: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "--help said on stderr: $(cat "$work/err")"

[ "$failures" -eq 0 ] || exit 1
echo "every refusal is one line, with its status, and leaves nothing behind"
