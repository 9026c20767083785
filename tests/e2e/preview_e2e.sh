#!/usr/bin/env bash
# Whole-program scenario under Wine: `nimbra-cli wash --preview --save` lists what a wash script
# would delete and changes nothing; then one listed file grows, one file appears in a listed
# folder and one more matches the script's pattern; `nimbra-cli wash --from-list --yes` deletes
# the rest of the list, reports the grown file and the new one, and leaves all three.
# Usage: preview_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER   (WINEPREFIX must name a throwaway prefix)
set -uo pipefail
cli=$1
wine=$3
: "${WINEPREFIX:?needs the test prefix}"
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

c="$WINEPREFIX/drive_c"
name="e2e-preview-$$"
dir="$c/$name"
win_dir="C:\\$name"
work=$(mktemp -d)
base='Software\NimbraPreviewE2E'

source "$(dirname "$0")/checks.sh"

cleanup() {
  rm -rf "$dir" "$work"
  "$wine" reg delete "HKCU\\$base" /f >/dev/null 2>&1
  "$wineserver" -w
}
trap cleanup EXIT

# --- Seeding: a script that purges a tree, deletes by pattern and clears registry values.
mkdir -p "$dir/Data/Scripts" "$dir/trees/a/deep" "$dir/trees/b" "$dir/junk"
cp "$cli" "$dir/nimbra-cli.exe"
{
  option_section Windows 12
  option_section IE 7
  option_section Other 19
  option_section Browsers 10
  printf '[Options:Delete]\r\nScripts=0\r\n'
} >"$dir/nimbra.ini"
printf 'E2E Preview\r\n' >"$dir/Data/nimbra.scripts.ini"
printf '%s\r\n' "folder $win_dir\\trees\\*" "file $win_dir\\junk\\*.tmp" \
  "regval HKCU\\$base\\MRU\\*" >"$dir/Data/Scripts/E2E Preview.txt"
for f in a/one.txt a/two.txt a/deep/three.txt b/four.txt b/grows.txt; do
  echo "trace $f" >"$dir/trees/$f"
done
echo x >"$dir/junk/x.tmp"
echo y >"$dir/junk/y.tmp"
echo keep >"$dir/junk/keep.txt"
"$wine" reg add "HKCU\\$base\\MRU" /v a /d secret /f >/dev/null 2>&1
"$wine" reg add "HKCU\\$base\\MRU" /v b /d secret /f >/dev/null 2>&1

# --- The preview: the list, saved; nothing changed.
"$wine" "$win_dir\\nimbra-cli.exe" wash --preview --save "$win_dir\\list.txt" \
  >"$work/preview.txt" 2>&1
rc=$?
"$wineserver" -w
tr -d '\r' <"$work/preview.txt" >"$work/preview-lines.txt"
check "the preview exits 0" test "$rc" -eq 0
check "the preview names the item with its counts" \
  grep -qE '^Scripts: E2E Preview: 7 files \([0-9]+ bytes\), 3 folders, 2 registry entries$' \
  "$work/preview-lines.txt"
check "the preview lists a file with size and time" grep -qE \
  "^  delete $(sed 's/\\/\\\\/g' <<<"$win_dir")\\\\trees\\\\a\\\\one\\.txt \\(16 bytes, [0-9]{4}-[0-9]{2}-[0-9]{2} " \
  "$work/preview-lines.txt"
check "the preview lists the registry values" grep -qF "delete value HKEY_CURRENT_USER\\$base\\MRU : a" \
  "$work/preview-lines.txt"
check "the preview saved the list" test -s "$dir/list.txt"
for f in trees/a/one.txt trees/a/deep/three.txt trees/b/four.txt junk/x.tmp; do
  check "the preview left $f" test -f "$dir/$f"
done
check "the preview left the registry values" \
  "$wine" reg query "HKCU\\$base\\MRU" /v a

# --- Changes after the preview: a listed file grows, a file appears in a listed folder and one
# more matches the script's pattern.
echo "more" >>"$dir/trees/b/grows.txt"
echo "new" >"$dir/trees/a/added.txt"
echo "z" >"$dir/junk/z.tmp"

"$wine" "$win_dir\\nimbra-cli.exe" wash --from-list "$win_dir\\list.txt" --yes \
  >"$work/wash.txt" 2>&1
