#!/usr/bin/env bash
# Whole-program scenario under Wine for the wash scripts: a prefix seeded with files, folders (one
# of them a link leading out), registry values and keys, a settings file with every wash item
# unchecked and a selection of scripts (ours, one whose file is gone, and two shipped samples);
# then `nimbra-cli wash --yes`, `nimbra-cli script list` and `nimbra-cli script run NAME` with a
# file held open by a second process, and checks of exactly what is gone and what survives.
# Usage: scripts_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER   (WINEPREFIX: a throwaway prefix)
set -uo pipefail
cli=$1
holder=$2
wine=$3
: "${WINEPREFIX:?needs the test prefix}"
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
samples="$(cd "$(dirname "$0")/../../data/Scripts" && pwd)"

c="$WINEPREFIX/drive_c"
name="e2e-scripts-$$"
dir="$c/$name"
win_dir="C:\\$name"
outside="$c/$name-outside"
work=$(mktemp -d)
explorer='Software\Microsoft\Windows\CurrentVersion\Explorer'
base='Software\NimbraScriptsE2E'

source "$(dirname "$0")/checks.sh"


# A value of one key of HKEY_CURRENT_USER by its name ("\"Name\"" or "@"), and a key by its
# name, read at the moment of the check.
has_named_value() { grep -q "^$2=" <<<"$(user_values "$1")"; }
key_exists() {
  "$wineserver" -w
  grep -qF "[${1//\\/\\\\}] " "$WINEPREFIX/user.reg"
}
lacks() { ! "$@"; }

