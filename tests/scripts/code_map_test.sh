#!/usr/bin/env bash
# The README's code map against the tree: every path it names exists, and
# every folder of the project is named in it (as `folder/`). Then the same
# check on a copy of the tree's folders with one renamed must fail.
#   code_map_test.sh SOURCE-DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The section "## Code map" of README.md in ROOT.
code_map() { # ROOT
  awk '/^## Code map/ { inside = 1; next } /^## / { inside = 0 } inside' "$1/README.md"
}

# The project's files below ROOT, each ending in a NUL, leaving out build
# folders, Git's, npm's packages and hidden ones.
files() { # ROOT
  (cd "$1" && find . -type d \( -name '.?*' -o -name node_modules -o -path './build*' \) -prune -o \
    -type f ! -name '.*' -print0)
}

# The folders that hold them, one a line.
folders() { # ROOT
  files "$1" | xargs -0 -r -n1 dirname | sed -n 's|^\./||p' | sort -u
}

# Prints what is wrong with the map of ROOT; fails if anything is.
check() { # ROOT
  local root=$1 map status=0 path folder
  map=$(code_map "$root")
  [ -n "$map" ] || { echo "README.md has no section \"## Code map\""; return 1; }
  # Paths are named from the project's root, a module by its name without
  # the extension; build outputs are not in the tree.
  while IFS= read -r path; do
    case $path in build*) continue ;; esac
    if [[ $path == *'*'* ]]; then
      compgen -G "$root/$path" >/dev/null || { echo "the map names $path, which matches nothing"; status=1; }
    elif [ ! -e "$root/$path" ] && ! compgen -G "$root/$path.*" >/dev/null; then
      echo "the map names $path, which does not exist"
      status=1
    fi
  done < <(grep -o '`[A-Za-z0-9_.*/-]*/[A-Za-z0-9_.*/-]*`' <<<"$map" | tr -d '`' | sort -u)
  while IFS= read -r folder; do
    grep -qF "\`$folder/\`" <<<"$map" || { echo "the map does not name the folder $folder/"; status=1; }
  done < <(folders "$root")
  return "$status"
}

failures=0
if ! problems=$(check "$source_dir"); then
  echo "FAIL: the README's code map and the tree differ:" >&2
  echo "$problems" >&2
  failures=1
fi

# A copy of the tree: renaming one folder without the map must be noticed.
copy=$work/copy
mkdir -p "$copy"
files "$source_dir" | (cd "$source_dir" && xargs -0 -r cp --parents -t "$copy")
if [ "$failures" -eq 0 ]; then
  check "$copy" >/dev/null || { echo "FAIL: the copy of the tree fails before any rename" >&2; failures=1; }
  mv "$copy/engine/os" "$copy/engine/system"
  ! check "$copy" >/dev/null || { echo "FAIL: engine/os renamed to engine/system went unnoticed" >&2; failures=1; }
fi
[ "$failures" -eq 0 ]
