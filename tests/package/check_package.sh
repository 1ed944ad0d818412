#!/bin/sh
# Builds the Debian package of a build folder with CPack, holds it to lintian (the tags the
# README names are the only ones let through), validates its desktop entry and AppStream
# metainfo, unpacks it into a fresh folder and plays the bundled tour from there.
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "cpack failed"; exit 1; }
deb=$(ls "$work"/out/zol_*.deb)

# Tags let through, each with its reason in the README's "Installing" section.
allowed=""
lintian --tag-display-limit 0 ${allowed:+--suppress-tags "$allowed"} "$deb" >"$work/lintian.log" 2>&1 || true
if grep -E '^[EW]: ' "$work/lintian.log"; then
  echo "lintian is not clean"
  exit 1
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/zol usr/libexec/zol/zol-window usr/share/man/man1/zol.1.gz \
         usr/share/bash-completion/completions/zol usr/share/applications/zol.desktop \
         usr/share/icons/hicolor/48x48/apps/zol.png usr/share/zol/demo/tour.zol \
         usr/share/zol/sample-drive/TABS.TXT usr/share/doc/zol/copyright \
         usr/share/doc/zol/LICENCE-terminus.txt; do
  [ -e "$root/$f" ] || { echo "not in the package: $f"; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/zol.desktop"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$work/appstream.log" ||
  { cat "$work/appstream.log"; echo "the metainfo does not validate"; exit 1; }

# The tour, played by the unpacked zol on a copy of the unpacked sample drive.
mkdir -p "$work/play/drive-c"
cp "$root"/usr/share/zol/sample-drive/* "$work/play/drive-c/"
cd "$work/play"
"$root/usr/bin/zol" --headless --script "$root/usr/share/zol/demo/tour.zol" --shots . \
  --drive C=drive-c --lpt1 file:lpt1.txt >"$work/tour.log" 2>&1 ||
  { tail -20 "$work/tour.log"; echo "the unpacked zol did not play the tour"; exit 1; }
[ -s lpt1.txt ] || { echo "the tour printed nothing"; exit 1; }
shots=$(find "$work/play" -maxdepth 1 -name '*.png' | wc -l)  # the tour's, not the icon
[ "$shots" -gt 0 ] || { echo "the tour left no screenshots"; exit 1; }
echo "package $(basename "$deb") is clean and plays the tour"
