#!/usr/bin/env bash
# Whole-program scenario under Wine: a prefix seeded with a Netscape/Mozilla profile (prefs.js
# moving the cache elsewhere, cookies, history, form files, mail trash) and an Opera profile
# (opera6.ini, cache, cookies, history, sessions, a mail root whose trash index lists some of the
# store files), both lists and every browser check box in the settings file; then
# `nimbra-cli wash --yes` and checks of exactly what is gone and what is kept; then
# `nimbra-cli profiles find mozilla|opera` and the folders it prints.
# Usage: browsers_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER   (WINEPREFIX must name a throwaway prefix)
set -uo pipefail
cli=$1
wine=$3
: "${WINEPREFIX:?needs the test prefix}"
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

c="$WINEPREFIX/drive_c"
name="e2e-browsers-$$"
dir="$c/$name"
win_dir="C:\\$name"
data="$c/$name-data"
win_data="C:\\$name-data"
outside="$c/$name-outside"
work=$(mktemp -d)
app_paths='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\opera.exe'

source "$(dirname "$0")/checks.sh"

cleanup() {
  rm -rf "$dir" "$data" "$outside" "$work"
  "$wine" reg delete "$app_paths" /f >/dev/null 2>&1
  "$wineserver" -w
}
trap cleanup EXIT

# The profile searches walk every fixed drive: nothing but the prefix's own C: may be mapped.
for drive in "$WINEPREFIX"/dosdevices/?:; do
  if [ "$(basename "$drive")" != "c:" ]; then
    echo "browsers e2e: refusing to run, the prefix maps $(basename "$drive")"
    exit 1
  fi
done

# A file of random bytes.
random_file() { # random_file PATH BYTES
  mkdir -p "$(dirname "$1")"
  head -c "$2" /dev/urandom >"$1"
}
# A mail store file whose tag (8 characters at length - 20) is $2.
store_file() {
  mkdir -p "$(dirname "$1")"
  { head -c 64 /dev/urandom; printf '%s' "$2"; printf 'zzzzzzzzzzzz'; } >"$1"
}

# --- Netscape/Mozilla: a profile whose prefs.js puts the cache elsewhere.
ns_rel='Mozilla/Profiles/default/xxxxxxxx.slt'
ns="$data/$ns_rel"
win_ns="$win_data\\${ns_rel//\//\\}"
ns_cache="$data/NSCache"
win_ns_cache="$win_data\\NSCache"
mkdir -p "$ns" "$outside/photos"
printf '# Mozilla User Preferences\r\n\r\nuser_pref("browser.cache.disk.capacity", 50000);\r\n' >"$ns/prefs.js"
printf 'user_pref("browser.cache.disk.parent_directory", "%s");\r\n' \
  "${win_ns_cache//\\/\\\\}" >>"$ns/prefs.js"
printf 'user_pref("browser.startup.homepage", "about:blank");\r\n' >>"$ns/prefs.js"
random_file "$ns_cache/Cache/_CACHE_MAP_" 4000
random_file "$ns_cache/Cache/_CACHE_001_" 70000
random_file "$ns_cache/Cache/3F/A1B2C3D4" 3000
random_file "$ns_cache/kept.txt" 100
random_file "$outside/photos/precious.jpg" 5000
ln -s "$outside/photos" "$ns_cache/Cache/linked"
random_file "$ns/Cache/_CACHE_MAP_" 2000 # the profile's own cache is not the one in use
random_file "$ns/cookies.txt" 300
random_file "$ns/cookperm.txt" 100
random_file "$ns/history.dat" 3000
random_file "$ns/netscape.hst" 3000
random_file "$ns/12345678.w" 200
random_file "$ns/abcdefgh.s" 200
random_file "$ns/bookmarks.html" 900
random_file "$ns/Mail/pop.example.net/Trash" 5000
random_file "$ns/Mail/pop.example.net/Trash.msf" 500
random_file "$ns/Mail/pop.example.net/Inbox" 5000
random_file "$ns/Mail/Local Folders/Drafts" 500
mkdir -p "$outside/loop-target"
ln -s "$data" "$data/Mozilla/loop"                # a link back up: a search must not loop
ln -s "$outside/loop-target" "$data/linked.slt"   # a link is never offered as a profile

