#!/usr/bin/env bash
# Whole-program scenario under Wine: a Chrome profile's History in the user's own application
# data. `nimbra-cli wash --preview --save` names the profile's item with the rows it would delete
# and lists them by key without changing the file; the browser then visits a page again and
# retitles a listed one; `nimbra-cli wash --from-list` deletes exactly the listed rows, keeps the
# new visit and the changed row (counted as skipped), and leaves no deleted row's bytes behind.
# Usage: browser_rows_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER   (WINEPREFIX: a throwaway prefix)
set -uo pipefail
: "${WINEPREFIX:?needs the test prefix}"
source "$(dirname "$0")/checks.sh"
cli=$1
wine=$3
wineserver=$(wineserver_of "$wine")
command -v sqlite3 >/dev/null || { echo "browser rows e2e: needs the sqlite3 program"; exit 1; }
c="$WINEPREFIX/drive_c"
name="e2e-rows-$$"
dir="$c/$name"
win_dir="C:\\$name"
work=$(mktemp -d)

local_dir=$(unix_path "$(wine_text cmd /c 'echo %LOCALAPPDATA%')")
chrome="$local_dir/Google/Chrome/User Data"
history="$chrome/Default/History"

cleanup() {
  "$wineserver" -w
  rm -rf "$dir" "$work" "$local_dir/Google"
}
trap cleanup EXIT

marker="e2e-listed-row-$$"
count() { sqlite3 "$1" "$2" 2>/dev/null; }

mkdir -p "$chrome/Default" "$dir"
printf '{"profile":{"info_cache":{"Default":{"name":"Person 1"}}}}' >"$chrome/Local State"
sqlite3 "$history" "CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE urls(id INTEGER PRIMARY KEY AUTOINCREMENT,url LONGVARCHAR,title LONGVARCHAR,visit_count INTEGER DEFAULT 0 NOT NULL,typed_count INTEGER DEFAULT 0 NOT NULL,last_visit_time INTEGER NOT NULL,hidden INTEGER DEFAULT 0 NOT NULL);
CREATE TABLE visits(id INTEGER PRIMARY KEY AUTOINCREMENT,url INTEGER NOT NULL,visit_time INTEGER NOT NULL,from_visit INTEGER,transition INTEGER DEFAULT 0 NOT NULL,segment_id INTEGER,visit_duration INTEGER DEFAULT 0 NOT NULL);
CREATE TABLE keyword_search_terms (keyword_id INTEGER NOT NULL,url_id INTEGER NOT NULL,term LONGVARCHAR NOT NULL,normalized_term LONGVARCHAR NOT NULL);
INSERT INTO meta VALUES('version','70');
INSERT INTO urls VALUES(1,'https://$marker.example/','$marker title',3,1,13300000000000000,0);
INSERT INTO urls VALUES(2,'https://two.example/','Two',1,0,13300000000000001,0);
INSERT INTO visits(id, url, visit_time) VALUES(1, 1, 13300000000000000), (2, 2, 13300000000000001);
INSERT INTO keyword_search_terms VALUES(2,1,'$marker term','$marker term');" >/dev/null

cp "$cli" "$dir/nimbra-cli.exe"
{
  option_section Windows 12
  option_section IE 7
  option_section Other 19
  option_section Browsers 10 0
  printf '[Options:Delete]\r\nWash=0\r\n'
} >"$dir/nimbra.ini"

# --- The preview: the profile's own item with its rows, saved as a list; the file unchanged.
before=$(sha1sum "$history")
"$wine" "$win_dir\\nimbra-cli.exe" wash --preview --save "$win_dir\\list.txt" >"$work/preview.txt" 2>&1
check "the preview exits 0" test "$?" -eq 0
tr -d '\r' <"$work/preview.txt" >"$work/preview-lines.txt"
check "the preview names the profile's item with its rows" grep -qxF \
  "Web Browsers: Google Chrome: Person 1 - History: 5 database rows (3 tables)" "$work/preview-lines.txt"
check "the preview counts the rows of each table" grep -qF "  delete 2 rows of visits in " \
  "$work/preview-lines.txt"
check "the preview changes nothing" test "$before" = "$(sha1sum "$history")"
check "the list holds the visits by key" grep -qa "^rows	.*History	visits	1:[0-9A-F]\{16\},2:" \
  "$dir/list.txt"

# --- The browser runs on: a new visit, and a listed page retitled.
sqlite3 "$history" "INSERT INTO visits(id, url, visit_time) VALUES(50, 2, 13300000000000050);
UPDATE urls SET title = 'Two, retitled' WHERE id = 2;"

# --- The wash from the list.
"$wine" "$win_dir\\nimbra-cli.exe" wash --from-list "$win_dir\\list.txt" --yes >"$work/out.txt" 2>&1
rc=$?
"$wineserver" -w
tr -d '\r' <"$work/out.txt" >"$work/lines.txt"
check "the wash from the list says something was skipped (exit 3)" test "$rc" -eq 3
check "the changed row is named as skipped" grep -qF \
  "Skipped, 1 rows of urls changed or gone since the preview" "$work/lines.txt"
check "the listed visits are gone, the new one stays" \
  test "$(count "$history" 'SELECT group_concat(id) FROM visits')" = 50
check "the listed url is gone, the changed one stays" \
  test "$(count "$history" 'SELECT group_concat(id) FROM urls')" = 2
check "the listed search term is gone" \
  test "$(count "$history" 'SELECT count(*) FROM keyword_search_terms')" = 0
check "a table the wash empties keeps what was never listed" \
  test "$(count "$history" 'SELECT count(*) FROM meta')" = 1
check "no byte of a deleted row is left in History or its logs" \
  test -z "$(cat "$history"* | grep -a -F "$marker")"

echo "browser rows e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