# Checksums of every file on drive C: but the scenario's own folder and the seeded jump lists.
snapshot() {
  (cd "$WINEPREFIX" && find drive_c -type f | awk -v own="drive_c/$name/" '
      index($0, own) == 1 || index($0, "/AutomaticDestinations/") { next }
      { print }' | sort | xargs -d '\n' sha1sum)
}

cleanup() {
  [ -n "${holder_pid:-}" ] && touch "$dir/release" && wait "$holder_pid" 2>/dev/null
  rm -rf "$dir" "$outside" "$work"
  [ -n "${jump_dir:-}" ] && rm -f "$jump_dir"/e2e-*
  "$wine" reg delete "HKCU\\$base" /f >/dev/null 2>&1
  "$wine" reg delete "HKCU\\$explorer\\TypedPaths" /f >/dev/null 2>&1
  "$wineserver" -w
}
trap cleanup EXIT

# --- Seeding.
appdata_win=$("$wine" reg query "HKCU\\$explorer\\Shell Folders" /v AppData 2>/dev/null |
  tr -d '\r' | sed -n 's/^ *AppData *REG_SZ *//p')
check "the AppData folder is known" test -n "$appdata_win"
jump_dir="$(unix_path "$appdata_win")/Microsoft/Windows/Recent/AutomaticDestinations"

mkdir -p "$dir/Data/Scripts" "$dir/junk/sub.tmp" "$dir/trees/x/deep" "$dir/trees/y" \
  "$dir/later" "$outside/photos" "$jump_dir"
cp "$cli" "$dir/nimbra-cli.exe"
cp "$holder" "$dir/holder.exe"
cp "$samples"/*.txt "$dir/Data/Scripts/"
{
  option_section Windows 12
  option_section IE 7
  option_section Other 19
  option_section Browsers 10
  printf '[Options:Delete]\r\nScripts=0\r\n'
} >"$dir/nimbra.ini"
printf 'E2E Files\r\nDeleted\r\nExplorer typed history\r\nJump lists\r\n' \
  >"$dir/Data/nimbra.scripts.ini"
printf '%s\r\n' \
  "author E2E" "version 1" "description The scenario's own clean-up" \
  "log start %name" \
  "file $win_dir\\junk\\*.tmp" \
  "folder $win_dir\\trees\\*" \
  "regval HKCU\\$base\\MRU\\mru*" \
  "regkey HKCU\\$base\\Keys\\sub#" \
  "file nobackslash" \
  "log end" >"$dir/Data/Scripts/E2E Files.txt"
printf '%s\r\n' "file $win_dir\\later\\*.log" >"$dir/Data/Scripts/E2E Run.txt"

echo a >"$dir/junk/a.tmp"
echo b >"$dir/junk/B.TMP"
echo keep >"$dir/junk/keep.txt"
echo inner >"$dir/junk/sub.tmp/inner.tmp"
echo x >"$dir/trees/x/deep/x.txt"
echo y >"$dir/trees/y/y.txt"
echo loose >"$dir/trees/loose.txt"
head -c 5000 /dev/urandom >"$outside/photos/precious.jpg"
ln -s "$outside/photos" "$dir/trees/link"
echo a >"$dir/later/a.log"
echo busy >"$dir/later/busy.log"
echo keep >"$dir/later/keep.txt"
echo jump >"$jump_dir/e2e-1.automaticDestinations-ms"
echo keep >"$jump_dir/e2e-keep.txt"
cat >"$dir/seed.reg" <<EOF2
REGEDIT4

[HKEY_CURRENT_USER\\$base\\MRU]
@="default"
"MRUList"="a"
"mru0"="b"
"LastMRU"="c"

[HKEY_CURRENT_USER\\$base\\Keys\\Sub1\\Deep]
"v"="x"

[HKEY_CURRENT_USER\\$base\\Keys\\Sub2]

[HKEY_CURRENT_USER\\$base\\Keys\\Other]
"v"="stays"

[HKEY_CURRENT_USER\\$explorer\\TypedPaths]
"url1"="C:\\\\secret"
"url2"="C:\\\\private"
"Keep"="stays"
EOF2
"$wine" regedit /s "$win_dir\\seed.reg" >/dev/null 2>&1
"$wineserver" -w
check "the registry is seeded" has_named_value "$base\\MRU" '"mru0"'
before=$(snapshot)
precious=$(sha1sum <"$outside/photos/precious.jpg")

# --- The wash runs the selected scripts at its end.
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/wash.txt" 2>&1
rc=$?
"$wineserver" -w
tr -d '\r' <"$work/wash.txt" >"$work/wash-lines.txt"
check "the wash exits 0" test "$rc" -eq 0
# The activity log's lines, without number and time, in order.
sed -n 's/^\[[0-9]*\] [0-9:]* - //p' "$work/wash-lines.txt" >"$work/log.txt"
in_order() { # the lines appear in this order (others may stand between them)
  local at=0 line n
  for line in "$@"; do
    n=$(awk -v from="$at" -v want="$line" 'NR > from && index($0, want) == 1 { print NR; exit }' \
      "$work/log.txt")
    [ -n "$n" ] || return 1
    at=$n
  done
}
check "the scripts run in selection order, the missing one reported, the wash goes on" in_order \
  "Scripts: E2E Files" "[E2E Files]: start E2E Files" \
  "Error #S1 in script \"E2E Files\" at line 9" "[E2E Files]: end" \
  "Script \"E2E Files\" executed" "Scripts: Deleted" "Error #2 - " \
  "Script \"Deleted\" executed" "Scripts: Explorer typed history" \
  "Script \"Explorer typed history\" executed" "Scripts: Jump lists" \
  "Script \"Jump lists\" executed" "Washing is finished"
check "no question was asked" lacks grep -q '?' <<<"$(grep -v '^\[' "$work/wash-lines.txt")"

for gone in junk/a.tmp junk/B.TMP trees/x trees/y; do
  check "$gone is gone" test ! -e "$dir/$gone"
done
check "a file not matching stays" test -f "$dir/junk/keep.txt"
check "a folder matching a file pattern stays" test -f "$dir/junk/sub.tmp/inner.tmp"
check "a file beside the removed folders stays" test -f "$dir/trees/loose.txt"
check "the folder behind a link keeps its file" \
  test "$(sha1sum <"$outside/photos/precious.jpg" 2>/dev/null)" = "$precious"
if [ -L "$dir/trees/link" ]; then
  # Wine cannot remove a Unix link through the Windows calls: the script must then say so.
  check "a link left behind is reported" grep -qF 'Error #S3 in script "E2E Files" at line 6' \
    "$work/log.txt"
fi
check "regval mru* takes MRUList" lacks has_named_value "$base\\MRU" '"MRUList"'
check "regval mru* takes mru0" lacks has_named_value "$base\\MRU" '"mru0"'
check "regval mru* leaves LastMRU" has_named_value "$base\\MRU" '"LastMRU"'
check "regval mru* leaves the default value" has_named_value "$base\\MRU" '@'
check "regkey sub# takes Sub1 with its tree" lacks key_exists "$base\\Keys\\Sub1"
check "regkey sub# takes Sub1's subkey" lacks key_exists "$base\\Keys\\Sub1\\Deep"
check "regkey sub# takes Sub2" lacks key_exists "$base\\Keys\\Sub2"
check "regkey sub# leaves Other" has_named_value "$base\\Keys\\Other" '"v"'
check "the typed addresses are gone" lacks has_named_value "$explorer\\TypedPaths" '"url1"'
check "every typed address is gone" lacks has_named_value "$explorer\\TypedPaths" '"url2"'
check "other values of the typed addresses' key stay" has_named_value "$explorer\\TypedPaths" '"Keep"'
check "the jump list is gone" test ! -e "$jump_dir/e2e-1.automaticDestinations-ms"
check "other files beside the jump lists stay" test -f "$jump_dir/e2e-keep.txt"
after=$(snapshot)
check "every other file on C: is unchanged" test "$before" = "$after"
if [ "$before" != "$after" ]; then
  diff <(echo "$before") <(echo "$after") | head -n 20
fi

# --- The list shows names, selection and headers.
"$wine" "$win_dir\\nimbra-cli.exe" script list >"$work/list.txt" 2>&1
rc=$?
tr -d '\r' <"$work/list.txt" >"$work/list-lines.txt"
check "script list exits 0" test "$rc" -eq 0
check "a selected script is marked" grep -qxF "[x] E2E Files" "$work/list-lines.txt"
check "an unselected script is not" grep -qxF "[ ] E2E Run" "$work/list-lines.txt"
check "the header is shown" grep -qxF "    Description: The scenario's own clean-up" \
  "$work/list-lines.txt"
check "the samples are listed" grep -qxF "[x] Jump lists" "$work/list-lines.txt"

# --- One script run by name while a second process holds one of its files.
"$wine" "$win_dir\\holder.exe" "$win_dir\\later\\busy.log" "$win_dir\\ready" \
  "$win_dir\\release" >/dev/null 2>&1 &
holder_pid=$!
for _ in $(seq 1 300); do
  [ -e "$dir/ready" ] && break
  sleep 0.1
done
check "a second process holds a file" test -e "$dir/ready"
"$wine" "$win_dir\\nimbra-cli.exe" script run "E2E Run" >"$work/run1.txt" 2>&1
rc=$?
check "without --yes the failed command ends the script: exit 2" test "$rc" -eq 2
"$wine" "$win_dir\\nimbra-cli.exe" script run "E2E Run" --yes >"$work/run2.txt" 2>&1
rc=$?
check "with --yes the failure is ignored and reported: exit 3" test "$rc" -eq 3
check "the failure names the held file" grep -qF "$win_dir\\later\\busy.log" "$work/run2.txt"
check "the held file stays" test -f "$dir/later/busy.log"
check "the free file beside it is gone" test ! -e "$dir/later/a.log"
touch "$dir/release"
wait "$holder_pid"
holder_pid=""
"$wine" "$win_dir\\nimbra-cli.exe" script run "E2E Run" --yes >"$work/run3.txt" 2>&1
rc=$?
check "run again once released: exit 0" test "$rc" -eq 0
check "the released file is gone" test ! -e "$dir/later/busy.log"
check "a file the pattern does not name stays" test -f "$dir/later/keep.txt"
"$wine" "$win_dir\\nimbra-cli.exe" script run Nowhere --yes >"$work/run4.txt" 2>&1
rc=$?
check "a missing script: exit 1" test "$rc" -eq 1
check "a missing script: the one error line and nothing run after it" \
  test "$(tr -d '\r' <"$work/run4.txt")" = 'nimbra-cli script: no script "Nowhere" in the Scripts folder (see script list)'
"$wine" "$win_dir\\nimbra-cli.exe" script go >/dev/null 2>&1
rc=$?
check "a usage error: exit 1" test "$rc" -eq 1
"$wineserver" -w

# --- A line of 100 KB runs; one of 1 MB refuses the whole script and says why.
echo x >"$dir/long-bait.tmp"
for size in 102400 1048576; do
  {
    printf 'file %s\\long-bait.tmp\r\nlog ' "$win_dir"
    head -c "$size" /dev/zero | tr '\0' a
    printf '\r\n'
  } >"$dir/Data/Scripts/E2E Long $size.txt"
  "$wine" "$win_dir\\nimbra-cli.exe" script run "E2E Long $size" --yes >"$work/long.txt" 2>&1
  rc=$?
  "$wineserver" -w
  if [ "$size" -eq 102400 ]; then
    check "a 100 KB line runs: exit 0" test "$rc" -eq 0
    check "the script with a 100 KB line ran its file command" test ! -e "$dir/long-bait.tmp"
    echo x >"$dir/long-bait.tmp"
  else
    check "a 1 MB line: exit 3" test "$rc" -eq 3
    check "the refusal names the script and the line" \
      grep -qF 'Error #S1 in script "E2E Long 1048576" at line 2' <(tr -d '\r' <"$work/long.txt")
    check "the refusal says why" grep -qF 'more than the 262144 a script line may hold' \
      <(tr -d '\r' <"$work/long.txt")
    check "nothing of the refused script ran" test -f "$dir/long-bait.tmp"
  fi
done
rm -f "$dir/long-bait.tmp" "$dir/Data/Scripts/E2E Long "*.txt

# --- Commands that would reach outside what they name, run from a folder of this machine outside
# every drive (where a relative path then leads): each is refused with error 1 and its text.
mkdir -p "$work/cwd/inner" "$work/cwd/sub" "$dir/escape"
echo bait >"$work/cwd/bait.txt"
echo bait >"$work/cwd/inner/bait.txt"
echo bait >"$work/cwd/sub/bait.txt"
echo keep >"$dir/escape/keep.txt"
outside_lines=(
  'file ..\*.*'
  'file .\*.*'
  'file %nosuchvar\..\..\*.*'
  'folder ..\*'
  'folder %nosuchvar\..\sub'
  'regkey HKCU\Software\*'
  'regval HKCU\Software\*'
)
printf '%s\r\n' "${outside_lines[@]}" >"$dir/Data/Scripts/E2E Outside.txt"
refusal_shows() { # LINE TEXT: the error report of that line names the text
  grep -F "Error #S1 in script \"E2E Outside\" at line $1" "$work/outside-lines.txt" |
    grep -qF -- "$2"
}
keys_outside=$(user_keys)
(cd "$work/cwd/inner" && "$wine" "$win_dir\\nimbra-cli.exe" script run "E2E Outside" --yes) \
  >"$work/outside.txt" 2>&1
rc=$?
"$wineserver" -w
tr -d '\r' <"$work/outside.txt" >"$work/outside-lines.txt"
check "refused commands: exit 3" test "$rc" -eq 3
for i in "${!outside_lines[@]}"; do
  line=${outside_lines[$i]}
  check "refused with error 1: $line" \
    grep -qF "Error #S1 in script \"E2E Outside\" at line $((i + 1))" "$work/outside-lines.txt"
  check "the refusal shows its text: $line" refusal_shows "$((i + 1))" "${line#* }"
done
for bait in cwd/bait.txt cwd/inner/bait.txt cwd/sub/bait.txt; do
  check "$bait outside every drive stays" test -f "$work/$bait"
done
check "the shell folders stay" has_named_value "$explorer\\Shell Folders" '"AppData"'
check "every key of the user's registry stays" test "$keys_outside" = "$(user_keys)"

# A script named with a path runs nothing outside the Scripts folder.
printf '%s\r\n' "file $win_dir\\escape\\*.txt" >"$dir/Data/E2E Escape.txt"
"$wine" "$win_dir\\nimbra-cli.exe" script run '..\E2E Escape' --yes >"$work/escape.txt" 2>&1
rc=$?
check "a script name with a path: exit 1" test "$rc" -eq 1
check "the script outside the Scripts folder did not run" test -f "$dir/escape/keep.txt"

# Without TMP and TEMP, "%tempdir" is empty and its commands are refused: GetTempPath would lead
# to the profile folder. Wine takes them from the user's and the system's environment keys.
user_env='HKCU\Environment'
system_env='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
temp_values() { # "NAME TYPE VALUE" of TMP and TEMP in one environment key
  wine_text reg query "$1" | sed -n 's/^ *\(TE\?MP\) *\(REG_[A-Z_]*\) *\(.*\)$/\1 \2 \3/Ip'
}
put_temp_values() { # KEY, then the lines of temp_values on standard input
  local name type value
  while read -r name type value; do
    [ -n "$name" ] && "$wine" reg add "$1" /v "$name" /t "$type" /d "$value" /f >/dev/null 2>&1
  done
}
profile_win=$(wine_text cmd /c echo %USERPROFILE% | sed 's/[[:space:]]*$//')
profile_dir=$(unix_path "$profile_win")
check "the profile folder is known" test -d "$profile_dir"
echo bait >"$profile_dir/e2e-bait.tmp"
saved_user_env=$(temp_values "$user_env")
saved_system_env=$(temp_values "$system_env")
for key in "$user_env" "$system_env"; do
  for variable in TMP TEMP; do "$wine" reg delete "$key" /v "$variable" /f >/dev/null 2>&1; done
done
"$wineserver" -w
check "TMP and TEMP are gone" test "$(wine_text cmd /c 'echo [%TMP%][%TEMP%]' | tr -d ' ')" = \
  "[%TMP%][%TEMP%]"
printf '%s\r\n' 'file %tempdir\*.tmp' 'folder %tempdir\*' >"$dir/Data/Scripts/E2E Temp.txt"
"$wine" "$win_dir\\nimbra-cli.exe" script run "E2E Temp" --yes >"$work/temp.txt" 2>&1
rc=$?
put_temp_values "$user_env" <<<"$saved_user_env"
put_temp_values "$system_env" <<<"$saved_system_env"
"$wineserver" -w
check "no temporary folder: exit 3" test "$rc" -eq 3
check "the file command is refused" grep -qF 'Error #S1 in script "E2E Temp" at line 1' \
  <(tr -d '\r' <"$work/temp.txt")
check "the folder command is refused" grep -qF 'Error #S1 in script "E2E Temp" at line 2' \
  <(tr -d '\r' <"$work/temp.txt")
check "the profile folder keeps its file" test -f "$profile_dir/e2e-bait.tmp"
check "the profile folder keeps its folders" test -d "$profile_dir/AppData"
rm -f "$profile_dir/e2e-bait.tmp"
check "the environment keys are as before" \
  test "$saved_user_env$saved_system_env" = "$(temp_values "$user_env")$(temp_values "$system_env")"

echo "scripts e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
