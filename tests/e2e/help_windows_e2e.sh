#!/usr/bin/env bash
# Whole-program scenario of the tip of the day, the about box and the help pages under Wine, on a
# virtual screen of its own with a window manager: the real nimbra.exe driven with the keyboard
# as a user does (the tip at start-up, the Help menu's "About...", "Tips..." and "Contents", F1,
# Enter, the access keys), checked by the windows that show and by what the program writes: the
# number of the tip seen last in the tips file, the "Show tips on startup" choice in the settings
# file, and the help page handed to the web browser; without a browser for .htm files, F1 tells
# where the help page is. Saves a screenshot of each window.
# Usage: help_windows_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshots go to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=$3
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"

install_program
tips="$dir/Data/Help/tips.ini"

use_noting_browser

info() { # info KEY: a value of the tips file's [Info]
  tr -d '\r' <"$tips" | awk -F= -v key="$1" '/^\[/ { inside = ($0 == "[Info]") } inside && $1 == key { print $2 }'
}
# The tips file is written as the tip closes, which may land just after its window is gone.
last_is() { test "$(info Last)" = "$1"; }
# A dialog from the Help menu: ACCESS_KEY WINDOW_TITLE; prints the dialog's window.
from_help_menu() {
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1
  xdotool key alt+h
  sleep 0.3 # the menu opens on the X side before the entry's key reaches it
  xdotool key "$1"
  timeout 10 xdotool search --sync --onlyvisible --name "$2" | head -1
}

printf '[Interface]\r\nTips=1\r\n' >"$dir/nimbra.ini"
start
check "the main window shows" test -n "$wid"

check "no tip was seen yet" test "$(info Last)" = 0
# One tick after the first activation, with "Show tips on startup" set: the tip of the day.
check "the tip of the day shows at start-up" within 20 title_shown '^Tip$'
start_tip=$(xdotool search --onlyvisible --name '^Tip$' | head -1)
if [ -n "$start_tip" ]; then
  within 10 framed "$start_tip"
  timeout 10 xdotool windowactivate --sync "$start_tip" key Return >/dev/null 2>&1
  check "OK closes the start-up tip" within 10 title_gone '^Tip$'
fi
check "the start-up tip is the first one" within 10 last_is 1

# F1 opens the help page of the page shown (the Windows page of a first start); Help > Contents
# opens the index.
timeout 10 xdotool windowactivate --sync "$wid" key F1 >/dev/null 2>&1
check "F1 opens the shown page's help" within 20 opened_page windows.htm
forget_opened_page
timeout 10 xdotool windowactivate --sync "$wid" >/dev/null 2>&1
xdotool key alt+h
sleep 0.3
xdotool key c
check "Help > Contents opens the help index" within 20 opened_page index.htm

about=$(from_help_menu a '^About...$')
check "Help > About... shows the about box" test -n "$about"
if [ -n "$about" ]; then
  within 10 framed "$about"
  sleep 0.3
  screenshot "$shots/dialog-about.png" "$about"
  xdotool key Return
  check "Enter closes the about box" within 10 title_gone '^About...$'
fi

tip=$(from_help_menu t '^Tip$')
check "Help > Tips... shows the tip of the day" test -n "$tip"
if [ -n "$tip" ]; then
  within 10 framed "$tip"
  xdotool key alt+n # Next
  sleep 0.3
  screenshot "$shots/dialog-tip.png" "$tip"
  # "Show tips on startup" is the tip window's check box: space toggles the focused box, so
  # click it instead: it sits at the window's lower left.
  xdotool mousemove --window "$tip" 18 205 click 1
  sleep 0.3
  xdotool key Return
  check "OK closes the tip window" within 10 title_gone '^Tip$'
fi
check "the tip on screen when it closed is the last one seen" within 10 last_is 3

# With no program for .htm files F1 says where the help page is instead of doing nothing.
"$wine" reg delete 'HKCR\.htm' /f >/dev/null 2>&1
forget_opened_page
timeout 10 xdotool windowactivate --sync "$wid" key F1 >/dev/null 2>&1
check "without a browser F1 tells where the help page is" within 20 title_shown '^Nimbra 2004$'
told=$(xdotool search --onlyvisible --name '^Nimbra 2004$' | head -1)
if [ -n "$told" ]; then
  within 10 framed "$told"
  sleep 0.3
  screenshot "$shots/message-help-not-shown.png" "$told"
  xdotool key Return
  check "the message closes with Enter" within 10 title_gone '^Nimbra 2004$'
fi
check "and no browser was started" test ! -e "$browser/opened.txt"

close
check "the tip window's check box is the start-up option" test "$(setting Tips)" = 0

# In German, the help of a page comes from the German help folder where it has the page, and from
# the main one where it has not: the Web Browsers page (saved as page 8) has a German page, the
# Windows page has none.
use_noting_browser
forget_opened_page
printf '[General]\r\nLang_File=deutsch.lng\r\n[Interface]\r\nTips=0\r\nPage_Index=8\r\n' >"$dir/nimbra.ini"
start
check "the main window shows in German" test -n "$wid"
timeout 10 xdotool windowactivate --sync "$wid" key F1 >/dev/null 2>&1
check "F1 on the Web Browsers page opens its German help" within 20 opened_page 'Deutsch\browsers.htm'
forget_opened_page
source "$here/navigation.sh"
xdotool mousemove --window "$wid" 80 $(($(nav_y 0) + menu_bar)) click 1 # Windows
timeout 10 xdotool windowactivate --sync "$wid" key F1 >/dev/null 2>&1
check "F1 on the Windows page opens the English page of the main help folder" \
  within 20 opened_page windows.htm
close

echo "help windows e2e: $passed passed, $failed failed (screenshots in $shots)"
[ "$failed" -eq 0 ]
