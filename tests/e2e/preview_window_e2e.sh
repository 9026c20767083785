#!/usr/bin/env bash
# Whole-program scenario of the "Preview" window under Wine, on a virtual screen of its own with a
# window manager: the real nimbra.exe driven with xdotool. A wash script names three seeded files;
# the navigation column's Preview button lists them under the script, one is unchecked with the
# space bar on its selected row (its item's header then shows the mixed mark), and "Wash these"
# removes the other two and leaves it, still unchecked in the list found again. The Actions
# menu's Preview... opens the window again, which now lists the file left, and Esc closes it. A
# screenshot of the window with the unchecked entry is saved.
# Usage: preview_window_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshots go to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=${*: -1}
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"
junk="$c/Junk"

install_program
mkdir -p "$dir/Data/Scripts" "$junk" "$shots"
# Only the script washes: every wash item is off.
{
  printf '[Interface]\r\nTips=0\r\nPage_Index=0\r\nWindow_X=0\r\nWindow_Y=0\r\n'
  printf 'Window_W=800\r\nWindow_H=600\r\nResolution=1024x768\r\n'
  option_section Windows 12
  option_section IE 7
  option_section Other 19
  option_section Browsers 10
  printf '[Options:Delete]\r\nScripts=0\r\n'
} >"$dir/nimbra.ini"
printf 'E2E Preview\r\n' >"$dir/Data/nimbra.scripts.ini"
printf '%s\r\n' 'file C:\Junk\first.tmp' 'file C:\Junk\second.tmp' 'file C:\Junk\third.tmp' \
  >"$dir/Data/Scripts/E2E Preview.txt"
for f in first second third; do echo "trace $f" >"$junk/$f.tmp"; done
echo keep >"$junk/keep.txt"

"$wine" "$win_exe" >/dev/null 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
check "the main window shows" test -n "$wid"
within 10 framed "$wid"
timeout 10 xdotool windowactivate --sync "$wid" >/dev/null 2>&1

preview=""
preview_shown() { preview=$(xdotool search --onlyvisible --name '^Preview$' | head -1) && [ -n "$preview" ]; }
click_preview() { xdotool mousemove --window "$preview" "$1" "$2" click 1; }
# The window's client area as designed: the list from (8, 60), the buttons' row at y 388 to 412,
# "Wash these" from x 406 and Close from x 502, each 90 wide.
first_row_y=70
wash_these() { click_preview $((406 + 45)) 400; }

# --- From the navigation button: the script's three files under their item; the second one
# unchecked with the space bar on its row (the item's header is the first row).
xdotool mousemove --window "$wid" 80 $(($(nav_y preview) + menu_bar)) click 1
check "the navigation button opens the Preview window" within 20 preview_shown
within 10 framed "$preview"
check "the Preview window settles with its list" wait_redrawn "$preview" ""
click_preview 300 "$first_row_y"
before=$(window_pixels "$preview")
xdotool key Down Down space
check "the space bar unchecks the selected entry" wait_redrawn "$preview" "$before"
xdotool mousemove 1020 760
wait_redrawn "$preview" "$(window_pixels "$preview")" || true
screenshot_window "$shots/window-preview.png" "$preview"

wash_these
check "Wash these removes the first checked file" within 30 test ! -e "$junk/first.tmp"
check "Wash these removes the third file" within 30 test ! -e "$junk/third.tmp"
check "the unchecked file stays" test -f "$junk/second.tmp"
check "a file the script does not name stays" test -f "$junk/keep.txt"
check "the window stays open with the preview found again" preview_shown
# The preview found again keeps the entry unchecked: a second Wash these has nothing to wash.
wash_these
still_there() { ! within 5 test ! -e "$1"; }
check "a second Wash these leaves the entry the user unchecked" still_there "$junk/second.tmp"
# Made larger, the list takes the room and the buttons keep to the lower right.
before=$(window_pixels "$preview")
xdotool windowsize "$preview" 760 520
check "the window grows" wait_redrawn "$preview" "$before"
screenshot_window "$shots/window-preview-after.png" "$preview"
click_preview $((760 - 98 + 45)) $((520 - 32 + 12))
check "Close closes the window" within 20 title_gone '^Preview$'

# --- From the Actions menu: the file left is listed and checked again; Esc closes the window
# and nothing is washed.
timeout 10 xdotool windowactivate --sync "$wid" >/dev/null 2>&1
xdotool key alt+a p
check "the Actions menu's Preview... opens the window" within 20 preview_shown
check "the window settles again" wait_redrawn "$preview" ""
timeout 10 xdotool windowactivate --sync "$preview" >/dev/null 2>&1
xdotool key Escape
check "Esc closes the window" within 20 title_gone '^Preview$'
check "closing washes nothing" test -f "$junk/second.tmp"

timeout 20 xdotool windowactivate --sync "$wid" key alt+F4 >/dev/null 2>&1
check "the program ends" within 30 ended "$pid"
wait "$pid" 2>/dev/null

echo "preview window e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
