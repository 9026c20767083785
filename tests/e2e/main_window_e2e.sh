#!/usr/bin/env bash
# Whole-program scenario of the main window under Wine, on a virtual screen of its own with a
# window manager: the real nimbra.exe driven from outside with xdotool as a user meets it (start
# and close, the navigation buttons, the log splitter, the minimum size, /min, /resetwindow, a
# saved geometry of another screen size, a second start), checked by the settings file it writes
# at exit and by what the screen shows. Saves a screenshot of the window on every page.
# Usage: main_window_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshots go to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=$3
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

# A display, a window manager and a prefix of its own, whatever the caller runs in: the window
# manager gives the window its frame and activation, and nothing else draws on this screen.
source "$here/desktop.sh"
install_program

# check_setting DESCRIPTION KEY VALUE: a check that names the value found when it fails.
check_setting() {
  local found
  found=$(setting "$2")
  check "$1 ($2 is ${found:-missing})" test "$found" = "$3"
}
write_interface() { # write_interface KEY=VALUE...: a settings file with only these values, no tips
  { printf '[Interface]\r\nTips=0\r\n'; printf '%s\r\n' "$@"; } >"$dir/nimbra.ini"
}

# Points at a control as a user does before pressing it, waits for it to light up, then clicks.
hover_and_click() { # hover_and_click CLIENT_X CLIENT_Y
  local before
  before=$(window_pixels "$wid")
  xdotool mousemove --window "$wid" "$1" $(($2 + menu_bar))
  wait_redrawn "$wid" "$before" || return 1
  before=$(window_pixels "$wid")
  xdotool click 1
  wait_redrawn "$wid" "$before"
}
# The splitter's top in client coordinates, found by its grip in the middle of the bar.
splitter_top() {
  local row
  row=$(splitter_grip_row) # which fails on the picture cut short once the grip is found
  [ -n "$row" ] && echo $((row - 1 - menu_bar))
}
splitter_moved_from() { local top; top=$(splitter_top) && [ "$top" != "$1" ]; }

# --- Start-up: the title, the first page of a fresh install, the settings written at exit.
write_interface
start
check "the window is titled \"$title\"" test "$(xdotool getwindowname "$wid")" = "$title"
check "one main window" test "$(xdotool search --name "^$title\$" | wc -l)" -eq 1
pointer_away
screenshot "$shots/page-0.png"
close
check "closing writes the settings file" test -f "$dir/nimbra.ini"
check_setting "a first start is on page 0" Page_Index 0
check_setting "the window's default size is saved" Window_W 640
check_setting "the default height is saved" Window_H 480
check_setting "the screen size is saved with it" Resolution 1024x768

# --- Navigation: each page's button, one start each (the saved page is the one shown at the
# next start); a screenshot of the window on every page. Most clicks hit a button's middle row;
# two hit a button's first and last rows, which pins down the window-to-client offset.
pages=( # page, row of the button clicked
  "1 0" "2 12" "5 24" "3 12" "4 12" "7 12" "6 12" "8 12" "0 12")
for row in "${pages[@]}"; do
  read -r page inside <<<"$row"
  start
  check "page $page's button lights up and is pressed" hover_and_click 80 "$(nav_y "$page" "$inside")"
  pointer_away
  screenshot "$shots/page-$page.png"
  close
  check_setting "page $page's button saves Page_Index=$page" Page_Index "$page"
done

# --- A navigation button's tooltip shows beside the column, level with its button, so that a
# click on the next row right after hovering reaches that row's button.
# The program's shown windows other than the main one: its tooltip.
tooltip_left() {
  local window
  for window in $(xdotool search --onlyvisible --class nimbra 2>/dev/null); do
    [ "$window" = "$wid" ] && continue
    xwininfo -id "$window" | awk '/Absolute upper-left X/ { print $NF }'
    return 0
  done
  return 1
}
window_left() { xwininfo -id "$wid" | awk '/Absolute upper-left X/ { print $NF }'; }
write_interface
start
xdotool mousemove --window "$wid" 80 $(($(nav_y 0) + menu_bar)) sleep 0.3 \
  mousemove --window "$wid" 82 $(($(nav_y 0) + menu_bar))
