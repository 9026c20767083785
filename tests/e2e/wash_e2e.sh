#!/usr/bin/env bash
# Whole-program scenario under Wine: a prefix seeded with the traces Windows keeps (MRU keys, the
# Recent and temporary folders, a Recycle Bin with a link leading out of it, disk-check and boot
# logs), then `nimbra-cli wash --yes` with the Windows items checked, then checks of what is gone
# and that nothing else lost a byte.
# Usage: wash_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER   (WINEPREFIX must name a throwaway prefix)
set -uo pipefail
cli=$1
holder=$2
wine=$3
: "${WINEPREFIX:?needs the test prefix}"
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

c="$WINEPREFIX/drive_c"
name="e2e-wash-$$"
dir="$c/$name"
win_dir="C:\\$name"
outside="$c/$name-outside"
floppy="$WINEPREFIX/$name-floppy"
work=$(mktemp -d)
explorer='Software\Microsoft\Windows\CurrentVersion\Explorer'
applets='Software\Microsoft\Windows\CurrentVersion\Applets'
player='Software\Microsoft\MediaPlayer\Player'
files_named='Software\Microsoft\Internet Explorer\Explorer Bars\{C4EE31F3-4768-11D2-BE5C-00A0C9A83DA1}\FilesNamedMRU'

source "$(dirname "$0")/checks.sh"


# The lines nimbra-cli printed, as numbered by the activity log, without their times.
log_lines() {
  tr -d '\r' <"$1" | sed -n 's/^\(\[[0-9]*\]\) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] - /\1 /p'
}


