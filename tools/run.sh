#!/usr/bin/env bash
# Installs what is missing, builds the Windows programs and runs the main job under Wine in a
# throwaway prefix: the program is installed as C:\Program Files\Nimbra and its main window
# shown until closed (without a display of the user's: on a virtual screen, pictured into
# build/windows/main-window.png and closed again; its start-up creates the data folders and its
# Run value, its shutdown writes the settings file),
# then a few traces are left in the prefix and a wash removes them, showing each wash line.
# Arguments go to nimbra.exe (/min, /wash, /resetwindow, /dev_nosubcl).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

bash "$here/tools/install-deps.sh"
bash "$here/tools/build.sh" windows

source "$here/tools/wine-env.sh"
nimbra_start_display
nimbra_make_prefix
cd "$WINEPREFIX/drive_c"

install_dir="$WINEPREFIX/drive_c/Program Files/Nimbra"
mkdir -p "$install_dir"
cp "$here/build/windows/nimbra.exe" "$here/build/windows/nimbra-cli.exe" "$install_dir/"
cp "$here/build/windows/ravlin.dll" "$install_dir/"
[ -d "$here/data" ] && cp -r "$here/data" "$install_dir/Data"

echo "== running C:\\Program Files\\Nimbra\\nimbra.exe $*"
if [ -n "$nimbra_started_xvfb" ]; then
  # No display of the user's: show the main window on the virtual screen, keep a picture of it,
  # and close it again as a user would.
  nimbra_start_window_manager
  "$WINE_LOADER" "C:\\Program Files\\Nimbra\\nimbra.exe" "$@" &
  "$WINE_LOADER" "$here/build/windows/tests/nimbra_e2e_closer.exe" "Nimbra 2004 / " 60000 shown
  import -window root "$here/build/windows/main-window.png" 2>/dev/null &&
    echo "== the main window as shown: build/windows/main-window.png"
  "$WINE_LOADER" "$here/build/windows/tests/nimbra_e2e_closer.exe" "Nimbra 2004 / " 1000
else
  "$WINE_LOADER" "C:\\Program Files\\Nimbra\\nimbra.exe" "$@"
fi
"$WINESERVER" -w

echo "== settings file written at exit: C:\\Program Files\\Nimbra\\nimbra.ini"
tr -d '\r' <"$install_dir/nimbra.ini"
echo "== data folders"
(cd "$install_dir" && find Data -type d | sort)
echo "== Run value"
"$WINE_LOADER" reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Nimbra 2>/dev/null | tr -d '\r' | sed '/^$/d'

echo "== leaving traces: Run history, search history, temporary files"
"$WINE_LOADER" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\RunMRU' /v a /d 'notepad\1' /f >/dev/null
"$WINE_LOADER" reg add 'HKCU\Software\Microsoft\Search Assistant\ACMru\5603' /v 000 /d 'secret plans' /f >/dev/null
temp_dir=$("$WINE_LOADER" winepath -u "$("$WINE_LOADER" cmd /c echo %TEMP% | tr -d '\r')" | tr -d '\r')
mkdir -p "$temp_dir/session"
echo "draft" >"$temp_dir/session/draft.tmp"
echo "cache" >"$temp_dir/cache.tmp"

echo "== nimbra-cli wash --yes"
"$WINE_LOADER" "C:\\Program Files\\Nimbra\\nimbra-cli.exe" wash --yes | tr -d '\r'
"$WINESERVER" -w
echo "== after the wash"
for key in 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\RunMRU' 'HKCU\Software\Microsoft\Search Assistant'; do
  if "$WINE_LOADER" reg query "$key" >/dev/null 2>&1; then echo "still there: $key"; else echo "gone: $key"; fi
done
if [ -e "$temp_dir/cache.tmp" ] || [ -e "$temp_dir/session" ]; then echo "still there: temporary files"; else echo "gone: temporary files"; fi
