#!/usr/bin/env bash
# Whole-program scenario under Wine for the Internet Explorer and Office groups: a prefix seeded
# with browser folders named by the Shell Folders values (a cache file held open by a second
# process, history, favorites, cookies with index.dat and a keep list), typed addresses, and an
# Office 11.0 with Word and Excel registered and their lists; then `nimbra-cli wash --yes` with
# those items checked, and checks of exactly what is gone and what is kept.
# Usage: office_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER   (WINEPREFIX must name a throwaway prefix)
set -uo pipefail
cli=$1
holder=$2
wine=$3
: "${WINEPREFIX:?needs the test prefix}"
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

c="$WINEPREFIX/drive_c"
name="e2e-office-$$"
dir="$c/$name"
win_dir="C:\\$name"
reg_dir="C:\\\\$name" # as a .reg file writes it
work=$(mktemp -d)
shell_folders='Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
ie='Software\Microsoft\Internet Explorer'
office='Software\Microsoft\Office\11.0'
open_find="$office\\Common\\Open Find"
photo='Software\Microsoft\Photo Editor\3.0\Microsoft Photo Editor'

source "$(dirname "$0")/checks.sh"


# The text of a Shell Folders value, empty when it is missing.
shell_folder() {
  wine_text reg query "HKCU\\$shell_folders" /v "$1" | sed -n "s/^ *$1 *REG_SZ *//p"
}

# Every file of drive C: but the scenario's own folder, with its checksum.
snapshot() {
  (cd "$WINEPREFIX" && find drive_c -type f | grep -v "^drive_c/$name/" | sort |
    xargs -d '\n' sha1sum)
}

# The wash (while a holder may still run: waiting for the prefix's processes comes after release);
# its lines, numbered by the activity log and without their times, go to $1.
wash() {
  # Starting a program that loads the shell (the holder does) points AppData back at the user's
  # own folder: the scenario's value is put back just before the wash.
  "$wine" reg add "HKCU\\$shell_folders" /v AppData /d "$win_dir\\AppData" /f >/dev/null 2>&1
  "$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/out.txt" 2>&1
  rc=$?
  tr -d '\r' <"$work/out.txt" | sed -n 's/^\(\[[0-9]*\]\) [0-9:]* - /\1 /p' >"$1"
}

# Starts the holder on a Windows path and waits until it holds the file.
hold() {
  rm -f "$dir/ready" "$dir/release"
  start_holder "$1" ready
}

release() {
  if [ -n "${holder_pid:-}" ]; then
    touch "$dir/release"
    wait "$holder_pid" 2>/dev/null
    holder_pid=""
  fi
  # Everything the wash wrote is on disk once the prefix's processes have ended.
  "$wineserver" -w
}

folders=(Cache History Favorites Cookies AppData)
declare -A saved_folders
for folder in "${folders[@]}"; do saved_folders[$folder]=$(shell_folder "$folder"); done

cleanup() {
  release
  for folder in "${folders[@]}"; do
    if [ -n "${saved_folders[$folder]}" ]; then
      "$wine" reg add "HKCU\\$shell_folders" /v "$folder" /d "${saved_folders[$folder]}" /f \
        >/dev/null 2>&1
    fi
  done
  for key in "HKCU\\$ie\\TypedURLs" 'HKCU\Software\Microsoft\Office' \
    'HKCU\Software\Microsoft\Photo Editor' 'HKLM\SOFTWARE\Microsoft\Office\11.0' \
    'HKLM\SOFTWARE\Microsoft\Office\9.0' 'HKCR\Word.Application' 'HKCR\Excel.Application'; do
    "$wine" reg delete "$key" /f >/dev/null 2>&1
  done
  "$wine" reg delete "HKCU\\$ie\\Main" /v "Use FormSuggest" /f >/dev/null 2>&1
  rm -rf "$dir" "$work"
  "$wineserver" -w
}
trap cleanup EXIT

# --- Seeding.
mkdir -p "$dir/Data" "$dir/IE/Cache/Content.IE5/AB12CD34" "$dir/IE/History/History.IE5/MSHist01" \
  "$dir/IE/Favorites/Links" "$dir/IE/Cookies" "$dir/AppData/Microsoft/Office/Recent" \
  "$dir/AppData/Microsoft/Office/Templates"
