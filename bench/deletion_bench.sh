#!/usr/bin/env bash
# Deletion benchmarks under Wine against the native tools on the same data, in one run:
# one zero pass over 256 MiB (OverwriteWithZeros vs shred -n0 -z), a 3-pass wipe (WipeFile vs
# shred -n2 -z, which writes 2 random passes and a zero pass), and a tree of 20,000 files in
# 2,000 folders (DeleteFolderTree vs rm -rf, vs the same walk opening and closing each file once
# under Wine, which no per-file operation can beat there, and vs the same walk deleting each entry
# through one handle without any check). Prints each time and the ratios.
# Usage (with a prefix from tools/wine-env.sh): deletion_bench.sh BENCH_EXE
set -euo pipefail
exe=$1
work="$WINEPREFIX/drive_c/deletion-bench"
win_work='C:\deletion-bench'
mkdir -p "$work"

source "$(dirname "$0")/timing.sh"

head -c $((256 * 1024 * 1024)) /dev/urandom >"$work/big.bin"
cp "$work/big.bin" "$work/big2.bin"
sync
native=$(seconds shred -n0 -z "$work/big.bin")
mine=$(ours zero "$win_work\\big2.bin")
echo "zero pass 256 MiB: ours ${mine}s, shred -n0 -z ${native}s, speed ratio $(ratio "$native" "$mine")"

native=$(seconds shred -n2 -z "$work/big.bin")
mine=$(ours wipe "$win_work\\big2.bin" 3)
echo "wipe 3 passes 256 MiB: ours ${mine}s, shred -n2 -z ${native}s, speed ratio $(ratio "$native" "$mine")"
rm -f "$work/big.bin" "$work/big2.bin"

make_tree() {
  local root=$1 d
  for d in $(seq 1 2000); do
    mkdir -p "$root/d$((d % 20))/sub$d"
    for f in $(seq 1 10); do : >"$root/d$((d % 20))/sub$d/f$f.txt"; done
  done
}
make_tree "$work/tree1"
make_tree "$work/tree2"
make_tree "$work/tree3"
native=$(seconds rm -rf "$work/tree1")
floor=$(ours touch "$win_work\\tree2")
unlink=$(ours unlink "$win_work\\tree3")
mine=$(ours tree "$win_work\\tree2")
echo "tree 20000 files / 2000 folders: ours ${mine}s, rm -rf ${native}s, time ratio $(ratio "$mine" "$native")"
echo "  against the Wine floor (the same walk opening and closing each file once, ${floor}s): time ratio $(ratio "$mine" "$floor")"
echo "  against the unchecked removal (each entry deleted through the one handle it is opened with, ${unlink}s): time ratio $(ratio "$mine" "$unlink"); that removal against the floor: $(ratio "$unlink" "$floor")"
rm -rf "$work"
