#!/usr/bin/env bash
# Whole-program scenario of the lock screen under Wine, on a virtual screen of its own with a
# window manager: the real nimbra.exe driven with xdotool. The password is set in the "Change
# password" dialog of the Settings page and stored as a salted hash; the lock screen comes from the
# navigation button, covers the screen, keeps a wrong password out with its error (emptying the
# field) and stays up through Alt+Tab, Alt+F4 and a quit message posted to its thread; the right
# password closes it, after which the lock combination (held while Notepad has the focus) locks
# again. A password stored enciphered by an earlier version unlocks and is then stored hashed. Degree 25 gives a translucent screen of alpha 191, and a screensaver that
# cannot start leaves error -12 in the log and locks. The shell ending, and a new one starting,
# leave the screen locked. Saves screenshots of the dialog and of the opaque and translucent lock
# screens.
# Usage: lock_screen_e2e.sh NIMBRA_CLI_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshots go to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=${!#} # the last argument: ctest passes the holder program before it
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"
source "$here/lock_window.sh"

ini="$dir/nimbra.ini"
dialog_title='Change password'
password='Open Sesame 7'
closer="$build/tests/nimbra_e2e_closer.exe"

install_program

# A section of the settings file, one "key=value" a line.
section() {
  tr -d '\r' <"$ini" | awk -v name="[$1]" '/^\[/ { inside = ($0 == name) } inside && !/^\[/'
}
stored_password() { section General | sed -n 's/^LockPassw=//p'; }

# The settings of a run: the Settings page shown, the lock combination Ctrl+F10, the lock options
# given, and the password stored so far.
write_settings() { # write_settings TRANSPARENCY ALPHA SCREENSAVER
  local stored=""
  [ -f "$ini" ] && stored=$(stored_password)
  {
    printf '[General]\r\nLockPassw=%s\r\n' "$stored"
    printf '[Interface]\r\nPage_Index=6\r\nTips=0\r\nWindow_X=0\r\nWindow_Y=0\r\n'
    printf 'Window_W=705\r\nWindow_H=543\r\nResolution=1024x768\r\n'
    printf '[Options:Keys]\r\nLock_Key=9\r\nLock_Ctrl=1\r\nLock_Shift=0\r\nLock_Alt=0\r\n'
    printf '[Options:Locking]\r\nTransparency=%s\r\nAlpha=%s\r\nScreensaver=%s\r\n' "$1" "$2" "$3"
  } >"$ini.new" && mv "$ini.new" "$ini"
}

pid=""
wid=""
start() {
  "$wine" 'C:\Nimbra\nimbra.exe' >/dev/null 2>&1 &
  pid=$!
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
  [ -n "$wid" ] && within 10 framed "$wid" || echo "FAILED to see the main window"
  timeout 10 xdotool windowactivate --sync "$wid" >/dev/null 2>&1
  # The page is drawn whole before anything on it is clicked.
  local previous current
  previous=$(window_pixels "$wid")
  for _ in $(seq 1 40); do
    sleep 0.25
    current=$(window_pixels "$wid")
    [ "$current" = "$previous" ] && break
    previous=$current
  done
}
close() {
  timeout 20 xdotool windowactivate --sync "$wid" key alt+F4 >/dev/null 2>&1
  # (A program that does not end is ended, so that the scenario goes on.)
  check "the program ends" within 30 ended "$pid" || kill "$pid"
  wait "$pid" 2>/dev/null
}
# Still up a while after something tried to end it.
stays_locked() { ! within 2 lock_gone; }
error_shown() { xdotool search --onlyvisible --name '^Nimbra 2004$' >/dev/null; }
error_gone() { ! error_shown; }
screenshot_screen() {
  xdotool mousemove 1020 760
  wait_redrawn root "" || true
  import -window root +repage -strip "$1"
}
lock_by_button() { click_main 80 "$(nav_y lock)"; }

# --- The password, set in the dialog of the Settings page's Change... button. Without a password
# the current-password field is disabled and the caret starts in the new one.
write_settings 0 25 0
start
click_main $((158 + 298)) $((78 + 170))
dialog=""
if check "Change... opens the password dialog" within 20 dialog_shown; then
  within 10 framed "$dialog"
  timeout 10 xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
  xdotool type --delay 20 "$password"
  xdotool key Tab
  xdotool type --delay 20 "$password"
  xdotool mousemove 1020 760
  wait_redrawn "$dialog" "" >/dev/null
  screenshot_window "$shots/dialog-password.png" "$dialog"
  xdotool key Return
  check "OK closes the dialog" within 10 title_gone "^$dialog_title\$"
fi
hashed() { stored_password | grep -Eqx 'PBKDF2-SHA256:[0-9]{6,}:[0-9A-F]{32}:[0-9A-F]{64}'; }
check "the password is stored as a salted hash" within 5 hashed

# --- The lock from the navigation button: the whole screen, above the main window.
lock_by_button
check "the navigation button locks" within 20 lock_shown
check "the lock screen covers the whole screen" covers_screen
screenshot_screen "$shots/lock-screen.png"
check "the lock screen shows opaque" test -z "$(xprop -id "$(lock_window)" _NET_WM_WINDOW_OPACITY | grep -o '= .*')"

# A wrong password: the error box, the screen kept.
type_password 'open sesame 7'
check "a wrong password shows the error" within 10 error_shown
screenshot_screen "$shots/lock-screen-wrong.png"
xdotool key Return
check "the error box closes" within 10 error_gone
check "a wrong password keeps the screen locked" stays_locked

# Switching and closing keys leave it up.
xdotool key alt+Tab
check "Alt+Tab leaves the screen locked" stays_locked
xdotool key alt+F4
check "Alt+F4 leaves the screen locked" stays_locked
check "the lock screen still covers the whole screen" covers_screen

