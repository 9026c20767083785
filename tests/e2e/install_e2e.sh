#!/usr/bin/env bash
# Whole-product scenario under Wine: the installer and the portable zip, made from the built
# programs, in a fresh prefix of their own. A silent install gives the program folder, its
# shortcut, its uninstall entry and the per-user component registration; the installed program
# shows its main window; a silent uninstall leaves nothing of the program behind but the user's
# settings and data folder; the zip unpacked anywhere runs and keeps its settings beside itself.
# Usage: install_e2e.sh WINDOWS_BUILD_DIR WINE_LOADER CLOSER_EXE   (KEEP_WORK=1 keeps the prefix)
set -uo pipefail
build=$1
wine=$2
closer=$3
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
: "${DISPLAY:?needs a display (tools/test.sh starts one)}"

work=$(mktemp -d /tmp/nimbra-install-e2e.XXXXXX)
export WINEPREFIX="$work/prefix"
export XDG_DATA_HOME="$work/xdg-data"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cleanup() {
  "$wineserver" -k >/dev/null 2>&1
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

source "$here/checks.sh"
title="Nimbra 2004 / "
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Nimbra'
run_keys=('HKCU\Software\Microsoft\Windows\CurrentVersion\Run' 'HKLM\Software\Microsoft\Windows\CurrentVersion\Run')

# Waits up to SECONDS for a command to succeed.
wait_for() { # wait_for SECONDS COMMAND...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# A Windows path of the prefix as a path of this machine.
unix_of() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# Waits until every program of the prefix has ended and the server has written the registry back
# to its files; a program left waiting (on a question nobody answers) is ended after a minute.
settle() { timeout 60 "$wineserver" -w || { "$wineserver" -k; timeout 10 "$wineserver" -w; }; }
reg_has() { "$wine" reg query "$@" >/dev/null 2>&1; }
absent() { ! "$@"; }
reg_value() { wine_text reg query "$1" /v "$2" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }

# Starts a program, waits for its main window to show, closes it and waits until it has ended.
shows_main_window() {
  "$wine" "$1" >/dev/null 2>&1 &
  local shown=1
  "$wine" "$closer" "$title" 60000 shown && shown=0
  "$wine" "$closer" "$title" 10000
  settle
  return $shown
}

# The ravlin classes creatable by name, as script hosts and the program create them.
probe_js="$WINEPREFIX/drive_c/probe.js"
creates_ravlin() {
  "$wine" cscript //nologo 'C:\probe.js' >/dev/null 2>&1
}

# Every identifier ravlin publishes, read from its interface definition.
ravlin_ids=$(sed -n 's/.*uuid(\([0-9A-Fa-f-]*\)).*/\1/p' "$source_dir/ravlin/ravlin.idl")
# The keys of the user's or the machine's classes that name ravlin, each with its values, a line
# per value, from the prefix's registry file (user.reg or system.reg), without case as Windows
# compares key names (a container key keeps the case of whoever made it first).
ravlin_keys() {
  settle
  IDS="($(echo $ravlin_ids 'RAVLIN\.' | tr 'a-f ' 'A-F|'))" awk '
    /^\[/ { key = substr($0, 2, index($0, "]") - 2)
            inside = index(key, "Software\\\\Classes\\\\") == 1 && toupper(key) ~ ENVIRON["IDS"]; next }
    inside && /^("|@)/ { print tolower(key " " $0) }' "$WINEPREFIX/$1" | sort
}
# Any key of either registry file that names a ravlin identifier or program name.
registry_mentions_ravlin() {
  settle
  local id
  for id in $ravlin_ids; do
    grep -qiF "$id" "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg" && return 0
  done
  grep -qi '^\[Software\\\\Classes\\\\ravlin\.' "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg"
}

# --- The artefacts, and a fresh prefix.
dist="$work/dist"
bash "$source_dir/packaging/make_dist.sh" "$build" "$dist" >/dev/null || { echo "FAILED: making the installer and zip"; exit 1; }
setup=$(ls "$dist"/nimbra-*-setup.exe)
zip=$(ls "$dist"/nimbra-*-portable.zip)
version=$(basename "$setup" | sed 's/^nimbra-\(.*\)-setup\.exe$/\1/')
"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w
rm -f "$WINEPREFIX/dosdevices/z:" # the artefacts are copied into the prefix instead
cp "$setup" "$WINEPREFIX/drive_c/setup.exe"
printf 'try { new ActiveXObject("ravlin.CTimer"); new ActiveXObject("ravlin.GSubclass"); WScript.Quit(0); }\r\ncatch (e) { WScript.Quit(1); }\r\n' >"$probe_js"

win_dir="$(wine_text cmd /c echo %LOCALAPPDATA%)\Programs\Nimbra"
dir=$(unix_of "$win_dir")
shortcut=$(unix_of "$(wine_text cmd /c echo %APPDATA%)\Microsoft\Windows\Start Menu\Programs\Nimbra.lnk")

install_silently() {
  "$wine" 'C:\setup.exe' /S >/dev/null 2>&1
  check "installed into $win_dir" wait_for 30 test -f "$dir/uninstall.exe"
}

# Uninstalls silently (the uninstaller returns at once and finishes from a copy of itself) and
# checks that nothing of the program is left.
uninstall_silently() { # uninstall_silently WHEN
  local when=$1 file key
  "$wine" "$win_dir\\uninstall.exe" /S >/dev/null 2>&1
  check "$when: uninstall finishes" wait_for 60 bash -c "[ ! -e '$dir/uninstall.exe' ] && [ ! -e '$dir/ravlin.dll' ]"
  settle
  for file in nimbra.exe nimbra-cli.exe ravlin.dll uninstall.exe; do
    check "$when: uninstall removed $file" test ! -e "$dir/$file"
  done
  check "$when: uninstall removed the shortcut" test ! -e "$shortcut"
  check "$when: uninstall removed the uninstall entry" absent reg_has "$uninstall_key"
  for key in "${run_keys[@]}"; do
    check "$when: no Run value in $key" absent reg_has "$key" /v Nimbra
  done
  check "$when: no ravlin registration left" absent registry_mentions_ravlin
  for key in "${verb_keys[@]}"; do
    check "$when: no context-menu entry $key" absent reg_has "$key"
  done
}

# Explorer's context menu of the user: each entry's key and the command it runs.
verb_keys=('HKCU\Software\Classes\*\shell\NimbraWipe' 'HKCU\Software\Classes\Directory\shell\NimbraWipe'
  'HKCU\Software\Classes\*\shell\NimbraEncrypt' 'HKCU\Software\Classes\*\shell\NimbraDecrypt')
verb_words=(wipe wipe encrypt decrypt)

# --- A silent install, and a silent uninstall of what the installer alone wrote.
install_silently
for i in "${!verb_keys[@]}"; do
  check "the context-menu entry ${verb_keys[$i]} starts the installed program" \
    test "$(wine_text reg query "${verb_keys[$i]}\command" /ve | sed -n 's/.*REG_SZ *//p')" = \
    "\"$win_dir\\nimbra.exe\" /${verb_words[$i]} \"%1\""
done
for file in nimbra.exe nimbra-cli.exe ravlin.dll Data/Lang/default.lng Data/Help/help.ini; do
  check "installed $file" test -f "$dir/$file"
done
check "the sample scripts installed" test "$(ls "$dir/Data/Scripts" | wc -l)" -eq "$(ls "$source_dir/data/Scripts" | wc -l)"
check "Start-menu shortcut" test -f "$shortcut"
check "uninstall entry names the product" test "$(reg_value "$uninstall_key" DisplayName)" = Nimbra
check "uninstall entry has version $version" test "$(reg_value "$uninstall_key" DisplayVersion)" = "$version"
check "uninstall entry has the folder" test "$(reg_value "$uninstall_key" InstallLocation)" = "$win_dir"
check "uninstall entry has the quiet uninstaller" \
  test "$(reg_value "$uninstall_key" QuietUninstallString)" = "\"$win_dir\\uninstall.exe\" /S"
for value in UninstallString Publisher DisplayIcon NoModify NoRepair EstimatedSize; do
  check "uninstall entry has $value" test -n "$(reg_value "$uninstall_key" "$value")"
done
check "ravlin registered in the user's classes" \
  grep -qiF "$win_dir\\ravlin.dll" <<<"$(wine_text reg query 'HKCU\Software\Classes\CLSID\{16AC2E31-4981-4117-899E-8DBACAD4F756}\InprocServer32')"
uninstall_silently "not run"

# --- Installed again, the program runs from its folder and keeps its settings there.
install_silently
check "installed program shows its main window" shows_main_window "$win_dir\\nimbra.exe"
# Wine's class lookup does not read the user's own classes, so the program found its library
# unregistered and registered it machine-wide, as it does for any copy: that gives the library's
# own registration to hold the installer's against, and a second one the uninstaller must remove.
check "the program's classes created by name" creates_ravlin
check "the library registered itself machine-wide" test -n "$(ravlin_keys system.reg)"
check "the installer's per-user registration is the library's own" \
  test "$(ravlin_keys user.reg)" = "$(ravlin_keys system.reg)"
check "installed program wrote its settings beside itself" wait_for 10 test -f "$dir/nimbra.ini"
installed_files=$(cd "$dir" && find . -type f ! -name uninstall.exe ! -name nimbra.ini | sort)

echo "own scripts" >"$dir/Data/Scripts/Mine.txt"
uninstall_silently "after a run"
check "ravlin classes no longer created" absent creates_ravlin
check "silent uninstall keeps the settings" test -f "$dir/nimbra.ini"
check "silent uninstall keeps the user's scripts" test -f "$dir/Data/Scripts/Mine.txt"

# --- The portable zip, unpacked into another folder, runs there and keeps its settings there.
portable="$WINEPREFIX/drive_c/Portable apps"
mkdir -p "$portable"
unzip -q "$zip" -d "$portable"
check "zip holds the installed files" test "$(cd "$portable/Nimbra" && find . -type f | sort)" = "$installed_files"
check "portable program shows its main window" shows_main_window 'C:\Portable apps\Nimbra\nimbra.exe'
check "portable program wrote its settings beside itself" wait_for 10 test -f "$portable/Nimbra/nimbra.ini"

echo "install e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
