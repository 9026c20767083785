#!/usr/bin/env bash
# Whole-program scenario of the lock screen on two monitors under Wine: two X screens joined by
# Xinerama, an 800x600 one (Wine's primary monitor) and a 1024x768 one. Xvfb puts both at the top
# left corner, so the virtual screen is 1024x768, larger than the primary monitor, and the lock
# screen must cover all of it, not just the primary monitor. No password is set: the lock offers to
# set one, and declined, an empty field unlocks.
# Usage: lock_monitors_e2e.sh NIMBRA_CLI_EXE [HOLDER] WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshot goes to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=${!#} # the last argument: ctest passes the holder program before it
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

# Without RandR Wine takes its monitors from Xinerama; with it, it sees the first X screen only.
export NIMBRA_XVFB_SCREENS='-screen 0 800x600x24 -screen 1 1024x768x24 +xinerama -extension RANDR'
source "$here/desktop.sh"
source "$here/lock_window.sh"

ini="$dir/nimbra.ini"

install_program
# The lock combination Ctrl+F10, an opaque lock screen and no password.
printf '[General]\r\nLockPassw=\r\n[Interface]\r\nTips=0\r\nWindow_X=0\r\nWindow_Y=0\r\n' >"$ini"
printf 'Window_W=705\r\nWindow_H=543\r\nResolution=1024x768\r\n' >>"$ini"
printf '[Options:Keys]\r\nLock_Key=9\r\nLock_Ctrl=1\r\nLock_Shift=0\r\nLock_Alt=0\r\n' >>"$ini"
printf '[Options:Locking]\r\nTransparency=0\r\nAlpha=25\r\nScreensaver=0\r\n' >>"$ini"

heads() { xdpyinfo -ext XINERAMA | grep -c 'head #'; }
check "the X screen has two monitors" test "$(heads)" -eq 2

"$wine" 'C:\Nimbra\nimbra.exe' >/dev/null 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
[ -n "$wid" ] && within 10 framed "$wid" || echo "FAILED to see the main window"
timeout 10 xdotool windowactivate --sync "$wid" >/dev/null 2>&1

# The window manager stretches a window that covers one monitor to all of it, so the band across
# the top, as wide as the screen the program covers, shows what that is.
band_at() { # band_at X Y: the band's colour at that point of the screen
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -qi '#5D6985'
}

# The combination is held across a poll of the hot keys.
xdotool keydown ctrl F10
sleep 0.6
xdotool keyup F10 ctrl
# With no password set the lock first offers to set one; No locks all the same.
question_shown() { xdotool search --onlyvisible --name '^Nimbra 2004$' >/dev/null; }
if check "with no password the lock offers to set one" within 20 question_shown; then
  xdotool mousemove 790 590
  wait_redrawn root "" >/dev/null
  import -window root +repage -strip "$shots/lock-offers-password.png"
  xdotool key n
fi
check "the lock combination locks" within 20 lock_shown
check "the lock screen covers both monitors" covers_screen
xdotool mousemove 790 590
wait_redrawn root "" >/dev/null
import -window root +repage -strip "$shots/lock-screen-two-monitors.png"
check "its band reaches past the primary monitor" band_at 1000 50
type_password ''
check "an empty field unlocks" within 10 lock_gone

timeout 20 xdotool windowactivate --sync "$wid" key alt+F4 >/dev/null 2>&1
check "the program ends" within 30 ended "$pid" || kill "$pid"
wait "$pid" 2>/dev/null
# The screen size the program saves at exit is the primary monitor's.
check "Wine's primary monitor is the 800x600 one" grep -q '^Resolution=800x600' "$ini"

echo "lock monitors e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
