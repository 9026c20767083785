#!/usr/bin/env bash
# Whole-program scenario of the Scripts page and the script editor under Wine, on a virtual screen
# of its own with a window manager: the real nimbra.exe driven with xdotool. A new script is typed
# into the editor (one line in the source, one through the command builder with Enter in its
# parameter box) and saved under a typed name; on the page it is made current and checked with
# the keyboard, which writes the selection file, and the Run button runs it: the two files it
# names are gone. Seeded again, they go at the end of a wash (`nimbra-cli wash --yes`).
# Screenshots of the page and the editor.
# Usage: script_page_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshots go to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
cli=$1
wine=$3
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"

win_dir='C:\Nimbra'
# Where the page's container starts in the window's client area; in the 1000 x 740 window the page
# is 828 pixels wide and tall enough for its details to keep to its bottom.
page_x=158
page_y=78
page_w=828

install_program
mkdir -p "$c/t"
cp "$cli" "$dir/nimbra-cli.exe"
scripts="$dir/Data/Scripts"
selection="$dir/Data/nimbra.scripts.ini"
{
  printf '[Interface]\r\nPage_Index=5\r\nWindow_X=0\r\nWindow_Y=0\r\n'
  printf 'Window_W=1000\r\nWindow_H=740\r\nResolution=1024x768\r\nTips=0\r\n'
} >"$dir/nimbra.ini"

pid=""
wid=""
# The page's buttons beside the list, right-aligned, 27 pixels apart.
button_x=$((page_w - 5 - 42))
click_button() { click_page "$button_x" $((41 + 27 * $1)); } # 0 New, 1 Remove, 2 Edit, 3 Run
first_item="60 40"

editor_window() { xdotool search --onlyvisible --name '^Edit script \[' | head -1; }
editor_shown() { [ -n "$(editor_window)" ]; }
editor_gone() { ! editor_shown; }
click_editor() { # click_editor CLIENT_X CLIENT_Y
  xdotool mousemove --window "$editor" "$1" "$2" click 1
}
holds_line() { tr -d '\r' <"$1" 2>/dev/null | grep -qxF "$2"; } # holds_line FILE LINE
seed() { for name in victim1 victim2; do echo "$name" >"$c/t/$name.txt"; done; }
victims_gone() { test ! -e "$c/t/victim1.txt" && test ! -e "$c/t/victim2.txt"; }

seed
start
editor=""
click_button 0
check "New opens the editor for a new script" within 20 editor_shown
editor=$(editor_window)
timeout 10 xdotool windowactivate --sync "$editor" >/dev/null 2>&1
check "the new script's title" title_shown '^Edit script \[New\]$'
# The name, replacing "New".
click_editor 300 73
xdotool key ctrl+a BackSpace
xdotool type --delay 20 'Cleanup'
# One command typed at the end of the source, on a line of its own.
click_editor 250 200
xdotool key ctrl+End Return
xdotool type --delay 20 'file C:\t\victim1.txt'
# One through the builder: "file" is the command chosen first; Enter in the parameter box inserts.
click_editor 300 379
xdotool type --delay 20 'C:\t\victim2.txt'
xdotool key Return
sleep 0.5
xdotool mousemove 1020 760
screenshot_window "$shots/dialog-script-editor.png" "$editor"
click_editor 389 458
check "OK closes the editor" within 10 editor_gone
check "the script is saved under the typed name" test -f "$scripts/Cleanup.txt"
check "the typed line is in the script" holds_line "$scripts/Cleanup.txt" 'file C:\t\victim1.txt'
check "the builder's line is in the script" holds_line "$scripts/Cleanup.txt" 'file C:\t\victim2.txt'
check "nothing is selected yet" test ! -e "$selection"

# The new script stands last in the list: End makes it current, Space checks it.
click_page $first_item
xdotool key End space
check "checking the script writes the selection file" within 10 holds_line "$selection" Cleanup
sleep 0.5
xdotool mousemove 1020 760
screenshot_window "$shots/page-scripts.png" "$wid"
check "the files are there before the run" test -e "$c/t/victim1.txt"
click_button 3
check "Run runs the current script: its files are gone" within 20 victims_gone

# Two scripts put into the folder meanwhile: F5 reads it again, in name order; Home makes the
# first current, and Delete removes it after the question.
echo 'log first' >"$scripts/Alpha.txt"
echo 'log last' >"$scripts/Zeta.txt"
click_page $first_item
xdotool key F5
sleep 0.5
xdotool key Home Delete
check "Delete asks before it removes the current script" within 10 has_message_box
answer_message_box
check "Yes removes the current script's file" within 10 test ! -e "$scripts/Alpha.txt"
check "the other scripts stay" test -e "$scripts/Cleanup.txt" -a -e "$scripts/Zeta.txt"
close

seed
"$wine" "$win_dir\\nimbra-cli.exe" wash --yes >"$c/t/wash.txt" 2>&1
check "a wash runs the selected script at its end" victims_gone
check "the wash names the script" grep -q Cleanup "$c/t/wash.txt"

# After a restart the list is in name order whatever order the folder lists them in: Zeta is last.
start
click_page $first_item
xdotool key End Delete
check "after a restart Delete asks again" within 10 has_message_box
answer_message_box
check "after a restart Delete removes the script made current" within 10 test ! -e "$scripts/Zeta.txt"
check "the scripts above it stay" test -e "$scripts/Cleanup.txt" -a -e "$scripts/Jump lists.txt"
close

echo "script page e2e: $passed passed, $failed failed (screenshots in $shots)"
[ "$failed" -eq 0 ]
