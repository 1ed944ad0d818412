#!/bin/sh
# Installs a build into a fresh prefix and checks that everything a user needs is there and
# that the installed zol runs.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/zol share/zol/sample-drive/TABS.TXT share/zol/demo/tour.zol \
         share/doc/zol/LICENCE-terminus.txt share/applications/zol.desktop \
         share/icons/hicolor/48x48/apps/zol.png; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# The desktop entry names the icon installed beside it.
icon=$(sed -n 's/^Icon=//p' "$prefix/share/applications/zol.desktop")
[ -e "$prefix/share/icons/hicolor/48x48/apps/$icon.png" ] || { echo "no icon $icon for the entry"; exit 1; }
"$prefix/bin/zol" --version | grep -q '^zol ' || { echo "installed zol does not run"; exit 1; }
echo "installed into $prefix"
