#!/usr/bin/env bash
# Checks the Windows packages of a Windows build under Wine, in a new Wine
# prefix and on a virtual X server of its own:
#   check_win32_package.sh BUILD-DIR
# The installer, run silently (/S), puts the two programs, the licence and
# the uninstaller into Program Files\Varnolo, adds a Start-menu shortcut with
# the program's icon that starts it in the user's Documents folder, and
# registers the uninstaller; the installed programs carry their version
# information and every size of the icon, varnolo-report.exe writes the
# report of a small level set, and the shortcut starts varnolo.exe, which
# opens its LOAD window in Documents and ends when it is closed. The silent
# uninstall then leaves no file, folder or registry key behind. The zip,
# unpacked into a folder, works the same from there and leaves nothing in
# the registry. Last, the installer is gone through page by page as a user
# would, and its last page's "Run Varnolo" starts Varnolo in Documents.
set -euo pipefail
# Every reader of a pipe here reads to its end: one that stopped early (head,
# grep -q, sed's q) could end its writer by SIGPIPE, which pipefail makes the
# pipe's failure, now and then, as the writer is quicker or slower.
# Wine's addresses laid out the same way each time (setarch -R, which the
# programs started from here inherit): laid out at random, Wine now and
# then finds the place of Windows' shared user data taken and ends at once.
if [ -z "${VARNOLO_CHECK_DISPLAY:-}" ]; then
  VARNOLO_CHECK_DISPLAY=1 exec setarch -R xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

