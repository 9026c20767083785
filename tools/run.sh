#!/usr/bin/env bash
# Installs what is missing, builds the Windows program and runs it under Wine in a throwaway
# prefix, installed as C:\Program Files\Nimbra, then shows what it wrote: the settings file, the
# data folders and the program's Run value.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

bash "$here/tools/install-deps.sh"
bash "$here/tools/build.sh" windows

source "$here/tools/wine-env.sh"
nimbra_start_display
nimbra_make_prefix

install_dir="$WINEPREFIX/drive_c/Program Files/Nimbra"
mkdir -p "$install_dir"
cp "$here/build/windows/nimbra.exe" "$install_dir/"
[ -d "$here/data" ] && cp -r "$here/data" "$install_dir/Data"

echo "== running C:\\Program Files\\Nimbra\\nimbra.exe $*"
"$WINE_LOADER" "C:\\Program Files\\Nimbra\\nimbra.exe" "$@"
"$WINESERVER" -w

echo "== settings file written at exit: C:\\Program Files\\Nimbra\\nimbra.ini"
cat "$install_dir/nimbra.ini" | tr -d '\r'
echo "== data folders"
(cd "$install_dir" && find Data -type d | sort)
echo "== Run value"
"$WINE_LOADER" reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v Nimbra 2>/dev/null | tr -d '\r' | sed '/^$/d'
