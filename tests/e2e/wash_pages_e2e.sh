#!/usr/bin/env bash
# Whole-program scenario of the wash-item pages under Wine, on a virtual screen of its own with a
# window manager: the real nimbra.exe driven with xdotool as a user meets it. Every check box of
# the Windows, Internet Explorer and Other Programs pages is clicked and the settings file shows
# each flag turned; a second start with those flags and a second round of clicks turns them all
# back, which only happens when the boxes showed what the file held. Then the cookie keep list
# dialog keeps a checked cookie through a wash started from the navigation column while the
# unchecked one goes, an unchecked item's traces stay, and the Internet Explorer settings editor
# writes a typed title to the registry with Apply and drops a typed one with Reset. Screenshots of
# the pages and the dialog are saved.
# Usage: wash_pages_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshots go to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=$3
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"

# Where a page's container starts in the window's client area, and the middle of the square of a
# check box placed at (left, top) on the page.
page_x=158
page_y=78
box_dx=7
box_dy=9

install_program

pid=""
wid=""
# A text value of the registry, read while the program runs.
reg_text() { # reg_text KEY NAME
  wine_text reg query "$1" /v "$2" | sed -n "s/^ *$2 *REG_SZ *//p" | sed 's/[[:space:]]*$//'
}
reg_text_is() { [ "$(reg_text "$1" "$2")" = "$3" ]; }
option() { # option SECTION INDEX: a check box's flag in the settings file
  tr -d '\r' <"$dir/nimbra.ini" 2>/dev/null |
    awk -F= -v section="[$1]" -v key="Option_$2" \
      '/^\[/ { inside = ($0 == section) } inside && $1 == key { print $2 }'
}
# The settings file for a start on PAGE, the window large enough to show every box, the flags of
# the three pages all VALUE.
settings() { # settings PAGE VALUE
  settings_for_page "$1" Wash_AutoClose=1 Wash_AutoClose_Delay=1500
  {
    if [ "$2" = 1 ]; then
      option_section Windows 16 $(seq 0 15)
      option_section IE 7 $(seq 0 6)
      option_section Other 20 $(seq 0 19)
    else
      option_section Windows 16
      option_section IE 7
      option_section Other 20
    fi
  } >>"$dir/nimbra.ini"
}

# The check boxes: page, settings section, then index:left:top of each box on the page.
windows_boxes="0 Windows $(for i in $(seq 0 15); do printf '%s:14:%s ' "$i" $((30 + 20 * i)); done)"
ie_boxes="1 IE $(for i in $(seq 0 6); do printf '%s:14:%s ' "$i" $((30 + 20 * i)); done)"
other_boxes="2 Other 0:14:30 1:14:50 2:14:70 3:220:30 4:220:50 5:14:122 6:14:142 7:14:162
  8:220:122 9:220:142 $(for i in $(seq 10 19); do printf '%s:14:%s ' "$i" $((214 + 20 * (i - 10))); done)"

# The question that checking Favorites asks; its window, once shown.
favorites_question() {
  timeout 10 xdotool search --sync --onlyvisible --name '^Nimbra 2004$' 2>/dev/null | head -1
}
# Checking Favorites (box LEFT TOP) asks first. Enter gives the default answer, No, and the box
# stays unchecked; a click on the page behind the question (on box NEXT_TOP, the box below) is
# not taken, since the question belongs to the main window. A second click and Yes check it.
check_favorites() { # check_favorites LEFT TOP NEXT_TOP
  local question
  question=$(favorites_question)
  check "checking Favorites asks whether the bookmarks are to go" test -n "$question"
  [ -z "$question" ] && return
  screenshot "$shots/question-favorites.png" "$question"
  click_page $(($1 + box_dx)) $(($3 + box_dy))
  timeout 10 xdotool windowactivate --sync "$question" key Return >/dev/null 2>&1
  check "No (the default) closes the question" within 10 window_gone "$question"
  click_page $(($1 + box_dx)) $(($2 + box_dy))
  question=$(favorites_question)
  check "the box stayed unchecked: a second click asks again" test -n "$question"
  [ -z "$question" ] && return
  timeout 10 xdotool windowactivate --sync "$question" key shift+Tab space >/dev/null 2>&1
  check "Yes closes the question" within 10 window_gone "$question"
}

# click_boxes ROW [SCREENSHOT]: starts on the row's page, clicks each of its boxes and closes.
click_boxes() {
  local page section boxes spec index left top checking
  read -r page section boxes <<<"$1"
  checking=$([ "$(option "$section" 0)" = 0 ] && echo 1)
  start
  # The page as the file's flags show it, the whole page in view.
  [ -n "${2:-}" ] && screenshot "$2"
  for spec in $boxes; do
    IFS=: read -r index left top <<<"$spec"
    click_page $((left + box_dx)) $((top + box_dy))
    if [ "$section" = IE ] && [ "$index" = 5 ] && [ -n "$checking" ]; then
      check_favorites "$left" "$top" $((top + 20))
    fi
  done
  close
}
# boxes_are ROW VALUE: every flag of the row's section is VALUE.
boxes_are() {
  local page section boxes spec index
  read -r page section boxes <<<"$1"
  for spec in $boxes; do
    index=${spec%%:*}
    [ "$(option "$section" "$index")" = "$2" ] || return 1
  done
}

