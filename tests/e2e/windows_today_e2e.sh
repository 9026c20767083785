#!/usr/bin/env bash
# Whole-program scenario under Wine: the Explorer traces of Windows 7 to 11 on a prefix laid out as
# Windows 10 keeps them: jump lists in the Recent folder, the error reports of the user's local
# application data, the typed paths and search words of Explorer, the documents by extension, the
# shell dialogs' lists of item identifiers and the UserAssist counts, each with a control file or
# key beside it. The preview changes nothing; the wash removes the traces, keeps the controls, the
# purged folders and the keys of the counts, and says OK; a second wash finds nothing and says OK.
# Usage: windows_today_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER   (WINEPREFIX must name a throwaway prefix)
set -uo pipefail
cli=$1
wine=$3
: "${WINEPREFIX:?needs the test prefix}"
source "$(dirname "$0")/checks.sh"
wineserver=$(wineserver_of "$wine")

c="$WINEPREFIX/drive_c"
name="e2e-today-$$"
dir="$c/$name"
win_dir="C:\\$name"
work=$(mktemp -d)
explorer='Software\Microsoft\Windows\CurrentVersion\Explorer'
programs_guid='{CEBFF5CD-ACE2-4F4F-9178-9926F41749EA}'
shortcuts_guid='{F4E57C4B-2036-45F0-A9AB-443BCFE33D9F}'

only_drive_c "windows today e2e"

# --- Where the prefix keeps the user's folders.
recent_win=$(wine_text reg query "HKCU\\$explorer\\Shell Folders" /v Recent |
  sed -n 's/^ *Recent *REG_SZ *//p' | sed 's/[[:space:]]*$//')
local_win=$(wine_text cmd /c echo %LOCALAPPDATA% | sed 's/[[:space:]]*$//')
check "the Recent folder is known" test -n "$recent_win"
check "the local application data folder is known" test -n "$local_win"
recent=$(unix_path "$recent_win")
wer=$(unix_path "$local_win")/Microsoft/Windows/WER

cleanup() {
  rm -rf "$dir" "$work" "$recent/AutomaticDestinations" "$recent/CustomDestinations" \
    "$recent/E2EKept" "$wer"
  "$wine" reg delete "HKCU\\Software\\NimbraE2E" /f >/dev/null 2>&1
  "$wineserver" -w
}
trap cleanup EXIT

# --- Seeding: the files.
mkdir -p "$recent/AutomaticDestinations" "$recent/CustomDestinations" "$recent/E2EKept" "$dir" \
  "$wer/ReportArchive/AppCrash_notepad.exe_1a2b" "$wer/ReportQueue/AppHang_explorer.exe_3c4d" \
  "$wer/ERC"
head -c 9000 /dev/urandom >"$recent/AutomaticDestinations/9b9cdc69c1c24e2b.automaticDestinations-ms"
head -c 3000 /dev/urandom >"$recent/CustomDestinations/5d696d521de238c3.customDestinations-ms"
echo "the user's own shortcut" >"$recent/E2EKept/e2e-kept.lnk"
printf 'Version=1\r\nEventType=APPCRASH\r\n' >"$wer/ReportArchive/AppCrash_notepad.exe_1a2b/Report.wer"
head -c 40000 /dev/urandom >"$wer/ReportQueue/AppHang_explorer.exe_3c4d/memory.hdmp"
echo "kept" >"$wer/ERC/statecache.lock"

# --- Seeding: the keys, each list with a neighbour that stays.
cat >"$dir/seed.reg" <<EOF
REGEDIT4

[HKEY_CURRENT_USER\\$explorer\\TypedPaths]
"url1"="C:\\\\Users\\\\Secret\\\\Plans"
"url2"="\\\\\\\\server\\\\share"

[HKEY_CURRENT_USER\\$explorer\\WordWheelQuery]
"MRUListEx"=hex:00,00,00,00,ff,ff,ff,ff
"0"=hex:62,00,75,00,64,00,00,00

