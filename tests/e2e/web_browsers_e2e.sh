#!/usr/bin/env bash
# Whole-program scenario under Wine: today's browsers in the user's own application data, found
# from their own lists: two Chrome profiles from Local State, an Edge profile whose History another
# process holds open, two Firefox profiles from profiles.ini (one relative, one at an absolute
# path) the second with a damaged places.sqlite; a keep list of sites. `nimbra-cli wash --preview`
# changes nothing; `nimbra-cli wash --yes` removes exactly the history, cookies of sites not kept,
# caches, sessions and form entries, leaves passwords and bookmarks byte for byte and row for row,
# leaves no deleted row's bytes in a database or its logs, reports the running browser once and
# the damaged file by its path; `nimbra-cli cookies list|keep|unkeep` show and edit the list.
# Usage: web_browsers_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER   (WINEPREFIX: a throwaway prefix)
set -uo pipefail
: "${WINEPREFIX:?needs the test prefix}"
source "$(dirname "$0")/checks.sh"
cli=$1
holder=$2
wine=$3
wineserver=$(wineserver_of "$wine")
command -v sqlite3 >/dev/null || { echo "web browsers e2e: needs the sqlite3 program"; exit 1; }
c="$WINEPREFIX/drive_c"
name="e2e-web-$$"
dir="$c/$name"
win_dir="C:\\$name"
ff_work="$c/$name-ff-work"
win_ff_work="C:\\$name-ff-work"
work=$(mktemp -d)

win_local=$(wine_text cmd /c 'echo %LOCALAPPDATA%')
win_roaming=$(wine_text cmd /c 'echo %APPDATA%')
local_dir=$(unix_path "$win_local")
roaming=$(unix_path "$win_roaming")
chrome="$local_dir/Google/Chrome/User Data"
edge="$local_dir/Microsoft/Edge/User Data"
firefox="$roaming/Mozilla/Firefox"
ff_local="$local_dir/Mozilla/Firefox"

cleanup() {
  touch "$work/release"
  "$wineserver" -w
  rm -rf "$dir" "$ff_work" "$work" "$local_dir/Google" "$local_dir/Microsoft/Edge" "$firefox" \
    "$ff_local"
}
trap cleanup EXIT

