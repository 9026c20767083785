#!/usr/bin/env bash
# Whole-program scenario of Explorer's context menu under Wine, on a virtual screen of its own with
# a window manager: the Settings page's box writes the user's menu entries (read back with reg
# query), then the program is started with each entry's command line for several items at once,
# one process per item as Explorer starts them. One question names every item to wipe and Yes
# wipes them (no main window runs); one password dialog lists the files to encrypt, handed to the
# main window that runs, and the files are encrypted beside themselves; decrypting gives them
# back. Clearing the box removes the entries. Saves a screenshot of the question and the dialog.
# Usage: context_menu_e2e.sh NIMBRA_EXE WINE_LOADER CLOSER_EXE
#   the screenshots go to screenshots/ beside nimbra.exe (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=$2
closer=$3
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"
page_x=158
page_y=78
mkdir -p "$shots"
install_program
ini="$dir/nimbra.ini"
# The Settings page in a window tall enough for its last box, no tips, one pass per wipe.
{
  printf '[General]\r\nAutorun=0\r\n'
  printf '[Interface]\r\nPage_Index=6\r\nWindow_X=0\r\nWindow_Y=0\r\nWindow_W=1000\r\n'
  printf 'Window_H=760\r\nResolution=1024x768\r\nLog_Minimize=1\r\nTips=0\r\n'
  printf '[Wipe]\r\nTimes=1\r\n'
} >"$ini"

shell_key='HKCU\Software\Classes\*\shell'
folder_key='HKCU\Software\Classes\Directory\shell'
entry_command() { # entry_command KEY VERB: the command of an entry
  wine_text reg query "$1\\$2\\command" /ve | sed -n 's/.*REG_SZ *//p'
}
entries_written() {
  [ "$(entry_command "$shell_key" NimbraWipe)" = '"C:\Nimbra\nimbra.exe" /wipe "%1"' ] &&
    [ "$(entry_command "$folder_key" NimbraWipe)" = '"C:\Nimbra\nimbra.exe" /wipe "%1"' ] &&
    [ "$(entry_command "$shell_key" NimbraEncrypt)" = '"C:\Nimbra\nimbra.exe" /encrypt "%1"' ] &&
    [ "$(entry_command "$shell_key" NimbraDecrypt)" = '"C:\Nimbra\nimbra.exe" /decrypt "%1"' ]
}
no_entries() {
  for key in "$shell_key\\NimbraWipe" "$folder_key\\NimbraWipe" "$shell_key\\NimbraEncrypt" \
    "$shell_key\\NimbraDecrypt"; do
    "$wine" reg query "$key" >/dev/null 2>&1 && return 1
  done
  return 0
}
# "Wipe and encrypt from Explorer's context menu", the page's last box: the page scrolled to its
# end by the wheel over it first.
shell_box() {
  xdotool mousemove --window "$wid" $((page_x + 650)) $((page_y + 200 + menu_bar)) click --repeat 12 --delay 50 5
  sleep 0.5
  click_page 20 503 # its design place less the 92 pixels the page scrolled by
}

# Explorer's start of a verb: one process per item, all at once, each with the entry's command.
verb_pids=()
run_verb() { # run_verb VERB PATH...
  local verb=$1
  shift
  verb_pids=()
  for item in "$@"; do
    "$wine" "$win_exe" "/$verb" "$item" >/dev/null 2>&1 &
    verb_pids+=($!)
  done
}
verbs_ended() { for p in "${verb_pids[@]}"; do kill -0 "$p" 2>/dev/null && return 1; done; return 0; }
# Shown windows of exactly that title.
shown_count() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
one_shown() { [ "$(shown_count "$1")" -eq 1 ]; }
window_text() { "$wine" "$closer" "$1" 10000 text 2>/dev/null | tr -d '\r'; }
names_all() { # names_all TITLE NAME...: the window's texts name every item
  local text
  text=$(window_text "$1")
  shift
  for name in "$@"; do grep -qF "$name" <<<"$text" || return 1; done
}
activate() { timeout 10 xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "^$1\$" | head -1)" >/dev/null 2>&1; }

# --- The box writes the entries, and shows them when the page shows again.
check "no entry is there at first" no_entries
start
shell_box
check "checking the box writes the four entries with the program's command" within 10 entries_written
close

