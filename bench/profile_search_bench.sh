#!/usr/bin/env bash
# The Netscape/Mozilla profile search under Wine against `find DIR -type d -name '*.slt'` on the
# same tree of 50,000 folders (50 profiles among them), each timed warm, best of three; the same
# tree walked with FindFirstFileW/FindNextFileW alone, the floor of any search through the file
# API under Wine; then the whole search of the fixed drives against find over the prefix's C:
# drive (the only drive left mapped meanwhile). Prints each time and the ratios.
# Usage (with a prefix from tools/wine-env.sh): profile_search_bench.sh BENCH_EXE
set -euo pipefail
exe=$1
work="$WINEPREFIX/drive_c/profile-search-bench"
win_work='C:\profile-search-bench'
parked="$WINEPREFIX/profile-search-bench-drives"
wineserver="$(dirname "$WINE_LOADER")/wineserver"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

restore_drives() {
  if [ -d "$parked" ]; then
    mv "$parked"/* "$WINEPREFIX/dosdevices/" 2>/dev/null || true
    rmdir "$parked"
  fi
  rm -rf "$work"
}
trap restore_drives EXIT
source "$(dirname "$0")/timing.sh"

# Best of three runs, in seconds.
best() {
  local best="" t
  for _ in 1 2 3; do
    t=$("$@")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}
native_find() { seconds find "$1" -type d -name '*.slt'; }

# 50 top folders of 999 plain folders and one profile each: 50,000 folders below the top ones.
for d in $(seq 0 49); do
  mkdir -p "$work/d$d"
  (cd "$work/d$d" && mkdir $(seq -f 'f%g' 1 999) "p$d.slt")
done
folders=$(find "$work" -mindepth 2 -type d | wc -l)
native_find "$work" >/dev/null # warm the cache
native=$(best native_find "$work")
mine=$(best ours tree "$win_work")
echo "tree of $folders folders: ours ${mine}s, find ${native}s, time ratio $(ratio "$mine" "$native")"
floor=$(best ours walk "$win_work")
echo "tree of $folders folders: bare FindFirstFileW walk ${floor}s, ours / walk $(ratio "$mine" "$floor"), walk / find $(ratio "$floor" "$native")"

# Every fixed drive: only C: stays mapped while this runs.
mkdir -p "$parked"
for drive in "$WINEPREFIX"/dosdevices/?:; do
  [ "$(basename "$drive")" = "c:" ] || mv "$drive" "$parked/"
done
"$wineserver" -w # drive letters are read when Wine starts again
native=$(best native_find "$WINEPREFIX/drive_c")
mine=$(best ours drives)
echo "fixed drives (C: only): ours ${mine}s, find over drive_c ${native}s, time ratio $(ratio "$mine" "$native")"
