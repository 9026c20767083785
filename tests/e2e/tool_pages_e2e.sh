#!/usr/bin/env bash
# Whole-program scenario of the Files Encryption and Wipe Files pages under Wine, on a virtual
# screen of its own with a window manager: the real nimbra.exe driven with xdotool. A password
# whose confirmation differs is refused with a message and writes nothing; a file encrypted with
# a typed password decrypts back to the same bytes, with the progress bar run to its end; a wrong
# password is refused with a message, writing no output and keeping the encrypted file; the typed
# paths are kept in the settings file. A file wiped with three passes is gone. Screenshots of both
# pages with their fields filled are saved.
# Usage: tool_pages_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshots go to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=$3
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"

# Where a page's container starts in the window's client area; in the 1000 x 740 window the page
# is 828 pixels wide, and the bar under it starts 464 pixels below the page's top.
page_x=158
page_y=78
page_w=828
bar_y=464

install_program
mkdir -p "$c/t"

pid=""
wid=""
click_bar() { # click_bar BAR_X BAR_Y: a point of the bar under the page
  click_page "$1" $((bar_y + $2))
}
# The message box the program shows over its window: the only other visible window of its title.
# One pixel of the window's client area as text, read from the screen.
pixel() { # pixel CLIENT_X CLIENT_Y
  local x y
  read -r x y < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ { x = $NF }
                                             /Absolute upper-left Y/ { print x, $NF }')
  import -window root -crop "1x1+$((x + $1))+$((y + $2))" -depth 8 txt:- 2>/dev/null | tail -1 |
    awk '{ print $3 }'
}
size_is() { [ "$(stat -c %s "$1" 2>/dev/null)" = "$2" ]; }
lacks_text() { ! grep -qi "$2" "$1"; } # lacks_text FILE TEXT
settings() { settings_for_page "$@"; } # settings PAGE LINES...: a start on PAGE

# --- Files Encryption. Fields (page coordinates of a point inside each): the two paths, the two
# passwords; the progress bar's right end; Encrypt and Decrypt on the bar.
input_field="200 40"
output_field="200 64"
password_field="230 138"
confirmation_field="230 162"
bar_end_x=$((page_x + page_w - 5 - 3))
bar_end_y=$((page_y + 215 + menu_bar))
encrypt_button="$((page_w - 5 - 75 - 5 - 37)) 17"
decrypt_button="$((page_w - 5 - 37)) 17"

# 300000 bytes: several chunks and a tail block that is not whole.
head -c 300000 /dev/urandom >"$c/t/plain.bin"
encrypted_size=$((40 + 300000 + 32))
settings 3 '[Encryption]' 'Input=C:\t\plain.bin' 'Output=C:\t\plain.enc' 'Del_Input=0'
start
type_into $password_field "s3cret pass"
type_into $confirmation_field "s3cret pasS"
click_bar $encrypt_button
check "a confirmation that differs is refused with a message" within 10 has_message_box
answer_message_box
check "the refused encryption writes nothing" test ! -e "$c/t/plain.enc"

bar_before=$(pixel "$bar_end_x" "$bar_end_y")
type_into $confirmation_field "s3cret pass"
click_bar $encrypt_button
check "Encrypt writes the encrypted file" within 20 size_is "$c/t/plain.enc" "$encrypted_size"
sleep 0.5
check "the progress bar runs to its end" test "$(pixel "$bar_end_x" "$bar_end_y")" != "$bar_before"
xdotool mousemove 1020 760
screenshot "$shots/page-files-encryption.png"
check "the input stays when Delete input file is unchecked" test -e "$c/t/plain.bin"

type_into $input_field 'C:\t\plain.enc'
type_into $output_field 'C:\t\plain.out'
click_bar $decrypt_button
check "Decrypt restores the same bytes" within 20 cmp -s "$c/t/plain.bin" "$c/t/plain.out"

type_into $password_field "wrong"
type_into $output_field 'C:\t\wrong.out'
click_bar $decrypt_button
check "a wrong password is refused with a message" within 20 has_message_box
screenshot_window "$shots/wrong-password-box.png" "$(message_box)"
answer_message_box
check "it writes no output" test ! -e "$c/t/wrong.out"
check "and keeps the encrypted file" test -s "$c/t/plain.enc"
close
check "the typed input path is kept" ini_is Encryption Input 'C:\t\plain.enc'
check "the typed output path is kept" ini_is Encryption Output 'C:\t\wrong.out'
check "Delete input file stays unchecked" ini_is Encryption Del_Input 0
check "no password is kept" lacks_text "$dir/nimbra.ini" s3cret

# --- Wipe Files: three passes typed into the passes box, the question answered Yes.
file_field="200 40"
passes_field="165 64"
wipe_button="$((page_w - 5 - 37)) 17"
head -c 400000 /dev/urandom >"$c/t/victim.bin"
settings 7 '[Wipe]' 'File=C:\t\victim.bin' 'Times=5'
start
type_into $passes_field "3"
click_bar $wipe_button
check "Wipe asks before it wipes" within 10 has_message_box
answer_message_box
check "the wiped file is gone" within 30 test ! -e "$c/t/victim.bin"
sleep 0.5
xdotool mousemove 1020 760
screenshot "$shots/page-wipe-files.png"
close
check "the typed number of passes is kept" ini_is Wipe Times 3
check "the file's path is kept" ini_is Wipe File 'C:\t\victim.bin'

echo "tool pages e2e: $passed passed, $failed failed (screenshots in $shots)"
[ "$failed" -eq 0 ]
