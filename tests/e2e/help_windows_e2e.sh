#!/usr/bin/env bash
# Whole-program scenario of the about box and the tip of the day under Wine, on a virtual screen
# of its own with a window manager: the real nimbra.exe driven with the keyboard as a user does
# (the Help menu's "About..." and "Tips...", Enter, the access keys), checked by the windows that
# show and by what the program writes: the number of the tip seen last in the tips file, and the
# "Show tips on startup" choice in the settings file. Saves a screenshot of each window.
# Usage: help_windows_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshots go to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=$3
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"

dir="$WINEPREFIX/drive_c/Nimbra"
title='Nimbra 2004 / 1.00.425'
mkdir -p "$dir" "$shots"
cp "$build/nimbra.exe" "$build/ravlin.dll" "$dir/"
cp -r "$here/../../data" "$dir/Data"
tips="$dir/Data/Help/tips.ini"

shown() { title_shown "$1"; }
gone() { title_gone "$1"; }
managed() { framed "$1"; }
screenshot() { screenshot_window "$@"; }
info() { # info KEY: a value of the tips file's [Info]
  tr -d '\r' <"$tips" | awk -F= -v key="$1" '/^\[/ { inside = ($0 == "[Info]") } inside && $1 == key { print $2 }'
}
setting() {
  tr -d '\r' <"$dir/nimbra.ini" | awk -F= -v key="$1" '/^\[/ { inside = ($0 == "[Interface]") } inside && $1 == key { print $2 }'
}
# A dialog from the Help menu: ACCESS_KEY WINDOW_TITLE; prints the dialog's window.
from_help_menu() {
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1
  xdotool key alt+h
  sleep 0.3 # the menu opens on the X side before the entry's key reaches it
  xdotool key "$1"
  timeout 10 xdotool search --sync --onlyvisible --name "$2" | head -1
}

printf '[Interface]\r\nTips=1\r\n' >"$dir/nimbra.ini"
"$wine" 'C:\Nimbra\nimbra.exe' >/dev/null 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
check "the main window shows" test -n "$wid"
within 10 managed "$wid"

about=$(from_help_menu a '^About...$')
check "Help > About... shows the about box" test -n "$about"
if [ -n "$about" ]; then
  within 10 managed "$about"
  sleep 0.3
  screenshot "$shots/dialog-about.png" "$about"
  xdotool key Return
  check "Enter closes the about box" within 10 gone '^About...$'
fi

check "no tip was seen yet" test "$(info Last)" = 0
tip=$(from_help_menu t '^Tip$')
check "Help > Tips... shows the tip of the day" test -n "$tip"
if [ -n "$tip" ]; then
  within 10 managed "$tip"
  xdotool key alt+n # Next
  sleep 0.3
  screenshot "$shots/dialog-tip.png" "$tip"
  # "Show tips on startup" is the tip window's check box: space toggles the focused box, so
  # click it instead: it sits at the window's lower left.
  xdotool mousemove --window "$tip" 18 205 click 1
  sleep 0.3
  xdotool key Return
  check "OK closes the tip window" within 10 gone '^Tip$'
fi
check "the tip on screen when it closed is the last one seen" test "$(info Last)" = 2

xdotool windowactivate --sync "$wid" key alt+F4 >/dev/null 2>&1
within 30 ended "$pid" || echo "FAILED: the program did not end"
wait "$pid" 2>/dev/null
check "the tip window's check box is the start-up option" test "$(setting Tips)" = 0

echo "help windows e2e: $passed passed, $failed failed (screenshots in $shots)"
[ "$failed" -eq 0 ]
