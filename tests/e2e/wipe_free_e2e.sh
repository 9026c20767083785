#!/usr/bin/env bash
# Whole-program scenario under Wine: a small ext4 image of its own, loop-mounted and given to the
# prefix as the fixed drive D:, holds a file that was deleted and whose bytes are still in the
# image; `nimbra-cli wipe-free D: --yes` fills the free space and frees it again, after which the
# raw image no longer holds a byte of the deleted file, a kept file is unchanged and the drive has
# its free space back. Skipped (not failed) where no loop device can be mounted.
# Usage: wipe_free_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER   (WINEPREFIX: a throwaway prefix)
set -uo pipefail
cli=$1
wine=$3
: "${WINEPREFIX:?needs the test prefix}"
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
source "$(dirname "$0")/checks.sh"

name="e2e-wipe-free-$$"
dir="$WINEPREFIX/drive_c/$name"
work=$(mktemp -d)
image="$work/drive.img"
mnt="$work/mnt"
marker="deleted-before-the-wipe-$$"

cleanup() {
  "$wineserver" -w
  rm -f "$WINEPREFIX/dosdevices/d:"
  "$wine" reg delete 'HKLM\Software\Wine\Drives' /v d: /f >/dev/null 2>&1
  "$wineserver" -w
  mountpoint -q "$mnt" && umount "$mnt"
  rm -rf "$work" "$dir"
}
trap cleanup EXIT

skip() {
  echo "wipe-free e2e: skipped, $1"
  exit 0
}

mkdir -p "$mnt" "$dir"
command -v mkfs.ext4 >/dev/null || skip "mkfs.ext4 is missing"
# No journal (it would keep copies of metadata elsewhere) and no blocks kept for root, so that
# every free block is one the wipe must fill.
dd if=/dev/zero of="$image" bs=1M count=8 status=none
mkfs.ext4 -q -F -O ^has_journal -m 0 -N 128 "$image" >/dev/null 2>&1 || skip "mkfs.ext4 failed"
mount -o loop "$image" "$mnt" 2>/dev/null || skip "no loop device can be mounted here"

yes "$marker" | head -c 3000000 >"$mnt/secret.txt"
printf 'kept %s\n' "$$" >"$mnt/keep.txt"
cp "$mnt/keep.txt" "$work/keep.expected"
sync
rm "$mnt/secret.txt"
sync
umount "$mnt"
check "the deleted file's bytes are in the image before the wipe" grep -qa "$marker" "$image"
mount -o loop "$image" "$mnt" || skip "the image cannot be mounted again"
free_before=$(df -B1 --output=avail "$mnt" | tail -n 1)

ln -s "$mnt" "$WINEPREFIX/dosdevices/d:"
"$wine" reg add 'HKLM\Software\Wine\Drives' /v d: /d hd /f >/dev/null 2>&1
"$wineserver" -w
cp "$cli" "$dir/nimbra-cli.exe"
run_cli() {  # run_cli LOG ARGS...
  local log=$1
  shift
  "$wine" "C:\\$name\\nimbra-cli.exe" "$@" >"$log" 2>&1
  local status=$?
  "$wineserver" -w
  return "$status"
}

run_cli "$work/no.log" wipe-free D: --passes 1
check "without --yes the question is answered No" test $? -eq 3
check "the question says other programs may find the drive full" \
  grep -q "other programs may find the drive full" "$work/no.log"
check "D: counts as a local fixed drive" bash -c "! grep -q 'only a local fixed drive' '$work/no.log'"

run_cli "$work/wipe.log" wipe-free D: --passes 2 --yes
status=$?
check "the wipe of two passes ends with success" test "$status" -eq 0
check "each pass logs what it wrote" bash -c "grep -q 'Pass 1: .* written in' '$work/wipe.log' &&
  grep -q 'Pass 2: .* written in' '$work/wipe.log'"
check "the log says the free space is wiped" grep -q "Free space of drive D: wiped" "$work/wipe.log"
check "the filling folder is gone" test ! -e "$mnt/Nimbra free space.tmp"
check "no filling file is left" test "$(find "$mnt" -name '*.tmp' | wc -l)" -eq 0
check "the kept file is unchanged" cmp "$mnt/keep.txt" "$work/keep.expected"
free_after=$(df -B1 --output=avail "$mnt" | tail -n 1)
check "the free space is back" test "$free_after" -ge "$((free_before - 65536))"
umount "$mnt"
check "the raw image holds no byte of the deleted file" bash -c "! grep -qa '$marker' '$image'"
check "the image's file system is clean" bash -c "e2fsck -fn '$image' >/dev/null 2>&1"

echo "wipe-free e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
