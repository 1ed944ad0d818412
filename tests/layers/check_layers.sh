#!/bin/sh
# Checks the accessory's floors from its includes: platform and decimal at the bottom, forms
# above them, the three tools above forms, the shell on top. A file may include its own folder
# and any floor below its own; no tool includes another tool, and nothing includes the shell
# from below. A new folder takes its floor here before anything may include it.
# Around the accessory the tree has floors too: host/ at the bottom, then machine/, desktop/
# and frontends/; nothing includes a floor above its own. The accessory reaches the machine only
# from platform/ (and names itself to the loader in accessory.h), and everything outside it
# sees the accessory only as the program accessory/accessory.h describes. Prints every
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

tree_floor() {
  case $1 in
    host) echo 0 ;;
    machine) echo 1 ;;
    desktop) echo 2 ;;
    frontends) echo 3 ;;
    *) echo 9 ;;
  esac
}
for file in $(find host machine desktop frontends -name '*.h' -o -name '*.cpp'); do
  from=$(echo "$file" | cut -d/ -f1)
  for to in $(sed -n 's@^#include "\([a-z_]*\)/.*@\1@p' "$file"); do
    [ "$to" = "$from" ] || [ "$to" = accessory ] && continue
    if [ "$(tree_floor "$to")" -gt "$(tree_floor "$from")" ]; then
      echo "$file includes $to/ (floor $(tree_floor "$to") from floor $(tree_floor "$from"))"
      bad=1
    fi
  done
  if grep '^#include "accessory/' "$file" | grep -qv '^#include "accessory/accessory.h"'; then
    echo "$file includes an accessory header other than accessory/accessory.h"
    bad=1
  fi
done
for file in $(grep -rl '^#include "machine/' accessory); do
  case $file in
    accessory/platform/*|accessory/accessory.h) ;;
    *) echo "$file includes the machine; only accessory/platform/ may"; bad=1 ;;
  esac
done
exit $bad
