#!/bin/sh
# Installs a build into a fresh prefix and checks that everything a user needs is there, that
# the installed zol runs, and that it finds its window program (on SDL's dummy video driver).
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/zol libexec/zol/zol-window share/zol/sample-drive/TABS.TXT share/zol/demo/tour.zol \
         share/doc/zol/LICENCE-terminus.txt share/applications/zol.desktop; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
"$prefix/bin/zol" --version | grep -q '^zol ' || { echo "installed zol does not run"; exit 1; }
mkdir -m 700 "$prefix/run" "$prefix/drive"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$prefix/run" \
  "$prefix/bin/zol" --quit-after 0 --yes --drive C="$prefix/drive" >/dev/null ||
  { echo "installed zol does not open its window"; exit 1; }
echo "installed into $prefix"