marker="e2e-secret-visit-$$"
history_sql="CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE urls(id INTEGER PRIMARY KEY AUTOINCREMENT,url LONGVARCHAR,title LONGVARCHAR,visit_count INTEGER DEFAULT 0 NOT NULL,typed_count INTEGER DEFAULT 0 NOT NULL,last_visit_time INTEGER NOT NULL,hidden INTEGER DEFAULT 0 NOT NULL);
CREATE TABLE visits(id INTEGER PRIMARY KEY AUTOINCREMENT,url INTEGER NOT NULL,visit_time INTEGER NOT NULL,from_visit INTEGER,transition INTEGER DEFAULT 0 NOT NULL,segment_id INTEGER,visit_duration INTEGER DEFAULT 0 NOT NULL);
CREATE TABLE keyword_search_terms (keyword_id INTEGER NOT NULL,url_id INTEGER NOT NULL,term LONGVARCHAR NOT NULL,normalized_term LONGVARCHAR NOT NULL);
CREATE INDEX urls_url_index ON urls (url);
INSERT INTO meta VALUES('version','70');
INSERT INTO urls VALUES(1,'https://$marker.example/','$marker title',3,1,13300000000000000,0);
INSERT INTO visits(url, visit_time) VALUES(1, 13300000000000000);
INSERT INTO keyword_search_terms VALUES(2,1,'$marker term','$marker term');"
cookies_sql="CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE cookies(creation_utc INTEGER NOT NULL,host_key TEXT NOT NULL,top_frame_site_key TEXT NOT NULL,name TEXT NOT NULL,value TEXT NOT NULL,encrypted_value BLOB NOT NULL,path TEXT NOT NULL,expires_utc INTEGER NOT NULL,is_secure INTEGER NOT NULL,is_httponly INTEGER NOT NULL,last_access_utc INTEGER NOT NULL,has_expires INTEGER NOT NULL,is_persistent INTEGER NOT NULL,priority INTEGER NOT NULL,samesite INTEGER NOT NULL,source_scheme INTEGER NOT NULL,source_port INTEGER NOT NULL,last_update_utc INTEGER NOT NULL,source_type INTEGER NOT NULL,has_cross_site_ancestor INTEGER NOT NULL);
INSERT INTO cookies VALUES(1,'.example.com','','sid','a',x'','/',0,1,1,0,1,1,1,0,2,443,0,0,0);
INSERT INTO cookies VALUES(2,'www.example.com','','pref','b',x'','/',0,1,1,0,1,1,1,0,2,443,0,0,0);
INSERT INTO cookies VALUES(3,'notexample.com','','track','$marker',x'','/',0,1,1,0,1,1,1,0,2,443,0,0,0);
INSERT INTO cookies VALUES(4,'example.com.evil.net','','track','d',x'','/',0,1,1,0,1,1,1,0,2,443,0,0,0);"
webdata_sql="CREATE TABLE autofill (name VARCHAR, value VARCHAR, value_lower VARCHAR, date_created INTEGER DEFAULT 0, date_last_used INTEGER DEFAULT 0, count INTEGER DEFAULT 1, PRIMARY KEY (name, value));
INSERT INTO autofill VALUES('email','$marker@mail','$marker@mail',1,1,4);"
logins_sql="CREATE TABLE logins (origin_url VARCHAR NOT NULL, username_value VARCHAR, password_value BLOB, signon_realm VARCHAR NOT NULL, date_created INTEGER NOT NULL, id INTEGER PRIMARY KEY AUTOINCREMENT);
INSERT INTO logins(origin_url,username_value,password_value,signon_realm,date_created) VALUES('https://bank.example/','me',x'763130','https://bank.example/',1);"
places_sql="PRAGMA journal_mode=WAL;
CREATE TABLE moz_origins ( id INTEGER PRIMARY KEY, prefix TEXT NOT NULL, host TEXT NOT NULL, frecency INTEGER NOT NULL, UNIQUE (prefix, host) );
CREATE TABLE moz_places ( id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date INTEGER , guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL, url_hash INTEGER DEFAULT 0 NOT NULL, origin_id INTEGER REFERENCES moz_origins(id));
CREATE TABLE moz_historyvisits ( id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER, visit_date INTEGER, visit_type INTEGER, session INTEGER, source INTEGER DEFAULT 0 NOT NULL, triggeringPlaceId INTEGER);
CREATE TABLE moz_inputhistory ( place_id INTEGER NOT NULL, input LONGVARCHAR NOT NULL, use_count INTEGER, PRIMARY KEY (place_id, input));
CREATE TABLE moz_bookmarks ( id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL, parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT, dateAdded INTEGER, lastModified INTEGER, guid TEXT, syncStatus INTEGER NOT NULL DEFAULT 0, syncChangeCounter INTEGER NOT NULL DEFAULT 1);
CREATE TABLE moz_keywords ( id INTEGER PRIMARY KEY AUTOINCREMENT, keyword TEXT UNIQUE, place_id INTEGER, post_data TEXT);
CREATE TABLE moz_annos ( id INTEGER PRIMARY KEY, place_id INTEGER NOT NULL, anno_attribute_id INTEGER, content LONGVARCHAR);
INSERT INTO moz_origins VALUES(1,'https://','bookmarked.example',100),(2,'https://','$marker.example',100);
INSERT INTO moz_places(id,url,title,visit_count,last_visit_date,guid,foreign_count,origin_id) VALUES(1,'https://bookmarked.example/','Bookmarked',5,1,'aaaaaaaaaaaa',1,1),(2,'https://$marker.example/','$marker',2,1,'bbbbbbbbbbbb',0,2);
INSERT INTO moz_historyvisits(place_id,visit_date,visit_type) VALUES(1,1,1),(2,1,1);
INSERT INTO moz_inputhistory VALUES(2,'$marker',1);
INSERT INTO moz_bookmarks VALUES(1,2,NULL,0,0,'',NULL,NULL,1,1,'root________',1,1),(2,1,1,1,0,'Bookmarked',NULL,NULL,1,1,'eeeeeeeeeeee',1,1);"
ff_cookies_sql="CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, originAttributes TEXT NOT NULL DEFAULT '', name TEXT, value TEXT, host TEXT, path TEXT, expiry INTEGER, lastAccessed INTEGER, creationTime INTEGER, isSecure INTEGER, isHttpOnly INTEGER, inBrowserElement INTEGER DEFAULT 0, sameSite INTEGER DEFAULT 0, schemeMap INTEGER DEFAULT 0, CONSTRAINT moz_uniqueid UNIQUE (name, host, path, originAttributes));
INSERT INTO moz_cookies(name,value,host,path) VALUES('s','a','.example.com','/'),('t','$marker','shop.test','/');"
formhistory_sql="CREATE TABLE moz_formhistory (id INTEGER PRIMARY KEY, fieldname TEXT NOT NULL, value TEXT NOT NULL, timesUsed INTEGER, firstUsed INTEGER, lastUsed INTEGER, guid TEXT);
INSERT INTO moz_formhistory(fieldname,value,timesUsed) VALUES('searchbar-history','$marker search',1);"

