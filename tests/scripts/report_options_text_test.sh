#!/usr/bin/env bash
# The options of varnolo-report in each text that tells of them: the man
# page names exactly the options of the program's own --help, and the help's
# examples, the man page and the README's command lines use no other.
#   report_options_text_test.sh VARNOLO-REPORT SOURCE-DIR
set -euo pipefail
program=$1
man_page=$2/packaging/varnolo-report.1.in
readme=$2/README.md
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The options that standard input names (--name and -x, not "--" alone nor
# the dash inside a word), one a line, sorted.
options_named() {
  { grep -oE -- '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' || true; } | sed -E 's/^[^-]+//' | sort -u
}

# Fails for each option of the list $1 that the list $2 has not, saying $3.
check() {
  local option
  while IFS= read -r option; do
    [ -z "$option" ] || fail "$option: $3"
  done < <(comm -23 <(echo "$1") <(echo "$2"))
}

help=$("$program" --help)
# The help's options: the first column of its Options section, as
# "  -o, --output <FILE>  Write the report to FILE…".
help_options=$(sed -n '/^Options:/,/^[^ ]/p' <<<"$help" | grep -E '^  -' | sed -E 's/^  //; s/  .*//' |
  options_named)
[ -n "$help_options" ] || fail "no options found in varnolo-report --help"

# The man page as it reads: "\-" is a dash, "\fB" and the like only change
# the font.
man_text=$(sed -E 's/\\-/-/g; s/\\f[BIRP]//g' "$man_page")
# The man page's options: the tag lines, each after a .TP, of its OPTIONS
# section.
man_options=$(sed -n '/^\.SH OPTIONS/,/^\.SH [^O]/p' <<<"$man_text" | sed -n '/^\.TP/{n;p}' | options_named)

# The README's command lines: from "varnolo-report " to the end of the line
# or of the code span.
readme_options=$({ grep -oE 'varnolo-report(\.exe"?)? [^`]*' "$readme" || true; } | options_named)
[ -n "$readme_options" ] || fail "no command line of varnolo-report found in README.md"

check "$help_options" "$man_options" "in varnolo-report --help but not among the man page's options"
check "$man_options" "$help_options" "among the man page's options but not in varnolo-report --help"
check "$(options_named <<<"$help")" "$help_options" "used in varnolo-report --help but not one of its options"
check "$(options_named <<<"$man_text")" "$help_options" "named in the man page but not an option of varnolo-report"
check "$readme_options" "$help_options" "used in README.md but not an option of varnolo-report"

[ "$failures" -eq 0 ]