cp "$cli" "$dir/nimbra-cli.exe"
cp "$holder" "$dir/holder.exe"
{
  option_section Windows 12
  option_section IE 7 $(seq 0 6)
  option_section Other 20 $(seq 10 19)
  option_section Browsers 10
  printf '[Options:Delete]\r\nWash=1\r\n'
} >"$dir/nimbra.ini"

cat >"$dir/seed.reg" <<EOF
REGEDIT4

[HKEY_CURRENT_USER\\$shell_folders]
"Cache"="$reg_dir\\\\IE\\\\Cache"
"History"="$reg_dir\\\\IE\\\\History"
"Favorites"="$reg_dir\\\\IE\\\\Favorites"
"Cookies"="$reg_dir\\\\IE\\\\Cookies"
"AppData"="$reg_dir\\\\AppData"

[HKEY_CURRENT_USER\\$ie\\TypedURLs]
"url1"="http://example.invalid/private"
"url2"="http://example.invalid/bank"

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\11.0\\Registration\\{90110409-6000-11D3-8CFE-0150048383C9}]
"ProductName"="Office"

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\9.0\\Registration]

[HKEY_CLASSES_ROOT\\Word.Application\\CLSID]
@="{000209FF-0000-0000-C000-000000000046}"

[HKEY_CLASSES_ROOT\\Excel.Application\\CLSID]
@="{00024500-0000-0000-C000-000000000046}"

[HKEY_CURRENT_USER\\$open_find\\Office\\Settings\\Open\\File Name MRU]
"Value"="C:\\\\secret.doc"

[HKEY_CURRENT_USER\\$open_find\\Microsoft Office\\Settings]
"x"="y"

[HKEY_CURRENT_USER\\$open_find\\Microsoft Word\\Settings\\Save As\\File Name MRU]
"Value"="C:\\\\letter.doc"

[HKEY_CURRENT_USER\\$open_find\\Microsoft Excel\\Settings\\Open\\File Name MRU]
"Value"="C:\\\\budget.xls"

[HKEY_CURRENT_USER\\$open_find\\Microsoft Access\\Settings\\Open\\File Name MRU]
"Value"="C:\\\\people.mdb"

[HKEY_CURRENT_USER\\$office\\Common\\General]
"RecentFiles"="Recent"
"Xlstart"="XLSTART"

[HKEY_CURRENT_USER\\$office\\Word\\Data]
"Settings"=hex:01,02,03
"Toolbars"=hex:04

[HKEY_CURRENT_USER\\$office\\Excel\\Options]
"MRUFuncs"="1,2,3"
"Font"="Arial,10"

[HKEY_CURRENT_USER\\$office\\Excel\\Recent Files]
"File1"="C:\\\\budget.xls"

[HKEY_CURRENT_USER\\$office\\Access\\Settings]
"MRU1"="C:\\\\people.mdb"

[HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\10.0\\Common\\Open Find\\Microsoft Word\\Settings]
"x"="older version"

[HKEY_CURRENT_USER\\$photo]
"LastFile1"="C:\\\\holiday.jpg"
"LastType"="jpg"
"LastView"="2"
EOF
"$wine" regedit /s "$win_dir\\seed.reg" >/dev/null 2>&1

cache="$dir/IE/Cache"
cookies="$dir/IE/Cookies"
recent="$dir/AppData/Microsoft/Office/Recent"
echo "<html>page</html>" >"$cache/Content.IE5/AB12CD34/page[1].htm"
head -c 200000 /dev/urandom >"$cache/Content.IE5/AB12CD34/logo[1].gif"
head -c 40000 /dev/urandom >"$cache/Content.IE5/index.dat"
echo "visited" >"$dir/IE/History/History.IE5/MSHist01/index.dat"
echo "visited" >"$dir/IE/History/History.IE5/index.dat"
echo "[InternetShortcut]" >"$dir/IE/Favorites/Links/bank.url"
echo "[InternetShortcut]" >"$dir/IE/Favorites/news.url"
for cookie in 'user@ads[1].txt' 'user@tracker[2].txt' 'user@site[1].txt' 'User@Shop[1].txt' \
  'user@forum[1].txt'; do
  printf 'id\n42\n%s/\n' "$cookie" >"$cookies/$cookie"
