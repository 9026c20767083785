#!/usr/bin/env bash
# The wash preview and the wash from a list under Wine, on a tree of 100,000 files in 10,000
# folders: the preview against a bare listing of the same tree (target: at most 1.2 times), and
# the wash from the preview's list against the wash's own folder-tree deletion of an identical
# tree (target: at most 1.1 times). The preview is also set against the calls it cannot leave out
# and stay exact under Wine: a link to a file looks plain in a listing there, so each entry's final
# path is asked, and a file held open by another program is told only by opening it.
# Usage (with a prefix from tools/wine-env.sh): preview_bench.sh BENCH_EXE
set -euo pipefail
exe=$1
work="$WINEPREFIX/drive_c/preview-bench"
win_work='C:\preview-bench'
mkdir -p "$work"

source "$(dirname "$0")/timing.sh"

make_tree() {
  local root=$1 d f
  for d in $(seq 1 10000); do
    mkdir -p "$root/d$((d % 100))/sub$d"
    for f in $(seq 1 10); do : >"$root/d$((d % 100))/sub$d/f$f.txt"; done
  done
}
make_tree "$work/tree1"
make_tree "$work/tree2"
# Time for the first listing fills the caches for every later one.
ours list "$win_work\\tree1" >/dev/null 2>&1
listing=$(ours list "$win_work\\tree1")
preview=$(ours preview "$win_work\\tree1" "$win_work\\list.txt")
probe=$(ours probe "$win_work\\tree1")
echo "preview of 100000 files / 10000 folders: ${preview}s, bare listing ${listing}s, time ratio $(ratio "$preview" "$listing") (target 1.2)"
echo "  against the floor of an exact preview (the listing, and each entry's final path and each file's open to tell one in use, ${probe}s): time ratio $(ratio "$preview" "$probe")"
fromlist=$(ours fromlist "$win_work\\list.txt")
floor=$(ours tree "$win_work\\tree2")
echo "wash from the list: ${fromlist}s, folder-tree deletion of the same tree ${floor}s, time ratio $(ratio "$fromlist" "$floor") (target 1.1)"
rm -rf "$work"