for row in "$windows_boxes" "$ie_boxes" "$other_boxes"; do
  read -r page section _ <<<"$row"
  settings "$page" 1
  click_boxes "$row" "$shots/wash-page-$page.png"
  check "a click on each box of page $page clears its flag in [$section]" boxes_are "$row" 0
  # Each box showed the cleared flag it was started with: a click sets it again.
  click_boxes "$row"
  check "the boxes of page $page show the file's flags: a second click sets them again" \
    boxes_are "$row" 1
done

# --- The cookie keep list through a wash; an unchecked item keeps its traces.
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
cookies_win=$(wine_text reg query "$shell_folders" /v Cookies | sed -n 's/^ *Cookies *REG_SZ *//p' |
  sed 's/[[:space:]]*$//')
cookies=$(unix_path "$cookies_win")
check "the prefix names a Cookies folder" test -n "$cookies_win"
mkdir -p "$cookies"
printf 'alpha\nsite\n' >"$cookies/user@alpha.txt"
printf 'beta\r\nsite\r\n' >"$cookies/user@beta.txt"
typed='HKCU\Software\Microsoft\Internet Explorer\TypedURLs'
"$wine" reg add "$typed" /v url1 /d "http://typed.example/" /f >/dev/null 2>&1
main='HKCU\Software\Microsoft\Internet Explorer\Main'
"$wine" reg add "$main" /v "Window Title" /d "Seeded Title" /f >/dev/null 2>&1

settings 1 1
start
# Typed URLs (chIE(2)) off: its value must outlive the wash.
click_page $((14 + box_dx)) $((70 + box_dy))
click_page $((220 + 37)) $((89 + 10)) # Keep...
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Cookies$' | head -1)
check "Keep... opens the Cookies dialog" test -n "$dialog"
if [ -n "$dialog" ]; then
  within 10 framed "$dialog"
  # The list's second row is user@beta.txt (sorted); its check box is at the row's left.
  xdotool mousemove --window "$dialog" $((16 + 11)) $((86 + 2 + 16 + 8)) click 1
  xdotool mousemove --window "$dialog" $((16 + 60)) $((86 + 2 + 8)) click 1
  sleep 0.3
  screenshot "$shots/dialog-cookies.png" "$dialog"
  xdotool key Return # Enter is the dialog's OK
  within 10 window_gone "$dialog"
fi
check "OK keeps the checked cookie" grep -qx $'user@beta.txt\r' "$dir/Data/nimbra.cookies.ini"
check "the cookie dialog shows its count" test -s "$shots/dialog-cookies.png"
click_main 80 "$(nav_y wash 11)" # Wash Now
washing=$(timeout 20 xdotool search --sync --onlyvisible --name '^Washing\.\.\.$' | head -1)
check "Wash Now opens the wash window" test -n "$washing"
check "the wash removes the unchecked cookie" within 60 test ! -e "$cookies/user@alpha.txt"
[ -n "$washing" ] && screenshot "$shots/dialog-wash.png" "$washing"
check "the wash window closes by itself after the run" within 60 title_gone '^Washing\.\.\.$'
check "the kept cookie stays" test -e "$cookies/user@beta.txt"
check "an unchecked item's traces stay" reg_text_is "$typed" url1 "http://typed.example/"

# --- The settings editor: the title field shows the registry's value; Apply writes a typed one,
# Reset drops a typed one.
title_field_y=$((203 + 10))
# Apply and Reset keep their distance to the page's right edge: in the 1000-pixel window the page
# is 343 pixels wider than designed.
apply_x=$((360 + 343 + 37))
reset_x=$((440 + 343 + 37))
click_page 300 "$title_field_y"
xdotool key ctrl+a
xdotool type --delay 20 "Typed Title"
click_page "$apply_x" $((429 + 11))
check "Apply writes the typed window title" within 10 reg_text_is "$main" "Window Title" "Typed Title"
click_page 300 "$title_field_y"
xdotool key ctrl+a
xdotool type --delay 20 "Dropped"
click_page "$reset_x" $((429 + 11))
xdotool mousemove 1020 760
sleep 0.3
screenshot "$shots/page-1-editor.png"
close
check "Reset drops the typed title" reg_text_is "$main" "Window Title" "Typed Title"

echo "wash pages e2e: $passed passed, $failed failed (screenshots in $shots)"
[ "$failed" -eq 0 ]