[HKEY_CURRENT_USER\\$explorer\\RecentDocs\\.docx]
"0"=hex:70,00,6c,00,61,00,6e,00,00,00
"MRUListEx"=hex:00,00,00,00,ff,ff,ff,ff

[HKEY_CURRENT_USER\\$explorer\\RunMRU]
"a"="cmd\\\\1"
"MRUList"="a"

[HKEY_CURRENT_USER\\$explorer\\ComDlg32\\OpenSavePidlMRU\\docx]
"0"=hex:14,00,1f,50,e0,4f,d0,20
"MRUListEx"=hex:00,00,00,00,ff,ff,ff,ff

[HKEY_CURRENT_USER\\$explorer\\ComDlg32\\LastVisitedPidlMRU]
"0"=hex:6e,00,6f,00,74,00,00,00

[HKEY_CURRENT_USER\\$explorer\\ComDlg32\\CIDSizeMRU]
"0"=hex:6e,00,6f,00,74,00,00,00

[HKEY_CURRENT_USER\\$explorer\\ComDlg32\\FirstFolder]
"0"=hex:6e,00,6f,00,74,00,00,00

[HKEY_CURRENT_USER\\$explorer\\ComDlg32\\E2EKept]
"kept"="1"

[HKEY_CURRENT_USER\\$explorer\\UserAssist\\$programs_guid]
"Version"=dword:00000005

[HKEY_CURRENT_USER\\$explorer\\UserAssist\\$programs_guid\\Count]
"HRZR_PGYFRFFVBA"=hex:00,00,00,00,01,00,00,00
"{1NP14R77-02R7-4R5Q-O744-2RO1NR5198O7}\\\\abgrcnq.rkr"=hex:00,00,00,00,07,00,00,00

[HKEY_CURRENT_USER\\$explorer\\UserAssist\\$shortcuts_guid\\Count]
"HRZR_PGYPHNPbhag:pgbe"=hex:00,00,00,00,ff,ff,ff,ff

[HKEY_CURRENT_USER\\Software\\NimbraE2E\\TypedPaths]
"url1"="not Explorer's"
EOF
"$wine" regedit /s "$win_dir\\seed.reg" >/dev/null 2>&1

cp "$cli" "$dir/nimbra-cli.exe"
# The items of today and the older ones that now reach the lists of today.
{
  option_section Windows 16 0 1 2 7 9 12 13 14
  option_section IE 7
  option_section Other 19
  option_section Browsers 10
} >"$dir/nimbra.ini"

# The files of the profiles, where every trace of the scenario lies.
files_sum() { (cd "$c/users" && find . -type f | sort | xargs -d '\n' sha1sum); }

# --- The preview lists the traces and changes nothing.
keys_before=$(user_keys)
# The user's keys and values, without their times and without Wine's own keys (its font cache).
registry_text() {
  "$wineserver" -w
  awk '/^\[/ { wine = index($0, "[Software\\\\Wine") == 1; sub(/ [0-9]+$/, "") }
       /^#time=/ || wine { next } { print }' "$WINEPREFIX/user.reg"
}
values_before=$(registry_text)
files_before=$(files_sum)
"$wine" "$win_dir\\nimbra-cli.exe" wash --preview >"$work/preview.txt" 2>&1
rc=$?
"$wineserver" -w
check "the preview exits 0" test "$rc" -eq 0
check "the preview changes no file" test "$files_before" = "$(files_sum)"
values_after=$(registry_text)
check "the preview changes no key or value" test "$values_before" = "$values_after" ||
  diff <(echo "$values_before") <(echo "$values_after") | head -n 20
for listed in 9b9cdc69c1c24e2b.automaticDestinations-ms 5d696d521de238c3.customDestinations-ms \
  memory.hdmp 'Report.wer' 'TypedPaths' 'WordWheelQuery' 'OpenSavePidlMRU' 'HRZR_PGYFRFFVBA'; do
  check "the preview names $listed" grep -qF "$listed" "$work/preview.txt"