# --- Wiping two files and a folder, chosen together, without the main window.
pick="$c/Picked"
mkdir -p "$pick/Folder/Sub"
printf 'first' >"$pick/a.txt"
head -c 300000 /dev/urandom >"$pick/b c.txt"
printf 'inner' >"$pick/Folder/Sub/x.txt"
question='Nimbra 2004'
run_verb wipe 'C:\Picked\a.txt' 'C:\Picked\b c.txt' 'C:\Picked\Folder'
check "a question comes" within 60 one_shown "$question"
# Every start has handed over its item by the time the quiet interval ended: no second question.
sleep 3
check "one question for the three items" one_shown "$question"
check "the question names all three items" names_all "$question" \
  'C:\Picked\a.txt' 'C:\Picked\b c.txt' 'C:\Picked\Folder' '3 items'
check "no main window shows" eval '[ "$(shown_count "$title")" -eq 0 ]'
screenshot_window "$shots/dialog-wipe-several-items.png" "$(xdotool search --onlyvisible --name "^$question\$" | head -1)"
activate "$question"
xdotool key Return
files_wiped() { [ ! -e "$pick/a.txt" ] && [ ! -e "$pick/b c.txt" ] && [ ! -e "$pick/Folder" ]; }
check "Yes wipes both files and the folder" within 30 files_wiped
check "every start has ended" within 30 verbs_ended

# --- Encrypting two files through the main window that runs.
printf 'secret one' >"$pick/one.txt"
printf 'secret two' >"$pick/two.txt"
start
dialog='Encrypt with Nimbra'
run_verb encrypt 'C:\Picked\one.txt' 'C:\Picked\two.txt'
check "the running program opens the password dialog" within 60 one_shown "$dialog"
sleep 3
check "one dialog for both files" one_shown "$dialog"
check "the dialog lists both files" names_all "$dialog" 'C:\Picked\one.txt' 'C:\Picked\two.txt'
check "the starts ended once they handed over" within 30 verbs_ended
activate "$dialog"
xdotool type --delay 20 'pass word'
xdotool key Tab
xdotool type --delay 20 'pass word'
screenshot_window "$shots/dialog-encrypt-chosen-files.png" "$(xdotool search --onlyvisible --name "^$dialog\$" | head -1)"
xdotool key Return
encrypted() {
  [ -s "$pick/one.txt.enc" ] && [ -s "$pick/two.txt.enc" ] && [ ! -e "$pick/one.txt" ] &&
    [ ! -e "$pick/two.txt" ] && ! one_shown "$dialog"
}
check "both files are encrypted beside themselves and the plain ones removed" within 60 encrypted
check "the encrypted file is the program's format" eval 'head -c 3 "$pick/one.txt.enc" | grep -q CVX'
close

# --- Decrypting them again, without the main window.
dialog='Decrypt with Nimbra'
run_verb decrypt 'C:\Picked\one.txt.enc' 'C:\Picked\two.txt.enc'
check "the password dialog for decrypting comes" within 60 one_shown "$dialog"
sleep 3
check "one dialog for both encrypted files" one_shown "$dialog"
activate "$dialog"
xdotool type --delay 20 'pass word'
xdotool key Return
decrypted() {
  [ "$(cat "$pick/one.txt" 2>/dev/null)" = 'secret one' ] &&
    [ "$(cat "$pick/two.txt" 2>/dev/null)" = 'secret two' ] && [ ! -e "$pick/one.txt.enc" ]
}
check "the files come back as they were" within 60 decrypted
check "every decrypting start has ended" within 30 verbs_ended

# --- A start with an item that is not there is refused and wipes nothing.
run_verb wipe 'C:\Picked\missing.txt'
check "an item that is not there is reported" within 60 one_shown "$question"
check "the report names it" names_all "$question" 'C:\Picked\missing.txt'
activate "$question"
xdotool key Return
check "the refused start ends" within 30 verbs_ended

# --- Clearing the box removes the entries.
start
check "the box shows the entries the registry holds" entries_written
shell_box
check "clearing the box removes every entry" within 10 no_entries
close

echo "context menu e2e: $passed passed, $failed failed (screenshots in $shots)"
[ "$failed" -eq 0 ]