rc=$?
"$wineserver" -w
tr -d '\r' <"$work/wash.txt" >"$work/wash-lines.txt"
check "the wash from the list says some entries were skipped (exit 3)" test "$rc" -eq 3
for f in trees/a/one.txt trees/a/two.txt trees/a/deep trees/b/four.txt junk/x.tmp junk/y.tmp; do
  check "the wash from the list deleted $f" test ! -e "$dir/$f"
done
for f in trees/b/grows.txt trees/a/added.txt junk/z.tmp junk/keep.txt; do
  check "the wash from the list left $f" test -f "$dir/$f"
done
check "the grown file is reported" grep -qF \
  "Skipped, changed since the preview: $win_dir\\trees\\b\\grows.txt" "$work/wash-lines.txt"
check "the added file is reported" grep -qF \
  "Skipped, not in the list: $win_dir\\trees\\a\\added.txt" "$work/wash-lines.txt"
check "the file outside the list is not mentioned" test -z "$(grep -F 'z.tmp' "$work/wash-lines.txt")"
check "the registry values are gone" test -z "$(user_values "$base\\MRU")"
check "the summary counts the skips" grep -qE '^Done: [0-9]+, skipped: [1-9][0-9]*, failed: 0$' \
  "$work/wash-lines.txt"
check "the list's items and counts come before its question" test \
  "$(grep -nE '^Scripts: E2E Preview: 7 files' "$work/wash-lines.txt" | cut -d: -f1)" -lt \
  "$(grep -n 'Carry out the ' "$work/wash-lines.txt" | cut -d: -f1)"

# --- Lists no preview gives: one that sets a value in the name of the script's item, one whose
# path a NUL would cut short at the grown file. Each is refused whole, saying why.
printf 'regset\tHKEY_CURRENT_USER\\%s\tEvil\t1\t41\r\n' "$base" | cat "$dir/list.txt" - >"$dir/evil1.txt"
printf 'file\t%s\\trees\\b\\grows.txt%%00.tmp\t1\t2\tdelete\t32\tplain\r\n' "$win_dir" |
  cat "$dir/list.txt" - >"$dir/evil2.txt"
for n in 1 2; do
  "$wine" "$win_dir\\nimbra-cli.exe" wash --from-list "$win_dir\\evil$n.txt" --yes \
    >"$work/evil$n.txt" 2>&1
  rc=$?
  "$wineserver" -w
  check "a list no preview gives is refused (exit 3), $n" test "$rc" -eq 3
  check "the grown file stays, $n" test -f "$dir/trees/b/grows.txt"
done
check "the refusal names the value it would set" grep -qF \
  "refused: \"Scripts: E2E Preview\" asks to set value HKEY_CURRENT_USER\\$base : Evil" \
  <(tr -d '\r' <"$work/evil1.txt")
check "the value was not set" test -z "$(user_values "$base" | grep -F Evil)"
check "the NUL is named" grep -qF "holds a NUL character" <(tr -d '\r' <"$work/evil2.txt")

# --- Links made after the preview: a listed folder and a listed file replaced by links to places
# outside. The wash from the list never reaches through them.
outside="$dir/outside"
mkdir -p "$dir/linked/sub" "$outside/sub"
echo "trace" >"$dir/linked/sub/five.txt"
echo "trace" >"$dir/linked/six.txt"
echo "keep me" >"$outside/sub/five.txt"
echo "keep me" >"$outside/six.txt"
printf '%s\r\n' "folder $win_dir\\linked\\*" >"$dir/Data/Scripts/E2E Preview.txt"
"$wine" "$win_dir\\nimbra-cli.exe" wash --preview --save "$win_dir\\list2.txt" >/dev/null 2>&1
"$wineserver" -w
rm -rf "$dir/linked/sub" "$dir/linked/six.txt"
ln -s "$outside/sub" "$dir/linked/sub"
ln -s "$outside/six.txt" "$dir/linked/six.txt"
"$wine" "$win_dir\\nimbra-cli.exe" wash --from-list "$win_dir\\list2.txt" --yes >/dev/null 2>&1
"$wineserver" -w
check "a folder turned into a link keeps what it leads to" test -f "$outside/sub/five.txt"
check "a file turned into a link keeps what it leads to" \
  test "$(cat "$outside/six.txt" 2>/dev/null)" = "keep me"

echo "preview e2e: $passed passed, $failed failed"
if [ "$failed" -ne 0 ]; then
  echo "--- preview output"; cat "$work/preview-lines.txt"
  echo "--- wash output"; cat "$work/wash-lines.txt"
fi
[ "$failed" -eq 0 ]
