#!/usr/bin/env bash
# The source step of cmake/build-qt-win32.sh on made-up systems: the deb-src
# entries it fetches Qt's source through, from one-line and deb822 source
# lists, as fresh installs, containers and desktops with other archives
# have them. No network is needed.
#   qt_source_list_test.sh SOURCE-DIR
set -euo pipefail
script=$1/cmake/build-qt-win32.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A system of its own for each case, of Debian 12.
root=
new_system() {
  root=$work/$1
  mkdir -p "$root/etc/apt/sources.list.d"
  printf '%s\n' 'PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"' 'VERSION_CODENAME=bookworm' >"$root/etc/os-release"
}
# Writes standard input into the file PATH of the system.
file() {
  cat >"$root/$1"
}
# The step prints standard input, or fails saying so when given "fails".
expect() {
  local got status=0
  got=$("$script" --deb-src "$root" 2>&1) || status=$?
  if [ "${1:-}" = fails ]; then
    [ "$status" -ne 0 ] || { echo "FAIL: $(basename "$root"): printed instead of failing: $got" >&2; failures=$((failures + 1)); }
    return
  fi
  local expected
  expected=$(cat)
  if [ "$status" -ne 0 ] || [ "$got" != "$expected" ]; then
    echo "FAIL: $(basename "$root") (status $status):" >&2
    diff <(echo "$expected") <(echo "$got") >&2 || true
    failures=$((failures + 1))
  fi
}

# debootstrap: one line in sources.list, no sources.list.d files.
new_system debootstrap
file etc/apt/sources.list <<'LIST'
deb http://deb.debian.org/debian bookworm main
LIST
expect <<'OUT'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
OUT

# Debian's installer with a network mirror: comments, the installation
# disc's line left commented out, deb-src lines already there.
new_system installer
file etc/apt/sources.list <<'LIST'
#deb cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_ - Official amd64 NETINST with firmware 20240210-11:27]/ bookworm contrib main non-free-firmware

deb http://deb.debian.org/debian/ bookworm main non-free-firmware
deb-src http://deb.debian.org/debian/ bookworm main non-free-firmware

deb http://security.debian.org/debian-security bookworm-security main non-free-firmware
deb-src http://security.debian.org/debian-security bookworm-security main non-free-firmware

# bookworm-updates, to get updates before a point release is made;
deb http://deb.debian.org/debian/ bookworm-updates main non-free-firmware
LIST
expect <<'OUT'
Types: deb-src
URIs: http://deb.debian.org/debian/
Suites: bookworm
Components: main

Types: deb-src
URIs: http://security.debian.org/debian-security
Suites: bookworm-security
Components: main

Types: deb-src
URIs: http://deb.debian.org/debian/
Suites: bookworm-updates
Components: main
OUT

# Installed from the disc alone: nothing to fetch sources from.
new_system disc-only
file etc/apt/sources.list <<'LIST'
deb cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_ - Official amd64 DVD Binary-1 20240210-11:28]/ bookworm contrib main
LIST
expect fails

# Options in brackets, with spaces; backports added in a list of their
# own; another release's line and a third-party archive's own suite are
# left out.
new_system options
file etc/apt/sources.list <<'LIST'
deb [ arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg ] https://deb.debian.org/debian bookworm main contrib # the mirror
deb http://deb.debian.org/debian bullseye main
LIST
file etc/apt/sources.list.d/backports.list <<'LIST'
deb http://deb.debian.org/debian bookworm-backports main
LIST
file etc/apt/sources.list.d/google-chrome.list <<'LIST'
deb [arch=amd64] https://dl.google.com/linux/chrome/deb/ stable main
LIST
expect <<'OUT'
Types: deb-src
URIs: https://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm-backports
Components: main
OUT

# Debian's container image: deb822 only, with an empty sources.list.
new_system container
: | file etc/apt/sources.list
file etc/apt/sources.list.d/debian.sources <<'LIST'
Types: deb
# http://snapshot.debian.org/archive/debian/20240423T150000Z
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
expect <<'OUT'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
OUT

# Both forms naming the same archive: one entry. A disabled stanza and a
# deb-src-only one give none; a key written into Signed-By stays whole.
new_system both
file etc/apt/sources.list <<'LIST'
deb http://deb.debian.org/debian bookworm main
LIST
file etc/apt/sources.list.d/debian.sources <<'LIST'
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://mirror.example.org/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb-src
URIs: http://sources.example.org/debian
Suites: bookworm
Components: main
LIST
file etc/apt/sources.list.d/local.sources <<'LIST'
Types: deb
URIs: http://local.example.org/debian
Suites: bookworm-backports
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEZiEXAMPLE
 -----END PGP PUBLIC KEY BLOCK-----
LIST
expect <<'OUT'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main

Types: deb-src
URIs: http://local.example.org/debian
Suites: bookworm-backports
Components: main
Signed-By: 
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEZiEXAMPLE
 -----END PGP PUBLIC KEY BLOCK-----
OUT

# No source list at all.
new_system empty
expect fails

[ "$failures" -eq 0 ]
