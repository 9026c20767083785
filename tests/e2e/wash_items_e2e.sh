#!/usr/bin/env bash
# Whole-program scenario under Wine: wash items chosen by name on the console. The settings check
# items that are not named and leave unchecked the ones that are; `nimbra-cli wash --list-items`
# shows both, `--preview --items` changes nothing, an unknown name washes nothing, and
# `--items NAME,NAME` washes the named items and script alone and leaves the settings file and the
# script selection byte for byte as they were.
# Usage: wash_items_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER   (WINEPREFIX: a throwaway prefix)
set -uo pipefail
cli=$1
wine=$3
: "${WINEPREFIX:?needs the test prefix}"
source "$(dirname "$0")/checks.sh"
wineserver=$(wineserver_of "$wine")

c="$WINEPREFIX/drive_c"
name="e2e-wash-items-$$"
dir="$c/$name"
win_dir="C:\\$name"
work=$(mktemp -d)
explorer='Software\Microsoft\Windows\CurrentVersion\Explorer'

cleanup() {
  rm -rf "$dir" "$work"
  [ -n "${temp_dir:-}" ] && rm -f "$temp_dir/e2e-items-old.tmp"
  [ -n "${recent_dir:-}" ] && rm -f "$recent_dir/e2e-items-letter.lnk"
  "$wine" reg delete "HKCU\\$explorer\\RunMRU" /f >/dev/null 2>&1
  "$wine" reg delete "HKCU\\$explorer\\RecentDocs\\.e2eitems" /f >/dev/null 2>&1
  "$wineserver" -w
}
trap cleanup EXIT
only_drive_c "wash items e2e"

lines_of() { # the activity log's lines of an output, without their times
  tr -d '\r' <"$1" | sed -n 's/^\(\[[0-9]*\]\) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] - /\1 /p'
}
cli_run() { # OUTPUT ARGUMENTS...: runs nimbra-cli, its exit code in $rc
  local out=$1
  shift
  "$wine" "$win_dir\\nimbra-cli.exe" "$@" >"$work/$out.txt" 2>"$work/$out.err"
  rc=$?
  "$wineserver" -w
}

# --- Where this prefix keeps its traces.
temp_win=$(wine_text cmd /c echo %TMP% | sed 's/[[:space:]]*$//')
temp_dir=$(unix_path "$temp_win")
recent_win=$(wine_text reg query "HKCU\\$explorer\\Shell Folders" /v Recent |
  sed -n 's/^ *Recent *REG_SZ *//p')
recent_dir=$(unix_path "$recent_win")
check "the temporary folder is known" test -d "$temp_dir"
check "the Recent folder is known" test -n "$recent_win"

# --- Seeding: the run history and a temporary file are named but unchecked; the recent documents
# are checked but not named.
mkdir -p "$dir/Data/Scripts" "$recent_dir"
cp "$cli" "$dir/nimbra-cli.exe"
"$wine" reg add "HKCU\\$explorer\\RunMRU" /v a /d "notepad C:\\secret.txt\\1" /f >/dev/null 2>&1
"$wine" reg add "HKCU\\$explorer\\RecentDocs\\.e2eitems" /v 0 /t REG_BINARY /d 6100 /f >/dev/null 2>&1
echo "old" >"$temp_dir/e2e-items-old.tmp"
touch -d "2 hours ago" "$temp_dir/e2e-items-old.tmp"
echo "shortcut" >"$recent_dir/e2e-items-letter.lnk"
echo "named" >"$dir/named.txt"
echo "selected" >"$dir/selected.txt"
printf '%s\r\n' "file $win_dir\\named.txt" >"$dir/Data/Scripts/E2E Named.txt"
printf '%s\r\n' "file $win_dir\\selected.txt" >"$dir/Data/Scripts/E2E Selected.txt"
printf 'E2E Selected\r\n' >"$dir/Data/nimbra.scripts.ini"
{
  option_section Windows 16 0
  option_section IE 7
  option_section Other 20
  option_section Browsers 10
  printf '[Options:Delete]\r\nWash=0\r\n'
} >"$dir/nimbra.ini"
settings_before=$(sha1sum <"$dir/nimbra.ini")
selection_before=$(sha1sum <"$dir/Data/nimbra.scripts.ini")
"$wineserver" -w

