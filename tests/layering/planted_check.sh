#!/usr/bin/env bash
# The layering check on a small tree with planted faults: it must fail and
# name each one, and only those.
#   planted_check.sh CHECK_LAYERS TREE EXPECTED
set -uo pipefail
check=$1 tree=$2 expected=$3
output=$("$check" "$tree" 2>/dev/null)
status=$?
if [ "$status" -ne 1 ]; then
  echo "check-layers exited $status on the planted tree, expected 1"
  exit 1
fi
diff -u "$expected" <(printf '%s\n' "$output") || { echo "check-layers named other lines than expected"; exit 1; }
echo "check-layers fails and names every planted fault"