check "a navigation button's tooltip shows" within 10 tooltip_left
tip_left=$(tooltip_left)
check "the tooltip is beside the column (at $tip_left, the window at $(window_left))" \
  test "${tip_left:-0}" -ge $(($(window_left) + 155))
xdotool mousemove --window "$wid" 82 $(($(nav_y 1) + menu_bar)) click 1
close
check_setting "a click on the next row right after hovering shows its page" Page_Index 1

# --- The splitter: a drag sets the log's height; a click collapses the log, another brings it
# back; each state survives a restart.
write_interface
start
top=$(splitter_top)
check "the splitter's grip is on the screen" test -n "$top"
if [ -n "$top" ]; then
  # The program reads the cursor when it handles each event: let it handle one before the next.
  xdotool mousemove --window "$wid" 393 $((top + 2 + menu_bar)) mousedown 1
  sleep 0.3
  xdotool mousemove_relative -- 0 -25
  sleep 0.2
  xdotool mousemove_relative -- 0 -25
  sleep 0.3
  xdotool mouseup 1
  check "a drag moves the splitter" within 10 splitter_moved_from "$top"
fi
close
check_setting "dragging 50 pixels up makes the log 140 high" Log_Height 140
check_setting "a drag does not collapse the log" Log_Minimize 0
for step in collapse restore; do
  start
  top=$(splitter_top)
  [ -n "$top" ] && xdotool mousemove --window "$wid" 393 $((top + 2 + menu_bar)) click 1
  check "a click on the splitter moves it ($step)" within 10 splitter_moved_from "$top"
  [ "$step" = collapse ] && pointer_away && screenshot "$shots/log-collapsed.png"
  close
  if [ "$step" = collapse ]; then
    check_setting "a click collapses the log to 42" Log_Height 42
    check_setting "the collapsed log is saved as such" Log_Minimize 1
    check_setting "the height before the collapse is kept" Log_Height_Prev 140
  else
    check_setting "a second click restores the height" Log_Height 140
    check_setting "the restored log is no longer collapsed" Log_Minimize 0
  fi
done

# --- The minimum size: a resize far below it still saves at least 640 x 400.
start
xdotool windowsize "$wid" 300 200
check "the window manager resized the window" within 10 width_is = 300
close
check "the saved width is at least 640" test "$(setting Window_W)" -ge 640
check "the saved height is at least 400" test "$(setting Window_H)" -ge 400

# --- /min: the window starts minimised, and hidden since "Hide" is on by default; a second
# start ends at once and brings the running window forward: still one main window.
write_interface
launch /min
first=$pid
hidden_window=$(timeout 60 xdotool search --sync --name "^$title\$" | head -1)
check "/min creates the window" test -n "$hidden_window"
# Nothing tells from outside that the start has finished hiding the window: watch it a while.
stays_hidden() { ! within 2 xdotool search --onlyvisible --name "^$title\$"; }
check "/min keeps the window off the screen" stays_hidden
launch
second=$pid
check "a second start ends within 20 seconds" within 20 ended "$second"
wait "$second" 2>/dev/null
check "a second start leaves the first running" kill -0 "$first"
pid=$first
wait_window
check "a second start brings the window forward" test "$wid" = "$hidden_window"
check "still one main window" test "$(xdotool search --name "^$title\$" | wc -l)" -eq 1
close

# --- /resetwindow replaces a saved odd geometry with 640 x 480 centred. A geometry saved for
# another screen size is not used either: the window shows where /resetwindow puts it.
on_screen() { xwininfo -id "$wid" | grep -E 'Absolute|Width:|Height:'; }
odd_geometry=(Window_X=5 Window_Y=7 Window_W=700 Window_H=500)
write_interface "${odd_geometry[@]}" Resolution=1024x768
start /resetwindow
centred=$(on_screen)
close
for expected in Window_X=192 Window_Y=144 Window_W=640 Window_H=480 Resolution=1024x768; do
  check_setting "/resetwindow saves $expected" "${expected%%=*}" "${expected#*=}"
done
write_interface "${odd_geometry[@]}" Resolution=800x600
start
check "a geometry saved at 800x600 shows 640 x 480 centred" test "$(on_screen)" = "$centred"
close
check_setting "the screen size is saved again" Resolution 1024x768

echo "main window e2e: $passed passed, $failed failed (screenshots in $shots)"
[ "$failed" -eq 0 ]
