#!/usr/bin/env bash
# Whole-program scenario under Wine of a lock asked for while a wash runs: the lock combination,
# held while the wash deletes a large temporary folder, locks as soon as the wash takes in its
# keys, at the end of that item; the wash's next item (the boot log) waits while the screen is
# locked and is washed after the right password. The password is one stored by an earlier
# version, which the unlock then stores as a salted hash.
# Usage: lock_busy_e2e.sh NIMBRA_CLI_EXE HOLDER_EXE WINE_LOADER
#   nimbra.exe and ravlin.dll are taken from beside nimbra-cli.exe; the screenshot goes to
#   screenshots/ there (or to $NIMBRA_SCREENSHOTS).
set -uo pipefail
build=$(cd "$(dirname "$1")" && pwd)
wine=${!#}
here=$(cd "$(dirname "$0")" && pwd)
shots=${NIMBRA_SCREENSHOTS:-$build/screenshots}

source "$here/desktop.sh"
source "$here/lock_window.sh"
washing='^Washing\.\.\.$'

install_program

temp_win=$(wine_text cmd /c echo %TMP% | sed 's/[[:space:]]*$//')
temp_dir=$(unix_path "$temp_win")
for d in $(seq 1 400); do
  mkdir -p "$temp_dir/w$d"
  (cd "$temp_dir/w$d" && touch -d "2 hours ago" $(seq -f 'f%g.tmp' 1 50))
done
files_left() { find "$temp_dir" -name '*.tmp' | wc -l; }
seeded=$(files_left)
boot_log="$c/bootlog.txt"
echo 'boot' >"$boot_log"

# Only the temporary files and the boot log are washed; Ctrl+F9 washes, Ctrl+F10 locks; the lock password "secret"
# as an earlier version stored it.
{
  printf '[General]\r\nAutorun=0\r\nLockPassw=C4EBAF91C0D22BDD\r\n'
  printf '[Interface]\r\nPage_Index=0\r\nWindow_X=0\r\nWindow_Y=0\r\nWindow_W=1000\r\n'
  printf 'Window_H=740\r\nResolution=1024x768\r\nTips=0\r\nWash_AutoClose=0\r\n'
  printf '[Options:Keys]\r\nWash_Key=8\r\nWash_Ctrl=1\r\nLock_Key=9\r\nLock_Ctrl=1\r\n'
  printf '[Options:Locking]\r\nTransparency=0\r\nAlpha=25\r\nScreensaver=0\r\n'
  option_section Windows 12 3 10
  option_section IE 7
  option_section Other 19
} >"$dir/nimbra.ini"
stored_password() { tr -d '\r' <"$dir/nimbra.ini" | sed -n 's/^LockPassw=//p'; }

start
xdotool keydown ctrl F9
within 20 title_shown "$washing"
xdotool keyup F9 ctrl
check "the wash combination opens the wash window" title_shown "$washing"
check "the wash is deleting the temporary files" within 30 test "$(files_left)" -lt "$seeded"

xdotool keydown ctrl F10
within 60 lock_shown
xdotool keyup F10 ctrl
check "the lock combination locks while the wash runs" lock_shown
check "the lock screen covers the whole screen" covers_screen
sleep 2
check "the wash's next item waits while the screen is locked" test -e "$boot_log"
xdotool mousemove 1020 760
wait_redrawn root "" >/dev/null
import -window root +repage -strip "$shots/lock-screen-during-wash.png"

type_password 'secret'
check "the right password unlocks" within 15 lock_gone
check "the wash goes on after the unlock" within 60 test ! -e "$boot_log"
check "the earlier stored password is now a salted hash" \
  within 10 eval "stored_password | grep -Eqx 'PBKDF2-SHA256:[0-9]{6,}:[0-9A-F]{32}:[0-9A-F]{64}'"

"$wine" taskkill /f /im nimbra.exe >/dev/null 2>&1
wait "$pid" 2>/dev/null

echo "lock busy e2e: $passed passed, $failed failed (screenshot in $shots)"
[ "$failed" -eq 0 ]
