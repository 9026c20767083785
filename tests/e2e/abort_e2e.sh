#!/usr/bin/env bash
# Whole-program scenario of the abort combination under Wine, on a virtual screen of its own with
# a window manager: the real nimbra.exe driven with xdotool. A wash started by the wash
# combination while Notepad has the focus is stopped by the abort combination half-way through a
# large temporary folder, after the question is answered Yes; a long encryption is stopped the same
# way and leaves its input as it was. Screenshots of the wash window during and after a run.
# Usage: abort_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshots go to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=${!#}
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"
washing='^Washing\.\.\.$'
page_x=158
page_y=78
page_w=828
bar_y=464

install_program
mkdir -p "$c/t"

pid=""
wid=""
# The program's question: the only visible window titled as the program itself.
question() { xdotool search --onlyvisible --name '^Nimbra 2004$' | head -1; }
asked() { [ -n "$(question)" ]; }
answer_yes() {
  timeout 10 xdotool windowactivate --sync "$(question)" key Return >/dev/null 2>&1
  within 10 test -z "$(question)"
}
# Holds the abort combination (Ctrl+F12) until the question shows, then lets it go.
press_abort() {
  xdotool keydown ctrl F12
  within 20 asked
  local shown=$?
  xdotool keyup F12 ctrl
  return $shown
}
settings() { # settings PAGE LINES...: a start on PAGE in a 1000 x 740 window, no tips
  settings_for_page "$@" '[Options:Keys]' Wash_Key=8 Wash_Ctrl=1 Abort_Key=11 Abort_Ctrl=1
}
files_left() { find "$temp_dir" -name '*.tmp' | wc -l; }

# --- A wash started by Ctrl+F9 from Notepad, stopped by Ctrl+F12 in the temporary folder: 20,000
# files in 400 folders, of which the washed part is gone and the rest is left.
temp_win=$(wine_text cmd /c echo %TMP% | sed 's/[[:space:]]*$//')
temp_dir=$(unix_path "$temp_win")
for d in $(seq 1 400); do
  mkdir -p "$temp_dir/w$d"
  (cd "$temp_dir/w$d" && touch -d "2 hours ago" $(seq -f 'f%g.tmp' 1 50))
done
seeded=$(files_left)
settings 0 'Wash_AutoClose=0'
{
  option_section Windows 12 3
  option_section IE 7
  option_section Other 19
  option_section Browsers 10
} >>"$dir/nimbra.ini"
start
"$wine" notepad >/dev/null 2>&1 &
notepad=$!
editor=$(timeout 30 xdotool search --sync --onlyvisible --name 'Notepad' | head -1)
timeout 10 xdotool windowactivate --sync "$editor" >/dev/null 2>&1
check "Notepad has the focus" test "$(xdotool getactivewindow)" = "$editor"
xdotool keydown ctrl F9
within 20 title_shown "$washing"
xdotool keyup F9 ctrl
check "the wash combination opens the wash window" title_shown "$washing"
wash=$(xdotool search --onlyvisible --name "$washing" | head -1)
within 10 framed "$wash"
check "the wash is deleting the temporary files" within 30 test "$(files_left)" -lt "$seeded"
# A program in the background may not take the focus from Notepad: the user brings the wash
# window forward, and the abort combination then reaches the busy window itself.
timeout 10 xdotool windowactivate --sync "$wash" >/dev/null 2>&1
check "the running wash's window comes forward when clicked" \
  test "$(xdotool getactivewindow)" = "$wash"
sleep 0.5
screenshot_window "$shots/window-wash-running.png" "$wash"
check "the abort combination asks whether to stop the wash" press_abort
answer_yes
sleep 1
left=$(files_left)
check "Yes stops the wash part-way ($left of $seeded files left)" test "$left" -gt 0
sleep 1
check "nothing more is deleted after the stop" test "$(files_left)" -eq "$left"
screenshot_window "$shots/window-wash-aborted.png" "$wash"
timeout 10 xdotool windowactivate --sync "$wash" key Return >/dev/null 2>&1
check "Close ends the stopped wash's window" within 10 title_gone "$washing"
timeout 10 xdotool windowactivate --sync "$editor" key alt+F4 >/dev/null 2>&1
within 20 ended "$notepad"
close

# --- A long encryption (160 MB) stopped by Ctrl+F12: Yes ends it, and the input is untouched.
head -c 160000000 /dev/urandom >"$c/t/large.bin"
before=$(md5sum <"$c/t/large.bin")
settings 3 '[Encryption]' 'Input=C:\t\large.bin' 'Output=C:\t\large.enc' 'Del_Input=1'
start
type_into 200 138 "abort me"
type_into 200 162 "abort me"
click_page $((page_w - 5 - 75 - 5 - 37)) $((bar_y + 17))
check "the encryption is writing its output" within 30 test -s "$c/t/large.enc"
check "the abort combination asks whether to stop the encryption" press_abort
answer_yes
check "the stopped encryption leaves its input" test -e "$c/t/large.bin"
check "the input's bytes are unchanged" test "$(md5sum <"$c/t/large.bin")" = "$before"
close

echo "abort e2e: $passed passed, $failed failed (screenshots in $shots)"
[ "$failed" -eq 0 ]