database() { # database PATH SQL
  mkdir -p "$(dirname "$1")"
  sqlite3 "$1" "$2" >/dev/null
}
count() { sqlite3 "$1" "$2" 2>/dev/null; }
random_file() { mkdir -p "$(dirname "$1")"; head -c "$2" /dev/urandom >"$1"; }
# The wash empties the folders it purges and keeps them.
emptied() { [ -d "$1" ] && [ -z "$(ls -A "$1")" ]; }

# --- Chrome: two profiles named in Local State, and a folder no list names.
mkdir -p "$chrome"
printf '{"profile":{"info_cache":{"Default":{"name":"Person 1"},"Profile 1":{"name":"Work"}}}}' \
  >"$chrome/Local State"
for p in Default "Profile 1"; do
  database "$chrome/$p/History" "$history_sql"
  database "$chrome/$p/Network/Cookies" "$cookies_sql"
  database "$chrome/$p/Web Data" "$webdata_sql"
  database "$chrome/$p/Login Data" "$logins_sql"
  printf '{"roots":{"bookmark_bar":{"children":[{"url":"https://bookmarked.example/"}]}}}' \
    >"$chrome/$p/Bookmarks"
  random_file "$chrome/$p/Visited Links" 2000
  random_file "$chrome/$p/Cache/Cache_Data/f_000001" 5000
  random_file "$chrome/$p/Code Cache/js/abc" 3000
  random_file "$chrome/$p/Sessions/Session_13300000000000000" 800
done
database "$chrome/Profile 7/History" "$history_sql"
random_file "$chrome/ShaderCache/data_0" 1000

# --- Edge: one profile, its History held open by another process.
printf '{"profile":{"info_cache":{"Default":{"name":"Profile 1"}}}}' >"$(mkdir -p "$edge" && echo "$edge")/Local State"
database "$edge/Default/History" "$history_sql"
random_file "$edge/Default/Cache/Cache_Data/f_000001" 3000

# --- Firefox: a relative and an absolute profile; the second's places.sqlite is damaged.
ff_a="$firefox/Profiles/a.default-release"
mkdir -p "$ff_a" "$ff_work"
printf '[Profile0]\r\nName=default-release\r\nIsRelative=1\r\nPath=Profiles/a.default-release\r\n\r\n' >"$firefox/profiles.ini"
printf '[Profile1]\r\nName=work\r\nIsRelative=0\r\nPath=%s\r\n' "$win_ff_work" >>"$firefox/profiles.ini"
database "$ff_a/places.sqlite" "$places_sql"
database "$ff_a/cookies.sqlite" "$ff_cookies_sql"
database "$ff_a/formhistory.sqlite" "$formhistory_sql"
printf '{"logins":[{"hostname":"https://bank.example"}]}' >"$ff_a/logins.json"
random_file "$ff_a/key4.db" 3000
random_file "$ff_a/sessionstore.jsonlz4" 900
random_file "$ff_local/Profiles/a.default-release/cache2/entries/ABC" 4000
random_file "$ff_local/Profiles/a.default-release/startupCache/startupCache.8.little" 4000
database "$ff_work/places.sqlite" "$places_sql"
printf 'garbage!' | dd of="$ff_work/places.sqlite" bs=1 seek=0 count=8 conv=notrunc 2>/dev/null
random_file "$ff_work/cache2/entries/DEF" 4000

