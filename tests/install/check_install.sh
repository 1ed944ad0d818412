#!/bin/sh
# Installs a build into a fresh prefix and checks that everything a user needs is there, that
# the installed zol runs, and that it finds its window program (on SDL's dummy video driver).
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/zol libexec/zol/zol-window share/zol/sample-drive/TABS.TXT share/zol/demo/tour.zol \
         share/doc/zol/LICENCE-terminus.txt share/applications/zol.desktop \
         share/icons/hicolor/48x48/apps/zol.png share/man/man1/zol.1.gz \
         share/bash-completion/completions/zol; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# The desktop entry names the icon installed beside it.
icon=$(sed -n 's/^Icon=//p' "$prefix/share/applications/zol.desktop")
[ -e "$prefix/share/icons/hicolor/48x48/apps/$icon.png" ] || { echo "no icon $icon for the entry"; exit 1; }
"$prefix/bin/zol" --version | grep -q '^zol ' || { echo "installed zol does not run"; exit 1; }
mkdir -m 700 "$prefix/run" "$prefix/drive"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$prefix/run" \
  "$prefix/bin/zol" --quit-after 0 --yes --drive C="$prefix/drive" >/dev/null ||
  { echo "installed zol does not open its window"; exit 1; }
echo "installed into $prefix"
