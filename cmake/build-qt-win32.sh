#!/usr/bin/env bash
# Builds Qt for 64-bit Windows with MinGW-w64, as static libraries, from
# Debian's own qt6-base source package, and installs it into
#   ~/.cache/varnolo/qt-VERSION-mingw-w64
# VERSION, the host's Qt release, is named in cmake/qt-version.
# Only what Varnolo's build links is built: Core, Gui, Widgets, Test, the
# windows and offscreen platform plugins and the .ico image format. The host's Qt (qt6-base-dev, the same
# version) provides moc, rcc and uic. A complete install holds the empty
# file .complete; with it there, this script does nothing.
#
#   cmake/build-qt-win32.sh          # as many jobs as cores
#   QT_JOBS=8 cmake/build-qt-win32.sh
#   cmake/build-qt-win32.sh --deb-src [ROOT]  # only print the source list it would use
#
# VARNOLO_QT_PREFIX moves the install elsewhere, VARNOLO_QT_WORK the source,
# build and log folders (PREFIX-work by default).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
version=$(<"$repo/cmake/qt-version")
cache=$HOME/.cache/varnolo
prefix=${VARNOLO_QT_PREFIX:-$cache/qt-$version-mingw-w64}
work=${VARNOLO_QT_WORK:-$prefix-work}
jobs=${QT_JOBS:-$(nproc)}

# Runs one step with its output in its own log; a failure names the step and
# the log, and shows the log's end.
step() {
  local name=$1
  shift
  local log=$logs/$name.log
  echo "build-qt-win32: $name (log: $log)"
  if ! "$@" >"$log" 2>&1; then
    echo "build-qt-win32: step '$name' failed; its log: $log" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
}

# Debian's archive as the machine's own source list names it, as deb-src
# entries in a private apt configuration: the machine's apt set-up and its
# package lists stay as they are.
apt_dir=$work/apt
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/deb-src.sources"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
)

# Prints, as deb822 stanzas, a deb-src entry of main for each deb entry of
# this release's suites in the source lists of the system at ROOT (/ unless
# given): the one-line lists (/etc/apt/sources.list, as Debian's installer
# and debootstrap write it, and sources.list.d/*.list) and the deb822 ones
# (sources.list.d/*.sources), each with its URIs, those suites and its
# Signed-By. The same entry in two lists is printed once.
deb_src_entries() {
  local root=${1:-}
  local codename
  codename=$(. "$root/etc/os-release" && echo "${VERSION_CODENAME:-}") || return 1
  [ -n "$codename" ] || { echo "no VERSION_CODENAME in $root/etc/os-release" >&2; return 1; }
  local files=() file
  for file in "$root/etc/apt/sources.list" "$root"/etc/apt/sources.list.d/*.list \
              "$root"/etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && files+=("$file")
  done
  [ ${#files[@]} -gt 0 ] || { echo "no source list in $root/etc/apt" >&2; return 1; }
  awk -v codename="$codename" '
    # The words of `list` that name a suite of this release.
    function ours(list,   n, i, words, kept) {
      n = split(list, words, /[ \t]+/)
      kept = ""
      for (i = 1; i <= n; i++)
        if (words[i] == codename || index(words[i], codename "-") == 1)
          kept = kept (kept == "" ? "" : " ") words[i]
      return kept
    }
    function emit(uris, suites, signed,   key) {
      if (suites == "") return
      key = uris "|" suites "|" signed
      if (key in seen) return
      seen[key] = 1
      print "Types: deb-src"
      print "URIs: " uris
      print "Suites: " suites
      print "Components: main"
      if (signed != "") print "Signed-By: " signed
      print ""
      found = 1
    }
    function trim(text) {
      sub(/^[ \t]+/, "", text)
      sub(/[ \t]+$/, "", text)
      return text
    }
    function flush() {
      if (types ~ /(^|[ \t])deb([ \t]|$)/ && tolower(enabled) != "no" && uris != "")
        emit(uris, ours(suites), signed)
      types = uris = suites = signed = enabled = field = ""
    }
    FNR == 1 { flush() }

    # deb822: stanzas of "Field: value" lines; a line that starts with a
    # blank goes on the field before it (a key written into Signed-By).
    FILENAME ~ /\.sources$/ {
      if ($0 ~ /^#/) next
      if ($0 ~ /^[ \t]*$/) { flush(); next }
      if ($0 ~ /^[ \t]/) {
        if (field == "signed-by") signed = signed "\n" $0
        next
      }
      field = tolower($0); sub(/:.*/, "", field); field = trim(field)
      value = $0; sub(/^[^:]*:/, "", value); value = trim(value)
      if (field == "types") types = value
      else if (field == "uris") uris = value
      else if (field == "suites") suites = value
      else if (field == "signed-by") signed = value
      else if (field == "enabled") enabled = value
      next
    }

    # One line per entry: deb [options] URI SUITE COMPONENT..., where "#"
    # starts a comment. A CD (cdrom:[label]/) has no sources to fetch.
    {
      line = $0
      sub(/#.*/, "", line)
      if (!match(line, /^[ \t]*deb[ \t]+/)) next
      rest = substr(line, RLENGTH + 1)
      options = ""
      if (substr(rest, 1, 1) == "[") {
        close_at = index(rest, "]")
        if (!close_at) next
        options = substr(rest, 2, close_at - 2)
        rest = substr(rest, close_at + 1)
      }
      if (split(trim(rest), words, /[ \t]+/) < 2 || words[1] ~ /^cdrom:/) next
      key_file = ""
      n = split(trim(options), option, /[ \t]+/)
      for (i = 1; i <= n; i++)
        if (option[i] ~ /^signed-by=/) key_file = substr(option[i], 11)
      emit(words[1], ours(words[2]), key_file)
    }
    END { flush(); if (!found) exit 1 }
  ' "${files[@]}" || {
    echo "no deb entry for $codename in ${files[*]}" >&2
    return 1
  }
}

