# Sourced by the scenarios that click the main window's navigation column: where each row is.
# The rows stand 25 pixels apart from the column's top, in this order.

nav_top() { # nav_top ROW: the row's top in the column; ROW is wash, preview, lock, help or a page
  case $1 in
    wash) echo 24 ;;
    preview) echo 49 ;;
    lock) echo 74 ;;
    0) echo 124 ;;
    1) echo 149 ;;
    8) echo 174 ;;
    2) echo 199 ;;
    5) echo 224 ;;
    3) echo 274 ;;
    4) echo 299 ;;
    7) echo 324 ;;
    6) echo 374 ;;
    help) echo 399 ;;
    *) echo "nav_top: no row $1" >&2; return 1 ;;
  esac
}

# The y of a point of a row in the main window's client area at 96 dpi (without the menu bar):
# the column's margin and frame line, the row's top and INSIDE pixels into the row (default 12,
# its middle row of pixels).
nav_y() { # nav_y ROW [INSIDE]
  local top
  top=$(nav_top "$1") || return 1
  echo $((5 + 1 + top + ${2:-12}))
}
