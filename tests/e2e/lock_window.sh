# Sourced by the lock screen scenarios after desktop.sh: the lock window, where it stands and its
# password field.

locked='Nimbra 2004 - Computer locked'

lock_window() {
  local found _
  for _ in 1 2 3 4 5; do
    # A search that meets a window going away meanwhile (a shell ending) stops at an X error: it
    # is made again.
    found=$(xdotool search --onlyvisible --name "^$locked\$" 2>&1) && break
    grep -q 'X Error' <<<"$found" || break
  done
  grep -m1 -x '[0-9][0-9]*' <<<"$found"
}
lock_shown() { [ -n "$(lock_window)" ]; }
lock_gone() { ! lock_shown; }
# The lock window's place and size on the X screen: 1024x768 from the top left corner.
covers_screen() {
  local info id
  id=$(lock_window)
  # (xwininfo without a window waits for a click)
  [ -n "$id" ] || return 1
  info=$(xwininfo -id "$id")
  grep -q 'Absolute upper-left X: *0$' <<<"$info" && grep -q 'Absolute upper-left Y: *0$' <<<"$info" &&
    grep -q 'Width: 1024$' <<<"$info" && grep -q 'Height: 768$' <<<"$info"
}
# The lock window is the highest of the windows the window manager stacks.
lock_on_top() {
  local top
  top=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*[ ,]//')
  [ "$((top))" -eq "$(lock_window)" ]
}
type_password() { # type_password TEXT: replaces the field's text and presses Enter
  # Into the field, as its user clicks it: the lock may have come while another program had the
  # keyboard.
  xdotool mousemove 200 85 click 1
  xdotool key --repeat 40 --delay 5 BackSpace
  [ -z "$1" ] || xdotool type --delay 20 "$1"
  xdotool key Return
}
