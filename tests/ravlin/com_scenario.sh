#!/usr/bin/env bash
# ravlin as the system sees it, in the test prefix: the program's start-up probe registers the
# library once with regsvr32 /s; regsvr32 /u /s and /s remove and restore exactly the library's
# keys; the program's C++ client classes and a JScript run by cscript use the registered classes.
# Usage: com_scenario.sh RAVLIN_DLL CLIENT_CHECK_EXE LATE_BOUND_JS WINE_LOADER
#        (WINEPREFIX must name a throwaway prefix)
set -uo pipefail
dll=$1
client=$2
script=$3
wine=$4
: "${WINEPREFIX:?needs the test prefix}"
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

name="ravlin-scenario-$$"
dir="$WINEPREFIX/drive_c/$name"
win_dir="C:\\$name"
keys=(
  'CLSID\{980EF831-F5D5-4A40-AD9F-57E187F20250}'
  'CLSID\{16AC2E31-4981-4117-899E-8DBACAD4F756}'
  'ravlin.GSubclass'
  'ravlin.CTimer'
  'Interface\{1E6C69E8-7CC7-4DDF-9FF0-4F4B0C78499F}'
  'Interface\{AB5C06BD-C668-43A0-8D9C-21D14599F712}'
  'Interface\{BDCAD5C8-B097-4E53-B70A-1215AC710848}'
  'Interface\{278D2DAC-4D14-4ADF-A8FC-A0A7FE119E49}'
  'TypeLib\{B70D9801-060B-4095-B5FA-0237D672A3C4}'
)

cleanup() {
  "$wine" regsvr32 /u /s "$win_dir\\ravlin.dll" >/dev/null 2>&1
  "$wineserver" -w
  rm -rf "$dir"
}
trap cleanup EXIT

source "$(dirname "$0")/../e2e/checks.sh"

key_count() {  # how many of the library's keys exist below HKCR
  local n=0 key
  for key in "${keys[@]}"; do
    "$wine" reg query "HKCR\\$key" >/dev/null 2>&1 && n=$((n + 1))
  done
  echo "$n"
}

registered_path() {
  "$wine" reg query 'HKCR\CLSID\{980EF831-F5D5-4A40-AD9F-57E187F20250}\InprocServer32' /ve \
    2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'
}

mkdir -p "$dir"
cp "$dll" "$dir/ravlin.dll"
cp "$client" "$dir/client_check.exe"
cp "$script" "$dir/late_bound.js"
check "the library is not registered at the start" test "$(key_count)" -eq 0

# The first start of the program registers the library; the second finds it.
first=$("$wine" "$win_dir\\client_check.exe" probe 2>&1 | tr -d '\r')
echo "$first"
check "first probe runs the registration" grep -qx "registration run: yes" <<<"$first"
check "first probe: GSubclass can be created afterwards" grep -qx "ok: GSubclass can be created after the probe" <<<"$first"
check "registration points at the program's folder" test "$(registered_path)" = "$win_dir\\ravlin.dll"
check "every key of the library is written" test "$(key_count)" -eq "${#keys[@]}"
second=$("$wine" "$win_dir\\client_check.exe" probe 2>&1 | tr -d '\r')
check "second probe does not register again" grep -qx "registration run: no" <<<"$second"

# Unregistration removes exactly the library's keys; registration writes them again.
before=$("$wine" reg query 'HKCR\CLSID' 2>/dev/null | tr -d '\r' | grep -c '^HKEY')
"$wine" regsvr32 /u /s "$win_dir\\ravlin.dll"
check "regsvr32 /u /s succeeds" test $? -eq 0
check "no key of the library is left" test "$(key_count)" -eq 0
after=$("$wine" reg query 'HKCR\CLSID' 2>/dev/null | tr -d '\r' | grep -c '^HKEY')
check "exactly the two classes left HKCR\\CLSID" test $((before - after)) -eq 2
"$wine" regsvr32 /s "$win_dir\\ravlin.dll"
check "regsvr32 /s succeeds" test $? -eq 0
check "every key of the library is back" test "$(key_count)" -eq "${#keys[@]}"

# The program's C++ client classes, early-bound.
out=$("$wine" "$win_dir\\client_check.exe" client 2>&1 | tr -d '\r')
echo "$out"
check "C++ client checks pass" test "$(grep -c '^FAILED' <<<"$out")" -eq 0
check "C++ client ran every check" test "$(grep -c '^ok' <<<"$out")" -ge 8

# A script host, late-bound by ProgID and by name.
out=$("$wine" cscript //nologo "$win_dir\\late_bound.js" 2>&1 | tr -d '\r')
echo "$out"
check "script host checks pass" test "$(grep -c '^FAILED' <<<"$out")" -eq 0
check "script host ran every check" test "$(grep -c '^ok' <<<"$out")" -ge 11

echo "ravlin scenario: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