# --- Opera: an installation with its own opera6.ini and a profile below it.
opera="$data/Opera"
win_opera="$win_data\\Opera"
op="$opera/profile"
win_op="$win_opera\\profile"
mail="$data/OperaMail"
win_mail="$win_data\\OperaMail"
random_file "$opera/opera.exe" 1000
mkdir -p "$op"
printf '[User Prefs]\r\nOpera Directory=%s\\\r\n' "$win_opera" >"$opera/opera6.ini"
printf '[User Prefs]\r\nOpera Directory=%s\\\r\nWindows Storage File=%s\\opera.win\r\n' \
  "$win_op" "$win_op" >"$op/opera6.ini"
printf 'odd line\r\n[Mail]\r\nMail Root Directory=%s\\\r\n' "$win_mail" >>"$op/opera6.ini"
random_file "$op/cache4/opr00001.htm" 9000
random_file "$op/cache4/sub/opr00002.gif" 2000
random_file "$op/vlink4.dat" 400
random_file "$op/cookies4.dat" 400
random_file "$op/opera.dir" 400
random_file "$op/global.dat" 400
random_file "$op/viewers.dat" 400
random_file "$op/opera.win" 400
random_file "$op/sessions/autosave.win" 400
random_file "$op/sessions/saved.win" 400
random_file "$op/opera6.adr" 400
mkdir -p "$mail/index"
printf '[Index 1]\r\nName=Inbox\r\nFile=%s\\index\\m2_inbox.idx\r\n' "$win_mail" >"$mail/index.ini"
printf '[Index 2]\r\nName=Trash\r\nFile=%s\\index\\m2_trash.idx\r\n' "$win_mail" >>"$mail/index.ini"
printf '\x01\x00\x00\x00\x0a\x00\x00\x00\x07\x00' >"$mail/index/m2_trash.idx" # two records and a tail
printf '\x02\x00\x00\x00' >"$mail/index/m2_inbox.idx"
store_file "$mail/storage/mbox1.mbs" 01000000
store_file "$mail/storage/mbox2.mbs" 02000000
store_file "$mail/storage/mbox3.mbs" 0A000000 # capital letters still match
printf '0100000' >"$mail/storage/mbox4.mbs"     # shorter than 20 bytes: no tag
store_file "$mail/storage/other.mbs" 01000000   # not a store file name
"$wine" reg add "$app_paths" /ve /d "$win_opera\\opera.exe" /f >/dev/null 2>&1

# --- The program and its settings.
mkdir -p "$dir"
cp "$cli" "$dir/nimbra-cli.exe"
{
  option_section Windows 12
  option_section IE 7
  option_section Other 20 $(seq 0 9)
  option_section Browsers 10
  printf '[Options:Delete]\r\nWash=1\r\n'
  printf '[Other:NSProfiles]\r\n0=%s\r\n1=C:\\%s-gone\\old.slt\r\n' "$win_ns" "$name"
  printf '[Other:OperaProfiles]\r\n0=%s\r\n' "$win_op"
} >"$dir/nimbra.ini"