build=$(cd "$1" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
installer=$build/varnolo-$version-win64.exe
zip=$build/varnolo-$version-win64.zip
icon=$build/app/varnolo.ico
work=$build/package-check
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
die() {
  echo "FAIL: $*" >&2
  exit 1
}
for file in "$installer" "$zip" "$icon"; do
  [ -f "$file" ] || die "no $file: run cpack in $build first"
done

export WINEPREFIX=$work/prefix WINEDEBUG=-all
# No offer of Wine's Mono or Gecko, and no Linux menu entries made from the
# Start menu.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Runs a Windows program and waits until everything it started in the prefix
# has ended, the registry saved.
win() {
  local status=0
  timeout 300 wine "$@" || status=$?
  timeout 300 wineserver -w
  return "$status"
}
files_of_drive_c() {
  (cd "$WINEPREFIX/drive_c" && find . -type f | LC_ALL=C sort)
}
folders_of_drive_c() {
  (cd "$WINEPREFIX/drive_c" && find . -type d | LC_ALL=C sort)
}

rm -rf "$work"
mkdir -p "$work"
echo "== a new Wine prefix"
win wineboot --init >/dev/null 2>&1 || die "wineboot --init failed"
files_of_drive_c >"$work/files-before"
folders_of_drive_c >"$work/folders-before"

# A level set of three levels: 1 and 3 are listed, 2 has no known difficulty.
game=$work/game
mkdir -p "$game"
zeros() { head -c "$1" /dev/zero; }
field() { printf '%s' "$1"; zeros $(($2 - ${#1})); }
byte() { printf "\\x$(printf %02x "$1")"; }
level() { # title author difficulty
  zeros 256; field "$1" 29; zeros 258; field "$2" 29; zeros 2; byte "$3"; zeros 1
}
score() { # M S initials
  byte $(($1 & 255)); byte $(($1 >> 8)); byte $(($2 & 255)); byte $(($2 >> 8)); field "$3" 4; zeros 2
}
{
  level "First Steps" "A. Builder" 1
  level "Mirror Maze" "A. Builder" 3
  level "The Long Corridor of Doom" "Someone With A Long Name Here" 16
} >"$game/LEVELS.LVL"
{
  score 12 3 ABC
  score 250 41 XYZ
  score 1034 127 QRST
} >"$game/LEVELS.GHS"
expected_body=$(printf '%s\r\n' \
  "File names:  LEVELS.LVL  &  LEVELS.GHS" \
  "" \
  "    1 First Steps                  A. Builder                  K   12    3 ABC " \
  "    3 The Long Corridor of Doom    Someone With A Long Name HerD 1034  127 QRST" \
  "")

# varnolo-report.exe in FOLDER (a Windows path) writes the report of the
# level set beside it, with every line but the footer's date as expected.
check_report() {
  local folder=$1 report=$game/LEVELS_GHS.TXT
  rm -f "$report"
  (cd "$game" && win "$folder\\varnolo-report.exe" LEVELS.LVL) || fail "$folder\\varnolo-report.exe failed"
  [ -f "$report" ] || { fail "$folder\\varnolo-report.exe wrote no report"; return; }
  local lines
  lines=$(wc -l <"$report")
  [ "$lines" -eq 6 ] || fail "the report of $folder\\varnolo-report.exe has $lines lines, not 6"
  [ "$(head -n 5 "$report")" = "$expected_body" ] ||
    fail "the report of $folder\\varnolo-report.exe: $(head -n 5 "$report" | cat -A)"
  tail -n 1 "$report" | LC_ALL=C grep -qE $'^Number of levels: 2 of 3\\.  Printing Date & Time: .+\\.\r$' ||
    fail "the footer of $folder\\varnolo-report.exe: $(tail -n 1 "$report" | cat -A)"
}

# Runs COMMAND... until it succeeds, a tenth of a second between tries, for
# at most SECONDS.
within() { # SECONDS COMMAND...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# The windows on the screen, asked of the X server anew at each try. A window
# that vanishes while xdotool looks at it fails that look (BadWindow), which
# counts as not there yet.
visible_window() { # NAME-PATTERN: the id of one visible window so named, if any
  xdotool search --onlyvisible --name "$1" 2>/dev/null | sed -n 1p || true
}
window_shown() { # NAME-PATTERN: prints the window's id if one is shown
  local window
  window=$(visible_window "$1") && [ -n "$window" ] && echo "$window"
}
no_window_shown() { # NAME-PATTERN
  [ -z "$(visible_window "$1")" ]
}
wait_for_window() { # NAME-PATTERN SECONDS: prints the window's id; fails if none showed
  within "$2" window_shown "$1"
}
wait_for_no_window() { # NAME-PATTERN SECONDS: fails if one is still visible then
  within "$2" no_window_shown "$1"
}

# PROGRAM (a Windows path: varnolo.exe or a shortcut to it), started as
# Explorer starts it, opens the LOAD window, in FOLDER (a Linux path) when
# given, and ends when that is closed.
check_window() {
  local program=$1 window
  timeout 120 wine start "$program" 2>>"$work/wine.log" || fail "cannot start $program"
  if window=$(wait_for_window '^LOAD$' 120); then
    [ -z "${2:-}" ] || check_start_folder "$window" "$2" "$program"
    xdotool windowfocus --sync "$window" key alt+F4 || true
    # Wine's server ends once the last program in the prefix has ended.
    timeout 60 wineserver -w || fail "$program did not end when its window was closed"
  else
    fail "$program showed no LOAD window"
  fi
  wineserver -k 2>/dev/null || true
  timeout 300 wineserver -w
  wait_for_no_window '^LOAD$' 60 || fail "the LOAD window of $program stayed after it ended"
}

# The window's program runs in FOLDER (a Linux path): Wine keeps a
# program's current folder as its process's own.
check_start_folder() { # WINDOW FOLDER PROGRAM
  local pid current
  pid=$(xdotool getwindowpid "$1") || { fail "no process of the window of $3"; return; }
  current=$(readlink -f "/proc/$pid/cwd")
  [ "$current" = "$(readlink -f "$2")" ] || fail "$3 started in $current, not in $2"
}

# The string of a shell link (.lnk) that FLAG stands for in its LinkFlags:
# 0x4 its name, 0x8 relative path, 0x10 working folder, 0x20 arguments,
# 0x40 icon. These strings come in that order, after the target's ID list
# (flag 0x1) and the link information (0x2), each a count of characters and
# the characters, of UTF-16 with flag 0x80.
link_string() { # LINK FLAG
  local link=$1 flags offset bit count width=1
  flags=$(od -An -tu4 -j20 -N4 "$link" | tr -d ' ')
  ((flags & 0x80)) && width=2
  offset=76
  ((flags & 0x1)) && offset=$((offset + 2 + $(od -An -tu2 -j$offset -N2 "$link" | tr -d ' ')))
  ((flags & 0x2)) && offset=$((offset + $(od -An -tu4 -j$offset -N4 "$link" | tr -d ' ')))
  for bit in 4 8 16 32 64; do
    ((flags & bit)) || continue
    count=$(od -An -tu2 -j$offset -N2 "$link" | tr -d ' ')
    if ((bit == $2)); then
      head -c $((offset + 2 + count * width)) "$link" | tail -c $((count * width)) |
        { if ((width == 2)); then iconv -f UTF-16LE -t UTF-8; else cat; fi; } | tr -d '\0'
      return
    fi
    offset=$((offset + 2 + count * width))
  done
}

# Each program carries the icon and its version information.
icon_image_pattern() {
  # The first image of the .ico, byte for byte as the icon resource holds it.
  local size offset
  size=$(od -An -tu4 -j14 -N4 "$icon" | tr -d ' ')
  offset=$(od -An -tu4 -j18 -N4 "$icon" | tr -d ' ')
  od -An -v -tx1 -j"$offset" -N"$size" "$icon" | tr -d '\n' | sed 's/ /\\x/g'
}
icon_pattern=$(icon_image_pattern)
# The .ico's directory as the icon group resource of a program holds it: the
# header, then each image's entry (its size, colours, planes, bits per
# pixel and length) with a 2-byte resource number in place of the offset.
icon_group_pattern() {
  local count i hex='s/../\\x&/g'
  count=$(od -An -tu2 -j4 -N2 "$icon" | tr -d ' ')
  printf '(?s)%s' "$(od -An -tx1 -N6 "$icon" | tr -d ' \n' | sed "$hex")"
  for ((i = 0; i < count; i++)); do
    printf '%s..' "$(od -An -tx1 -j$((6 + 16 * i)) -N12 "$icon" | tr -d ' \n' | sed "$hex")"
  done
}
icon_group=$(icon_group_pattern)
check_icon() {
  LC_ALL=C grep -qaP "$icon_pattern" "$1" || fail "$1 does not hold the program's icon"
  LC_ALL=C grep -qaP "$icon_group" "$1" || fail "$1 does not hold every size of the program's icon"
}
check_program_file() {
  local exe=$1 name
  name=$(basename "$exe" .exe)
  check_icon "$exe"
  local info
  info=$(strings -el "$exe" | sed -n '/^VS_VERSION_INFO$/,$p')
  value() { grep -A1 -xF "$1" <<<"$info" | sed -n 2p; }
  [ "$(value ProductName)" = Varnolo ] || fail "$exe: ProductName is '$(value ProductName)'"
  [ "$(value ProductVersion)" = "$version" ] || fail "$exe: ProductVersion is '$(value ProductVersion)'"
  [ "$(value FileVersion)" = "$version" ] || fail "$exe: FileVersion is '$(value FileVersion)'"
  [ "$(value OriginalFilename)" = "$name.exe" ] || fail "$exe: OriginalFilename is '$(value OriginalFilename)'"
  [[ "$(value FileDescription)" == Varnolo* ]] || fail "$exe: FileDescription is '$(value FileDescription)'"
  [[ "$(value LegalCopyright)" == "Copyright "* ]] || fail "$exe: LegalCopyright is '$(value LegalCopyright)'"
}

echo "== the installer"
# The machine field of its PE header: 0x8664 is x86-64.
pe_header=$(od -An -tu4 -j60 -N4 "$installer" | tr -d ' ')
machine=$(od -An -tx2 -j$((pe_header + 4)) -N2 "$installer" | tr -d ' ')
[ "$machine" = 8664 ] || fail "the installer is not a 64-bit program: its machine is 0x$machine"
check_icon "$installer"
win "$installer" /S || die "the silent install failed"

folder='C:\Program Files\Varnolo'
installed=$WINEPREFIX/drive_c/Program\ Files/Varnolo
shortcut=./ProgramData/Microsoft/Windows/Start\ Menu/Programs/Varnolo.lnk
shortcut_path='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Varnolo.lnk'
files_of_drive_c >"$work/files-installed"
added=$(LC_ALL=C comm -13 "$work/files-before" "$work/files-installed")
expected_added=$(printf '%s\n' "./Program Files/Varnolo/LICENSE.txt" "./Program Files/Varnolo/Uninstall.exe" \
  "./Program Files/Varnolo/varnolo-report.exe" "./Program Files/Varnolo/varnolo.exe" "$shortcut" | LC_ALL=C sort)
[ "$added" = "$expected_added" ] || fail "the install added other files than expected: $added"
removed=$(LC_ALL=C comm -23 "$work/files-before" "$work/files-installed")
[ -z "$removed" ] || fail "the install removed files: $removed"

# The shortcut starts varnolo.exe and names it as its icon (LinkFlags bit
# HasIconLocation, the path in the link's strings).
link=$WINEPREFIX/drive_c/$shortcut
if [ -f "$link" ]; then
  flags=$(od -An -tu4 -j20 -N4 "$link" | tr -d ' ')
  [ $((flags & 0x40)) -ne 0 ] || fail "the shortcut names no icon"
  grep -qF "$folder\\varnolo.exe" <<<"$(strings -el "$link")" || fail "the shortcut does not name $folder\\varnolo.exe"
  start_in=$(link_string "$link" 0x10)
  [ "$start_in" = '%USERPROFILE%\Documents' ] ||
    fail "the shortcut starts the program in '$start_in', not in the user's Documents folder"
fi

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnolo'
registry_value() { # name: the value in the 64-bit registry
  win reg query "$uninstall_key" /reg:64 /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^    $1    REG_[A-Z_]*    //p"
}
check_value() {
  local got
  got=$(registry_value "$1")
  [ "$got" = "$2" ] || fail "$uninstall_key: $1 is '$got', not '$2'"
}
check_value DisplayName Varnolo
check_value DisplayVersion "$version"
check_value Publisher "The Varnolo developers"
check_value DisplayIcon "$folder\\varnolo.exe"
check_value UninstallString "\"$folder\\Uninstall.exe\""
check_value InstallLocation "$folder"
bytes=$(find "$installed" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
estimated=$(registry_value EstimatedSize)
if [[ "$estimated" =~ ^0x[0-9a-f]+$ ]]; then
  difference=$((estimated - bytes / 1024))
  [ "${difference#-}" -le 4 ] || fail "EstimatedSize is $((estimated)) KiB, the folder holds $((bytes / 1024)) KiB"
else
  fail "$uninstall_key: EstimatedSize is '$estimated'"
fi
win reg query "$uninstall_key" /reg:32 >/dev/null 2>&1 &&
  fail "the uninstaller is registered in the 32-bit registry"

for program in varnolo varnolo-report; do
  check_program_file "$installed/$program.exe"
done
check_icon "$installed/Uninstall.exe"
check_report "$folder"
# The Documents folder of the prefix's user, as Linux names it.
profile=$(win cmd /c 'echo %USERPROFILE%' | tr -d '\r')
documents=$(winepath -u "$profile\\Documents" 2>/dev/null)
[ -d "$documents" ] || fail "no Documents folder in '$profile' ($documents)"
check_window "$shortcut_path" "$documents"

echo "== the uninstaller"
win "$folder\\Uninstall.exe" /S || fail "the silent uninstall failed"
# The uninstaller runs from a copy in the temporary folder, which Windows
# deletes at its next start: wineboot -r does what that start would do.
win wineboot -r >/dev/null 2>&1 || fail "wineboot -r failed"
files_of_drive_c >"$work/files-uninstalled"
left=$(LC_ALL=C comm -13 "$work/files-before" "$work/files-uninstalled")
[ -z "$left" ] || fail "files left after the uninstall: $left"
# The copy's folder (~nsu*.tmp) goes then too.
folders_of_drive_c >"$work/folders-uninstalled"
left=$(LC_ALL=C comm -13 "$work/folders-before" "$work/folders-uninstalled")
[ -z "$left" ] || fail "folders left after the uninstall: $left"
win reg query "$uninstall_key" /reg:64 >/dev/null 2>&1 && fail "$uninstall_key is left after the uninstall"
check_no_registry_entry() {
  local keys
  keys=$(grep -il varnolo "$WINEPREFIX"/*.reg || true)
  [ -z "$keys" ] || fail "registry entries naming Varnolo are left $1, in $keys"
}
check_no_registry_entry "after the uninstall"

echo "== the zip"
portable=$WINEPREFIX/drive_c/Portable\ apps
mkdir -p "$portable"
(cd "$portable" && cmake -E tar xf "$zip") || die "cannot unpack $zip"
unpacked=$(cd "$portable" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
top=varnolo-$version-win64
expected_unpacked=$(printf '%s\n' "$top/LICENSE.txt" "$top/varnolo-report.exe" "$top/varnolo.exe" | LC_ALL=C sort)
[ "$unpacked" = "$expected_unpacked" ] || fail "the zip holds other files than expected: $unpacked"
for program in varnolo varnolo-report; do
  check_program_file "$portable/$top/$program.exe"
done
check_report "C:\\Portable apps\\varnolo-$version-win64"
check_window "C:\\Portable apps\\varnolo-$version-win64\\varnolo.exe"
check_no_registry_entry "by the programs of the zip"

echo "== the installer's pages"
# Enter presses each page's own button: Next, I Agree, Install, then Finish
# on the last page, whose "Run Varnolo" is ticked. Each key waits for the
# page it is for, seen in the installer window's picture: a new page has
# another, and the last page shows the welcome page's picture on the left.
window_picture() { # WINDOW FILE [CROP]
  import -window "$1" ${3:+-crop "$3"} "$2" 2>/dev/null
}
same_picture() {
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}
page_changed() { # WINDOW PICTURE-OF-THE-PAGE-BEFORE
  window_picture "$1" "$work/page-now.png" && ! same_picture "$2" "$work/page-now.png"
}
# The left of the first and last pages, which holds their picture: drawn
# once it has colours and stays as it is.
left_picture=100x150+20+60
welcome_drawn() { # WINDOW
  window_picture "$1" "$work/left-now.png" "$left_picture" || return 1
  if [ -f "$work/left-welcome.png" ] && same_picture "$work/left-welcome.png" "$work/left-now.png" &&
    [ "$(identify -format %k "$work/left-now.png")" -gt 10 ]; then
    return 0
  fi
  mv "$work/left-now.png" "$work/left-welcome.png"
  return 1
}
welcome_picture_back() { # WINDOW
  window_picture "$1" "$work/left-now.png" "$left_picture" && same_picture "$work/left-welcome.png" "$work/left-now.png"
}
timeout 300 wine "$installer" 2>>"$work/wine.log" &
setup=$(wait_for_window Setup 120) || true
if [ -z "$setup" ]; then
  fail "the installer showed no window"
else
  within 60 welcome_drawn "$setup" || fail "the installer's first page is never drawn"
  window_picture "$setup" "$work/page-1.png"
  for page in 1 2; do
    xdotool windowfocus --sync "$setup" key Return
    within 60 page_changed "$setup" "$work/page-$page.png" || fail "Enter on page $page shows no other page"
    mv "$work/page-now.png" "$work/page-$((page + 1)).png"
  done
  xdotool windowfocus --sync "$setup" key Return # Install
  if within 180 welcome_picture_back "$setup"; then
    window_picture "$setup" "$work/finish-page.png"
    xdotool windowfocus --sync "$setup" key Return # Finish, with Varnolo run
    if window=$(wait_for_window '^LOAD$' 120); then
      check_start_folder "$window" "$documents" "the last page's Run Varnolo"
      xdotool windowfocus --sync "$window" key alt+F4 || true
    else
      fail "the installer's last page did not start Varnolo"
    fi
  else
    fail "the installer's last page never showed"
  fi
fi
wineserver -k 2>/dev/null || true
timeout 300 wineserver -w
[ -f "$installed/varnolo.exe" ] || fail "the install through the pages installed no varnolo.exe"
win "$folder\\Uninstall.exe" /S || fail "the silent uninstall after the install through the pages failed"
[ ! -e "$installed" ] || fail "the uninstall after the install through the pages left $installed"

# The Wine prefix (some 600 MB) stays for a look only when a check failed.
if [ "$failures" -eq 0 ]; then
  rm -rf "$WINEPREFIX"
  echo "$(basename "$installer") and $(basename "$zip") install, run and uninstall under Wine"
fi
[ "$failures" -eq 0 ]
