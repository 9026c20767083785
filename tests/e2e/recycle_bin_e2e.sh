#!/usr/bin/env bash
# Whole-program scenario under Wine: the Recycle Bin as Windows 10 keeps it, one folder per user
# below C:\$Recycle.Bin named by the user's SID (taken from the prefix's ProfileList), beside
# another user's folder and the bins older Windows left; the preview changes nothing, the wash
# empties only the current user's bins and says how many items went, the folders and their
# desktop.ini stay.
# Usage: recycle_bin_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER   (WINEPREFIX must name a throwaway prefix)
set -uo pipefail
cli=$1
wine=$3
: "${WINEPREFIX:?needs the test prefix}"
source "$(dirname "$0")/checks.sh"
wineserver=$(wineserver_of "$wine")

c="$WINEPREFIX/drive_c"
name="e2e-bin-$$"
dir="$c/$name"
win_dir="C:\\$name"
work=$(mktemp -d)
other_sid="S-1-5-21-1111111111-2222222222-3333333333-1002"

cleanup() {
  rm -rf "$dir" "$work" "$c/\$Recycle.Bin" "$c/RECYCLER" "$c/RECYCLED"
  "$wineserver" -w
}
trap cleanup EXIT

only_drive_c "recycle bin e2e"

# --- The user's SID, as Windows registers the profile.
sid=$(wine_text reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\ProfileList' |
  sed -n 's/^HKEY_LOCAL_MACHINE\\.*\\ProfileList\\\(S-1-5-21-[0-9-]*\)$/\1/p' | head -n 1)
check "the profile list names the user's SID" test -n "$sid"

# --- Seeding: the user's bin of today, another user's, and the older forms.
mine="$c/\$Recycle.Bin/$sid"
theirs="$c/\$Recycle.Bin/$other_sid"
older="$c/RECYCLER/$sid"
mkdir -p "$mine/\$RFOLDER1/inner" "$theirs" "$older" "$c/RECYCLED" "$dir"
printf '[.ShellClassInfo]\r\n' >"$mine/desktop.ini"
printf 'C:\\letter.doc' >"$mine/\$IAB12CD.doc"
head -c 70000 /dev/urandom >"$mine/\$RAB12CD.doc"
echo "a deleted folder" >"$mine/\$RFOLDER1/inner/notes.txt"
echo "another user's deleted file" >"$theirs/\$RZZ9999.doc"
printf '[.ShellClassInfo]\r\n' >"$theirs/desktop.ini"
echo "bin of an older Windows" >"$older/Dc1.doc"
echo "bin of the oldest Windows" >"$c/RECYCLED/DC1.doc"
ini=$(sha1sum <"$mine/desktop.ini")
theirs_sum=$(cd "$theirs" && sha1sum ./*)

cp "$cli" "$dir/nimbra-cli.exe"
{
  option_section Windows 12 4
  option_section IE 7
  option_section Other 19
  option_section Browsers 10
} >"$dir/nimbra.ini"

# --- The preview lists the items and changes nothing.
before=$(cd "$c" && find "\$Recycle.Bin" RECYCLER RECYCLED -type f | sort | xargs -d '\n' sha1sum)
"$wine" "$win_dir\\nimbra-cli.exe" wash --preview >"$work/preview.txt" 2>&1
rc=$?
"$wineserver" -w
after=$(cd "$c" && find "\$Recycle.Bin" RECYCLER RECYCLED -type f | sort | xargs -d '\n' sha1sum)
check "the preview exits 0" test "$rc" -eq 0
check "the preview changes no file of any bin" test "$before" = "$after"
check "the preview names the user's deleted file" grep -qF "\$RAB12CD.doc" "$work/preview.txt"
check "the preview does not name another user's file" \
  test -z "$(grep -F "\$RZZ9999" "$work/preview.txt")"

# --- The wash.
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/out.txt" 2>&1
rc=$?
"$wineserver" -w
lines=$(tr -d '\r' <"$work/out.txt")
check "the wash exits 0" test "$rc" -eq 0
check "the item says OK" grep -qF "Windows: Recycle bin ... OK" <<<"$lines"
check "the line of today's bin counts its three items" \
  grep -qF "3 item(s) removed from the Recycle Bin \"C:\\\$Recycle.Bin\\$sid\"" <<<"$lines"
check "the line of the older bin counts its item" \
  grep -qF "1 item(s) removed from the Recycle Bin \"C:\\RECYCLER\\$sid\"" <<<"$lines"
for gone in "$mine/\$IAB12CD.doc" "$mine/\$RAB12CD.doc" "$mine/\$RFOLDER1" "$older/Dc1.doc" \
  "$c/RECYCLED/DC1.doc"; do
  check "${gone#"$c/"} is gone" test ! -e "$gone"
done
check "the user's bin folder stays" test -d "$mine"
check "its desktop.ini stays as it was" test "$(sha1sum <"$mine/desktop.ini")" = "$ini"
check "the older bin folders stay" test -d "$older" -a -d "$c/RECYCLED"
check "another user's bin keeps every file" test "$(cd "$theirs" && sha1sum ./*)" = "$theirs_sum"

# --- A second wash finds nothing and still says OK, without a count line.
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/again.txt" 2>&1
"$wineserver" -w
again=$(tr -d '\r' <"$work/again.txt")
check "an empty bin is OK" grep -qF "Windows: Recycle bin ... OK" <<<"$again"
check "an empty bin gives no count line" test -z "$(grep -F 'removed from the Recycle Bin' <<<"$again")"

echo "recycle bin e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
