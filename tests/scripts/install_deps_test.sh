#!/usr/bin/env bash
# tools/install-deps.sh with each kind of sudo, run by an ordinary user for
# whom every package is missing: stand-ins for sudo, apt-get, dpkg-query and
# id, the only ones on its PATH, keep what was run. A password-asking sudo asks from a
# terminal (a pseudo-terminal of `script`'s) and is never asked without one.
#   install_deps_test.sh SOURCE-DIR
set -euo pipefail
install_deps=$1/tools/install-deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

bin=$work/bin
mkdir -p "$bin"
# STAND_IN_SUDO: none (no sudo), nopasswd, or the password it asks for.
cat >"$bin/sudo" <<'SUDO'
#!/usr/bin/env bash
echo "sudo $*" >>"$STAND_IN_LOG"
[ "$STAND_IN_SUDO" = nopasswd ] && { [ "$1" = -v ] || [ "$1" = -n ] && exit 0; exec "$@"; }
case $1 in
  -n) exit 1 ;;
  -v) # as sudo does: asks on the terminal, three times at most
      for attempt in 1 2 3; do
        printf '[sudo] password for %s: ' "$USER" >/dev/tty || exit 1
        IFS= read -r password </dev/tty || exit 1
        [ "$password" = "$STAND_IN_SUDO" ] && { touch "$STAND_IN_LOG.granted"; exit 0; }
        echo "Sorry, try again." >/dev/tty
      done
      exit 1 ;;
  *) [ -e "$STAND_IN_LOG.granted" ] || exit 1; exec "$@" ;;
esac
SUDO
printf '#!/bin/sh\necho "apt-get $*" >>"$STAND_IN_LOG"\n' >"$bin/apt-get"
printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query" # nothing installed
printf '#!/bin/sh\necho 1000\n' >"$bin/id"
chmod +x "$bin"/*

# The script under test sees a PATH of these folders alone, so that the
# host's own sudo, apt-get or dpkg-query is never reached: the stand-ins,
# and the few system tools the script and the stand-ins run, linked one by
# one. The "none" kind of sudo gets the same folder without sudo.
system_tools=(bash sh touch)
no_sudo=$work/no-sudo
mkdir -p "$no_sudo"
for tool in "${system_tools[@]}"; do
  found=$(command -v "$tool") || { echo "FAIL: no $tool on this machine" >&2; exit 1; }
  ln -s "$found" "$no_sudo/$tool"
done
for tool in apt-get dpkg-query id; do ln -s "$bin/$tool" "$no_sudo/$tool"; done
with_sudo=$work/with-sudo
cp -a "$no_sudo" "$with_sudo"
ln -s "$bin/sudo" "$with_sudo/sudo"
# The test's own tools, found on the host's PATH before it is narrowed.
timeout=$(command -v timeout)
setsid=$(command -v setsid)
script=$(command -v script)

# Runs install-deps.sh for `run`, from a terminal typing TYPED or, with
# TYPED "-", without one; sets status, output and log.
status=0 output= log=
run_install() { # SUDO TYPED
  local kind=$1 typed=$2
  log=$work/log-$kind-${typed//[^a-z-]/_}
  rm -f "$log" "$log.granted"
  touch "$log"
  local path=$with_sudo
  [ "$kind" = none ] && path=$no_sudo
  status=0
  if [ "$typed" = - ]; then
    output=$(PATH=$path STAND_IN_SUDO=$kind STAND_IN_LOG=$log "$timeout" 60 "$setsid" "$install_deps" run </dev/null 2>&1) ||
      status=$?
  else
    output=$(printf '%s\n' "$typed" "$typed" "$typed" |
      PATH=$path SHELL=$no_sudo/sh STAND_IN_SUDO=$kind STAND_IN_LOG=$log "$timeout" 60 \
        "$script" -qec "$install_deps run" /dev/null 2>&1) || status=$?
  fi
}
installed() { grep -q '^apt-get install -y -qq .*qt6-base-dev' "$log"; }
asked() { [[ "$output" == *"[sudo] password for"* ]]; }
told() { [[ "$output" == *"sudo apt-get install "*qt6-base-dev* ]]; }

# sudo KIND, what the terminal types ("-": no terminal), then the outcome:
# installed (status 0) or told (the apt-get line, status 1), and whether
# the password was asked for.
cases=(
  "nopasswd - installed not-asked"
  "nopasswd secret installed not-asked"
  "secret secret installed asked"
  "secret wrong told asked"
  "secret - told not-asked"
  "none secret told not-asked"
)
for row in "${cases[@]}"; do
  read -r kind typed outcome asking <<<"$row"
  run_install "$kind" "$typed"
  what="sudo '$kind', typed '$typed'"
  case $outcome in
    installed)
      [ "$status" -eq 0 ] || fail "$what: status $status: $output"
      installed || fail "$what: nothing installed: $(cat "$log")"
      grep -q '^sudo apt-get install' "$log" || fail "$what: apt-get not run through sudo: $(cat "$log")" ;;
    told)
      [ "$status" -eq 1 ] || fail "$what: status $status, not 1: $output"
      told || fail "$what: no apt-get line to run: $output"
      ! installed || fail "$what: installed all the same" ;;
  esac
  if [ "$asking" = asked ]; then
    asked || fail "$what: no password asked for: $output"
  else
    ! asked || fail "$what: a password asked for: $output"
  fi
done

[ "$failures" -eq 0 ]
