#!/usr/bin/env bash
# Checks the built .deb: its dependencies name the Qt libraries the programs
# link, the fonts the windows are drawn in and Qt's Wayland plugin, and it
# holds every file a desktop and a software centre read, at Debian's places.
#   check_package.sh BUILD-DIR    (the newest varnolo_*.deb there)
set -euo pipefail
build=$1
deb=$(ls -t "$build"/varnolo_*.deb | head -n 1)
mapfile -t programs <"$build/packaging/programs"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6widgets6 fonts-liberation qt6-wayland; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends does not name $package: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
expected=(./usr/share/applications/org.varnolo.Varnolo.desktop
          ./usr/share/metainfo/org.varnolo.Varnolo.metainfo.xml
          ./usr/share/icons/hicolor/32x32/apps/varnolo.png
          ./usr/share/doc/varnolo/copyright
          ./usr/libexec/varnolo/varnolo-report-qt)
for program in "${programs[@]}"; do
  expected+=("./usr/bin/$program" "./usr/share/man/man1/$program.1.gz")
done
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$contents" || fail "the package does not hold $file"
done
outside=$(grep -v '^\./usr/' <<<"$contents" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

[ "$failures" -eq 0 ] && echo "$deb: dependencies and contents are complete"
[ "$failures" -eq 0 ]
