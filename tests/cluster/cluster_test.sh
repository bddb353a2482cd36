#!/usr/bin/env bash
# A capture on a real Slurm cluster of one node, started here and stopped
# at the end: munge with a key of its own on a private socket, slurmctld and
# slurmd on 127.0.0.1 with ports of their own, every file in a temporary
# folder, so it never meets another run's cluster. scripts/cluster-capture
# draws a 4-segment lossless capture of a short section across the first
# camera-shake second; one segment task is requeued mid-way, as a lost node
# or preemption would have it, and the joined film must still equal the
# film captured in one piece, pictures and sound. Options an earlier run
# left in the parts folder without drawing a part do not stand in the way.
#   cluster_test.sh SOURCE_FOLDER RUN_FOLDER SAME_FILM
set -euo pipefail
source_folder=$1 run_folder=$2 same_film=$3
capture=$run_folder/veltrano-capture
options=(--size 320x240 --fps 15 --from 132600 --to 135600)

work=$(mktemp -d /tmp/veltrano-cluster.XXXXXX)
chmod 755 "$work"  # munge wants its socket's folder open to all
pids=()
stop_cluster() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap stop_cluster EXIT
fail() {
  echo "FAIL: $*" >&2
  for log in "$work"/*.log "$work"/film.mkv.parts/logs/*.log; do
    [ -f "$log" ] && { echo "--- $log"; tail -n 20 "$log"; } >&2
  done
  exit 1
}

free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    ss -ltn "( sport = :$port )" | grep -q ":$port" || { echo "$port"; return; }
  done
}

mungekey --create --keyfile="$work/munge.key" 2>/dev/null || dd if=/dev/urandom of="$work/munge.key" bs=1024 count=1 2>/dev/null
chmod 400 "$work/munge.key"
munged --foreground --force --socket="$work/munge.socket" --key-file="$work/munge.key" \
  --pid-file="$work/munged.pid" --log-file="$work/munged.log" --seed-file="$work/munged.seed" 2>>"$work/munged.log" &
pids+=($!)

node=$(hostname -s)
mkdir -p "$work/state" "$work/spool"
cat >"$work/slurm.conf" <<CONF
ClusterName=veltrano-test
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$work/munge.socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SlurmdParameters=config_overrides
ReturnToService=2
MpiDefault=none
SchedulerParameters=sched_interval=2
NodeName=$node NodeAddr=127.0.0.1 CPUs=2 State=UNKNOWN
PartitionName=test Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$work/slurm.conf
slurmctld -D -i 2>>"$work/slurmctld.log" &
pids+=($!)
slurmd -D 2>>"$work/slurmd.log" &
pids+=($!)

wait_for() {  # seconds, description, command...
  local until=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    [ $SECONDS -lt $until ] || fail "waited in vain for $what"
    sleep 0.1
  done
}
node_idle() { sinfo -h -N -o %t 2>/dev/null | grep -q idle; }
wait_for 60 "the node to be up" node_idle
echo "[$SECONDS s] the cluster is up"

# Options an earlier run left without drawing a part bind nobody.
mkdir -p "$work/film.mkv.parts"
echo "4 --size 640x480" >"$work/film.mkv.parts/options"
# The program as installed, but segment 2 leaves its process id, so that
# the test can stop it at a known point.
cat >"$work/watched-capture" <<SCRIPT
#!/bin/bash
[[ " \$* " == *" 2/4 "* ]] && echo \$\$ >"$work/segment-2.pid"
exec "$capture" "\$@"
SCRIPT
chmod +x "$work/watched-capture"
submitted=$(VELTRANO_CAPTURE=$work/watched-capture "$source_folder/scripts/cluster-capture" "$work/film.mkv" 4 "${options[@]}") ||
  fail "$submitted"
echo "$submitted"
array=$(sed -n 's/.*job array \([0-9]*\).*/\1/p' <<<"$submitted")
join=$(sed -n 's/.*join: job \([0-9]*\).*/\1/p' <<<"$submitted")
[ -n "$array" ] && [ -n "$join" ] || fail "no job ids in: $submitted"
# A lost node: segment 2 frozen while it draws, then requeued (Slurm kills
# it). Slurm holds a requeued job back for a while; it is let go at once.
wait_for 120 "segment 2 to start drawing" compgen -G "$work/film.mkv.parts/.part-2-of-4.mkv.*.partial"
kill -STOP "$(cat "$work/segment-2.pid")"
scontrol requeue "${array}_2"
echo "[$SECONDS s] segment 2 stopped mid-way and requeued"
task_pending() { [ "$(squeue -h -j "${array}_2" -o %T 2>/dev/null)" = PENDING ]; }
wait_for 30 "segment 2 to be requeued" task_pending
scontrol update JobId="${array}_2" StartTime=now >/dev/null 2>&1 || true
scontrol release "${array}_2" >/dev/null 2>&1 || true

# The same film in one piece, while the cluster draws it in four.
"$capture" "$work/whole.mkv" "${options[@]}" 2>"$work/whole.log" || fail "the capture in one piece failed"

join_gone() { [ -z "$(squeue -h -j "$join" 2>/dev/null)" ]; }
echo "[$SECONDS s] captured in one piece"
wait_for 240 "the join" join_gone
[ -f "$work/film.mkv" ] || fail "no film was joined"
grep -q "try 2" "$work/film.mkv.parts/logs/segment-2.log" || fail "segment 2 was not drawn again"
# Only a try that drew every frame of its part ends its progress at 100 %;
# the stopped one may still end its line, short of that.
grep -c "(100.0 %) in" "$work/film.mkv.parts/logs/segment-2.log" | grep -qx 1 ||
  fail "segment 2's first try was not stopped mid-way"
[ -z "$(find "$work/film.mkv.parts" -name '*part-*')" ] || fail "parts or their temporary files left behind"
"$same_film" "$work/film.mkv" "$work/whole.mkv" || fail "the joined film differs from the one captured in one piece"
echo "the film joined on the cluster equals the capture in one piece"

# A segment task that fails: no join, and the submit output says where to
# look. Run again, only the missing part is drawn and the film is joined.
cat >"$work/failing-capture" <<SCRIPT
#!/bin/bash
[[ " \$* " == *" 2/2 "* ]] && { echo "planted failure" >&2; exit 3; }
exec "$capture" "\$@"
SCRIPT
chmod +x "$work/failing-capture"
short=(--size 320x240 --fps 15 --from 132600 --to 133000)
submitted=$(VELTRANO_CAPTURE=$work/failing-capture "$source_folder/scripts/cluster-capture" "$work/short.mkv" 2 "${short[@]}")
[[ $submitted == *"logs/segment-K.log"* && $submitted == *"again"* ]] || fail "no word on finding a failed task: $submitted"
join=$(sed -n 's/.*join: job \([0-9]*\).*/\1/p' <<<"$submitted")
wait_for 120 "the join to be cancelled" join_gone
echo "[$SECONDS s] the join was cancelled"
[ ! -e "$work/short.mkv" ] || fail "a film was joined although a segment failed"
grep -q "planted failure" "$work/short.mkv.parts/logs/segment-2.log" || fail "the failed task's log does not say why"
[ -f "$work/short.mkv.parts/part-1-of-2.mkv" ] || fail "segment 1 was not kept"
submitted=$("$source_folder/scripts/cluster-capture" "$work/short.mkv" 2 "${short[@]}")
[[ $submitted == *"segments 2 of 2"* ]] || fail "the second run does not draw only the missing part: $submitted"
join=$(sed -n 's/.*join: job \([0-9]*\).*/\1/p' <<<"$submitted")
wait_for 120 "the second join" join_gone
[ -f "$work/short.mkv" ] || fail "the second run joined no film"
grep -c "try 1" "$work/short.mkv.parts/logs/segment-1.log" | grep -qx 1 || fail "segment 1 was drawn twice"
echo "a failed segment stops the join; the run again draws only what is missing"
