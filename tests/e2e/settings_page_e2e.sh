#!/usr/bin/env bash
# Whole-program scenario of the Settings page and the hot keys under Wine, on a virtual screen of
# its own with a window manager: the real nimbra.exe driven with xdotool. Every control of the
# page is clicked, typed into or picked from, and its value is read back from the settings file
# after the program ends (and the Run entry from the registry while it runs); a language picked
# from the list re-labels the window, and Refresh lists a language file added meanwhile. Then the
# wash combination, held while Notepad has the focus, opens the wash window.
# Usage: settings_page_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshot goes to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=$3
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"

washing='^Washing\.\.\.$'
page_x=158
page_y=78

install_program

pid=""
wid=""
click_page() { # click_page PAGE_X PAGE_Y: a point of the page shown
  xdotool mousemove --window "$wid" $((page_x + $1)) $((page_y + $2 + menu_bar)) click 1
  sleep 0.2
}
pick() { # pick PAGE_X PAGE_Y KEYS...: opens a list, moves in it with the keys, takes the entry
  click_page "$1" "$2"
  shift 2
  xdotool key "$@" Return
  sleep 0.2
}
settings() { settings_for_page 6 Log_Minimize=1 "$@"; } # settings LINES...: on the Settings page
# A copy in C:\Nimbra, outside Program Files, is started for the user alone.
run_entry() { "$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Nimbra; }
machine_run_entry() { "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Run' /v Nimbra; }
no_run_entry() { ! run_entry && ! machine_run_entry; }

# --- Every control of the page. Points inside each (page pixels): the check boxes' squares,
# the fields, the lists' closed boxes, the two buttons.
settings
for hive in HKCU HKLM; do
  "$wine" reg delete "$hive\Software\Microsoft\Windows\CurrentVersion\Run" /v Nimbra /f >/dev/null 2>&1
done
start
check "the program's Run entry is absent at first" no_run_entry
click_page 20 37 # Run Nimbra on Windows startup
check "start with Windows writes the Run entry at once" within 10 run_entry
click_page 20 57 # Show tips on startup
click_page 20 77 # Hide window when minimized
click_page 20 97 # Automatically close Wash window
type_into 135 118 "2500"
# The hot-key rows: wash F9 + Ctrl, lock F11 + Alt, abort F12 + Ctrl; lists from the top entry.
pick 190 223 Home Down Down Down Down Down Down Down Down
click_page 335 225 # Ctrl
pick 190 247 Home Down Down Down Down Down Down Down Down Down Down
click_page 393 249 # Alt
pick 190 271 Home Down Down Down Down Down Down Down Down Down Down Down
click_page 335 273 # Ctrl
# The deletion modes: Simple when washing, the Recycle Bin for encrypted sources, Simple in
# scripts.
pick 400 325 Home
pick 400 349 End
pick 400 373 Home
type_into 125 444 "07"
click_page 20 423 # the transparency box, which also leaves the degree field
click_page 20 469 # Start screensaver instead of locking
xdotool mousemove 1020 760
sleep 0.5
screenshot_window "$shots/page-settings.png" "$wid"

# A language picked re-labels the window; Refresh finds a language file added meanwhile.
before=$(window_pixels "$wid")
pick 170 143 d
check "a language picked from the list re-labels the window" wait_redrawn "$wid" "$before"
# A dialog opened afterwards speaks it too: the Help menu's about box is "Über...".
timeout 10 xdotool windowactivate --sync "$wid" key alt+h >/dev/null 2>&1
sleep 0.3
xdotool key b
check "a dialog opened after the change is in the picked language" within 10 title_shown 'ber\.\.\.$'
timeout 10 xdotool windowactivate --sync "$(xdotool search --onlyvisible --name 'ber\.\.\.$' | head -1)" \
  key Return >/dev/null 2>&1
within 10 title_gone 'ber\.\.\.$'
printf '[Info]\r\nLanguage=Zulu\r\n' >"$dir/Data/Lang/zulu.lng"
click_page 330 144 # Refresh
pick 170 143 z
close
check "the Run entry stays" run_entry
check "no entry is written for all users" eval '! machine_run_entry'
check "start with Windows is kept" ini_is General Autorun 1
check "tips are kept" ini_is Interface Tips 1
check "hide when minimised is kept off" ini_is Interface Hide 0
check "auto-close is kept" ini_is Interface Wash_AutoClose 1
check "the auto-close delay is kept" ini_is Interface Wash_AutoClose_Delay 2500
check "the wash key is written" ini_is Options:Keys Wash_Key 8
check "the wash modifier is written" ini_is Options:Keys Wash_Ctrl 1
check "the lock key is written" ini_is Options:Keys Lock_Key 10
check "the lock modifier is written" ini_is Options:Keys Lock_Alt 1
check "the abort key is written" ini_is Options:Keys Abort_Key 11
check "the abort modifier is written" ini_is Options:Keys Abort_Ctrl 1
check "no other modifier is set" ini_is Options:Keys Wash_Shift 0
check "washing deletes simply" ini_is Options:Delete Wash 0
check "encrypted sources go to the Recycle Bin" ini_is Options:Delete Encrypted 2
check "scripts delete simply" ini_is Options:Delete Scripts 0
check "the transparency degree is kept as a number" ini_is Options:Locking Alpha 7
check "transparency is off" ini_is Options:Locking Transparency 0
check "the screensaver is chosen" ini_is Options:Locking Screensaver 1
check "the language added and picked after Refresh is kept" ini_is General Lang_File zulu.lng

# --- The wash combination while another program has the focus. Only the temporary files are
# washed.
temp_win=$(wine_text cmd /c echo %TMP% | sed 's/[[:space:]]*$//')
temp_dir=$(unix_path "$temp_win")
mkdir -p "$temp_dir"
settings 'Wash_AutoClose=1' 'Wash_AutoClose_Delay=3000' \
  '[Options:Keys]' 'Wash_Key=8' 'Wash_Ctrl=1'
{
  option_section Windows 12 3
  option_section IE 7
  option_section Other 19
} >>"$dir/nimbra.ini"
start
"$wine" notepad >/dev/null 2>&1 &
notepad=$!
editor=$(timeout 30 xdotool search --sync --onlyvisible --name 'Notepad' | head -1)
check "Notepad shows" test -n "$editor"
timeout 10 xdotool windowactivate --sync "$editor" >/dev/null 2>&1
check "Notepad has the focus" test "$(xdotool getactivewindow)" = "$editor"
echo "a" >"$temp_dir/hotkey.tmp"
touch -d "2 hours ago" "$temp_dir/hotkey.tmp" # newer files stay for the programs writing them
xdotool keydown ctrl F9
sleep 0.6
xdotool keyup F9 ctrl
check "the wash combination opens the wash window while Notepad has the focus" \
  within 20 title_shown "$washing"
check "that wash ends and its window closes" within 60 title_gone "$washing"
check "that wash purged the temporary folder" test ! -e "$temp_dir/hotkey.tmp"
timeout 10 xdotool windowactivate --sync "$editor" key alt+F4 >/dev/null 2>&1
within 20 ended "$notepad"
close

echo "settings page e2e: $passed passed, $failed failed (screenshots in $shots)"
[ "$failed" -eq 0 ]
