#!/usr/bin/env bash
# Installs the build into a scratch folder as the package lays it out and
# checks what desktops and software centres read there: the desktop entry and
# the AppStream metainfo validate and name files that are installed, every
# program has its man page, the icon is there at every size, and the man
# pages, the metainfo and the changelog name the project's version, and
# varnolo-report finds the program it hands what it does not read to.
#   check_installed.sh BUILD-DIR SCRATCH-DIR APP-ID PROGRAM...
set -euo pipefail
# Every reader of a pipe here reads to its end: one that stopped early (head,
# grep -q, sed's q) could end its writer by SIGPIPE, which pipefail makes the
# pipe's failure, now and then, as the writer is quicker or slower.
build=$1 root=$2 app_id=$3
shift 3
programs=("$@")
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

desktop=$usr/share/applications/$app_id.desktop
metainfo=$usr/share/metainfo/$app_id.metainfo.xml
[ -f "$desktop" ] || fail "no desktop entry $desktop"
[ -f "$metainfo" ] || fail "no metainfo $metainfo"
[ "$failures" -eq 0 ] || exit 1

# Hints count too: each one is something a desktop may show wrongly.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$report" ] || fail "desktop-file-validate: $report"
# The tree, not the file alone: this also finds the desktop entry it launches.
appstreamcli validate-tree --no-net --strict "$root" || fail "appstreamcli validate-tree failed"

entry() { sed -n "s/^$1=//p" "$desktop"; }
exec_program=$(entry Exec | cut -d' ' -f1)
[ -x "$usr/bin/$exec_program" ] || fail "the desktop entry starts $exec_program, which is not installed"
for binary in $(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo"); do
  [ -x "$usr/bin/$binary" ] || fail "the metainfo provides $binary, which is not installed"
done

icon=$(entry Icon)
for size in 32 64 128; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  if [ ! -f "$png" ]; then
    fail "no ${size}x${size} icon $png"
  elif [ "$(identify -format '%wx%h' "$png")" != "${size}x${size}" ]; then
    fail "$png is $(identify -format '%wx%h' "$png"), not ${size}x${size}"
  fi
done

for program in "${programs[@]}"; do
  [ -x "$usr/bin/$program" ] || fail "$program is not installed"
  page=$usr/share/man/man1/$program.1.gz
  if [ ! -f "$page" ]; then
    fail "no man page $page"
    continue
  fi
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page of $program: $warnings"
  grep -q "^NAME" <<<"$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)" ||
    fail "man page of $program has no NAME section"
  title=$(gzip -dc "$page" | sed -n '/^\.TH /p' | sed -n 1p)
  [[ "$title" == *" \"Varnolo $version\" "* ]] || fail "man page of $program is not of version $version: $title"
done
# varnolo-report finds the program with Qt that it hands its help to where
# it is installed.
[[ "$("$usr/bin/varnolo-report" --help 2>&1)" == "Usage: varnolo-report "* ]] ||
  fail "the installed varnolo-report gives no help: $("$usr/bin/varnolo-report" --help 2>&1)"
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | sed -n 1p)
[ "$release" = "$version" ] || fail "the metainfo's latest release is '$release', not $version"

doc=$usr/share/doc/varnolo
for file in copyright changelog.gz screenshots/load.png; do
  [ -f "$doc/$file" ] || fail "no $doc/$file"
done
[ -f "$doc/changelog.gz" ] && ! grep -qF "varnolo ($version)" <<<"$(gzip -dc "$doc/changelog.gz" | sed -n 1p)" &&
  fail "the changelog's first entry is not of version $version"

[ "$failures" -eq 0 ] && echo "installed files are complete and valid"
[ "$failures" -eq 0 ]
