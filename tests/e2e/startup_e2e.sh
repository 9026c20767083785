#!/usr/bin/env bash
# Whole-program scenario under Wine: the real nimbra.exe starts and stops in the test prefix;
# checks the data folders, the program's Run value and the settings file it leaves behind.
# Usage: startup_e2e.sh NIMBRA_EXE WINE_LOADER CLOSER_EXE   (WINEPREFIX must name a throwaway prefix)
set -uo pipefail
exe=$1
wine=$2
closer=$3
: "${WINEPREFIX:?needs the test prefix}"
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

name="e2e-startup-$$"
dir="$WINEPREFIX/drive_c/$name"
win_dir="C:\\$name"
# A copy outside Program Files is started for the user alone; the machine's key must stay clean.
run_key='HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Run'
machine_run_key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run'

cleanup() {
  "$wine" reg delete "$run_key" /v Nimbra /f >/dev/null 2>&1
  "$wine" reg delete "$machine_run_key" /v Nimbra /f >/dev/null 2>&1
  rm -rf "$dir"
}
trap cleanup EXIT

source "$(dirname "$0")/checks.sh"

# Starts the program, closes its main window once it is there (hidden or not), and waits until
# the program has ended.
run_program() {
  "$wine" "$win_dir\\nimbra.exe" "$@" >/dev/null 2>&1 &
  # The program is here without its component library: the start says so once, before the
  # window shows (the closer's "close" of that message is its OK).
  check "the missing component library is told first" "$wine" "$closer" "Nimbra 2004"
  check "main window appears" "$wine" "$closer" "Nimbra 2004 / "
  "$wineserver" -w
}

run_value() {
  "$wine" reg query "$run_key" /v Nimbra 2>/dev/null | tr -d '\r'
}

mkdir -p "$dir"
cp "$exe" "$dir/nimbra.exe"

# The program's sections lie on page boundaries in its file, so that the loader maps its pages as
# they are needed rather than reading the whole image into memory at every start.
file_alignment() {
  python3 - "$exe" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read(4096)
pe = struct.unpack_from("<I", data, 0x3C)[0]
print(struct.unpack_from("<I", data, pe + 24 + 36)[0])
PY
}
check "the program file's sections are aligned to pages ($(file_alignment))" \
  test "$(file_alignment)" -eq 4096
"$wine" reg delete "$run_key" /v Nimbra /f >/dev/null 2>&1

# First start without a settings file: folders, the Run value (the option defaults to on), and
# the settings file written at exit.
run_program /min
for folder in Data/Lang Data/Scripts Data/Autorun/Common; do
  check "folder $folder created" test -d "$dir/$folder"
done
check "one user folder below Data/Autorun/Users" test "$(ls "$dir/Data/Autorun/Users" | wc -l)" -eq 1
check "Run value names the quoted program and /min" \
  grep -qF "\"$win_dir\\nimbra.exe\" /min" <<<"$(run_value)"
ini=$(tr -d '\r' <"$dir/nimbra.ini" 2>/dev/null)
for line in "[General]" "Version=1.00.425" "Lang_File=default.lng" "Autorun=1" "Page_Index=0" \
  "Times=5" "[Options:Delete]"; do
  check "settings file has $line" grep -qxF "$line" <<<"$ini"
done
check "settings file lines end in CR LF" grep -q $'\r$' "$dir/nimbra.ini"

# With the option off the Run value is left alone; values are clamped and written back.
printf '[General]\r\nAutorun=0\r\n[Interface]\r\nTips=0\r\nPage_Index=12\r\nWindow_W=70000\r\n' >"$dir/nimbra.ini"
run_program
no_machine_value() { ! "$wine" reg query "$machine_run_key" /v Nimbra >/dev/null 2>&1; }
check "no Run value is written for all users" no_machine_value
check "option off leaves the existing Run value" grep -qF "nimbra.exe" <<<"$(run_value)"
ini=$(tr -d '\r' <"$dir/nimbra.ini")
check "Page_Index=12 is saved as 9" grep -qxF "Page_Index=9" <<<"$ini"
check "Window_W=70000 is saved as 4464" grep -qxF "Window_W=4464" <<<"$ini"
check "Autorun=0 is kept" grep -qxF "Autorun=0" <<<"$ini"
check "no temporary file left beside the settings" test -z "$(ls "$dir" | grep -v -e '^nimbra' -e '^Data$')"

echo "startup e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
