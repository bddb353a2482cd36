#!/usr/bin/env bash
# scripts/install-deps against stand-ins for apt-get, dpkg-query, systemctl
# and sudo that keep their state in files (Debian's install enables and
# starts a daemon's service, as its maintainer scripts do):
#   - a package list that names a package twice is refused before anything
#     is installed;
#   - on a machine run by systemd (a private /run with /run/systemd/system,
#     when run as root), the services of slurmctld and munge, installed now,
#     end stopped and disabled, while the slurmd that ran before is left
#     running;
#   - without systemd, nothing asks systemctl.
#   install_deps_test.sh SCRIPTS_DIR
set -euo pipefail
scripts=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/bin" "$work/copy"
cp "$scripts/install-deps" "$work/copy/"
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
eval "p=\${$#}"
[ -e "$STATE/installed/$p" ] && printf 'install ok installed' || exit 1
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$STATE/log"
[ "$1" = install ] || exit 0
for p; do
  case $p in -*|install) continue ;; esac
  touch "$STATE/installed/$p"
  case $p in slurmctld|slurmd|munge) touch "$STATE/enabled/$p.service" "$STATE/active/$p.service" ;; esac
done
EOF
cat >"$work/bin/systemctl" <<'EOF'
#!/bin/sh
echo "systemctl $*" >>"$STATE/log"
case $1 in
  is-enabled) [ -e "$STATE/enabled/$3" ] ;;
  is-active) [ -e "$STATE/active/$3" ] ;;
  disable) rm -f "$STATE/enabled/$4" "$STATE/active/$4" ;;
  *) exit 1 ;;
esac
EOF
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

# A fresh machine state: slurmd installed and running already.
reset_state() {
  export STATE=$work/state
  rm -rf "$STATE"
  mkdir -p "$STATE/installed" "$STATE/enabled" "$STATE/active"
  touch "$STATE/log" "$STATE/installed/slurmd" "$STATE/enabled/slurmd.service" "$STATE/active/slurmd.service"
}
run() { PATH="$work/bin:$PATH" "$@" >"$work/out" 2>&1; }

reset_state
printf 'cmake\n# a comment\nslurmctld\n  cmake  \n' >"$work/copy/packages.txt"
run "$work/copy/install-deps" && fail "a package named twice was not refused"
grep -q "lists these more than once: cmake" "$work/out" || { cat "$work/out"; fail "the twice-named package is not named"; }
[ ! -s "$STATE/log" ] || fail "something ran before the refusal: $(cat "$STATE/log")"
echo "a package named twice: refused, naming it"

printf 'cmake\nslurm-wlm\nslurmctld\nslurmd\nmunge\n' >"$work/copy/packages.txt"
reset_state
run "$work/copy/install-deps" || { cat "$work/out"; fail "install-deps without systemd"; }
grep -q '^systemctl' "$STATE/log" && fail "systemctl was asked without systemd: $(cat "$STATE/log")"
echo "without systemd: installed, systemctl never asked"

if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the machine with systemd (a private /run) is not checked"
  exit 0
fi
reset_state
run unshare --mount -- sh -c 'mount -t tmpfs tmpfs /run && mkdir -p /run/systemd/system && exec "$0"' \
  "$work/copy/install-deps" || { cat "$work/out"; fail "install-deps with systemd"; }
for service in slurmctld munge; do
  [ ! -e "$STATE/enabled/$service.service" ] && [ ! -e "$STATE/active/$service.service" ] ||
    fail "$service, installed now, is still enabled or running"
done
[ -e "$STATE/enabled/slurmd.service" ] && [ -e "$STATE/active/slurmd.service" ] ||
  fail "the slurmd that ran before was stopped or disabled"
grep -q "stopped and disabled the services just installed: slurmctld munge" "$work/out" ||
  { cat "$work/out"; fail "no line saying which services were stopped"; }
echo "with systemd: slurmctld and munge, just installed, stopped and disabled; the slurmd there before left running"
