#!/usr/bin/env bash
# Whole-program scenario of the Autorun Manager page under Wine, on a virtual screen of its own
# with a window manager: the real nimbra.exe driven with xdotool. A value seeded in the user's Run
# key is disabled with its check box (moved to "Run-") and enabled again; the add dialog adds an
# entry to the Run key and a link to the Startup folder; the registry entry is renamed and
# re-targeted in the details with Apply (and once more with Enter), then removed with the Delete
# key. Every effect is read from the prefix's registry and Startup folder. Screenshots of the
# page and the add dialog.
# Usage: autorun_page_e2e.sh NIMBRA_CLI_EXE [HOLDER_EXE] WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshots go to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=${!#}
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"

dialog_title='Add item in the autorun'
# Where the page's container starts in the window's client area; in the 1000 x 740 window the
# page is 828 pixels wide and its bottom controls keep to its bottom, 203 pixels below their
# design places.
page_x=158
page_y=78
page_w=828
grown=203
run='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

install_program
mkdir -p "$c/t"
printf 'MZ' >"$c/t/tool.exe"
"$wine" reg add "$run" /v Seeded /t REG_SZ /d 'C:\t\seeded.exe /s' /f >/dev/null 2>&1
startup=$(wine_text reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' /v Startup |
  sed -n 's/^ *Startup *REG_SZ *//p')
startup_unix="$c/${startup:3}"
startup_unix=${startup_unix//\\//}
# Start with Windows off: its own entry would come first in the user's Run key, where the seeded
# value is looked for.
{
  printf '[General]\r\nAutorun=0\r\n'
  printf '[Interface]\r\nPage_Index=4\r\nWindow_X=0\r\nWindow_Y=0\r\nWindow_W=1000\r\nWindow_H=740\r\n'
  printf 'Resolution=1024x768\r\nTips=0\r\n'
} >"$dir/nimbra.ini"

start

# A point of the page below the list, which keeps to the page's bottom.
click_lower() { click_page "$1" $(($2 + grown)); }
type_into_lower() { # type_into_lower PAGE_X DESIGN_TOP TEXT: replaces a detail field's text
  click_lower "$1" $(($2 + 10))
  xdotool key ctrl+a BackSpace
  xdotool type --delay 10 "$3"
}
# Makes the item whose name starts with TEXT current, typed into the list.
pick_item() {
  click_page 300 $((30 + 86 + grown - 6))
  sleep 0.3
  xdotool type --delay 30 "$1"
  sleep 0.5
}
has_value() { "$wine" reg query "$1" /v "$2" >/dev/null 2>&1; }
lacks_value() { ! has_value "$@"; }
value_is() { # value_is KEY NAME DATA
  [ "$(wine_text reg query "$1" /v "$2" | sed -n "s/^ *$2 *REG_SZ *//p")" = "$3" ]
}
dialog=""
click_dialog() { xdotool mousemove --window "$dialog" "$1" "$2" click 1; }
type_into_dialog() { # type_into_dialog X Y TEXT
  click_dialog "$1" "$2"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 10 "$3"
}
# Opens the add dialog with Add..., fills it and presses OK. The location box is left on its
# first place (the user's Run key) or moved to the user's Startup folder.
add_entry() { # add_entry NAME COMMAND startup|run [SCREENSHOT]
  click_page $((page_w - 5 - 42)) 41
  within 10 dialog_shown || return 1
  timeout 10 xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
  type_into_dialog 200 78 "$1"
  type_into_dialog 200 105 "$2"
  if [ "$3" = startup ]; then
    # Dropped and closed again: the box keeps the focus, and the keys pick the next to last place.
    click_dialog 200 132
    sleep 0.3
    click_dialog 200 132
    sleep 0.3
    xdotool key End Up
  fi
  sleep 0.3
  [ -n "${4:-}" ] && screenshot_window "$4" "$dialog"
  click_dialog $((440 - 8 - 78 - 6 - 39)) 194
  within 10 title_gone "$dialog_title"
}

# The seeded value's check box: the first item of the list.
check "the page lists the seeded value" within 10 has_value "$run" Seeded
click_page 22 40
check "unchecking moves the value to Run-" within 10 has_value "$run-" Seeded
check "the disabled value keeps its data" value_is "$run-" Seeded 'C:\t\seeded.exe /s'
check "the value is gone from Run" lacks_value "$run" Seeded
# Two clicks on one spot within the double-click time are a double-click: a user's second click
# comes later.
sleep 0.6
click_page 22 40
check "checking moves it back to Run" within 10 has_value "$run" Seeded
check "the enabled value keeps its data" value_is "$run" Seeded 'C:\t\seeded.exe /s'
check "Run- no longer holds it" lacks_value "$run-" Seeded

add_entry Added 'C:\t\tool.exe /x' run "$shots/dialog-autorun-add.png"
check "the add dialog writes the value into Run" within 10 value_is "$run" Added 'C:\t\tool.exe /x'
add_entry Linked 'C:\t\tool.exe /y' startup
check "the add dialog saves a link in the Startup folder" within 10 test -s "$startup_unix/Linked.lnk"

pick_item Added
type_into_lower 300 183 Edited
type_into_lower 300 208 'C:\t\tool.exe /z'
click_lower $((page_w - 5 - 75 - 5 - 37)) 273
check "Apply renames the value" within 10 value_is "$run" Edited 'C:\t\tool.exe /z'
check "the old name is gone" lacks_value "$run" Added
type_into_lower 300 208 'C:\t\tool.exe /w'
xdotool key Return
check "Enter in a detail field applies" within 10 value_is "$run" Edited 'C:\t\tool.exe /w'
xdotool mousemove 1020 760
sleep 0.5
screenshot_window "$shots/page-autorun.png" "$wid"

pick_item Edited
xdotool key Delete
check "Delete asks before it removes" within 10 has_message_box
answer_message_box
check "the removed value is gone" within 10 lacks_value "$run" Edited
check "the other entries stay" has_value "$run" Seeded

close
check "the add dialog keeps Enable this item" \
  grep -q 'Add_Enable=1' <(tr -d '\r' <"$dir/nimbra.ini")

echo "autorun page e2e: $passed passed, $failed failed (screenshots in $shots)"
[ "$failed" -eq 0 ]