gone=(
  "$ns_cache/Cache" "$ns/cookies.txt" "$ns/history.dat" "$ns/netscape.hst" "$ns/12345678.w"
  "$ns/abcdefgh.s" "$ns/Mail/pop.example.net/Trash" "$ns/Mail/pop.example.net/Trash.msf"
  "$op/cache4/opr00001.htm" "$op/cache4/sub" "$op/vlink4.dat" "$op/cookies4.dat" "$op/opera.dir"
  "$op/global.dat"
  "$op/viewers.dat" "$op/opera.win" "$op/sessions/autosave.win"
  "$mail/storage/mbox1.mbs" "$mail/storage/mbox3.mbs" "$mail/index/m2_trash.idx"
)
# Checksums of every file of the seeded trees but those that must go.
snapshot() {
  local skip
  skip=$(printf '%s\n' "${gone[@]}")
  find "$data" "$outside" -type f | sort | while read -r f; do
    local hit=""
    while read -r g; do
      case "$f" in "$g" | "$g"/*) hit=1 ;; esac
    done <<<"$skip"
    [ -z "$hit" ] && sha1sum "$f"
  done
}
before=$(snapshot)
check "the scenario seeded the link in the cache" test -L "$ns_cache/Cache/linked"

# --- The wash.
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/out.txt" 2>&1
rc=$?
"$wineserver" -w
tr -d '\r' <"$work/out.txt" | sed -n 's/^\[[0-9]*\] [0-9:]* - //p' >"$work/lines.txt"
check "the wash exits 0" test "$rc" -eq 0
short_ns="C:\\...\\default\\xxxxxxxx.slt"
short_op="C:\\...\\Opera\\profile"
expected=(
  "Washing..."
  "Netscape/Mozilla: Current profile is \"$short_ns\""
  "Netscape/Mozilla: Cache ... OK"
  "Netscape/Mozilla: Cookies ... OK"
  "Netscape/Mozilla: Browse history ... OK"
  "Netscape/Mozilla: Forms ... OK"
  "Netscape/Mozilla: Mail trash ... OK"
  "Netscape/Mozilla: Profile \"C:\\$name-gone\\old.slt\" not found"
  "Opera: Current profile is \"$short_op\""
  "Opera: Cache ... OK"
  "Opera: Cookies ... OK"
  "Opera: Browse history ... OK"
  "Opera: Last sessions ... OK"
  "Opera: Mail trash ... OK"
  "Washing is finished"
)
# Wine cannot remove a Unix link through the Windows calls: a link left in the cache fails the
# item, as nothing else that stays does.
if [ -L "$ns_cache/Cache/linked" ]; then
  expected[2]="Netscape/Mozilla: Cache ... Some errors occurred"
fi
printf '%s\n' "${expected[@]}" >"$work/expected.txt"
check "the wash lines are exactly the expected ones" diff "$work/expected.txt" "$work/lines.txt"
diff "$work/expected.txt" "$work/lines.txt" | head -n 20

for path in "${gone[@]}"; do
  # A cache folder stays for the browser, emptied; one that kept the link keeps the link alone.
  if [ "$path" = "$ns_cache/Cache" ]; then
    left=$([ -L "$ns_cache/Cache/linked" ] && echo linked)
    check "the cache folder stays for the browser, emptied${left:+ but for the link}" \
      test -d "$path" -a "$(ls -A "$path")" = "$left"
    continue
  fi
  check "${path#"$c/"} is gone" test ! -e "$path"
done
check "Opera's cache folder stays for the browser, emptied" \
  test -d "$op/cache4" -a -z "$(ls -A "$op/cache4")"
for path in "$ns_cache/kept.txt" "$ns/Cache/_CACHE_MAP_" "$ns/cookperm.txt" "$ns/bookmarks.html" \
  "$ns/prefs.js" "$ns/Mail/pop.example.net/Inbox" "$ns/Mail/Local Folders/Drafts" \
  "$op/opera6.ini" "$op/opera6.adr" "$op/sessions/saved.win" "$mail/index.ini" \
  "$mail/index/m2_inbox.idx" "$mail/storage/mbox2.mbs" "$mail/storage/mbox4.mbs" \
  "$mail/storage/other.mbs" "$outside/photos/precious.jpg"; do
  check "${path#"$c/"} stays" test -f "$path"
done
after=$(snapshot)
check "every other file of the profiles is unchanged" test "$before" = "$after"
[ "$before" = "$after" ] || diff <(echo "$before") <(echo "$after") | head -n 20

# A second wash finds nothing left: still no error, the trash index is gone so nothing matches.
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/out2.txt" 2>&1
rc=$?
"$wineserver" -w
check "the second wash exits 0" test "$rc" -eq 0
check "the second wash has no failed item" test -z "$(tr -d '\r' <"$work/out2.txt" |
  grep -E '(Cookies|history|Forms|trash|sessions) \.\.\. Some errors')"
check "the store file outside the trash still stays" test -f "$mail/storage/mbox2.mbs"

# --- The searches.
found() { # the folders a search prints, sorted
  "$wine" "$win_dir\\nimbra-cli.exe" profiles find "$1" 2>/dev/null | tr -d '\r' | sort
}
mozilla=$(found mozilla)
check "profiles find mozilla prints the profile" \
  test "$mozilla" = "$(printf '%s\n' "$win_ns" | sort)"
[ "$mozilla" = "$win_ns" ] || echo "mozilla search printed: $mozilla"
opera_found=$(found opera)
check "profiles find opera prints the profile, not the installation" \
  test "$opera_found" = "$win_op"
[ "$opera_found" = "$win_op" ] || echo "opera search printed: $opera_found"
"$wine" "$win_dir\\nimbra-cli.exe" profiles find netscape >/dev/null 2>&1
check "an unknown browser is a usage error" test "$?" -eq 1

echo "browsers e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