# --- The program, its settings (every browser item checked) and its keep list of sites.
mkdir -p "$dir/Data"
cp "$cli" "$dir/nimbra-cli.exe"
{
  option_section Windows 12
  option_section IE 7
  option_section Other 20
  option_section Browsers 10 $(seq 0 9)
  printf '[Options:Delete]\r\nWash=0\r\n'
} >"$dir/nimbra.ini"
printf 'example.com\r\n' >"$dir/Data/nimbra.sites.txt"

snapshot() { # checksums of every seeded file
  find "$local_dir/Google" "$local_dir/Microsoft/Edge" "$firefox" "$ff_local" "$ff_work" -type f |
    sort | while read -r f; do sha1sum "$f"; done
}
held="$edge/Default/History"
"$wine" "$holder" "$(wine_text winepath -w "$held")" "C:\\$name\\ready" "C:\\$name\\release" &
for _ in $(seq 1 100); do [ -e "$dir/ready" ] && break; sleep 0.1; done
check "the holder holds Edge's History" test -e "$dir/ready"

# --- The preview changes nothing.
before=$(snapshot)
"$wine" "$win_dir\\nimbra-cli.exe" wash --preview >"$work/preview.txt" 2>&1
check "the preview exits 0" test "$?" -eq 0
check "the preview changes no file" test "$before" = "$(snapshot)"
check "the preview leaves no log beside a database" \
  test -z "$(find "$local_dir/Google" "$firefox" "$ff_work" -name '*-wal' -o -name '*-shm' -o -name '*-journal')"

# --- The wash.
logins_before=$(sha1sum "$chrome/Default/Login Data" "$chrome/Default/Bookmarks" "$ff_a/logins.json" "$ff_a/key4.db")
bookmarks_before=$(count "$ff_a/places.sqlite" 'SELECT * FROM moz_bookmarks')
edge_before=$(sha1sum "$held")
damaged_before=$(sha1sum "$ff_work/places.sqlite")
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$work/out.txt" 2>&1
rc=$?
touch "$dir/release"
"$wineserver" -w
tr -d '\r' <"$work/out.txt" | sed -n 's/^\[[0-9]*\] [0-9:]* - //p' >"$work/lines.txt"
check "the wash exits 0" test "$rc" -eq 0
items=(History Cookies Cache "Session and tabs" "Form and autofill entries")
expected=("Washing...")
for p in '"Person 1"' '"Work"'; do
  expected+=("Web Browsers: Current profile is Google Chrome $p")
  for i in "${items[@]}"; do expected+=("Web Browsers: $i ... OK"); done
done
expected+=("Web Browsers: Current profile is Microsoft Edge \"Profile 1\"")
for i in "${items[@]}"; do
  expected+=("Web Browsers: $i ... Microsoft Edge is running: close it and wash again")
done
expected+=("Web Browsers: Current profile is Firefox \"default-release\"")
for i in "${items[@]}"; do expected+=("Web Browsers: $i ... OK"); done
expected+=("Web Browsers: Current profile is Firefox \"work\"")
damaged_line=$(grep -F 'Database "' "$work/lines.txt" | head -n 1)
expected+=("$damaged_line" "Web Browsers: History ... Some errors occurred")
for i in "${items[@]:1}"; do expected+=("Web Browsers: $i ... OK"); done
expected+=("Washing is finished")
printf '%s\n' "${expected[@]}" >"$work/expected.txt"
check "the wash lines are exactly the expected ones" diff "$work/expected.txt" "$work/lines.txt"
diff "$work/expected.txt" "$work/lines.txt" | head -n 20
check "the damaged file is named by its path" grep -q 'ff-work\\places.sqlite' <<<"$damaged_line"

