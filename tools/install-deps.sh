#!/usr/bin/env bash
# Installs the Debian packages the build needs and that are missing.
#   tools/install-deps.sh run    what building and starting the program needs
#   tools/install-deps.sh test   that, and what the tests need
#   tools/install-deps.sh package  what building the program and its .deb needs
#   tools/install-deps.sh windows  what the Windows build and its tests under Wine need
#   tools/install-deps.sh package-windows  that, and what the Windows installer
#                                          and zip and their check need
#   tools/install-deps.sh web    what the web page and its tests in Chromium need,
#                                the tests' npm packages (web/package-lock.json) too
set -euo pipefail

run_packages=(cmake make g++ pkg-config qt6-base-dev libgl-dev fonts-liberation)
# Qt's Wayland plugin: desktops without X (sway, weston) have no other.
run_packages+=(qt6-wayland)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
               xvfb xauth xdotool x11-utils imagemagick)
# The installed files' checks: desktop entry, AppStream metainfo, man pages.
test_packages+=(desktop-file-utils appstream man-db)
# The end-to-end test closes windows as their close box does, through Xlib.
test_packages+=(libx11-dev)
# The windows on other desktops: the Adwaita style, GNOME's dark palette
# through Qt's GTK theme, a Wayland compositor.
test_packages+=(adwaita-qt6 qt6-gtk-platformtheme weston)
package_packages=(dpkg-dev file)

# The program and its tests cross-built with MinGW-w64 and run under Wine;
# GoogleTest is built from Debian's sources for it. Qt for Windows is built
# from Debian's qt6-base source (apt-get source, dpkg-source), with the
# host's Qt tools of the same version and Ninja.
windows_packages=(cmake make g++-mingw-w64-x86-64 wine wine64 googletest
                  dpkg-dev xz-utils perl ninja-build qt6-base-dev)
# The installer is made with makensis; its check runs the programs on a
# virtual X server.
package_windows_packages=(nsis xvfb xauth xdotool)

# The web page is built with Debian's Emscripten and tested in Debian's
# Chromium, driven by puppeteer-core from npm; its engine's files in memory
# with GoogleTest, built from Debian's sources. Emscripten brings Node.js;
# npm comes with it where Node.js is not Debian's own.
web_packages=(cmake make emscripten chromium googletest)
command -v npm >/dev/null 2>&1 || web_packages+=(npm)

mode=${1:-run}
apt_options=()
# The Debian packages first, then the npm packages as web/package-lock.json
# pins them, installed again only when the lock file has changed.
if [ "$mode" = web ]; then
  "$0" web-packages
  cd "$(dirname "$0")/.."
  stamp=web/node_modules/.varnolo-package-lock.json
  if ! cmp -s web/package-lock.json "$stamp"; then
    (cd web && npm ci --no-audit --no-fund)
    cp web/package-lock.json "$stamp"
  fi
  exit 0
fi
case "$mode" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  package-windows) packages=("${windows_packages[@]}" "${package_windows_packages[@]}") ;;
  # Without the packages Chromium and Emscripten only recommend: a desktop's
  # printing and network services, and a newer init system with them.
  web-packages) packages=("${web_packages[@]}"); apt_options=(--no-install-recommends) ;;
  *)
    echo "install-deps.sh: unknown mode '$mode' (use run, test, package, windows, package-windows or web)" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
# Through sudo when it needs no password or, from a terminal, once it has
# asked for it; without a terminal nobody could answer it.
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || { [ -t 0 ] && sudo -v; }; }; then
  as_root=(sudo)
else
  echo "Cannot install packages without root rights. Please run:" >&2
  echo "  sudo apt-get install ${apt_options[*]}${apt_options[*]:+ }${missing[*]}" >&2
  exit 1
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${apt_options[@]}" "${missing[@]}"