done
check "the preview names no control file" test -z "$(grep -F -e e2e-kept.lnk -e statecache.lock "$work/preview.txt")"

# --- The wash.
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/out.txt" 2>&1
rc=$?
"$wineserver" -w
lines=$(tr -d '\r' <"$work/out.txt")
keys_after=$(user_keys)
check "the wash exits 0" test "$rc" -eq 0
for item in "Recent documents list" "Run history" "Most frequently used programs list" \
  "Search history" "Shell dialogs browse history" "Jump lists" "Explorer address bar history" \
  "Error reports"; do
  check "$item says OK" grep -qF "Windows: $item ... OK" <<<"$lines"
done
check "no item fails" test -z "$(grep -F 'Some errors occurred' <<<"$lines")"

for gone in "$recent/AutomaticDestinations/9b9cdc69c1c24e2b.automaticDestinations-ms" \
  "$recent/CustomDestinations/5d696d521de238c3.customDestinations-ms" \
  "$wer/ReportArchive/AppCrash_notepad.exe_1a2b" "$wer/ReportQueue/AppHang_explorer.exe_3c4d"; do
  check "${gone#"$c/"} is gone" test ! -e "$gone"
done
for folder in "$recent/AutomaticDestinations" "$recent/CustomDestinations" "$wer/ReportArchive" \
  "$wer/ReportQueue"; do
  check "the folder ${folder#"$c/"} stays" test -d "$folder"
done
check "the shortcut beside the jump lists stays" test -f "$recent/E2EKept/e2e-kept.lnk"
check "the file beside the error reports stays" test -f "$wer/ERC/statecache.lock"

for key in "$explorer\\TypedPaths" "$explorer\\WordWheelQuery" "$explorer\\RecentDocs" \
  "$explorer\\RunMRU" "$explorer\\ComDlg32\\OpenSavePidlMRU" \
  "$explorer\\ComDlg32\\LastVisitedPidlMRU" "$explorer\\ComDlg32\\CIDSizeMRU" \
  "$explorer\\ComDlg32\\FirstFolder"; do
  check "key $key is gone" lacks_key "$key"
done
for guid in "$programs_guid" "$shortcuts_guid"; do
  count="$explorer\\UserAssist\\$guid\\Count"
  check "the key of the counts $guid stays" has_key "$count"
  check "the counts of $guid are gone" test -z "$(user_values "$count")"
done
check "the version beside the counts stays" \
  has_value "$explorer\\UserAssist\\$programs_guid" '"Version"=dword:00000005'
check "the key beside the dialogs' lists stays" has_value "$explorer\\ComDlg32\\E2EKept" '"kept"="1"'
check "another program's TypedPaths stays" \
  has_value 'Software\NimbraE2E\TypedPaths' "\"url1\"=\"not Explorer's\""
removed=$(comm -23 <(echo "$keys_before") <(echo "$keys_after"))
check "no key outside the washed lists was removed" test -z "$(grep -v \
  -e '^Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\\(TypedPaths\|WordWheelQuery\|RecentDocs\|RunMRU\)' \
  -e '^Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\ComDlg32\\\\\(OpenSavePidlMRU\|LastVisitedPidlMRU\|CIDSizeMRU\|FirstFolder\)' \
  <<<"$removed" | tee /dev/stderr)"

# --- A second wash finds nothing left: OK everywhere.
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/again.txt" 2>&1
"$wineserver" -w
again=$(tr -d '\r' <"$work/again.txt")
for item in "Jump lists" "Explorer address bar history" "Error reports" \
  "Most frequently used programs list"; do
  check "$item with nothing left says OK" grep -qF "Windows: $item ... OK" <<<"$again"
done

echo "windows today e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
