#!/usr/bin/env bash
# Whole-program scenario under Wine on a prefix laid out as Windows 10: Explorer's thumbnail and icon
# caches with one file held by a second process, the temporary files with one held, one written a
# moment ago and old ones, the browser's INetCache, INetCookies (with a kept cookie) and History
# below %LOCALAPPDATA%\Microsoft\Windows, and the File MRU and Place MRU lists of Office 2016 and
# 2013 without any registered Office; a control file or key beside each. The preview changes
# nothing; the wash removes the traces, keeps the controls, and says what stayed in use.
# Usage: today_traces_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER   (WINEPREFIX must name a throwaway prefix)
set -uo pipefail
cli=$1
holder=$2
wine=$3
: "${WINEPREFIX:?needs the test prefix}"
source "$(dirname "$0")/checks.sh"
wineserver=$(wineserver_of "$wine")

c="$WINEPREFIX/drive_c"
name="e2e-today-$$"
dir="$c/$name"
win_dir="C:\\$name"
work=$(mktemp -d)
office='Software\Microsoft\Office'
holders=()

release_all() {
  touch "$dir/release"
  for pid in "${holders[@]}"; do wait "$pid" 2>/dev/null; done
  holders=()
  "$wineserver" -w
}

cleanup() {
  [ -d "$dir" ] && release_all
  rm -rf "$dir" "$work" "${explorer:-/nonexistent}" "${windows:-/nonexistent}/INetCache" \
    "${windows:-/nonexistent}/INetCookies" "${windows:-/nonexistent}/History"
  "$wine" reg delete "HKCU\\$office\\16.0" /f >/dev/null 2>&1
  "$wine" reg delete "HKCU\\$office\\15.0" /f >/dev/null 2>&1
  "$wineserver" -w
}
trap cleanup EXIT

only_drive_c "today's traces e2e"

# Starts a holder on a Windows path and waits until it holds the file.
hold() {
  start_holder "$1" "ready-$2"
  holders+=("$holder_pid")
}

# Every file below the places of the scenario, with its checksum.
snapshot() {
  (cd "$c" && find "${local_rel}/Microsoft/Windows" "$temp_rel" -type f 2>/dev/null | sort |
    xargs -d '\n' sha1sum)
}

