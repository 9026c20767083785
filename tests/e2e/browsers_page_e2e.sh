#!/usr/bin/env bash
# Whole-program scenario of the Web Browsers page under Wine, on a virtual screen of its own with
# a window manager: a Chrome profile found from Local State and a Firefox profile from
# profiles.ini, each with cookies. The page lists them; a click on a family's box writes its flag
# to the settings file; Keep sites... opens the dialog of every site with cookies, and a site
# checked there reaches the keep list of sites. Screenshots of the page and the dialog are saved.
# Usage: browsers_page_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshots go to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=$3
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"
command -v sqlite3 >/dev/null || { echo "browsers page e2e: needs the sqlite3 program"; exit 1; }

page_x=158
page_y=78
box_dx=7
box_dy=9
# In the 1000-pixel window the page is this much wider than designed.
wider=343

install_program

win_local=$(wine_text cmd /c 'echo %LOCALAPPDATA%')
win_roaming=$(wine_text cmd /c 'echo %APPDATA%')
chrome="$(unix_path "$win_local")/Google/Chrome/User Data"
firefox="$(unix_path "$win_roaming")/Mozilla/Firefox"
cleanup() {
  rm -rf "$dir" "$chrome" "$firefox"
  nimbra_wine_cleanup
}
trap cleanup EXIT

database() { # database PATH SQL
  mkdir -p "$(dirname "$1")"
  sqlite3 "$1" "$2" >/dev/null
}
mkdir -p "$chrome"
printf '{"profile":{"info_cache":{"Default":{"name":"Person 1"}}}}' >"$chrome/Local State"
database "$chrome/Default/Network/Cookies" "CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE cookies(creation_utc INTEGER NOT NULL,host_key TEXT NOT NULL,top_frame_site_key TEXT NOT NULL,name TEXT NOT NULL,value TEXT NOT NULL,encrypted_value BLOB NOT NULL,path TEXT NOT NULL,expires_utc INTEGER NOT NULL,is_secure INTEGER NOT NULL,is_httponly INTEGER NOT NULL,last_access_utc INTEGER NOT NULL,has_expires INTEGER NOT NULL,is_persistent INTEGER NOT NULL,priority INTEGER NOT NULL,samesite INTEGER NOT NULL,source_scheme INTEGER NOT NULL,source_port INTEGER NOT NULL,last_update_utc INTEGER NOT NULL,source_type INTEGER NOT NULL,has_cross_site_ancestor INTEGER NOT NULL);
INSERT INTO cookies VALUES(1,'.example.com','','sid','a',x'','/',0,1,1,0,1,1,1,0,2,443,0,0,0);
INSERT INTO cookies VALUES(2,'news.test','','pref','b',x'','/',0,1,1,0,1,1,1,0,2,443,0,0,0);"
printf '[Profile0]\r\nName=default-release\r\nIsRelative=1\r\nPath=Profiles/a.default-release\r\n' \
  >"$(mkdir -p "$firefox" && echo "$firefox")/profiles.ini"
database "$firefox/Profiles/a.default-release/cookies.sqlite" "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, originAttributes TEXT NOT NULL DEFAULT '', name TEXT, value TEXT, host TEXT, path TEXT, expiry INTEGER, lastAccessed INTEGER, creationTime INTEGER, isSecure INTEGER, isHttpOnly INTEGER, inBrowserElement INTEGER DEFAULT 0, sameSite INTEGER DEFAULT 0, schemeMap INTEGER DEFAULT 0, CONSTRAINT moz_uniqueid UNIQUE (name, host, path, originAttributes));
INSERT INTO moz_cookies(name,value,host,path) VALUES('s','a','.example.com','/'),('t','c','shop.test','/');"

pid=""
wid=""
option() { # option INDEX: a box's flag in [Browsers] of the settings file
  tr -d '\r' <"$dir/nimbra.ini" 2>/dev/null |
    awk -F= -v key="Option_$1" '/^\[/ { inside = ($0 == "[Browsers]") } inside && $1 == key { print $2 }'
}
option_is() { [ "$(option "$1")" = "$2" ]; }
{
  printf '[Interface]\r\nPage_Index=8\r\nWindow_X=0\r\nWindow_Y=0\r\n'
  printf 'Window_W=1000\r\nWindow_H=740\r\nResolution=1024x768\r\nTips=0\r\n'
} >"$dir/nimbra.ini"

# --- The page: the saved page shows at start with the new items' defaults; a click on the
# Firefox family's history box clears it, one on the Chromium family's form box sets it.
start
xdotool mousemove 1020 760
sleep 0.5
screenshot "$shots/main-window-web-browsers.png"
click_page $((14 + box_dx)) $((238 + box_dy))  # chBrowser(5): Firefox history
click_page $((220 + box_dx)) $((166 + box_dy)) # chBrowser(4): Chromium forms
close
check "the Web Browsers page is saved as the page shown" \
  test "$(tr -d '\r' <"$dir/nimbra.ini" | sed -n 's/^Page_Index=//p')" = 8
check "a click on the Firefox history box clears its flag" option_is 5 0
check "a click on the Chromium form box sets its flag" option_is 4 1
check "an unclicked box keeps its default (checked)" option_is 0 1
check "an unclicked form box keeps its default (cleared)" option_is 9 0

# --- The dialog: every site with cookies, sorted; checking shop.test (the third row, after
# example.com and news.test) keeps it.
start
click_page $((435 + wider + 45)) $((30 + 11)) # Keep sites...
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Keep sites$' | head -1)
check "Keep sites... opens the Keep sites dialog" test -n "$dialog"
if [ -n "$dialog" ]; then
  within 10 framed "$dialog"
  xdotool mousemove --window "$dialog" $((16 + 11)) $((86 + 2 + 2 * 16 + 8)) click 1
  xdotool mousemove --window "$dialog" 300 370
  sleep 0.3
  screenshot "$shots/dialog-keep-sites.png" "$dialog"
  xdotool key Return # Enter is the dialog's OK
  check "OK closes the dialog" within 10 window_gone "$dialog"
fi
check "the site checked reaches the keep list of sites" \
  within 10 grep -qx $'shop.test\r' "$dir/Data/nimbra.sites.txt"
check "only the site checked is kept" test "$(grep -c . "$dir/Data/nimbra.sites.txt")" = 1
close
check "the page and the dialog were photographed" \
  test -s "$shots/main-window-web-browsers.png" -a -s "$shots/dialog-keep-sites.png"

echo "browsers page e2e: $passed passed, $failed failed (screenshots in $shots)"
[ "$failed" -eq 0 ]
