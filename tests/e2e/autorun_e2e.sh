#!/usr/bin/env bash
# Whole-program scenario under Wine: nimbra-cli adds, disables, enables, edits and removes autorun
# entries in the test prefix's real registry keys and Startup folder; checks where each one is.
# Usage: autorun_e2e.sh NIMBRA_CLI_EXE WINE_LOADER   (WINEPREFIX must name a throwaway prefix)
set -uo pipefail
exe=$1
wine=$2
: "${WINEPREFIX:?needs the test prefix}"
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

name="e2e-autorun-$$"
dir="$WINEPREFIX/drive_c/$name"
win_dir="C:\\$name"
user_run='HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Run'
machine_run='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run'
entry="E2E Entry $$"

cleanup() {
  for key in "$user_run" "$user_run-" "$machine_run" "$machine_run-"; do
    "$wine" reg delete "$key" /v "$entry" /f >/dev/null 2>&1
    "$wine" reg delete "$key" /v "$entry renamed" /f >/dev/null 2>&1
  done
  [ -n "${startup:-}" ] && rm -f "$startup/$entry.lnk" "$startup/$entry renamed.lnk"
  rm -rf "$dir"
}
trap cleanup EXIT

source "$(dirname "$0")/checks.sh"

cli() {
  "$wine" "$win_dir\\nimbra-cli.exe" autorun "$@" 2>/dev/null | tr -d '\r'
  local status=${PIPESTATUS[0]}
  "$wineserver" -w
  return "$status"
}

# The exit code of a command, its output dropped.
status() {
  "$@" >/dev/null 2>&1
  echo $?
}

# The value's data, or nothing when it is missing.
value() {  # value KEY NAME
  "$wine" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_SZ *//p"
}

mkdir -p "$dir"
cp "$exe" "$dir/nimbra-cli.exe"
printf 'MZ' >"$dir/tool.exe"
command="\"$win_dir\\tool.exe\" /x"

# A registry entry of the current user: add, disable, enable, edit, remove.
check "add to Run" cli add "$entry" "$command" --location=0
check "Run holds the command" test "$(value "$user_run" "$entry")" = "$command"
check "list shows it enabled" grep -qF "$entry	0: HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run	enabled	$command" <<<"$(cli list)"
check "a second add reports the name" test "$(status cli add "$entry" x.exe)" -eq 3
check "disable" cli disable "$entry"
check "Run- holds the same command" test "$(value "$user_run-" "$entry")" = "$command"
check "Run no longer holds it" test -z "$(value "$user_run" "$entry")"
check "list shows it disabled" grep -qF "$entry	1: " <<<"$(cli list)"
check "enable" cli enable "$entry"
check "Run holds it again" test "$(value "$user_run" "$entry")" = "$command"
check "Run- no longer holds it" test -z "$(value "$user_run-" "$entry")"
check "edit" cli edit "$entry" "--name=$entry renamed" "--command=$command /y"
check "the renamed value holds the new command" test "$(value "$user_run" "$entry renamed")" = "$command /y"
check "the old name is gone" test -z "$(value "$user_run" "$entry")"
check "remove without --yes is declined" test "$(status cli remove "$entry renamed")" -eq 2
check "remove" cli remove "$entry renamed" --yes
check "the value is gone" test -z "$(value "$user_run" "$entry renamed")"

# A machine-wide entry.
check "add to the machine's Run" cli add "$entry" "$command" --location=10
check "disable the machine's entry" cli disable "$entry"
check "the machine's Run- holds it" test "$(value "$machine_run-" "$entry")" = "$command"
check "enable the machine's entry" cli enable "$entry"
check "remove the machine's entry" cli remove "$entry" --yes
check "the machine's entry is gone" test -z "$(value "$machine_run" "$entry")$(value "$machine_run-" "$entry")"

# A link in the user's Startup folder, parked in the data folder beside the program.
startup_win=$("$wine" reg query 'HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' \
  /v Startup 2>/dev/null | tr -d '\r' | sed -n 's/^ *Startup *REG_SZ *//p')
startup=$("$wine" winepath -u "$startup_win" 2>/dev/null | tr -d '\r')
check "the prefix has a Startup folder" test -d "$startup"
check "add a link" cli add "$entry" "$command" --location=12
check "the link is in the Startup folder" test -f "$startup/$entry.lnk"
check "disable the link" cli disable "$entry"
check "the link is parked" test -f "$(echo "$dir"/Data/Autorun/Users/*/"$entry.lnk")"
check "the Startup folder no longer holds it" test ! -e "$startup/$entry.lnk"
check "enable the link" cli enable "$entry"
check "the link is back" test -f "$startup/$entry.lnk"
check "the link lists its command" grep -qF "$entry	12: Current user Startup folder	enabled	$win_dir\\tool.exe /x" <<<"$(cli list)"
check "edit the link" cli edit "$entry" "--name=$entry renamed"
check "the link has its new name" test -f "$startup/$entry renamed.lnk"
check "the old link is gone" test ! -e "$startup/$entry.lnk"
check "remove the link" cli remove "$entry renamed" --yes
check "the link is gone" test ! -e "$startup/$entry renamed.lnk"

echo "autorun e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
