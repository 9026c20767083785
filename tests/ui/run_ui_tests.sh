#!/usr/bin/env bash
# Runs the controls' test program under Wine; the gallery it saves on the prefix's C: drive is
# copied to the build folder (and turned into a PNG where ImageMagick is installed).
# Usage: run_ui_tests.sh TEST_EXE BUILD_DIR WINE_LOADER
set -uo pipefail
exe=$1
build=$2
wine=$3
: "${WINEPREFIX:?run under a throwaway prefix (tools/wine-env.sh)}"

rm -f "$WINEPREFIX/drive_c/ui-gallery.bmp"
"$wine" "$exe" '--gallery=C:\ui-gallery.bmp'
rc=$?
if [ -f "$WINEPREFIX/drive_c/ui-gallery.bmp" ]; then
  cp "$WINEPREFIX/drive_c/ui-gallery.bmp" "$build/ui-gallery.bmp"
  if command -v convert >/dev/null 2>&1; then
    convert "$build/ui-gallery.bmp" "$build/ui-gallery.png" 2>/dev/null || true
  fi
  echo "gallery: $build/ui-gallery.bmp"
fi
exit $rc
