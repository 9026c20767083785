#!/usr/bin/env bash
# Whole-program scenario under Wine: the washed places hold Unix links to files elsewhere (Wine
# shows such a link as a plain file, and deleting or writing it reaches the target), the shell
# folders name a legacy profile path that reaches the profiles through a folder link and Program
# Files, and the browser profile lists name the drive root and the Windows folder. After
# `nimbra-cli wash --yes` every byte outside the washed places is as it was, and each item that
# met a link or a protected folder says it failed.
# Usage: links_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER   (WINEPREFIX must name a throwaway prefix)
set -uo pipefail
cli=$1
wine=$3
: "${WINEPREFIX:?needs the test prefix}"
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

c="$WINEPREFIX/drive_c"
name="e2e-links-$$"
dir="$c/$name"
win_dir="C:\\$name"
outside="$c/$name-outside" # link targets on drive C:
far=$(mktemp -d)           # link targets outside every drive
work=$(mktemp -d)
legacy="$c/Documents and Settings"
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'

source "$(dirname "$0")/checks.sh"

shell_folder() {
  wine_text reg query "$shell_folders" /v "$1" | sed -n "s/^ *$1 *REG_SZ *//p" | sed 's/[[:space:]]*$//'
}
set_shell_folder() {
  "$wine" reg add "$shell_folders" /v "$1" /d "$2" /f >/dev/null 2>&1
}

links=()
link() { # link TARGET LINK: a Unix link to a file, remembered for the clean-up
  mkdir -p "$(dirname "$2")"
  ln -s "$1" "$2"
  links+=("$2")
}

saved_cache=$(shell_folder Cache)
saved_history=$(shell_folder History)
cleanup() {
  local l
  for l in "${links[@]}"; do rm -f "$l"; done
  [ -L "$legacy" ] && rm -f "$legacy"
  rm -rf "$dir" "$outside" "$far" "$work" "$c/RECYCLED"
  [ -n "$saved_cache" ] && set_shell_folder Cache "$saved_cache"
  [ -n "$saved_history" ] && set_shell_folder History "$saved_history"
  "$wineserver" -w
}
trap cleanup EXIT

temp_dir=$(unix_path "$(wine_text cmd /c echo %TMP% | sed 's/[[:space:]]*$//')")
recent_dir=$(unix_path "$(shell_folder Recent)")
cache_dir=$(unix_path "$saved_cache")
cookies_dir=$(unix_path "$(shell_folder Cookies)")
profile_win=$(wine_text cmd /c echo %USERPROFILE% | sed 's/[[:space:]]*$//')
check "the washed places are known" test -d "$temp_dir" -a -n "$recent_dir" -a -n "$cache_dir" \
  -a -n "$cookies_dir" -a -n "$profile_win"

# --- Every washed place holds a link to a file on C: and one to a file outside every drive.
mkdir -p "$dir" "$outside" "$cache_dir" "$cookies_dir"
cp "$cli" "$dir/nimbra-cli.exe"
targets=()
for target in temp recycled recent bootlog chk cache cookie index ns-cookies opera-cookies; do
  head -c 3000 /dev/urandom >"$outside/$target.dat"
  head -c 3000 /dev/urandom >"$far/$target.dat"
  targets+=("$outside/$target.dat" "$far/$target.dat")
done
link "$outside/temp.dat" "$temp_dir/e2e-link-near.tmp"
link "$far/temp.dat" "$temp_dir/e2e-link-far.tmp"
link "$outside/recycled.dat" "$c/RECYCLED/DC1.txt"
link "$far/recycled.dat" "$c/RECYCLED/DC2.txt"
link "$outside/recent.dat" "$recent_dir/e2e-near.lnk"
link "$far/recent.dat" "$recent_dir/e2e-far.lnk"
link "$outside/bootlog.dat" "$c/bootlog.txt"
link "$far/bootlog.dat" "$c/FILE0009.CHK"
link "$outside/chk.dat" "$c/FILE0008.CHK"
link "$outside/cache.dat" "$cache_dir/e2e-near.htm"
link "$far/cache.dat" "$cache_dir/e2e-far.htm"
link "$outside/cookie.dat" "$cookies_dir/e2e@near.txt"
link "$far/cookie.dat" "$cookies_dir/e2e@far.txt"
[ -e "$cookies_dir/index.dat" ] || link "$outside/index.dat" "$cookies_dir/index.dat"
ns="$dir/moz/default.slt"
link "$outside/ns-cookies.dat" "$ns/cookies.txt"
opera="$dir/opera"
mkdir -p "$opera"
printf '[User Prefs]\r\nOpera Directory=%s\\opera\\\r\n' "$win_dir" >"$opera/opera6.ini"
link "$far/opera-cookies.dat" "$opera/cookies4.dat"
echo "plain" >"$temp_dir/e2e-plain.tmp" # an ordinary trace beside the links still goes
# Older than an hour: the temporary files' purge leaves what running programs wrote lately.
touch -d "2 hours ago" "$outside/temp.dat" "$far/temp.dat" "$temp_dir/e2e-plain.tmp"

