#!/usr/bin/env bash
# The README's two commands on a Debian 12 as a newcomer has it: a minimal
# root (debootstrap's minbase with git, make, g++, cmake, ca-certificates
# and sudo) is made once and kept; for each user, root and an ordinary user
# who may use sudo without a password, a copy of it gets a clone of this
# project's committed HEAD, runs `make test`, then `make run` until the
# LOAD window is on an X server of its own. Ends with one line saying what
# passed. Needs root (through sudo when started by a user) and Debian's
# mirror.
#   tools/test-fresh.sh [CACHE-DIR]   default ~/.cache/varnolo
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cache=${1:-$HOME/.cache/varnolo}
if [ "$(id -u)" -ne 0 ]; then
  exec sudo -- "$0" "$cache"
fi

base=$cache/debian12-minbase
archives=$cache/debian12-apt-archives
logs=$cache/test-fresh-logs
mirror=http://deb.debian.org/debian
mkdir -p "$cache" "$archives" "$logs"

command -v debootstrap >/dev/null ||
  { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap; }

# The minimal root, made under another name and renamed once it is whole.
if [ ! -d "$base" ]; then
  echo "test-fresh: making a minimal Debian 12 root in $base"
  rm -rf "$base.new"
  debootstrap --variant=minbase --include=git,make,g++,cmake,ca-certificates,sudo \
    bookworm "$base.new" "$mirror" >"$logs/debootstrap.log" 2>&1 ||
    { tail -n 20 "$logs/debootstrap.log" >&2; echo "test-fresh: debootstrap failed, see $logs/debootstrap.log" >&2; exit 1; }
  chroot "$base.new" useradd --create-home --shell /bin/bash user
  echo 'user ALL=(ALL:ALL) NOPASSWD: ALL' >"$base.new/etc/sudoers.d/user"
  chmod 0440 "$base.new/etc/sudoers.d/user"
  # The machine's own name resolves, as Debian's installer sets it up.
  printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n' "$(hostname)" >"$base.new/etc/hosts"
  mv "$base.new" "$base"
fi

run=$cache/test-fresh-root
# Nothing is removed while anything below it is still mounted.
remove_run() {
  if findmnt -rn -o TARGET | grep -q "^$run/"; then
    echo "test-fresh: $run still has mounts; not removed" >&2
    return 1
  fi
  rm -rf "$run"
}
trap remove_run EXIT

# Runs COMMAND in the copy as WHO, with the system's folders mounted in a
# mount namespace of its own, so that they go with it however it ends.
in_root() { # WHO COMMAND
  local who=$1 command=$2 home=/root
  [ "$who" = root ] || home=/home/$who
  unshare --mount --propagation private -- bash -euc '
    run=$1 archives=$2 who=$3 home=$4 command=$5
    mount -t proc proc "$run/proc"
    mount --rbind /sys "$run/sys"
    mount --rbind /dev "$run/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$run/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$run/tmp"
    mount --bind "$archives" "$run/var/cache/apt/archives"
    exec chroot "$run" /usr/sbin/runuser -u "$who" -- /usr/bin/env -i \
      HOME="$home" USER="$who" LOGNAME="$who" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      LANG=C.UTF-8 TERM=dumb /bin/bash -c "cd ~/varnolo && $command"
  ' in_root "$run" "$archives" "$who" "$home" "$command"
}

# Starts `make run` on an Xvfb server of its own and waits until the LOAD
# window is mapped; then ends it.
run_check='
  exec 3>/tmp/display
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
  xvfb=$!
  for _ in $(seq 600); do [ -s /tmp/display ] && break; sleep 0.1; done
  export DISPLAY=:$(cat /tmp/display)
  setsid make run </dev/null >/tmp/make-run.log 2>&1 &
  program=$!
  started=no
  for _ in $(seq 6000); do
    if xdotool search --onlyvisible --name "^LOAD\$" >/dev/null 2>&1; then started=yes; break; fi
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  kill -- -"$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  kill "$xvfb"; wait "$xvfb" 2>/dev/null || true
  cat /tmp/make-run.log
  [ "$started" = yes ] || { echo "the LOAD window did not appear"; exit 1; }
'

results=()
failed=0
for who in root user; do
  echo "test-fresh: a fresh copy for $who"
  remove_run
  cp -a "$base" "$run"
  cp /etc/resolv.conf "$run/etc/resolv.conf"
  home=$run/root
  [ "$who" = root ] || home=$run/home/$who
  git clone -q "$source_dir" "$home/varnolo"
  chroot "$run" chown -R "$who:" "${home#"$run"}/varnolo"
  for step in test run; do
    log=$logs/$who-make-$step.log
    echo "test-fresh: make $step as $who (log: $log)"
    command="make test </dev/null"
    [ "$step" = run ] && command=$run_check
    if in_root "$who" "$command" >"$log" 2>&1; then
      results+=("make $step as $who: passed")
    else
      tail -n 40 "$log" >&2
      results+=("make $step as $who: FAILED")
      failed=1
      [ "$step" = test ] && { results+=("make run as $who: not run"); break; }
    fi
  done
done
remove_run
trap - EXIT

summary=$(IFS=';'; echo "${results[*]}")
echo "test-fresh: ${summary//;/; }"
exit "$failed"