done
echo "not a cookie" >"$cookies/notes.dat"
head -c 16384 /dev/urandom >"$cookies/index.dat"
# Kept: the exact lower-case names. "User@Forum[1].txt" has capitals and so protects nothing.
keep_list=$'user@site[1].txt\r\nuser@shop[1].txt\r\nUser@Forum[1].txt\r\n'
printf '%s' "$keep_list" >"$dir/Data/nimbra.cookies.ini"
echo "shortcut" >"$recent/budget.xls.LNK"
echo "shortcut" >"$recent/letter.doc.LNK"
echo "template" >"$dir/AppData/Microsoft/Office/Templates/normal.dot"

held_sum=$(sha1sum <"$cache/Content.IE5/index.dat")
site_sum=$(sha1sum <"$cookies/user@site[1].txt")
index_size=$(stat -c %s "$cookies/index.dat")
keys_before=$(user_keys)
before=$(snapshot)

# --- The first wash, with the cache's index held open by a second process.
hold "$win_dir\\IE\\Cache\\Content.IE5\\index.dat"
wash "$work/lines.txt"
release
keys_after=$(user_keys)

check "the wash exits 0 when finished" test "$rc" -eq 0
check "the first line is [1] Washing..." test "$(head -n 1 "$work/lines.txt")" = "[1] Washing..."
check "the last line is Washing is finished" \
  grep -qE '^\[[0-9]+\] Washing is finished$' <<<"$(tail -n 1 "$work/lines.txt")"
ie_lines=$(sed -n 's/^\[[0-9]*\] Internet Explorer: //p' "$work/lines.txt")
office_lines=$(sed -n 's/^\[[0-9]*\] MS Office: //p' "$work/lines.txt")
expected_ie=(
  "Cache ... Some errors occurred" "Forms and passwords ... OK" "Browse history ... OK"
  "Typed URLs ... OK" "Favorites ... OK" "Cookies ... OK"
)
expected_office=(
  "Open/Save and Find history ... OK" "Word tracks ... OK" "Excel tracks ... OK"
  "Access tracks ... Access is not installed" "PowerPoint tracks ... PowerPoint is not installed"
  "Outlook tracks ... Outlook is not installed" "FrontPage tracks ... FrontPage is not installed"
  "Office Binder tracks ... Office Binder is not installed" "Photo Editor tracks ... OK"
  "Office 2010 and later recent files lists ... OK"
)
check "the Internet Explorer lines, in order" \
  test "$ie_lines" = "$(printf '%s\n' "${expected_ie[@]}")"
check "the Office lines, in order" \
  test "$office_lines" = "$(printf '%s\n' "${expected_office[@]}")"
if [ "$ie_lines" != "$(printf '%s\n' "${expected_ie[@]}")" ] ||
  [ "$office_lines" != "$(printf '%s\n' "${expected_office[@]}")" ]; then
  cat "$work/lines.txt"
fi

# Internet Explorer: folders purged, the held file intact. The folders the shell-folder values
# name stay, emptied: the browser writes into them without making them first.
for named in "$dir/IE/History" "$dir/IE/Favorites"; do
  check "${named#"$dir/"} stays, emptied" test -d "$named" -a -z "$(ls -A "$named")"
done
for gone in "$cache/Content.IE5/AB12CD34" \
  "$cookies/user@ads[1].txt" "$cookies/user@tracker[2].txt" "$cookies/user@forum[1].txt"; do
  check "${gone#"$dir/"} is gone" test ! -e "$gone"
done
check "the held cache file stays untouched" \
  test "$(sha1sum <"$cache/Content.IE5/index.dat")" = "$held_sum"
check "a kept cookie stays byte for byte" \
  test "$(sha1sum <"$cookies/user@site[1].txt")" = "$site_sum"
check "a kept cookie found with capitals stays" test -f "$cookies/User@Shop[1].txt"
check "files other than cookies stay" test -f "$cookies/notes.dat"
check "index.dat keeps its length" test "$(stat -c %s "$cookies/index.dat")" -eq "$index_size"
check "index.dat is all zeros" cmp -s "$cookies/index.dat" <(head -c "$index_size" /dev/zero)
check "the keep list file is unchanged" cmp -s "$dir/Data/nimbra.cookies.ini" <(printf '%s' "$keep_list")
check "TypedURLs is gone" lacks_key "$ie\\TypedURLs"
check "form suggestions are off" has_value "$ie\\Main" '"Use FormSuggest"="no"'

