#!/usr/bin/env bash
# Formats the C and C++ sources with clang-format and the style in .clang-format.
#
#   bash scripts/format.sh            # reformat every tracked source in place
#   bash scripts/format.sh --check    # list the sources that are not formatted;
#                                     # fails when there is any
#
# The sources are the tracked *.cpp, *.h and *.c files under src, tests, fuzz,
# devicekit and tools; everything generated lives in the build folders, which
# are not tracked. CLANG_FORMAT names another binary (the style is written for
# clang-format 14, Debian 12's; other versions break some lines differently).
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}

check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *)
    echo "usage: bash scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac

if ! command -v "$clang_format" >/dev/null; then
  echo "$clang_format not found (bash scripts/install-deps.sh installs it)" >&2
  exit 2
fi
version=$("$clang_format" --version)
case "$version" in
  *"version 14."*) ;;
  *) echo "warning: the style is written for clang-format 14, this is: $version" >&2 ;;
esac

sources=()
while IFS= read -r -d '' file; do
  sources+=("$file")
done < <(git ls-files -z -- 'src/*.cpp' 'src/*.h' 'src/*.c' 'tests/*.cpp' 'tests/*.h' 'tests/*.c' \
  'devicekit/*.cpp' 'devicekit/*.h' 'devicekit/*.c' 'tools/*.cpp' 'tools/*.h' 'tools/*.c' 'fuzz/*.cpp' 'fuzz/*.h')

if [ "$check" = 0 ]; then
  printf '%s\0' "${sources[@]}" | xargs -0 -n 50 "$clang_format" -i --style=file
  exit 0
fi

# One clang-format per file, so that each file that would change is named once
# (--dry-run -Werror fails on the first replacement it would make).
unformatted=$(printf '%s\0' "${sources[@]}" | xargs -0 -n 1 -P "$(nproc)" sh -c \
  '"$0" --dry-run -Werror --style=file "$1" >/dev/null 2>&1 || echo "$1"' "$clang_format" | sort)
if [ -n "$unformatted" ]; then
  echo "$unformatted"
  echo "$(echo "$unformatted" | wc -l) of ${#sources[@]} sources are not formatted; bash scripts/format.sh reformats them" >&2
  exit 1
fi
echo "all ${#sources[@]} sources are formatted"
