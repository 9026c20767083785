#!/usr/bin/env bash
# Whole-program scenario under Wine: every move, resize, scroll and show leaves the main window as
# a fresh paint draws it. The real nimbra.exe is maximised, restored, shrunk and grown, its log
# splitter dragged, a page first visited after a resize and the Settings page wheel-scrolled, with
# xdotool; after each step the window's picture is compared with the one it shows once it and
# every control in it have been drawn whole again. Saves both pictures and their difference when
# they differ.
# Usage: repaint_e2e.sh NIMBRA_EXE WINE_LOADER CLOSER_EXE
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=$2
closer=$3
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"
install_program
exec 3>&1 # what a failed comparison says, past the checks' silence

# The window's picture once it has held still for a moment.
settled() { # settled FILE
  local previous="" current deadline=$(($(date +%s) + 10))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    current=$(window_pixels "$wid")
    [ -n "$current" ] && [ "$current" = "$previous" ] && break
    previous=$current
    sleep 0.3
  done
  import -window "$wid" +repage -strip "$1" 2>/dev/null
}
# The picture after STEP against the one after a forced whole repaint: no pixel may differ.
drawn_as_fresh() { # drawn_as_fresh STEP
  local after="$shots/repaint-$1.png" fresh="$shots/repaint-$1-fresh.png" differing
  pointer_away
  settled "$after"
  "$wine" "$closer" "$title" 10000 redraw >/dev/null 2>&1
  settled "$fresh"
  differing=$(compare -metric AE "$after" "$fresh" "$shots/repaint-$1-diff.png" 2>&1 >/dev/null)
  if [ "$differing" = 0 ]; then
    rm -f "$after" "$fresh" "$shots/repaint-$1-diff.png"
    return 0
  fi
  echo "  $1: $differing pixels differ from a fresh paint (see $after)" >&3
  return 1
}
# The window's outer frame, as the window manager has it.
frame_top_centre() {
  local x y w top
  read -r x y < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ { x = $NF }
                                              /Absolute upper-left Y/ { print x, $NF }')
  w=$(xwininfo -id "$wid" | awk '/Width:/ { print $NF }')
  top=$(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g' | awk '{ print $3 }')
  echo $((x + w / 2)) $((y - top / 2))
}
# A double click on the title bar maximises the window, another restores it.
toggle_maximised() {
  local x y
  read -r x y < <(frame_top_centre)
  xdotool mousemove "$x" "$y" click --repeat 2 --delay 80 1
}
show_page() { # show_page PAGE: its navigation button, as a user clicks it
  xdotool mousemove --window "$wid" 80 $(($(nav_y "$1") + menu_bar)) click 1
}
resize_to() { # resize_to WIDTH HEIGHT (the client's)
  xdotool windowsize "$wid" "$1" "$2"
  within 10 width_is = "$1"
}

printf '[Interface]\r\nTips=0\r\n' >"$dir/nimbra.ini"
start
within 10 "$wine" "$closer" "$title" 10000 shown
for page in 5 0 3; do
  show_page "$page"
  toggle_maximised
  within 10 width_is -gt 900
  check "page $page maximised is drawn as a fresh paint" drawn_as_fresh "maximised-$page"
  toggle_maximised
  within 10 width_is -lt 900
  check "page $page restored is drawn as a fresh paint" drawn_as_fresh "restored-$page"
done

show_page 5
resize_to 640 400
check "the Scripts page shrunk is drawn as a fresh paint" drawn_as_fresh shrunk-5
resize_to 800 560
check "the Scripts page grown is drawn as a fresh paint" drawn_as_fresh grown-5

# The log splitter of the Files Encryption page dragged up.
show_page 3
pointer_away
xdotool mousemove --window "$wid" 393 $(($(splitter_grip_row) + 2)) mousedown 1
sleep 0.3
xdotool mousemove_relative -- 0 -30
sleep 0.3
xdotool mouseup 1
check "Files Encryption after a splitter drag is drawn as a fresh paint" drawn_as_fresh splitter-3

# A first visit to the Autorun Manager page after a resize.
resize_to 700 500
show_page 4
check "a first visit to Autorun Manager after a resize is drawn as a fresh paint" \
  drawn_as_fresh first-visit-4

# The Settings page scrolled by the wheel in a window too low for it.
show_page 6
resize_to 700 420
for turn in 1 2 3; do
  xdotool mousemove --window "$wid" 400 200 click 5
  check "the Settings page after wheel turn $turn is drawn as a fresh paint" \
    drawn_as_fresh "wheel-$turn-6"
done
xdotool mousemove --window "$wid" 400 200 click 4
check "the Settings page wheeled back is drawn as a fresh paint" drawn_as_fresh wheel-back-6
close

echo "repaint e2e: $passed passed, $failed failed (screenshots in $shots)"
[ "$failed" -eq 0 ]
