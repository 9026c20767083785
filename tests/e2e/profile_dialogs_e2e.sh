#!/usr/bin/env bash
# Whole-program scenario of the profile dialogs under Wine, on a virtual screen of its own with a
# window manager: the real nimbra.exe driven with xdotool from the Other Programs page. "Find
# profiles" finds the seeded profile folders, OK stores them, Cancel and Esc store nothing, the
# abort combination stops a search, and a wash then washes the stored profile. Saves a
# screenshot of each dialog with its found profile.
# Usage: profile_dialogs_e2e.sh NIMBRA_EXE WINE_LOADER
#   nimbra-cli.exe, when it lies beside nimbra.exe, runs the wash; the screenshots go to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=$2
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"

ini="$dir/nimbra.ini"
mozilla='Netscape / Mozilla profiles'
opera='Opera profiles'

install_program

# The profiles to be found, and the abort combination Ctrl+F9 (F9 is the list's ninth entry).
mkdir -p "$c/Seeded/x.slt" "$c/Seeded/Opera Profile"
printf 'cookie\r\n' >"$c/Seeded/x.slt/cookies.txt"
printf '[User Prefs]\r\n' >"$c/Seeded/Opera Profile/opera6.ini"
printf '[Interface]\r\nTips=0\r\n[Options:Keys]\r\nAbort_Key=8\r\nAbort_Ctrl=1\r\n' >"$ini"

pid=""
wid=""
# A section of the settings file, one "key=value" a line.
section() {
  tr -d '\r' <"$ini" | awk -v name="[$1]" '/^\[/ { inside = ($0 == name) } inside && !/^\[/'
}

dialog=""
shown() { dialog=$(xdotool search --onlyvisible --name "^$1\$" | head -1) && [ -n "$dialog" ]; }
gone() { title_gone "^$1\$"; }
# Points at a control of the main window as a user does, lets it light up, then clicks.
click_main() { # click_main CLIENT_X CLIENT_Y
  xdotool mousemove --window "$wid" "$1" $(($2 + menu_bar))
  wait_settled "$wid" 60 0.5
  xdotool click 1
  wait_settled "$wid" 60 0.5
}
# Opens a dialog with its "Profiles..." button on the Other Programs page.
open_dialog() { # open_dialog TITLE BUTTON_Y
  click_main 416 "$2"
  within 20 shown "$1" && return 0
  # What the screen showed instead, for the one who reads the failure.
  import -window root "$shots/failed-$(date +%s).png"
  return 1
}
click_at() { [ -n "$dialog" ] && xdotool mousemove --window "$dialog" "$1" "$2" click 1; }
# The dialog's pixels stop changing (a search has ended once its folder label stands still).
settled() { wait_settled "$dialog" 60 0.5; }
find_profiles() {
  click_at 55 307
  settled
}
# The dialog, with the pointer away and the window still.
screenshot() { # screenshot FILE
  xdotool mousemove 1020 760
  settled
  screenshot_window "$1" "$dialog"
}
ok() { click_at 338 363; }
cancel() { click_at 422 363; }
first_item() { click_at 90 94; }
first_check() { click_at 26 94; }

# --- Netscape/Mozilla: the search finds the seeded folder; OK stores it.
use_noting_browser
start
click_main 80 "$(nav_y 2)"
check "the page's Profiles... button opens the dialog" open_dialog "$mozilla" 158
check "the search comes to an end" find_profiles
first_item
screenshot "$shots/dialog-mozilla-profiles.png"
ok
check "OK closes the dialog" within 10 gone "$mozilla"
check "OK stores the found folder" test "$(section Other:NSProfiles)" = '0=C:\Seeded\x.slt'

# --- Cancel after unchecking it, and Esc, leave the settings file as it is.
stored=$(md5sum <"$ini")
open_dialog "$mozilla" 158
first_check
cancel
check "Cancel closes the dialog" within 10 gone "$mozilla"
check "Cancel stores nothing" test "$(md5sum <"$ini")" = "$stored"
open_dialog "$mozilla" 158
# F1 in a dialog is its Help button: the dialog's own help page.
timeout 10 xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "^$mozilla\$" | head -1)" \
  key F1 >/dev/null 2>&1
check "F1 in the dialog opens its help page" within 20 opened_page ns_profiles.htm
timeout 10 xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "^$mozilla\$" | head -1)" \
  key Escape >/dev/null 2>&1
check "Esc closes the dialog" within 10 gone "$mozilla"
check "Esc stores nothing" test "$(md5sum <"$ini")" = "$stored"

# --- Opera: a folder holding opera6.ini is a profile.
check "the Opera Profiles... button opens its dialog" open_dialog "$opera" 250
check "the Opera search comes to an end" find_profiles
first_item
screenshot "$shots/dialog-opera-profiles.png"
ok
check "OK closes the Opera dialog" within 10 gone "$opera"
check "OK stores the Opera folder" test "$(section Other:OperaProfiles)" = '0=C:\Seeded\Opera Profile'
close

# --- A wash of the stored profile (only Netscape/Mozilla cookies checked).
if [ -f "$build/nimbra-cli.exe" ]; then
  cp "$build/nimbra-cli.exe" "$dir/"
  {
    tr -d '\r' <"$ini" | awk '/^\[/ { skip = ($0 ~ /^\[(Windows|IE|Other)\]$/) } !skip' |
      sed 's/$/\r/'
    option_section Windows 12
    option_section IE 7
    option_section Other 19 1
    option_section Browsers 10
  } >"$ini.new" && mv "$ini.new" "$ini"
  washed=$("$wine" 'C:\Nimbra\nimbra-cli.exe' wash --yes 2>&1)
  status=$?
  if ! check "the wash deletes the stored profile's cookies" test ! -e "$c/Seeded/x.slt/cookies.txt"; then
    # What the wash said and what it was given, for the one who reads the failure.
    echo "the wash ended with $status and said:"
    echo "$washed" | tail -20
    echo "with these settings:"
    tr -d '\r' <"$ini"
  fi
fi

# --- The abort combination held while a search runs: Yes to the question ends it early, with
# only part of a tree of 40 profiles found.
for a in $(seq 1 40); do
  mkdir -p "$c/Big/a$a/p$a.slt"
  for b in $(seq 1 50); do echo "$c/Big/a$a/b$b"; done
done | xargs mkdir -p
start
open_dialog "$mozilla" 158
click_at 55 307
xdotool keydown ctrl F9
check "the abort combination asks whether to abort" within 20 shown 'Nimbra 2004'
xdotool keyup F9 ctrl
timeout 10 xdotool windowactivate --sync "$dialog" key Return
shown "$mozilla"
check "Yes ends the search" settled
ok
check "OK after an aborted search closes the dialog" within 10 gone "$mozilla"
found=$(section Other:NSProfiles | wc -l)
check "the aborted search found part of the tree ($found profiles)" test "$found" -lt 40
close

echo "profile dialogs e2e: $passed passed, $failed failed (screenshots in $shots)"
[ "$failed" -eq 0 ]