# A quit message that another program posts to the lock screen's thread ends nothing.
if [ -x "$closer" ]; then
  "$wine" "$closer" "$locked" 5000 quit
  check "a quit message leaves the screen locked" stays_locked
  check "and covering the whole screen" covers_screen
fi

# The right password closes it, typed into the field as the wrong one left it: emptied.
xdotool mousemove 200 85 click 1
xdotool type --delay 20 "$password"
xdotool key Return
check "the right password unlocks after a wrong one" within 10 lock_gone
check "no error box for the right password" error_gone

# --- The polling is back: the lock combination held while Notepad has the focus locks again.
"$wine" notepad >/dev/null 2>&1 &
notepad=$(timeout 30 xdotool search --sync --onlyvisible --name 'Notepad' | head -1)
timeout 10 xdotool windowactivate --sync "$notepad" >/dev/null 2>&1
xdotool keydown ctrl F10
sleep 0.6
xdotool keyup F10 ctrl
check "the lock combination locks while Notepad has the focus" within 20 lock_shown
# Keys that have no place in a password stop at the lock's keyboard hook: Alt would make the
# last Backspace the field's undo, which takes the whole entry away.
xdotool mousemove 200 85 click 1
xdotool key --repeat 40 --delay 5 BackSpace
xdotool type --delay 20 "${password:0:5}"
xdotool key Tab Escape F5 ctrl+Tab
xdotool type --delay 20 "${password:5}x"
xdotool key alt+BackSpace Return
check "keys outside a password are held back while it is typed" within 10 lock_gone
close
"$wine" taskkill /im notepad.exe >/dev/null 2>&1

# --- Degree 25: alpha 191, blended by a compositor.
write_settings 1 25 0
compositor=""
if command -v xcompmgr >/dev/null; then
  xcompmgr >/dev/null 2>&1 &
  compositor=$!
fi
start
lock_by_button
check "the translucent lock screen shows" within 20 lock_shown
opacity() { xprop -id "$(lock_window)" _NET_WM_WINDOW_OPACITY | grep -q '= 3217014719$'; }
check "degree 25 gives alpha 191" within 5 opacity
screenshot_screen "$shots/lock-screen-translucent.png"
type_password "$password"
check "the translucent screen unlocks" within 10 lock_gone
close
[ -n "$compositor" ] && kill "$compositor" 2>/dev/null

# --- A screensaver that cannot start: -12 in the log, and the lock screen instead.
write_settings 0 25 1
"$wine" reg add 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /d 'C:\windows\system32\missing.scr' /f \
  >/dev/null 2>&1
start
lock_by_button
check "a missing screensaver locks instead" within 20 lock_shown
type_password "$password"
check "and unlocks" within 10 lock_gone
# The log, saved through its Save... button into a file.
rm -f "$c/lock.log"
# (the window's outer size is the design's, so the log pane's buttons sit higher than designed)
click_main 649 466
if timeout 20 xdotool search --sync --onlyvisible --name 'choose file to save the log' >/dev/null; then
  xdotool type --delay 20 'C:\lock.log'
  xdotool key Return
fi
check "the log holds error -12" within 10 grep -q '#A12' "$c/lock.log"

# --- A password stored by an earlier version (enciphered "secret") still unlocks, and is then
# stored as a salted hash.
close
write_settings 0 25 0
sed -i 's/^LockPassw=.*\r$/LockPassw=C4EBAF91C0D22BDD\r/' "$ini"
start
lock_by_button
check "the lock is up on an earlier stored password" within 20 lock_shown
type_password 'secret'
check "the earlier password unlocks" within 10 lock_gone
check "and is then stored as a salted hash" within 5 hashed
password='secret'

# --- A settings file that another program holds cannot be read: the lock is refused with a
# message instead of standing on a password that reads as none.
holder=$2
if [ -x "$holder" ]; then
  cp "$holder" "$c/holder.exe"
  rm -f "$c/held.ready" "$c/held.release"
  "$wine" 'C:\holder.exe' 'C:\Nimbra\nimbra.ini' 'C:\held.ready' 'C:\held.release' >/dev/null 2>&1 &
  holder_pid=$!
  if check "the settings file is held" within 20 test -e "$c/held.ready"; then
    lock_by_button
    check "a held settings file refuses the lock with a message" within 20 error_shown
    check "and no lock screen comes" lock_gone
    screenshot_screen "$shots/lock-refused.png"
    xdotool key Return
    check "the message closes" within 10 error_gone
  fi
  touch "$c/held.release"
  wait "$holder_pid" 2>/dev/null
fi

# --- The shell ending (its desktop and tray process killed) and a new one starting (a shell window
# that takes the focus) leave the lock up over the whole screen and above the new window; the right
# password still unlocks it and the program goes on. Last, as the shell's desktop does not come
# back by itself.
lock_by_button
check "the lock is up again" within 20 lock_shown
"$wine" taskkill /f /im explorer.exe >/dev/null 2>&1
check "the shell ending leaves the screen locked" stays_locked
check "and covering the whole screen" covers_screen
"$wine" explorer.exe >/dev/null 2>&1 &
check "a new shell opens its window" within 20 title_shown '^Desktop$'
check "the new shell leaves the screen locked" stays_locked
check "and covering the whole screen" covers_screen
check "above the new shell's window" lock_on_top
type_password "$password"
check "the right password unlocks after the shell ended" within 10 lock_gone
check "and the program goes on" within 10 title_shown "^$title\$"
close
"$wine" taskkill /f /im explorer.exe >/dev/null 2>&1

echo "lock screen e2e: $passed passed, $failed failed (screenshots in $shots)"
[ "$failed" -eq 0 ]
