#!/usr/bin/env bash
# Whole-program scenario of the windows' fit under Wine, on a virtual screen of its own with a
# window manager: in English and in German, at normal text size and at 150 % (144 dpi), the main
# window at its least size shows every page, and the tip of the day, the about box, the preview,
# the wash window and the dialogs that the pages open show one by one. Each time the program writes its layout
# (NIMBRA_LAYOUT_DUMP) and a screenshot is saved; the layout checker reads the rectangles: no
# caption larger than its control, no two shown controls overlapping unless one holds the other,
# nothing outside its parent unless the parent scrolls.
# Usage: fit_e2e.sh NIMBRA_EXE WINE_LOADER LAYOUT_CHECKER_EXE
#   ravlin.dll is taken from beside nimbra.exe; the screenshots go to screenshots/ there (or to
#   $NIMBRA_SCREENSHOTS), the layouts to fit-layouts/ beside them.
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=$2
checker=$3
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}
# Room to show the whole navigation column at 150 % before the window is made as small as it goes.
export NIMBRA_XVFB_SCREENS='-screen 0 1400x1050x24'

source "$here/desktop.sh"

install_program
layouts="$c/layouts"
export NIMBRA_LAYOUT_DUMP='C:\layouts'
kept="$shots/fit-layouts"
mkdir -p "$shots" "$kept"
cp "$checker" "$c/layout_check.exe"

set_dpi() { # set_dpi DPI: the screen's text size for the programs started next
  local key
  for key in 'HKCU\Control Panel\Desktop' \
    'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    "$wine" reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  done
}

# The centre of an item of a written layout in its window's client area: its place plus its
# parents' places, for the items of a page plus the place of the page's container.
centre_of() { # centre_of LAYOUT KEY [OFFSET_X OFFSET_Y]
  awk -F'\t' -v key="$2" -v ox="${3:-0}" -v oy="${4:-0}" '
    $1 == "item" { parent[$2] = $4; x[$2] = $5; y[$2] = $6; w[$2] = $7; h[$2] = $8 }
    END {
      if (!(key in x)) exit 1
      cx = x[key] + int(w[key] / 2); cy = y[key] + int(h[key] / 2)
      for (p = parent[key]; p != ""; p = parent[p]) { cx += x[p]; cy += y[p] }
      print cx + ox, cy + oy
    }' "$1"
}
# The client point where a page's container starts.
page_origin() { # page_origin PAGE
  awk -F'\t' -v key="fcPage($1)" '
    $1 == "item" { parent[$2] = $4; x[$2] = $5; y[$2] = $6 }
    END { cx = 0; cy = 0; for (p = key; p != ""; p = parent[p]) { cx += x[p]; cy += y[p] }
          print cx, cy }' "$layouts/frmMain.layout"
}
click_client() { # click_client X Y: screen pixels of the main window's client area
  local x y
  read -r x y < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ { x = $NF }
                                              /Absolute upper-left Y/ { print x, $NF }')
  xdotool mousemove $((x + $1)) $((y + menu_bar + $2)) click 1
}
written() { test -s "$layouts/$1.layout"; }
# Reads the layouts named and tells what is wrong with them; keeps them as TAG.
check_layouts() { # check_layouts TAG LAYOUT...
  local tag=$1 name faults
  shift
  for name in "$@"; do cp "$layouts/$name.layout" "$kept/$tag-$name.layout" 2>/dev/null; done
  faults=$(cd "$layouts" && "$wine" 'C:\layout_check.exe' "${@/%/.layout}" 2>/dev/null | tr -d '\r')
  [ -n "$faults" ] && printf '%s\n' "$faults" | sed "s/^/  $tag: /"
  check "$tag: every caption fits and nothing overlaps" test -z "$faults"
}
settle() { # settle WINDOW: waits until its picture holds still
  wait_redrawn "$1" "" >/dev/null 2>&1 || true
}

# A dialog opened by ACTION (a command line to run): waits for its layout, saves its picture,
# checks it and closes it with Esc.
dialog() { # dialog TAG DESIGN_NAME ACTION...
  local tag=$1 name=$2 shown
  shift 2
  rm -f "$layouts/$name.layout"
  "$@"
  if ! within 30 written "$name"; then
    check "$tag: the $name window shows" false
    return
  fi
  shown=$(xdotool getactivewindow)
  within 10 framed "$shown"
  settle "$shown"
  screenshot_window "$shots/fit-$tag.png" "$shown"
  check_layouts "$tag" "$name"
  xdotool key Escape
  within 15 back_to_main || { xdotool key Escape; within 10 back_to_main; }
}
back_to_main() { test "$(xdotool getactivewindow)" = "$wid"; }
press_in_page() { # press_in_page PAGE KEY: clicks a control of the page shown
  local ox oy point
  read -r ox oy < <(page_origin "$1")
  point=$(centre_of "$layouts/page$1.layout" "$2" "$ox" "$oy") || return 1
  click_client $point
}
help_menu() { # help_menu KEY
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1
  xdotool key alt+h
  sleep 0.3 # the menu opens on the X side before the entry's key reaches it
  xdotool key "$1"
}