for p in Default "Profile 1"; do
  check "$p: no visit left" test "$(count "$chrome/$p/History" 'SELECT count(*) FROM visits')" = 0
  check "$p: no url left" test "$(count "$chrome/$p/History" 'SELECT count(*) FROM urls')" = 0
  check "$p: the cookies of example.com stay, the look-alikes go" \
    test "$(count "$chrome/$p/Network/Cookies" 'SELECT group_concat(host_key) FROM (SELECT host_key FROM cookies ORDER BY host_key)')" = ".example.com,www.example.com"
  check "$p: no autofill entry left" test "$(count "$chrome/$p/Web Data" 'SELECT count(*) FROM autofill')" = 0
  for f in History Network/Cookies "Web Data"; do
    check "$p: no byte of a deleted row in $f or its logs" \
      test -z "$(cat "$chrome/$p/$f"* 2>/dev/null | grep -a -F "$marker")"
  done
  check "$p: Visited Links is gone" test ! -e "$chrome/$p/Visited Links"
  for f in Cache "Code Cache" Sessions; do
    check "$p: $f is emptied and kept" emptied "$chrome/$p/$f"
  done
done
check "Chrome's shared shader cache is gone" test ! -e "$chrome/ShaderCache/data_0"
check "a folder Local State does not name is left" \
  test "$(count "$chrome/Profile 7/History" 'SELECT count(*) FROM urls')" = 1
check "passwords and bookmarks stay byte for byte" test "$logins_before" = \
  "$(sha1sum "$chrome/Default/Login Data" "$chrome/Default/Bookmarks" "$ff_a/logins.json" "$ff_a/key4.db")"
check "the running browser's History is untouched" test "$edge_before" = "$(sha1sum "$held")"
check "the running browser's cache is left for the next wash" test -e "$edge/Default/Cache/Cache_Data/f_000001"
check "the damaged database is untouched" test "$damaged_before" = "$(sha1sum "$ff_work/places.sqlite")"
check "Firefox: the bookmark rows stay row for row" \
  test "$bookmarks_before" = "$(count "$ff_a/places.sqlite" 'SELECT * FROM moz_bookmarks')"
check "Firefox: only the bookmarked place and its origin stay" \
  test "$(count "$ff_a/places.sqlite" 'SELECT (SELECT group_concat(id) FROM moz_places) || "|" || (SELECT group_concat(id) FROM moz_origins)')" = "1|1"
check "Firefox: no visit or input history left" \
  test "$(count "$ff_a/places.sqlite" 'SELECT (SELECT count(*) FROM moz_historyvisits) + (SELECT count(*) FROM moz_inputhistory)')" = 0
check "Firefox: no byte of a deleted row in places.sqlite or its logs" \
  test -z "$(cat "$ff_a/places.sqlite"* | grep -a -F "$marker")"
check "Firefox: the cookies of example.com stay" \
  test "$(count "$ff_a/cookies.sqlite" 'SELECT group_concat(host) FROM moz_cookies')" = ".example.com"
check "Firefox: no form entry left" test "$(count "$ff_a/formhistory.sqlite" 'SELECT count(*) FROM moz_formhistory')" = 0
check "Firefox: the local cache is emptied" emptied "$ff_local/Profiles/a.default-release/cache2"
check "Firefox: the startup cache is emptied" \
  emptied "$ff_local/Profiles/a.default-release/startupCache"
check "Firefox: the session is gone" test ! -e "$ff_a/sessionstore.jsonlz4"
check "Firefox: the absolute profile's cache is emptied" emptied "$ff_work/cache2"

# --- The keep list from the console.
"$wine" "$win_dir\\nimbra-cli.exe" cookies keep Shop.Test >/dev/null 2>&1
check "cookies keep exits 0" test "$?" -eq 0
wine_text "$win_dir\\nimbra-cli.exe" cookies list >"$work/sites.txt"
check "cookies list shows each site with its browsers" \
  grep -qxF "example.com: Google Chrome, Firefox (kept)" "$work/sites.txt"
check "a kept site without cookies is listed as kept" grep -qxF "shop.test: (kept)" "$work/sites.txt"
"$wine" "$win_dir\\nimbra-cli.exe" cookies unkeep example.com >/dev/null 2>&1
check "the keep list file holds what is left" \
  test "$(tr -d '\r' <"$dir/Data/nimbra.sites.txt")" = "shop.test"

echo "web browsers e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
