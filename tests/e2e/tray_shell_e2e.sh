#!/usr/bin/env bash
# Whole-program scenario of the tray icon and the shell under Wine, on a virtual screen of its own
# with a window manager. A stand-in notification area placed before Wine's own refuses the icon at
# the start, as at a logon whose shell is not up yet: minimising then leaves the window on the task
# bar; once the stand-in goes (silently, no "TaskbarCreated"), the program's own retry adds the icon
# and minimising hides the window again. The icon's menu, opened by the shell's notification while
# another program is in front, brings the program to the foreground and closes on Esc. A stand-in
# that listens hears the icon's new tip when the language changes the window's caption.
# Usage: tray_shell_e2e.sh NIMBRA_CLI_EXE TRAY_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the stand-in notification area
#   is TRAY_EXE, the shell's and the closer's stand-ins beside it.
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
area=$2
wine=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"
helpers=$(dirname "$area")
shell="$helpers/nimbra_e2e_shell.exe"
closer="$helpers/nimbra_e2e_closer.exe"
work="$WINEPREFIX/tray-shell" # goes with the prefix
mkdir -p "$work"

page_x=158
page_y=78
install_program
# The language picked below names the window's caption, which is the icon's tip.
printf '[Info]\r\nLanguage=Zweite\r\n[frmMain]\r\n.caption=Nimbra %%lang\r\n' \
  >"$dir/Data/Lang/zweite.lng"
settings_for_page 6 Log_Minimize=1 Hide=1

# The stand-in notification area, started until it stands in, and its end.
area_pid=""
stand_in() { # stand_in refuse|listen: what it says goes to $work/area.txt
  rm -f "$c/area-stop"
  "$wine" "$area" "$1" 'C:\area-stop' >"$work/area.txt" 2>/dev/null &
  area_pid=$!
  within 20 grep -q ready "$work/area.txt" || echo "FAILED to start the stand-in notification area"
}
stand_down() {
  touch "$c/area-stop"
  within 10 ended "$area_pid" || echo "FAILED: the stand-in notification area did not end"
  wait "$area_pid" 2>/dev/null
}
heard() { tr -d '\r' <"$work/area.txt" | grep -qxF "$1"; }
window_state() { "$wine" "$closer" "$title" 5000 state 2>/dev/null | tr -d '\r'; }
state_is() { [ "$(window_state)" = "$1" ]; }
# Stays so for a second: a hide would follow the minimise at once.
stays() { state_is "$1" && sleep 1 && state_is "$1"; }
icon_shown() { "$wine" "$shell" "$title" has; }
tray_click() { # the icon, the first in Wine's notification area
  xdotool mousemove --window "$(xdotool search --onlyvisible --name '^Wine System Tray$' | head -1)" \
    10 10 click 1
}

stand_in refuse
start
check "a refused icon shows in no notification area" title_gone '^Wine System Tray$'
xdotool windowminimize "$wid"
within 10 title_gone "^$title\$"
check "without its icon a minimised window stays on the task bar" stays minimised
activate "$wid"
within 10 state_is shown

stand_down
check "once the notification area takes icons, the program's retry adds the refused one" \
  within 15 icon_shown
xdotool windowminimize "$wid"
check "with its icon there a minimised window leaves the task bar" within 10 state_is hidden
tray_click
check "the icon added by the retry brings the window back" within 10 state_is shown
within 10 title_shown "^$title\$"
activate "$wid"

# The icon's menu while another program is in front, opened by the shell's notification alone:
# the program takes the foreground, as Windows wants for the menu to take the keys and to close
# when the user clicks elsewhere. Wine moves the keyboard only with the X focus, which no program
# takes from another: the Esc is pressed once the window has it.
"$wine" notepad >/dev/null 2>&1 &
notepad_pid=$!
notepad=$(timeout 30 xdotool search --sync --onlyvisible --name 'Notepad$' | head -1)
activate "$notepad"
menu_shown() { "$wine" "$shell" - menu; }
in_front() { "$wine" "$shell" "$title" front; }
xdotool mousemove 400 300
check "the shell's right-click notification opens the icon's menu" "$wine" "$shell" "$title" right-click
check "the icon's menu shows" within 10 menu_shown
check "the icon's menu brings the program to the foreground" in_front
xdotool mousemove 200 200 click 1
check "a click elsewhere closes the icon's menu" within 10 eval '! menu_shown'
"$wine" "$shell" "$title" right-click
check "the icon's menu opens again" within 10 menu_shown
check "opened again, it brings the program to the foreground again" in_front
activate "$wid"
xdotool key Escape
check "Esc closes the icon's menu" within 10 eval '! menu_shown'
menu_shown && xdotool mousemove 200 200 click 1
timeout 10 xdotool windowactivate --sync "$notepad" key alt+F4 >/dev/null 2>&1
within 20 ended "$notepad_pid" || kill "$notepad_pid" 2>/dev/null
wait "$notepad_pid" 2>/dev/null

# A language that names the window's caption: the icon's tip follows it.
activate "$wid"
stand_in listen
click_page 170 143
sleep 0.3
xdotool key z Return
check "the icon's tip is the caption in the language picked" within 10 heard "Nimbra Zweite"
stand_down
title="Nimbra Zweite"
close
check "the language picked is kept" ini_is General Lang_File zweite.lng

echo "tray shell e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
