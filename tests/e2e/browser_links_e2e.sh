#!/usr/bin/env bash
# Whole-program scenario under Wine: browser databases that are links. One Chrome profile's
# History is a Unix link to a file outside the prefix; another profile's folder is a link to a
# folder elsewhere, so that its History is reached through one. `nimbra-cli wash --yes` with the
# history item checked writes through neither: both targets keep every byte, the linked file's
# history item fails naming its database, the linked folder is refused as a profile, and a plain
# profile beside them is washed.
# Usage: browser_links_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER   (WINEPREFIX: a throwaway prefix)
set -uo pipefail
: "${WINEPREFIX:?needs the test prefix}"
source "$(dirname "$0")/checks.sh"
cli=$1
wine=$3
wineserver=$(wineserver_of "$wine")
command -v sqlite3 >/dev/null || { echo "browser links e2e: needs the sqlite3 program"; exit 1; }
c="$WINEPREFIX/drive_c"
name="e2e-links-$$"
dir="$c/$name"
win_dir="C:\\$name"
outside=$(mktemp -d)
work=$(mktemp -d)
chrome="$(unix_path "$(wine_text cmd /c 'echo %LOCALAPPDATA%')")/Google/Chrome/User Data"
cleanup() {
  "$wineserver" -w
  rm -rf "$dir" "$outside" "$work" "$chrome"
}
trap cleanup EXIT

history_sql="CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE urls(id INTEGER PRIMARY KEY AUTOINCREMENT,url LONGVARCHAR,title LONGVARCHAR,visit_count INTEGER DEFAULT 0 NOT NULL,typed_count INTEGER DEFAULT 0 NOT NULL,last_visit_time INTEGER NOT NULL,hidden INTEGER DEFAULT 0 NOT NULL);
CREATE TABLE visits(id INTEGER PRIMARY KEY AUTOINCREMENT,url INTEGER NOT NULL,visit_time INTEGER NOT NULL,from_visit INTEGER,transition INTEGER DEFAULT 0 NOT NULL,segment_id INTEGER,visit_duration INTEGER DEFAULT 0 NOT NULL);
CREATE TABLE keyword_search_terms (keyword_id INTEGER NOT NULL,url_id INTEGER NOT NULL,term LONGVARCHAR NOT NULL,normalized_term LONGVARCHAR NOT NULL);
INSERT INTO meta VALUES('version','70');
INSERT INTO urls VALUES(1,'https://visited.example/','Visited',3,1,13300000000000000,0);
INSERT INTO visits(url, visit_time) VALUES(1, 13300000000000000);"
database() { # database PATH
  mkdir -p "$(dirname "$1")"
  sqlite3 "$1" "$history_sql" >/dev/null
}
visits() { sqlite3 "$1" 'SELECT count(*) FROM visits' 2>/dev/null; }

mkdir -p "$chrome"
printf '{"profile":{"info_cache":{"Default":{"name":"Linked file"},"Profile 1":{"name":"Linked folder"},"Profile 2":{"name":"Plain"}}}}' \
  >"$chrome/Local State"
database "$outside/History"
mkdir -p "$chrome/Default"
ln -s "$outside/History" "$chrome/Default/History"
database "$outside/profile/History"
ln -s "$outside/profile" "$chrome/Profile 1"
database "$chrome/Profile 2/History"
before=$(sha1sum "$outside/History" "$outside/profile/History")

mkdir -p "$dir/Data"
cp "$cli" "$dir/nimbra-cli.exe"
{
  option_section Windows 12
  option_section IE 7
  option_section Other 19
  option_section Browsers 10 0
  printf '[Options:Delete]\r\nWash=0\r\n'
} >"$dir/nimbra.ini"

"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/out.txt" 2>&1
: "rc=$?"
"$wineserver" -w
tr -d '\r' <"$work/out.txt" | sed -n 's/^\[[0-9]*\] [0-9:]* - //p' >"$work/lines.txt"
cat "$work/lines.txt"
check "the wash runs to its end" grep -qx "Washing is finished" "$work/lines.txt"
check "the linked History keeps every byte" test "$before" = "$(sha1sum "$outside/History" "$outside/profile/History")"
check "the file a link names keeps its visit" test "$(visits "$outside/History")" = 1
check "the History reached through a linked folder keeps its visit" \
  test "$(visits "$outside/profile/History")" = 1
check "the linked file's item names its database" \
  grep -q 'Database ".*Default\\History" left as it was: reached through a link' "$work/lines.txt"
# The linked folder's real place is outside the profiles: it is refused as a whole.
check "the linked profile folder is not washed, and says so" \
  grep -q 'Profile ".*Profile 1\\" is a protected folder and is not washed' "$work/lines.txt"
check "only the linked file's history item fails" \
  test "$(grep -c '^Web Browsers: History \.\.\. Some errors occurred$' "$work/lines.txt")" = 1
check "the plain profile beside them is washed" test "$(visits "$chrome/Profile 2/History")" = 0
check "no link was replaced by a file" test -L "$chrome/Default/History" -a -L "$chrome/Profile 1"

echo "browser links e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