# Checksums of every file on drive C: and the extra drive, but the washed places and the program's
# own folder.
snapshot() {
  (cd "$WINEPREFIX" && find drive_c "$name-floppy" -type f | awk -v program="drive_c/$name/" \
    -v temp="$temp_rel/" -v recent="$recent_rel/" '
      index($0, program) == 1 || index($0, temp) == 1 || index($0, "drive_c/RECYCLED/") == 1 { next }
      index($0, recent) == 1 && index(substr($0, length(recent) + 1), "/") == 0 { next }
      tolower($0) ~ /^drive_c\/[^\/]*\.chk$/ { next }
      $0 == "drive_c/bootlog.txt" || $0 == "drive_c/scandisk.log" { next }
      $0 == "drive_c/windows/ntbtlog.txt" { next }
      { print }' | sort | xargs -d '\n' sha1sum)
}

cleanup() {
  [ -n "${holder_pid:-}" ] && touch "$dir/release" && wait "$holder_pid" 2>/dev/null
  [ -n "${temp_dir:-}" ] && rm -f "$temp_dir/e2e-link"
  rm -rf "$dir" "$outside" "$floppy" "$c/RECYCLED" "$work"
  rm -f "$WINEPREFIX/dosdevices/e:"
  "$wine" reg delete 'HKLM\Software\Wine\Drives' /v e: /f >/dev/null 2>&1
  "$wine" reg delete 'HKCU\Software\NimbraE2E' /f >/dev/null 2>&1
  "$wine" reg delete "HKCU\\$explorer\\Doc Find Spec MRU" /f >/dev/null 2>&1
  "$wine" reg delete "HKCU\\$files_named" /f >/dev/null 2>&1
  # A purge that emptied the temporary folder removed it too; later tests need it.
  [ -n "${temp_dir:-}" ] && mkdir -p "$temp_dir"
  "$wineserver" -w
}
trap cleanup EXIT

# The wash walks every fixed drive: nothing but the prefix's own C: may be mapped.
for drive in "$WINEPREFIX"/dosdevices/?:; do
  if [ "$(basename "$drive")" != "c:" ]; then
    echo "wash e2e: refusing to run, the prefix maps $(basename "$drive")"
    exit 1
  fi
done

# --- Where this prefix keeps its traces.
temp_win=$(wine_text cmd /c echo %TMP% | sed 's/[[:space:]]*$//')
temp_dir=$(unix_path "$temp_win")
temp_rel=${temp_dir#"$WINEPREFIX/"}
recent_win=$(wine_text reg query "HKCU\\$explorer\\Shell Folders" /v Recent |
  sed -n 's/^ *Recent *REG_SZ *//p')
recent_dir=$(unix_path "$recent_win")
recent_rel=${recent_dir#"$WINEPREFIX/"}
check "the temporary folder is known" test -d "$temp_dir"
check "the Recent folder is known" test -n "$recent_win"

# --- The default settings on a profile with next to nothing to wash: traces that are simply not
# there (no typed addresses, no cookie index, folders not made yet) are no error.
mkdir -p "$dir"
cp "$cli" "$dir/nimbra-cli.exe"
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/fresh.txt" 2>&1
rc=$?
"$wineserver" -w
log_lines "$work/fresh.txt" >"$work/fresh-lines.txt"
check "the wash with the default settings exits 0" test "$rc" -eq 0
check "the wash with the default settings finishes" \
  grep -qE '^\[[0-9]+\] Washing is finished$' "$work/fresh-lines.txt"
check "the wash with the default settings washed items" grep -qF ' ... OK' "$work/fresh-lines.txt"
check "nothing there to wash is no error" test -z "$(grep -F 'Some errors occurred' \
  "$work/fresh-lines.txt" | tee /dev/stderr)"
# A purge that emptied the temporary folder removed it too.
mkdir -p "$temp_dir"

# --- Seeding.
mkdir -p "$dir"
cat >"$dir/seed.reg" <<EOF
REGEDIT4

[HKEY_CURRENT_USER\\$explorer\\RunMRU]
"a"="notepad C:\\\\secret.txt\\\\1"
"MRUList"="a"

[HKEY_CURRENT_USER\\$explorer\\RecentDocs]
"MRUListEx"=hex:00,00,00,00,ff,ff,ff,ff

[HKEY_CURRENT_USER\\$explorer\\RecentDocs\\.txt]
"0"=hex:73,00,65,00,63,00,00,00

[HKEY_CURRENT_USER\\$explorer\\UserAssist\\{75048700-EF1F-11D0-9888-006097DEACF9}\\Count]
"HRZR_EHACNGU:P:\\\\frperg.rkr"=hex:01,00,00,00,06,00,00,00

[HKEY_CURRENT_USER\\Software\\Microsoft\\Search Assistant\\ACMru\\5603]
"000"="budget"

[HKEY_CURRENT_USER\\$explorer\\Doc Find Spec MRU]
"a"="*.doc"

[HKEY_CURRENT_USER\\$files_named]
"a"="*.doc"

[HKEY_CURRENT_USER\\$explorer\\ComDlg32\\LastVisitedMRU]
"a"="notepad.exe"

[HKEY_CURRENT_USER\\$explorer\\ComDlg32\\OpenSaveMRU\\txt]
"a"="C:\\\\secret.txt"

[HKEY_CURRENT_USER\\$explorer\\Wallpaper]
"LastScan"=hex:01,02
"Style"="2"

[HKEY_CURRENT_USER\\$explorer\\Wallpaper\\MRU]
"0"="C:\\\\holiday.bmp"

[HKEY_CURRENT_USER\\$applets\\Wordpad\\Recent File List]
"File1"="C:\\\\letter.rtf"

[HKEY_CURRENT_USER\\$applets\\Paint\\Recent File List]
"File1"="C:\\\\photo.bmp"

[HKEY_CURRENT_USER\\$applets\\Media Player\\Options]
"avivideo Directory"="C:\\\\Videos"
"Volume"="7"

[HKEY_CURRENT_USER\\$player\\RecentURLList]
"URL0"="http://example.invalid/clip.asf"

[HKEY_CURRENT_USER\\Software\\NimbraE2E\\Keep]
"Note"="stays"

[HKEY_LOCAL_MACHINE\\Software\\Wine\\Drives]
"e:"="floppy"
EOF
"$wine" regedit /s "$win_dir\\seed.reg" >/dev/null 2>&1

mkdir -p "$dir" "$recent_dir/Sub" "$temp_dir/e2e-sub/deep" "$c/RECYCLED/DC2/inner" "$outside/photos" \
  "$floppy/RECYCLED"
cp "$cli" "$dir/nimbra-cli.exe"
cp "$holder" "$dir/holder.exe"
{
  option_section Windows 12 $(seq 0 11)
  option_section IE 7
  option_section Other 19
  option_section Browsers 10
  printf '[Options:Delete]\r\nWash=1\r\n'
} >"$dir/nimbra.ini"

echo "shortcut" >"$recent_dir/letter.doc.lnk"
echo "shortcut" >"$recent_dir/budget.xls.lnk"
echo "kept" >"$recent_dir/Sub/kept.lnk"
echo "a" >"$temp_dir/e2e-a.tmp"
head -c 300000 /dev/urandom >"$temp_dir/e2e-sub/deep/b.tmp"
echo "busy" >"$temp_dir/e2e-busy.tmp"
# Older than an hour: the temporary files' purge leaves what running programs wrote lately.
touch -d "2 hours ago" "$temp_dir/e2e-a.tmp" "$temp_dir/e2e-sub/deep/b.tmp" "$temp_dir/e2e-busy.tmp"
echo "[.ShellClassInfo]" >"$c/RECYCLED/desktop.ini"
head -c 150000 /dev/urandom >"$c/RECYCLED/DC1.txt"
echo "deleted letter" >"$c/RECYCLED/DC2/inner/letter.doc"
head -c 5000 /dev/urandom >"$outside/photos/precious.jpg"
ln -s "$outside/photos" "$c/RECYCLED/DC3"
mkdir -p "$outside/docs"
head -c 7000 /dev/urandom >"$outside/docs/report.txt"
ln -s "$outside/docs" "$temp_dir/e2e-link"
echo "lost cluster" >"$c/FILE0000.CHK"
echo "lost cluster" >"$c/found.chk"
echo "ntbtlog" >"$c/windows/ntbtlog.txt"
echo "bootlog" >"$c/bootlog.txt"
echo "scandisk" >"$c/scandisk.log"
echo "user file" >"$c/e2e-keep.txt"
echo "on the floppy" >"$floppy/RECYCLED/DE1.doc"
echo "on the floppy" >"$floppy/FILE0001.CHK"
ln -s "../$name-floppy" "$WINEPREFIX/dosdevices/e:"
"$wineserver" -w # the new drive type is read when Wine starts again
keys_before=$(user_keys)
before=$(snapshot)
recycled_ini=$(sha1sum <"$c/RECYCLED/desktop.ini")
precious=$(sha1sum <"$outside/photos/precious.jpg")
report=$(sha1sum <"$outside/docs/report.txt")

# A file in use: held open without sharing by a second process for the whole wash.
busy_win="$temp_win\\e2e-busy.tmp"
start_holder "$busy_win" ready

# --- The wash.
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/out.txt" 2>&1
rc=$?
log_lines "$work/out.txt" >"$work/lines.txt"
touch "$dir/release"
wait "$holder_pid"
holder_pid=""
"$wineserver" -w
keys_after=$(user_keys)

check "the wash exits 0 when finished" test "$rc" -eq 0
check "each line is printed once" test "$(tr -d '\r' <"$work/out.txt" | grep -c 'Washing\.\.\.$')" -eq 1
check "the first line is [1] Washing..." test "$(head -n 1 "$work/lines.txt")" = "[1] Washing..."
check "the last line is Washing is finished" \
  grep -qE '^\[[0-9]+\] Washing is finished$' <<<"$(tail -n 1 "$work/lines.txt")"
items=(
  "Recent documents list" "Run history" "Most frequently used programs list" "Search history"
  "Temporary files" "Recycle bin" "Purge Clipboard"
  "Standard applications & Media Player recent files lists" "Shell dialogs browse history"
  "Wallpapers history" "Boot log files" "Scandisk temporary files"
)
# The item lines, without the count lines the Recycle Bin adds for each bin it emptied and the line
# of what the temporary files' purge left, which stands before its failed item.
windows_lines=$(sed -n 's/^\[[0-9]*\] Windows: //p' "$work/lines.txt" | grep -vF ' removed from the Recycle Bin ' |
  grep -vF ' were left')
check "the temporary files' line counts the file in use" \
  grep -qE '^\[[0-9]+\] Windows: 1 file\(s\) in use and [0-9]+ changed within the last hour were left$' "$work/lines.txt"
check "the Recycle Bin says how much went from RECYCLED" \
  grep -qF '2 item(s) removed from the Recycle Bin "C:\RECYCLED"' "$work/lines.txt"
check "the Windows items run in catalogue order" \
  test "$(sed 's/ \.\.\. .*//' <<<"$windows_lines")" = "$(printf '%s\n' "${items[@]}")"
# Wine cannot remove a Unix link through the Windows calls: an item that leaves one behind must
# say so.
outcome_of() { # ITEM: its expected line
  local link=""
  [ "$1" = "Recycle bin" ] && link="$c/RECYCLED/DC3"
  [ "$1" = "Temporary files" ] && link="$temp_dir/e2e-link"
  if [ -n "$link" ] && [ -L "$link" ]; then echo "$1 ... Some errors occurred"; else echo "$1 ... OK"; fi
}
for item in "${items[@]}"; do
  check "$(outcome_of "$item")" grep -qxF "$(outcome_of "$item")" <<<"$windows_lines"
done

# Registry: the lists are gone, the neighbours and the other families' places stay.
for key in "$explorer\\RunMRU" "$explorer\\RecentDocs" \
  'Software\Microsoft\Search Assistant' "$explorer\\ComDlg32\\LastVisitedMRU" \
  "$explorer\\ComDlg32\\OpenSaveMRU" "$explorer\\Wallpaper\\MRU" \
  "$applets\\Wordpad\\Recent File List" "$applets\\Paint\\Recent File List" \
  "$player\\RecentURLList"; do
  check "key $key is gone" lacks_key "$key"
done
for key in "$explorer\\Doc Find Spec MRU" "$files_named" "$explorer\\Wallpaper" \
  'Software\NimbraE2E\Keep' "$explorer\\Shell Folders"; do
  check "key $key stays" has_key "$key"
done
# Windows Vista and later (the prefix is 7) keep counting in the keys: only the counts go.
user_assist="$explorer\\UserAssist\\{75048700-EF1F-11D0-9888-006097DEACF9}\\Count"
check "the counts of frequent programs are gone" test -z "$(user_values "$user_assist")"
check "the key of the counts stays" has_key "$user_assist"
check "LastScan is gone" test -z "$(user_values "$explorer\\Wallpaper" | grep '^"LastScan"=')"
check "the wallpaper style stays" has_value "$explorer\\Wallpaper" '"Style"="2"'
check "the player's video folder is emptied" \
  has_value "$applets\\Media Player\\Options" '"avivideo Directory"=""'
check "the player's other settings stay" has_value "$applets\\Media Player\\Options" '"Volume"="7"'
check "the player's open folder is written empty" has_value "$player\\Settings" '"OpenDir"=""'
removed=$(comm -23 <(echo "$keys_before") <(echo "$keys_after"))
check "no key outside the washed lists was removed" test -z "$(grep -v \
  -e '^Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\\(RunMRU\|RecentDocs\|UserAssist\|ComDlg32\\\\LastVisitedMRU\|ComDlg32\\\\OpenSaveMRU\|Wallpaper\\\\MRU\)' \
  -e '^Software\\\\Microsoft\\\\Search Assistant' \
  -e '^Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Applets\\\\\(Wordpad\|Paint\)\\\\Recent File List$' \
  -e '^Software\\\\Microsoft\\\\MediaPlayer\\\\Player\\\\RecentURLList$' <<<"$removed")"

# Files: the traces are gone, what must stay is there byte for byte.
for gone in "$recent_dir/letter.doc.lnk" "$recent_dir/budget.xls.lnk" "$temp_dir/e2e-a.tmp" \
  "$temp_dir/e2e-sub" "$c/RECYCLED/DC1.txt" "$c/RECYCLED/DC2" "$c/FILE0000.CHK" "$c/found.chk" \
  "$c/windows/ntbtlog.txt" "$c/bootlog.txt" "$c/scandisk.log"; do
  check "${gone#"$WINEPREFIX/"} is gone" test ! -e "$gone"
done
check "subfolders of Recent are not entered" test -f "$recent_dir/Sub/kept.lnk"
check "the file in use stays" test -f "$temp_dir/e2e-busy.tmp"
check "the temporary folder stays around the file in use" test -d "$temp_dir"
check "desktop.ini stays in RECYCLED" test "$(sha1sum <"$c/RECYCLED/desktop.ini")" = "$recycled_ini"
check "the folder behind the RECYCLED link keeps its file" \
  test "$(sha1sum <"$outside/photos/precious.jpg" 2>/dev/null)" = "$precious"
check "the folder behind a link in the temporary folder keeps its file" \
  test "$(sha1sum <"$outside/docs/report.txt" 2>/dev/null)" = "$report"
check "the removable drive keeps its RECYCLED folder" test -f "$floppy/RECYCLED/DE1.doc"
check "the removable drive keeps its CHK file" test -f "$floppy/FILE0001.CHK"
after=$(snapshot)
check "every other file is unchanged" test "$before" = "$after"
if [ "$before" != "$after" ]; then
  diff <(echo "$before") <(echo "$after") | head -n 20
fi

# A second wash finds nothing left: missing keys and files are no error.
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/out2.txt" 2>&1
rc=$?
"$wineserver" -w
check "the second wash exits 0" test "$rc" -eq 0
windows_lines=$(log_lines "$work/out2.txt" | sed -n 's/^\[[0-9]*\] Windows: //p' | grep -vF ' removed from the Recycle Bin ' |
  grep -vF ' were left')
for item in "${items[@]}"; do
  check "again: $(outcome_of "$item")" grep -qxF "$(outcome_of "$item")" <<<"$windows_lines"
done
check "the released temporary file went with the second wash" test ! -e "$temp_dir/e2e-busy.tmp"
check "the emptied temporary folder stays for the programs that write to it" test -d "$temp_dir"
check "the folder behind the link still keeps its file" \
  test "$(sha1sum <"$outside/photos/precious.jpg" 2>/dev/null)" = "$precious"

echo "wash e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