sums() { sha1sum "${targets[@]}" 2>&1; }
before=$(sums)
{
  option_section Windows 12 0 3 4 10 11
  option_section IE 7 0 3 6
  option_section Other 19 1 6
  option_section Browsers 10
  printf '[Options:Delete]\r\nWash=1\r\n'
  printf '[Other:NSProfiles]\r\n0=%s\\moz\\default.slt\r\n' "$win_dir"
  printf '[Other:OperaProfiles]\r\n0=%s\\opera\r\n' "$win_dir"
} >"$dir/nimbra.ini"
for mode in 0 1; do # plain deletion, then the zero pass before it
  sed -i "s/^Wash=.*/Wash=$mode\r/" "$dir/nimbra.ini"
  "$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/links-$mode.txt" 2>&1
  rc=$?
  "$wineserver" -w
  check "the wash with links exits 0 (mode $mode)" test "$rc" -eq 0
  check "no link target changed (mode $mode)" test "$(sums)" = "$before"
  for item in "Windows: Temporary files" "Windows: Recycle bin" "Windows: Recent documents list" \
    "Windows: Boot log files" "Windows: Scandisk temporary files" "Internet Explorer: Cache" \
    "Internet Explorer: Cookies" "Netscape/Mozilla: Cookies" "Opera: Cookies"; do
    check "$item met a link and says so (mode $mode)" \
      grep -qF "$item ... Some errors occurred" "$work/links-$mode.txt"
  done
  for l in "${links[@]}"; do
    check "link $l stays (mode $mode)" test -L "$l"
  done
done
check "an ordinary trace beside the links is washed" test ! -e "$temp_dir/e2e-plain.tmp"

# --- The wiping and encryption tools refuse a file reached through a link.
link "$outside/temp.dat" "$dir/wipe-me.bin"
"$wine" "$win_dir\\nimbra-cli.exe" wipe "$win_dir\\wipe-me.bin" --passes 2 --yes >"$work/wipe.txt" 2>&1
check "wiping a link fails" test $? -ne 0
printf 'pass word\n' | "$wine" "$win_dir\\nimbra-cli.exe" encrypt "$win_dir\\wipe-me.bin" \
  "$win_dir\\wipe-me.bin" --delete-input --password-stdin >"$work/encrypt.txt" 2>&1
check "encrypting a link in place fails" test $? -ne 0
"$wineserver" -w
check "the tools say why" grep -qF "is reached through a link" "$work/wipe.txt"
check "the link and its target are as they were" test -L "$dir/wipe-me.bin" -a "$(sums)" = "$before"

# --- A second name of a file (a hard link, which Wine reports truly): the wash in the zero-pass
# mode and the Wiping tool remove that name alone and never zero what the other name holds.
echo "the only copy" >"$outside/document.txt"
ln "$outside/document.txt" "$dir/second-name.txt"
ln "$outside/document.txt" "$temp_dir/e2e-second-name.tmp"
touch -d "2 hours ago" "$temp_dir/e2e-second-name.tmp"
"$wine" "$win_dir\\nimbra-cli.exe" wipe "$win_dir\\second-name.txt" --passes 2 --yes >"$work/hard.txt" 2>&1
check "wiping a second name exits non-zero" test $? -ne 0
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/hard-wash.txt" 2>&1
"$wineserver" -w
check "the Wiping tool says only the name went" \
  grep -qF "second-name.txt\": other names of this file exist: only this name was removed" "$work/hard.txt"
check "the wash says only the name went" \
  grep -qF "e2e-second-name.tmp\": other names of this file exist: only this name was removed" "$work/hard-wash.txt"
check "both second names are gone" test ! -e "$dir/second-name.txt" -a ! -e "$temp_dir/e2e-second-name.tmp"
check "the other name keeps its bytes" test "$(cat "$outside/document.txt")" = "the only copy"

# --- Shell folders that name the profile through a legacy path, and Program Files; profile lists
# that name the drive root and the Windows folder.
user=$(basename "${profile_win//\\//}")
[ -e "$legacy" ] || ln -s "$c/users" "$legacy"
set_shell_folder Cache "C:\\Documents and Settings\\$user"
set_shell_folder History "C:\\Program Files"
echo "precious" >"$c/e2e-links-root.txt"
{
  option_section Windows 12
  option_section IE 7 0 1
  option_section Other 19 0 1 5 6
  option_section Browsers 10
  printf '[Options:Delete]\r\nWash=0\r\n'
  printf '[Other:NSProfiles]\r\n0=C:\\\r\n1=C:\\windows\r\n'
  printf '[Other:OperaProfiles]\r\n0=C:\\\r\n1=%s\r\n' "$profile_win"
} >"$dir/nimbra.ini"
tree_sums() {
  (cd "$c" && find users "Program Files" windows -maxdepth 3 -type f 2>/dev/null | sort)
  ls -A "$c"
}
tree_before=$(tree_sums)
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/protected.txt" 2>&1
rc=$?
"$wineserver" -w
rm -f "$c/e2e-links-root.txt"
check "the wash of protected places exits 0" test "$rc" -eq 0
check "the profile, Program Files, the Windows folder and the drive root keep every file" \
  test "$(tree_sums | grep -v '^e2e-links-root.txt$')" = "$(grep -v '^e2e-links-root.txt$' <<<"$tree_before")"
for item in "Internet Explorer: Cache" "Internet Explorer: Browse history"; do
  check "$item of a protected folder fails" grep -qF "$item ... Some errors occurred" "$work/protected.txt"
done
for folder in 'C:\' 'C:\windows' "$profile_win"; do
  check "profile $folder is refused in the log" \
    grep -qF "Profile \"$folder\" is a protected folder and is not washed" "$work/protected.txt"
done

echo "links e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