# --- The list.
cli_run list wash --list-items
tr -d '\r' <"$work/list.txt" >"$work/list-lines.txt"
check "--list-items exits 0" test "$rc" -eq 0
for line in "[x] windows.recent-docs " "[ ] windows.run-history " "[ ] windows.temp " \
  "[ ] ie.cookies " "[ ] chromium.history " "[ ] firefox.cookies " "[ ] office.mru " \
  "[ ] script.E2E Named " "[x] script.E2E Selected "; do
  check "the list holds \"$line\"" grep -qF -- "$line" "$work/list-lines.txt"
done
check "each line of the list is a mark, a name and a caption" \
  test -z "$(grep -vE '^\[[x ]\] [a-z0-9.-]+ +[^ ]|^\[[x ]\] script\.' "$work/list-lines.txt")"
check "the list names each item once" \
  test -z "$(sed -E 's/^\[[x ]\] (.*[^ ]) {2,}.*/\1/' "$work/list-lines.txt" | sort | uniq -d)"

# --- A preview of the named items changes nothing and shows only them.
cli_run preview wash --preview --items windows.run-history,windows.temp
check "the preview exits 0" test "$rc" -eq 0
check "the preview shows the run history" grep -qF 'RunMRU' "$work/preview.txt"
check "the preview shows the temporary file" grep -qF 'e2e-items-old.tmp' "$work/preview.txt"
check "the preview leaves out the checked recent documents" \
  test -z "$(grep -F -e 'RecentDocs' -e 'e2e-items-letter' "$work/preview.txt")"
check "the preview left the run history" test -n "$(user_values "$explorer\\RunMRU")"
check "the preview left the temporary file" test -f "$temp_dir/e2e-items-old.tmp"

# --- An unknown name: a usage error that names it, and nothing washed.
cli_run unknown wash --items windows.run-history,windows.nothing --yes
check "an unknown name exits 1" test "$rc" -eq 1
check "the error names the unknown item" grep -qF '"windows.nothing"' "$work/unknown.err"
check "the unknown name washed nothing" test -z "$(lines_of "$work/unknown.txt")"
check "the run history is still there" test -n "$(user_values "$explorer\\RunMRU")"

# --- The wash of the named items and script.
cli_run wash wash --items "windows.run-history, WINDOWS.TEMP,script.e2e named" --yes
lines_of "$work/wash.txt" >"$work/wash-lines.txt"
check "the wash exits 0" test "$rc" -eq 0
check "the first line is [1] Washing..." test "$(head -n 1 "$work/wash-lines.txt")" = "[1] Washing..."
check "the run history's line" grep -qE '^\[[0-9]+\] Windows: Run history \.\.\. OK$' "$work/wash-lines.txt"
check "the temporary files' line" grep -qE '^\[[0-9]+\] Windows: Temporary files \.\.\. ' "$work/wash-lines.txt"
check "the named script's line" grep -qE '^\[[0-9]+\] Scripts: E2E Named$' "$work/wash-lines.txt"
check "no other item ran" test -z "$(sed 's/^\[[0-9]*\] //' "$work/wash-lines.txt" | grep -vE \
  '^(Washing\.\.\.|Washing is finished|Windows: (Run history|Temporary files) |Windows: .* were left$|Scripts: |\[E2E Named\]|Script "E2E Named" executed)' |
  tee /dev/stderr)"
check "the last line is Washing is finished" \
  grep -qE '^\[[0-9]+\] Washing is finished$' <<<"$(tail -n 1 "$work/wash-lines.txt")"
check "the run history is gone" test -z "$(user_values "$explorer\\RunMRU")"
check "the temporary file is gone" test ! -e "$temp_dir/e2e-items-old.tmp"
check "the named script ran" test ! -e "$dir/named.txt"
check "the selected script did not run" test -f "$dir/selected.txt"
check "the checked recent documents stay" test -n "$(user_values "$explorer\\RecentDocs\\.e2eitems")"
check "the checked Recent folder's shortcut stays" test -f "$recent_dir/e2e-items-letter.lnk"
check "the settings file is unchanged" test "$(sha1sum <"$dir/nimbra.ini")" = "$settings_before"
check "the script selection is unchanged" \
  test "$(sha1sum <"$dir/Data/nimbra.scripts.ini")" = "$selection_before"

echo "wash items e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
