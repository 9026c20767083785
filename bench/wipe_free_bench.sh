#!/usr/bin/env bash
# Whole-command timing: "nimbra-cli wipe-free D: --passes 1" under Wine against "dd if=/dev/zero"
# filling the same file system until it is full, both followed by a sync, in the same run, on a
# loop-mounted ext4 image (1 GiB unless told) given to the prefix as D:. Prints both write rates and their
# ratio (nimbra-cli's rate / dd's; the goal is at least 0.9), for the whole command and for the
# pass alone. Needs root and a loop device.
# Usage: bench/wipe_free_bench.sh [windows build dir] [image size in MiB]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/windows}
size_mib=${2:-1024}
cli="$build/nimbra-cli.exe"
[ -f "$cli" ] || { echo "no $cli: build the Windows tree first" >&2; exit 1; }

source "$here/tools/wine-env.sh"
nimbra_make_prefix
work=$(mktemp -d)
mnt="$work/mnt"
mkdir -p "$mnt"
cleanup() {
  "$WINESERVER" -w 2>/dev/null || true
  rm -f "$WINEPREFIX/dosdevices/d:"
  mountpoint -q "$mnt" && umount "$mnt"
  rm -rf "$work" "$WINEPREFIX"
}
trap cleanup EXIT

truncate -s "${size_mib}M" "$work/drive.img"
mkfs.ext4 -q -F -O ^has_journal -m 0 "$work/drive.img"
mount -o loop "$work/drive.img" "$mnt" || { echo "no loop device can be mounted here" >&2; exit 1; }
ln -s "$mnt" "$WINEPREFIX/dosdevices/d:"
"$WINE_LOADER" reg add 'HKLM\Software\Wine\Drives' /v d: /d hd /f >/dev/null 2>&1
cp "$cli" "$WINEPREFIX/drive_c/nimbra-cli.exe"

now() { date +%s.%N; }
free_bytes() { df -B1 --output=avail "$mnt" | tail -n 1; }

# The first run pays for Wine's start-up once; the figure is the second.
"$WINE_LOADER" 'C:\nimbra-cli.exe' wipe-free D: --passes 1 --yes >/dev/null 2>&1
sync
bytes=$(free_bytes)
start=$(now)
"$WINE_LOADER" 'C:\nimbra-cli.exe' wipe-free D: --passes 1 --yes >"$work/wipe.log" 2>&1 ||
  { cat "$work/wipe.log" >&2; exit 1; }
sync
ours=$(awk "BEGIN { print $(now) - $start }")

start=$(now)
dd if=/dev/zero of="$mnt/dd.fill" bs=1M conv=fsync status=none 2>/dev/null || true
sync
theirs=$(awk "BEGIN { print $(now) - $start }")
dd_bytes=$(stat -c %s "$mnt/dd.fill")
rm -f "$mnt/dd.fill"

echo "nimbra-cli wipe-free (Wine): $(awk "BEGIN { printf \"%.1f MiB/s\", $bytes / 1048576 / $ours }") (${ours} s)"
echo "dd if=/dev/zero (native):    $(awk "BEGIN { printf \"%.1f MiB/s\", $dd_bytes / 1048576 / $theirs }") (${theirs} s)"
echo "nimbra-cli rate / dd rate:   $(awk "BEGIN { printf \"%.2f\", ($bytes / $ours) / ($dd_bytes / $theirs) }")"
# The pass's own time, as its log line gives it, leaves out Wine's start of the process.
pass=$(tr -d '\r' <"$work/wipe.log" | sed -n 's/.*Pass 1: .* written in \([0-9.]*\) sec\./\1/p' | tail -n 1)
if [ -n "$pass" ]; then
  echo "the pass alone:              $(awk "BEGIN { printf \"%.1f MiB/s\", $bytes / 1048576 / $pass }") (${pass} s)"
  echo "pass rate / dd rate:         $(awk "BEGIN { printf \"%.2f\", ($bytes / $pass) / ($dd_bytes / $theirs) }")"
fi
