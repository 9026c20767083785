# Sourced by the scenarios that drive the real program's windows: a virtual screen of their own
# with a window manager and a prefix, and the waits and pictures they need. The caller sets $wine
# (the loader) and $here (its own folder) first; this sets $wineserver and starts a persistent
# server, so that each start of the program takes about a second.

source "$here/../../tools/wine-env.sh"
unset DISPLAY
nimbra_start_display
nimbra_start_window_manager
nimbra_make_prefix
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=$WINESERVER
source "$here/checks.sh"
source "$here/navigation.sh"

within() { # within SECONDS COMMAND...: waits for the command to succeed
  local deadline=$(($(date +%s) + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
within 10 wm_ready || echo "no window manager: the checks that need one will fail"
"$wineserver" -p

ended() { ! kill -0 "$1" 2>/dev/null; }
# The window manager has framed the window.
framed() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '='; }
# A window of that title is on the screen; none is.
title_shown() { xdotool search --onlyvisible --name "$1" >/dev/null; }
title_gone() { ! title_shown "$1"; }

# The window with its frame, from the screen, as the window manager places it.
screenshot_window() { # screenshot_window FILE WINDOW
  local x y w h left right top bottom
  read -r x y < <(xwininfo -id "$2" | awk '/Absolute upper-left X/ { x = $NF }
                                            /Absolute upper-left Y/ { print x, $NF }')
  read -r w h < <(xwininfo -id "$2" | awk '/Width:/ { w = $NF } /Height:/ { print w, $NF }')
  read -r left right top bottom <<<"$(xprop -id "$2" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
  import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" \
    +repage -strip "$1"
}

# (Without a window, import would wait for one to be clicked.)
window_pixels() { [ -n "$1" ] && import -window "$1" -depth 8 rgb:- 2>/dev/null | md5sum; }
# Waits until the window's picture differs from BEFORE and then holds still.
wait_redrawn() { # wait_redrawn WINDOW BEFORE
  local previous current deadline=$(($(date +%s) + 10))
  previous=$2
  while [ "$(date +%s)" -lt "$deadline" ]; do
    current=$(window_pixels "$1")
    if [ "$current" != "$2" ] && [ "$current" = "$previous" ]; then return 0; fi
    previous=$current
    sleep 0.1
  done
  return 1
}

# The program's main window, for scenarios that set $wine, $win_exe (the program as Windows
# names it) and $title (the window's whole title): started until it shows and the window manager
# has framed it ($pid, $wid), and closed as a user closes it.
managed() { framed "$wid"; }
launch() { # launch [SWITCH...]: starts the program in the background; the window is looked for apart
  "$wine" "$win_exe" "$@" >/dev/null 2>&1 &
  pid=$!
}
wait_window() { # the main window once it is shown and framed
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
  [ -n "$wid" ] && within 10 managed
}
start() { # start [SWITCH...]: a start that shows the window, made the active one
  launch "$@"
  wait_window || echo "FAILED to see the main window${*:+ after start $*}"
  timeout 10 xdotool windowactivate --sync "$wid" >/dev/null 2>&1
}
close() {
  timeout 20 xdotool windowactivate --sync "$wid" key alt+F4 >/dev/null 2>&1
  within 30 ended "$pid" || echo "FAILED: the program did not end"
  wait "$pid" 2>/dev/null
}
click_main() { # click_main CLIENT_X CLIENT_Y: a point of the main window's client area
  xdotool mousemove --window "$wid" "$1" $(($2 + menu_bar)) click 1
}
# Points of the page shown, for scenarios that also set $page_x, $page_y (where the page starts
# in the window's client area) and $menu_bar (its height).
click_page() { # click_page PAGE_X PAGE_Y
  xdotool mousemove --window "$wid" $((page_x + $1)) $((page_y + $2 + menu_bar)) click 1
}
type_into() { # type_into PAGE_X PAGE_Y TEXT: replaces a field's text
  click_page "$1" "$2"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 10 "$3"
}

# A web browser for the help pages: a batch file, registered for ".htm", that notes the page it is
# given; opened_page FILE tells whether that help page was the last one it got.
use_noting_browser() {
  browser="$WINEPREFIX/drive_c/browser"
  mkdir -p "$browser"
  printf '@echo %%~1>C:\\browser\\opened.txt\r\n' >"$browser/open.bat"
  "$wine" reg add 'HKCR\.htm' /ve /d nimbratest.htm /f >/dev/null 2>&1
  "$wine" reg add 'HKCR\nimbratest.htm\shell\open\command' /ve /d '"C:\browser\open.bat" "%1"' \
    /f >/dev/null 2>&1
}
opened_page() { tr -d '\r' <"$browser/opened.txt" 2>/dev/null | grep -qiF "Help\\$1"; }
forget_opened_page() { rm -f "$browser/opened.txt"; }

# The program as the scenarios install it: in C:\Nimbra of the prefix, with its library and the
# shipped data, taken from the build folder $build.
c="$WINEPREFIX/drive_c"
dir="$c/Nimbra"
win_exe='C:\Nimbra\nimbra.exe'
title='Nimbra 2004 / 1.00.425'
menu_bar=19 # xdotool's coordinates in the main window are the client's shifted by the menu bar
install_program() { # also makes the screenshots' folder $shots, when the scenario names one
  mkdir -p "$dir/Data" ${shots:+"$shots"}
  cp "$build/nimbra.exe" "$build/ravlin.dll" "$dir/"
  cp -r "$here/../../data/." "$dir/Data/"
}

# The settings file the program writes at exit, read by section and key.
ini_value() { # ini_value SECTION KEY
  tr -d '\r' <"$dir/nimbra.ini" 2>/dev/null |
    awk -F= -v section="[$1]" -v key="$2" \
      '/^\[/ { inside = ($0 == section) } inside && $1 == key { sub(/^[^=]*=/, ""); print }'
}
ini_is() { [ "$(ini_value "$1" "$2")" = "$3" ]; }
activate() { timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1; }
setting() { ini_value Interface "$1"; } # setting KEY: a value of the window's own section

# Waits until the window's picture holds still, looking TRIES times (30) every PAUSE seconds (0.1).
wait_settled() { # wait_settled WINDOW [TRIES [PAUSE]]
  local previous current
  [ -n "$1" ] || return 1
  previous=$(window_pixels "$1")
  for _ in $(seq 1 "${2:-30}"); do
    sleep "${3:-0.1}"
    current=$(window_pixels "$1")
    [ "$current" = "$previous" ] && return 0
    previous=$current
  done
  return 1
}
# Moves the pointer off the main window, so that no control is lit and no tooltip shows.
pointer_away() {
  xdotool mousemove 1020 760
  wait_settled "$wid"
}
width_is() { # width_is OPERATOR WIDTH: the main window's width against WIDTH, as test compares
  [ "$(xwininfo -id "$wid" | awk '/Width:/ { print $NF }')" "$1" "$2" ]
}
# The first row of the log splitter's grip dots in the main window's picture, menu bar included.
splitter_grip_row() {
  local width height grip_left
  read -r width height < <(xwininfo -id "$wid" | awk '/Width:/ { w = $NF } /Height:/ { print w, $NF }')
  grip_left=$((158 + (width - 161 - 15) / 2))
  import -window "$wid" -crop "15x$height+$grip_left+0" -depth 8 txt:- 2>/dev/null |
    grep -i -m1 '#167C72' | sed 's/^[0-9]*,\([0-9]*\):.*/\1/'
}

# The program's message boxes, titled with the product's name alone.
message_box() { xdotool search --onlyvisible --name '^Nimbra 2004$' 2>/dev/null | head -1; }
has_message_box() { [ -n "$(message_box)" ]; }
answer_message_box() { # presses the box's default button (Yes, or OK)
  local box
  box=$(message_box)
  [ -n "$box" ] || return 1
  timeout 10 xdotool windowactivate --sync "$box" >/dev/null 2>&1
  xdotool key Return
  within 10 test -z "$(message_box)"
}
screenshot() { screenshot_window "$1" "${2:-$wid}"; } # screenshot FILE [WINDOW]: the main window's
window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# The dialog titled $dialog_title is shown: its window is $dialog.
dialog_shown() { dialog=$(xdotool search --onlyvisible --name "^$dialog_title\$" | head -1) && [ -n "$dialog" ]; }
# A settings file for a start on PAGE in a 1000 x 740 window at the screen's top left, without
# the tip of the day and the Run entry; the lines given follow in [Interface] or in the sections
# they open.
settings_for_page() { # settings_for_page PAGE [LINE...]
  local page=$1
  shift
  {
    printf '[General]\r\nAutorun=0\r\n'
    printf '[Interface]\r\nPage_Index=%s\r\nWindow_X=0\r\nWindow_Y=0\r\nWindow_W=1000\r\n' "$page"
    printf 'Window_H=740\r\nResolution=1024x768\r\nTips=0\r\n'
    printf '%s\r\n' "$@"
  } >"$dir/nimbra.ini"
}
