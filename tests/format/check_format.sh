#!/bin/sh
# Checks that every C++ file of the tree is as clang-format 14 writes it (the style is the
# root's .clang-format). Generated files are left as their generator writes them. Prints the
# files that differ and how to mend them.
set -eu
cd "$1"
bad=$(find accessory bench desktop frontends fuzz host machine tests \
  \( -name '*.cpp' -o -name '*.h' \) ! -name '*_generated.cpp' -print0 |
  xargs -0 -n 16 -P 8 sh -c 'for f; do
    clang-format-14 --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh | sort)
[ -z "$bad" ] && exit 0
echo "not formatted (clang-format-14 -i FILE mends it):"
echo "$bad"
exit 1