# Office: the newest version's lists go; values and keys beside them stay.
for key in "$open_find\\Office" "$open_find\\Microsoft Office" "$open_find\\Microsoft Word" \
  "$open_find\\Microsoft Excel" "$office\\Excel\\Recent Files"; do
  check "key $key is gone" lacks_key "$key"
done
for key in "$open_find\\Microsoft Access\\Settings\\Open\\File Name MRU" "$office\\Access\\Settings" \
  "$office\\Common\\General" 'Software\Microsoft\Office\10.0\Common\Open Find\Microsoft Word\Settings'; do
  check "key $key stays" has_key "$key"
done
check "Word's Settings value is gone" lacks_value "$office\\Word\\Data" Settings
check "Word's toolbars stay" has_value "$office\\Word\\Data" '"Toolbars"=hex:04'
check "Excel's MRUFuncs is gone" lacks_value "$office\\Excel\\Options" MRUFuncs
check "Excel's font stays" has_value "$office\\Excel\\Options" '"Font"="Arial,10"'
check "Access's list stays (not installed)" \
  has_value "$office\\Access\\Settings" '"MRU1"="C:\\people.mdb"'
check "Photo Editor's last file is gone" lacks_value "$photo" LastFile1
check "Photo Editor's last type is gone" lacks_value "$photo" LastType
check "Photo Editor's view stays" has_value "$photo" '"LastView"="2"'
check "the recent-documents folder is emptied" test -d "$recent" -a -z "$(ls -A "$recent")"
check "the Office templates stay" test -f "$dir/AppData/Microsoft/Office/Templates/normal.dot"
removed=$(comm -23 <(echo "$keys_before") <(echo "$keys_after"))
check "no key outside the washed lists was removed" test -z "$(grep -v \
  -e '^Software\\\\Microsoft\\\\Internet Explorer\\\\TypedURLs$' \
  -e '^Software\\\\Microsoft\\\\Office\\\\11.0\\\\Common\\\\Open Find\\\\\(Office\|Microsoft Office\|Microsoft Word\|Microsoft Excel\)\(\\\\\|$\)' \
  -e '^Software\\\\Microsoft\\\\Office\\\\11.0\\\\Excel\\\\Recent Files$' <<<"$removed")"
after=$(snapshot)
check "no file outside the scenario changed" test "$before" = "$after"

# --- The second wash: the held cache file is free now; the keep list is held, so it cannot be
# read and no cookie may go.
for cookie in 'user@new[1].txt' 'user@more[1].txt'; do echo "id" >"$cookies/$cookie"; done
hold "$win_dir\\Data\\nimbra.cookies.ini"
wash "$work/lines2.txt"
release
ie_lines=$(sed -n 's/^\[[0-9]*\] Internet Explorer: //p' "$work/lines2.txt")
check "again: the wash exits 0" test "$rc" -eq 0
check "again: Cache ... OK" grep -qxF "Cache ... OK" <<<"$ie_lines"
check "again: the cache folder stays, emptied of its last file" \
  test -d "$cache" -a -z "$(ls -A "$cache")"
# An emptied folder and a list already gone leave nothing to wash the second time round.
check "again: Browse history is OK with its folder empty" \
  grep -qxF "Browse history ... OK" <<<"$ie_lines"
check "again: Typed URLs is OK when already gone" grep -qxF "Typed URLs ... OK" <<<"$ie_lines"
check "an unreadable keep list fails the cookies item" \
  grep -qxF "Cookies ... Some errors occurred" <<<"$ie_lines"
for cookie in 'user@new[1].txt' 'user@more[1].txt' 'user@site[1].txt' 'User@Shop[1].txt'; do
  check "an unreadable keep list keeps $cookie" test -f "$cookies/$cookie"
done
check "the held keep list is unchanged" cmp -s "$dir/Data/nimbra.cookies.ini" <(printf '%s' "$keep_list")

echo "office e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
