#!/usr/bin/env bash
# Whole-program scenario of a screen set to larger text (144 dpi, 150 %) under Wine, on a virtual
# screen of its own with a window manager: the main window opens one and a half times its design
# size, a navigation button is hit where the scaled frame draws it, and the about box grows with
# the text. Saves screenshots of both, which show whether any text is cut.
# Usage: display_scale_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshots go to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=$3
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"

dpi=144
menu_bar=28 # the menu bar's height at this text size

install_program
for key in 'HKCU\Control Panel\Desktop' \
  'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
  "$wine" reg add "$key" /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
done
printf '[Interface]\r\nTips=0\r\nPage_Index=0\r\n' >"$dir/nimbra.ini"

size_of() { xwininfo -id "$1" | awk '/Width:/ { w = $NF } /Height:/ { print w "x" $NF }'; }
at_least() { # at_least WINDOW WIDTH HEIGHT
  local w h
  IFS=x read -r w h <<<"$(size_of "$1")"
  [ "$w" -ge "$2" ] && [ "$h" -ge "$3" ]
}

"$wine" 'C:\Nimbra\nimbra.exe' >/dev/null 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
check "the main window shows" test -n "$wid"
within 10 framed "$wid"
# The least 640 × 400 window at 150 %: 960 × 600 outside, the client a little less.
check "the window opens at 150 % of its design size ($(size_of "$wid"))" at_least "$wid" 940 540
xdotool mousemove 1020 760
sleep 1
screenshot_window "$shots/main-window-150-percent.png" "$wid"

# The Internet Explorer button, at (80, nav_y 1) of the design's client area, is hit at 150 % of
# that.
xdotool mousemove --window "$wid" 120 $(($(nav_y 1) * 3 / 2 + menu_bar)) click 1
sleep 1

# The pixels between the right end of the labels' dark text and the left end of the blue links,
# below the title bar, in a picture of the about box.
link_gap() { # link_gap PICTURE
  convert "$1" -depth 8 txt:- | awk -F'[(), :]+' 'NR > 1 && $2 > 100 {
      x = $1; r = $3; g = $4; b = $5
      if (b > r + 80 && b > g + 80) { if (blue == "" || x < blue) blue = x; rows[$2] = 1 }
      else if (r < 90 && g < 90 && b < 90) dark[$2 "," x] = 1 }
    END {
      right = -1
      for (key in dark) {
        split(key, p, ",")
        if ((p[1] in rows) && p[2] < blue && p[2] > right) right = p[2]
      }
      print blue - right }'
}

xdotool windowactivate --sync "$wid" >/dev/null 2>&1
xdotool key alt+h
sleep 0.3
xdotool key a
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About...$' | head -1)
check "the about box shows" test -n "$about"
if [ -n "$about" ]; then
  within 10 framed "$about"
  sleep 1
  check "the about box grows with the text ($(size_of "$about"))" at_least "$about" 540 260
  screenshot_window "$shots/dialog-about-150-percent.png" "$about"
  gap=$(link_gap "$shots/dialog-about-150-percent.png")
  check "the about box's links start beside their labels ($gap pixels after them)" \
    test "${gap:-999}" -le 25
  xdotool key Return
  within 10 title_gone '^About...$'
fi

timeout 20 xdotool windowactivate --sync "$wid" key alt+F4 >/dev/null 2>&1
check "the program ends" within 30 ended "$pid"
wait "$pid" 2>/dev/null
check "the scaled button showed its page (Page_Index is $(setting Page_Index))" \
  test "$(setting Page_Index)" = 1

echo "display scale e2e: $passed passed, $failed failed (screenshots in $shots)"
[ "$failed" -eq 0 ]
