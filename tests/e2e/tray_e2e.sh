#!/usr/bin/env bash
# Whole-program scenario of the tray icon under Wine, on a virtual screen of its own with a window
# manager (Wine shows the notification area as its "Wine System Tray" window): a minimised main
# window leaves the screen and a click on the icon brings it back; the icon's menu starts a wash,
# offers no Exit while the wash window is up, opens no second wash window over a finished one (nor
# does the wash combination), opens the Preview window, and ends the program once the windows are
# gone.
# Usage: tray_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshot of the icon's
#   menu goes to screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=$3
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}
source "$here/desktop.sh"

title='^Nimbra 2004 / 1.00.425$'
washing='^Washing\.\.\.$'
install_program
# The wash window stays a while after its run, then closes by itself. Ctrl+F9 starts a wash.
printf '[Interface]\r\nTips=0\r\nWash_AutoClose=1\r\nWash_AutoClose_Delay=15000\r\n%s' \
  '[Options:Keys]\r\nWash_Key=8\r\nWash_Ctrl=1\r\n' >"$dir/nimbra.ini"
# A temporary file: once it is gone the wash has reached its Windows items.
temp_dir=$(unix_path "$(wine_text cmd /c echo %TMP% | sed 's/[[:space:]]*$//')")
echo "trace" >"$temp_dir/e2e-tray.tmp"
touch -d "2 hours ago" "$temp_dir/e2e-tray.tmp" # newer files stay for the programs writing them

"$wine" 'C:\Nimbra\nimbra.exe' >/dev/null 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name "$title" | head -1)
check "the main window shows" test -n "$wid"
within 10 framed "$wid"
tray=$(timeout 20 xdotool search --sync --name '^Wine System Tray$' | head -1)
check "the icon is in the notification area" test -n "$tray"

# The icon is the tray window's first; its menu opens where the pointer is, its entries at these
# offsets from there (entries are lit by the pointer before the click takes).
icon() { xdotool mousemove --window "$tray" 10 10 click "$1"; }
tray_entry() { # tray_entry DX DY
  icon 3
  sleep 0.5
  xdotool mousemove_relative "$1" "$2"
  sleep 0.3
  xdotool click 1
}
wash_now() { tray_entry 49 71; }
preview() { tray_entry 40 88; }
tray_exit() { tray_entry 31 141; }

xdotool windowminimize "$wid"
check "a minimised window leaves the screen" within 10 title_gone "$title"
icon 1
check "a click on the icon brings the window back" within 10 title_shown "$title"

# The icon's menu, as a picture of the screen around the pointer it opened at.
icon 3
sleep 0.7
read -r mx my < <(xdotool getmouselocation --shell | awk -F= '/^X=/ { x = $2 } /^Y=/ { print x, $2 }')
import -window root -crop "240x230+$((mx > 20 ? mx - 20 : 0))+$((my > 20 ? my - 20 : 0))" +repage -strip \
  "$shots/tray-menu.png"
xdotool key Escape
sleep 0.3

wash_now
check "the icon's Wash Now opens the wash window" within 20 title_shown "$washing"
tray_exit
sleep 1
check "Exit does nothing while the wash window is up" kill -0 "$pid"
# A click beside the menu closes it; the wash goes on.
xdotool mousemove 900 700 click 1
# The run has ended once the trace is gone and the window holds still; the window stays up.
wash_windows() { xdotool search --onlyvisible --name "$washing" 2>/dev/null | wc -l; }
still() { # still WINDOW: the window's picture is the same twice, half a second apart
  local before
  before=$(window_pixels "$1")
  sleep 0.5
  [ "$(window_pixels "$1")" = "$before" ]
}
# A second window would show within moments: three seconds without one.
no_second_wash_window() {
  for _ in $(seq 1 10); do
    [ "$(wash_windows)" -le 1 ] || return 1
    sleep 0.3
  done
}
check "the wash removes the temporary file" within 60 test ! -e "$temp_dir/e2e-tray.tmp"
within 10 still "$(xdotool search --onlyvisible --name "$washing" | head -1)"
wash_now
check "Wash Now over a finished wash opens no second wash window" no_second_wash_window
xdotool keydown ctrl F9
sleep 0.6
xdotool keyup F9 ctrl
check "the wash combination over a finished wash opens no second wash window" \
  no_second_wash_window
check "the finished wash window is still up" test "$(wash_windows)" -eq 1
check "the wash window closes by itself" within 60 title_gone "$washing"

preview
check "the icon's Preview... opens the Preview window" within 20 title_shown '^Preview$'
timeout 10 xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Preview$' | head -1)" \
  key Escape >/dev/null 2>&1
check "Esc closes the Preview window" within 20 title_gone '^Preview$'

tray_exit
check "the icon's Exit ends the program" within 30 ended "$pid"
wait "$pid" 2>/dev/null
check "the settings are written at the end" grep -q '^Page_Index=' "$dir/nimbra.ini"

echo "tray e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