# The pages by the navigation's rows, in the column's order, and the dialogs each page opens.
pages='0 1 8 2 5 3 4 7 6'
declare -A page_dialogs=(
  [1]='fbIEKeep:frmCookies'
  [2]='fbNSProfiles:frmNSProfiles fbOperaProfiles:frmOperaProfiles'
  [8]='fbKeepSites:frmSiteKeep'
  [5]='fbScrEdit:frmScript'
  [4]='fbAutAdd:frmAutorunAdd'
  [6]='fbPassw:frmPassword'
)

walk() { # walk DPI LANGUAGE_FILE TAG ABOUT_KEY
  local dpi=$1 language=$2 tag=$3 about=$4 page point entry key name
  set_dpi "$dpi"
  rm -rf "$layouts"
  mkdir -p "$layouts"
  printf '[General]\r\nAutorun=0\r\nLang_File=%s\r\n[Interface]\r\nTips=1\r\nPage_Index=9\r\nWash_AutoClose=0\r\n' \
    "$language" >"$dir/nimbra.ini"
  start
  [ "$dpi" -gt 96 ] && menu_bar=28 || menu_bar=19
  # The tip of the day, one tick after the first activation.
  if within 30 written frmTip; then
    tip=$(xdotool getactivewindow)
    within 10 framed "$tip"
    settle "$tip"
    screenshot_window "$shots/fit-$tag-tip.png" "$tip"
    check_layouts "$tag-tip" frmTip
    xdotool key Escape
    within 15 back_to_main
  else
    check "$tag: the tip of the day shows" false
  fi

  # The least size of the window, which the text size scales.
  local least_w=$((640 * dpi / 96)) least_h=$((400 * dpi / 96))
  for page in $pages; do
    # Large enough to reach every row of the navigation and the page's buttons.
    rm -f "$layouts/frmMain.layout"
    xdotool windowsize --sync "$wid" 1300 1000 >/dev/null 2>&1
    within 10 written frmMain
    # The Web Browsers page has the last row.
    point=$(centre_of "$layouts/frmMain.layout" "fbBar($([ "$page" = 8 ] && echo 12 || echo "$page"))") || {
      check "$tag: the navigation has a row for page $page" false
      continue
    }
    rm -f "$layouts/page$page.layout"
    click_client $point
    within 15 written "page$page" || {
      check "$tag: page $page shows" false
      continue
    }
    for entry in ${page_dialogs[$page]:-}; do
      key=${entry%%:*}
      name=${entry#*:}
      dialog "$tag-$name" "$name" press_in_page "$page" "$key"
    done
    # As small as the window goes.
    rm -f "$layouts/frmMain.layout" "$layouts/page$page.layout"
    xdotool windowsize --sync "$wid" "$least_w" "$least_h" >/dev/null 2>&1
    within 15 written "page$page" && within 15 written frmMain
    settle "$wid"
    screenshot_window "$shots/fit-$tag-page-$page.png" "$wid"
    check_layouts "$tag-page-$page" frmMain "page$page"
  done
  # The preview of a wash, from the navigation.
  rm -f "$layouts/frmMain.layout"
  xdotool windowsize --sync "$wid" 1300 1000 >/dev/null 2>&1
  within 10 written frmMain
  point=$(centre_of "$layouts/frmMain.layout" "fbBar(11)")
  dialog "$tag-frmPreview" frmPreview click_client $point
  # A wash of what the settings check, in its window (it stays open once done).
  point=$(centre_of "$layouts/frmMain.layout" "fbBar(9)")
  dialog "$tag-frmWash" frmWash click_client $point
  dialog "$tag-frmAbout" frmAbout help_menu "$about"
  dialog "$tag-frmTip-menu" frmTip help_menu t
  close
}

walk 96 default.lng english a
walk 96 deutsch.lng german b
walk 144 default.lng english-150 a
walk 144 deutsch.lng german-150 b
set_dpi 96

echo "fit e2e: $passed passed, $failed failed (screenshots in $shots, layouts in $kept)"
[ "$failed" -eq 0 ]