# cmake/build-qt-win32.sh --deb-src [ROOT] prints those entries and ends.
if [ "${1:-}" = --deb-src ]; then
  deb_src_entries "${2:-}"
  exit
fi

if [ -e "$prefix/.complete" ]; then
  exit 0
fi

logs=$work/logs
mkdir -p "$logs"

write_deb_src() {
  deb_src_entries >"$apt_dir/deb-src.sources" && cat "$apt_dir/deb-src.sources"
}

# Host and target Qt must be the same release: fetch the host's own version.
host_version=$(dpkg-query -W -f='${source:Version}' libqt6core6 2>/dev/null || true)
case $host_version in
  $version+*) ;;
  *) echo "build-qt-win32: needs the host's Qt $version (qt6-base-dev), found '${host_version:-none}'" >&2
     exit 1 ;;
esac

source_dir=$work/qtbase-source
if [ ! -e "$source_dir/.unpacked" ]; then
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  step 1-deb-src write_deb_src
  step 2-apt-update apt-get "${apt_options[@]}" update
  rm -rf "$work/download" "$source_dir"
  mkdir -p "$work/download"
  step 3-apt-source sh -c 'cd "$1" && shift && apt-get "$@"' sh "$work/download" \
    "${apt_options[@]}" source --download-only "qt6-base=$host_version"
  step 4-unpack sh -c 'cd "$1" && dpkg-source -x ./*.dsc "$2"' sh "$work/download" "$source_dir"
  touch "$source_dir/.unpacked"
fi

build_dir=$work/build
features=(
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  # Debian's source lacks wintab.h.
  -DFEATURE_tabletevent=OFF
)
step 5-configure cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release \
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF \
  "${features[@]}"

# The .ico image format is for the tests, which read the program's icon
# back as Windows would. Each of these comes with object files built as targets of
# their own: the code that registers a static plugin (NAME_init) and the
# compiled-in resources (NAME_resources_N).
# EntryPointImplementation is the WinMain that starts a program's main().
parts=(Core Gui Widgets Test EntryPointImplementation
       QWindowsIntegrationPlugin QOffscreenIntegrationPlugin QICOPlugin)
list_targets() {
  local pattern
  pattern=$(IFS='|'; echo "${parts[*]}")
  printf '%s\n' "${parts[@]}"
  ninja -C "$build_dir" -t targets all | sed -En "s/^(($pattern)_(init|resources_[0-9]+)): phony\$/\1/p" | sort -u
}
step 6-targets list_targets
mapfile -t targets <"$logs/6-targets.log"
step 7-build cmake --build "$build_dir" --parallel "$jobs" --target "${targets[@]}"

# Qt's install would want every part it configured; this installs each
# folder's own rules alone, for the folders whose libraries were built.
install_built_parts() {
  local script dir file missing
  while IFS= read -r script; do
    dir=${script%/cmake_install.cmake}
    missing=
    while IFS= read -r file; do
      [ -e "$file" ] || missing=$file
    done < <(grep -o 'TYPE \(STATIC_LIBRARY\|SHARED_LIBRARY\|MODULE\|EXECUTABLE\) FILES "[^"]*"' "$script" |
             sed 's/.*FILES "//; s/"$//')
    if [ -n "$missing" ]; then
      echo "not built, left out: $dir"
      continue
    fi
    echo "installing: $dir"
    cmake -DCMAKE_INSTALL_LOCAL_ONLY=ON -DCMAKE_INSTALL_CONFIG_NAME=Release -P "$script" || return 1
  done < <(find "$build_dir" -name cmake_install.cmake -not -path '*/config.tests/*' | sort)
}
rm -rf "$prefix"
step 8-install install_built_parts
touch "$prefix/.complete"
echo "build-qt-win32: Qt $version for Windows is in $prefix"
