#!/bin/sh
# Checks the accessory's floors from its includes: platform and decimal at the bottom, forms
# above them, the three tools above forms, the shell on top. A file may include its own folder
# and any floor below its own; no tool includes another tool, and nothing includes the shell
# from below. A new folder takes its floor here before anything may include it. Prints every
# include that breaks this.
set -eu
root=$1
floor() {
  case $1 in
    platform|decimal) echo 0 ;;
    forms) echo 1 ;;
    calculator|clock|spooler) echo 2 ;;
    shell) echo 3 ;;
    *) echo 9 ;;
  esac
}
bad=0
cd "$root"
for file in $(find accessory -name '*.h' -o -name '*.cpp'); do
  from=$(echo "$file" | cut -d/ -f2)
  [ -d "accessory/$from" ] || continue  # accessory/accessory.h includes no accessory header
  for to in $(sed -n 's@^#include "accessory/\([a-z_]*\)/.*@\1@p' "$file"); do
    [ "$to" = "$from" ] && continue
    if [ "$(floor "$to")" -ge "$(floor "$from")" ]; then
      echo "$file includes accessory/$to/ (floor $(floor "$to") from floor $(floor "$from"))"
      bad=1
    fi
  done
done
exit $bad
