#!/usr/bin/env bash
# Whole-program scenario of the keys under Wine, on a virtual screen of its own with a window
# manager: Esc closes the tip of the day and the about box; the tip's "Show tips on startup"
# shows in the Settings page's box; Alt with a letter reaches the page's check boxes (a language
# file that gives one an access key), the log's Save... and the Internet Explorer page's Keep...
# wherever the focus is; the tray icon comes back when the shell has started again.
# Usage: keys_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe, the shell's stand-in
#   nimbra_e2e_shell.exe from beside the holder.
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"
# Takes the program's tray icon away and says "TaskbarCreated", as a shell that starts again.
shell="$(dirname "$2")/nimbra_e2e_shell.exe"

page_x=158
page_y=78
install_program
# A language whose Settings page box "Hide window when minimized" has the access key H, which
# the menu bar's "&Help" has too: the page's box comes first.
printf '[Info]\r\nLanguage=Keys\r\n[frmMain]\r\nchbOptHide=&Hide window when minimized\r\n' \
  >"$dir/Data/Lang/keys.lng"
{
  printf '[General]\r\nAutorun=0\r\nLang_File=keys.lng\r\n'
  printf '[Interface]\r\nPage_Index=6\r\nWindow_X=0\r\nWindow_Y=0\r\nWindow_W=1000\r\n'
  printf 'Window_H=740\r\nResolution=1024x768\r\nLog_Minimize=1\r\nTips=1\r\nHide=1\r\n'
} >"$dir/nimbra.ini"
# Presses keys in the window of that title once it shows.
keys_to() { # keys_to TITLE KEYS...
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -1)
  shift
  [ -n "$window" ] && activate "$window" && xdotool key "$@"
}

start
# The tip of the day shows a moment after the start; its box is checked, as the option is.
check "the tip of the day shows at the start" within 20 title_shown '^Tip$'
tip=$(xdotool search --onlyvisible --name '^Tip$' | head -1)
activate "$tip"
xdotool mousemove --window "$tip" 16 205 click 1 # "Show tips on startup": now unchecked
sleep 0.3
keys_to '^Tip$' Escape
check "Esc closes the tip of the day" within 10 title_gone '^Tip$'
# Closing the tip when Esc did not: the rest goes on.
title_shown '^Tip$' && keys_to '^Tip$' Return
activate "$wid"
# The Settings page's box shows the tip's choice: a click on it turns the option on again.
click_page 20 57
sleep 0.3

xdotool key alt+h
sleep 0.5
xdotool key Escape # the Help menu, had Alt+H gone to the menu bar
xdotool key alt+s
check "Alt+S opens the log's Save dialog" within 20 title_shown '^Please, choose file to save the log$'
keys_to '^Please, choose file to save the log$' Escape
within 10 title_gone '^Please, choose file to save the log$'

activate "$wid"
xdotool mousemove --window "$wid" 60 $(($(nav_y 1) + menu_bar)) click 1 # Internet Explorer
sleep 0.5
xdotool key alt+k
check "Alt+K opens the Cookies dialog of the Internet Explorer page" within 20 title_shown '^Cookies$'
keys_to '^Cookies$' Escape
within 10 title_gone '^Cookies$'

activate "$wid"
xdotool key alt+h a
check "the about box opens from the Help menu" within 20 title_shown '^About\.\.\.$'
keys_to '^About\.\.\.$' Escape
check "Esc closes the about box" within 10 title_gone '^About\.\.\.$'
title_shown '^About\.\.\.$' && keys_to '^About\.\.\.$' Return

# A shell that starts again has lost the icon and says so: the icon comes back.
tray_window() { xdotool search --onlyvisible --name '^Wine System Tray$' | head -1; }
check "the shell's stand-in takes the icon away" "$wine" "$shell" "$title"
icon_back() { "$wine" "$shell" "$title" has; }
check "the icon is added again once the shell has started again" within 10 icon_back
tray=$(tray_window)
[ -n "$tray" ] && xdotool mousemove --window "$tray" 10 10 click 1
check "after the shell started again the icon is back: a click on it minimises the window" \
  within 10 title_gone "^$title\$"
tray=$(tray_window)
[ -n "$tray" ] && xdotool mousemove --window "$tray" 10 10 click 1
within 10 title_shown "^$title\$"

close
check "the tip's choice went through the Settings page's box" ini_is Interface Tips 1
check "Alt+H on the Settings page cleared its box" ini_is Interface Hide 0

echo "keys e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