local_win=$(wine_text cmd /c echo %LOCALAPPDATA% | sed 's/[[:space:]]*$//')
temp_win=$(wine_text cmd /c echo %TMP% | sed 's/[[:space:]]*$//')
local_dir=$(unix_path "$local_win")
temp_dir=$(unix_path "$temp_win")
local_rel=${local_dir#"$c/"}
temp_rel=${temp_dir#"$c/"}
check "the local application data is known" test -n "$local_win" -a -d "$local_dir"
check "the temporary folder is known" test -d "$temp_dir"
windows="$local_dir/Microsoft/Windows"
explorer="$windows/Explorer"

# --- Seeding, each trace with a control beside it.
mkdir -p "$dir/Data" "$explorer" "$temp_dir/e2e-setup" "$windows/INetCache/IE/X1Y2Z3" \
  "$windows/INetCookies/Low" "$windows/History/History.IE5/MSHist01"
cp "$cli" "$dir/nimbra-cli.exe"
cp "$holder" "$dir/holder.exe"
for f in thumbcache_32.db thumbcache_idx.db iconcache_256.db; do head -c 4000 /dev/urandom >"$explorer/$f"; done
echo "control" >"$explorer/ExplorerStartupLog.etl"
echo "old" >"$temp_dir/e2e-old.tmp"
echo "old" >"$temp_dir/e2e-setup/old.cab"
echo "held" >"$temp_dir/e2e-held.tmp"
touch -d "2 hours ago" "$temp_dir/e2e-old.tmp" "$temp_dir/e2e-setup/old.cab" "$temp_dir/e2e-held.tmp"
echo "an installer unpacks this now" >"$temp_dir/e2e-setup/unpacked.msi"
echo "page" >"$windows/INetCache/IE/X1Y2Z3/page[1].htm"
echo "cookie" >"$windows/INetCookies/7KXQ2N1A.txt"
echo "cookie" >"$windows/INetCookies/Low/Q3ZP8W0B.cookie"
echo "kept cookie" >"$windows/INetCookies/kept5nqa.txt"
echo "not a cookie" >"$windows/INetCookies/notes.dat"
echo "history" >"$windows/History/History.IE5/MSHist01/container.dat"
printf 'kept5nqa.txt\r\n' >"$dir/Data/nimbra.cookies.ini"
cat >"$dir/seed.reg" <<EOF
REGEDIT4

[HKEY_CURRENT_USER\\$office\\16.0\\Word\\File MRU]
"Item 1"="[F00000000][T01D9]*C:\\\\letter.docx"

[HKEY_CURRENT_USER\\$office\\16.0\\Word\\Place MRU]
"Item 1"="[F00000000][T01D9]*C:\\\\Letters\\\\"

[HKEY_CURRENT_USER\\$office\\16.0\\Word\\User MRU\\ADAL_B7C1\\File MRU]
"Item 1"="[F00000000][T01D9]*https://example.invalid/budget.docx"

[HKEY_CURRENT_USER\\$office\\16.0\\Word\\Options]
"AutoSave"="1"

[HKEY_CURRENT_USER\\$office\\15.0\\Excel\\File MRU]
"Item 1"="[F00000000][T01D9]*C:\\\\sums.xlsx"

[HKEY_CURRENT_USER\\$office\\15.0\\Excel\\Options]
"Zoom"="120"
EOF
"$wine" regedit /s "$win_dir\\seed.reg" >/dev/null 2>&1
{
  option_section Windows 16 3 15
  option_section IE 7 0 1 3
  option_section Other 20 19
  option_section Browsers 10
} >"$dir/nimbra.ini"

"$wineserver" -w
keys_before=$(user_keys)

# --- The preview lists the items and changes nothing.
before=$(snapshot)
"$wine" "$win_dir\\nimbra-cli.exe" wash --preview >"$work/preview.txt" 2>&1
rc=$?
"$wineserver" -w
check "the preview exits 0" test "$rc" -eq 0
check "the preview changes no file" test "$before" = "$(snapshot)"
check "the preview changes no key" test "$keys_before" = "$(user_keys)"
for named in thumbcache_32.db e2e-old.tmp 'page[1].htm' 7KXQ2N1A.txt container.dat 'Word\File MRU'; do
  check "the preview names $named" grep -qF "$named" "$work/preview.txt"
done
check "the preview does not name the kept cookie" test -z "$(grep -F kept5nqa "$work/preview.txt")"

# --- The wash, while Explorer's index and a temporary file are held by a second process.
hold "$local_win\\Microsoft\\Windows\\Explorer\\thumbcache_idx.db" thumb
hold "$temp_win\\e2e-held.tmp" temp
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/out.txt" 2>&1
rc=$?
release_all
lines=$(tr -d '\r' <"$work/out.txt")
keys_after=$(user_keys)
check "the wash exits 0" test "$rc" -eq 0
check "the thumbnail cache says what Explorer held" \
  grep -qF "Windows: Thumbnail cache ... 1 file(s) in use were left" <<<"$lines"
check "the temporary files say what stayed" \
  grep -qE "Windows: Temporary files \.\.\. 1 file\(s\) in use and [1-9][0-9]* changed within the last hour were left" <<<"$lines"
for item in "Internet Explorer: Cache" "Internet Explorer: Browse history" "Internet Explorer: Cookies" \
  "MS Office: Office 2010 and later recent files lists"; do
  check "$item ... OK" grep -qF "$item ... OK" <<<"$lines"
done
check "Office says it is not registered only for the items that need it" \
  test -z "$(grep -F 'Microsoft Office is not installed' <<<"$lines")"
for gone in "$explorer/thumbcache_32.db" "$explorer/iconcache_256.db" "$temp_dir/e2e-old.tmp" \
  "$temp_dir/e2e-setup/old.cab" "$windows/INetCache/IE" "$windows/INetCookies/7KXQ2N1A.txt" \
  "$windows/INetCookies/Low/Q3ZP8W0B.cookie" "$windows/History/History.IE5"; do
  check "${gone#"$local_dir/"} is gone" test ! -e "$gone"
done
for kept in "$explorer/thumbcache_idx.db" "$explorer/ExplorerStartupLog.etl" "$temp_dir/e2e-held.tmp" \
  "$temp_dir/e2e-setup/unpacked.msi" "$windows/INetCookies/kept5nqa.txt" "$windows/INetCookies/notes.dat"; do
  check "${kept#"$local_dir/"} stays" test -f "$kept"
done
check "the purged folders stay" test -d "$windows/INetCache" -a -d "$windows/History" -a -d "$temp_dir"
for key in "$office\\16.0\\Word\\File MRU" "$office\\16.0\\Word\\Place MRU" \
  "$office\\16.0\\Word\\User MRU\\ADAL_B7C1\\File MRU" "$office\\15.0\\Excel\\File MRU"; do
  check "key $key is gone" lacks_key "$key"
done
for key in "$office\\16.0\\Word\\Options" "$office\\16.0\\Word\\User MRU\\ADAL_B7C1" \
  "$office\\15.0\\Excel\\Options"; do
  check "key $key stays" has_key "$key"
done
check "Word's other settings stay" has_value "$office\\16.0\\Word\\Options" '"AutoSave"="1"'

# --- Once let go, the held files go with the next wash; the new file stays while it is new.
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/again.txt" 2>&1
"$wineserver" -w
again=$(tr -d '\r' <"$work/again.txt")
check "the thumbnail cache is OK once nothing holds it" \
  grep -qF "Windows: Thumbnail cache ... OK" <<<"$again"
check "the released cache file went" test ! -e "$explorer/thumbcache_idx.db"
check "the released temporary file went" test ! -e "$temp_dir/e2e-held.tmp"
check "the new temporary file still stays" test -f "$temp_dir/e2e-setup/unpacked.msi"

echo "today's traces e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
