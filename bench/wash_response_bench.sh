#!/usr/bin/env bash
# How quickly the program answers a message sent to its main window while a wash of 20,000
# temporary files runs, against the same program idle, both measured in this run by the
# benchmark program (WM_NULL sent every 10 ms and timed). Target: no answer slower than 100 ms.
# Usage (with a prefix from tools/wine-env.sh and a display with a window manager):
#   wash_response_bench.sh BENCH_EXE   (nimbra.exe and ravlin.dll are taken from the build folder)
set -euo pipefail
exe=$1
build=$(cd "$(dirname "$exe")/.." && pwd)
: "${DISPLAY:?needs a display}"
wineserver="$(dirname "$WINE_LOADER")/wineserver"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
work="$WINEPREFIX/drive_c/response-bench"
title='Nimbra 2004 / 1.00.425'
files=20000

pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work"
cp "$build/nimbra.exe" "$build/ravlin.dll" "$exe" "$work/"
[ -d "$build/../../data" ] && cp -r "$build/../../data" "$work/Data"
"$wineserver" -p

# Only the temporary files are washed: the Windows list's Temp entry, nothing else.
source "$(dirname "$0")/../tests/e2e/checks.sh" # option_section
settings() {
  {
    printf '[General]\r\nAutorun=0\r\n[Interface]\r\nTips=0\r\nPage_Index=0\r\n'
    printf 'Wash_AutoClose=1\r\nWash_AutoClose_Delay=0\r\n'
    option_section Windows 12 3
    option_section IE 7
    option_section Other 19
  } >"$work/nimbra.ini"
}

temp_win=$("$WINE_LOADER" cmd /c echo %TMP% 2>/dev/null | tr -d '\r' | sed 's/[[:space:]]*$//')
temp_dir="$WINEPREFIX/drive_c/${temp_win:3}"
temp_dir=${temp_dir//\\//}
seed() { # 20,000 files in 200 folders of 100
  local d
  mkdir -p "$temp_dir"
  for d in $(seq 1 200); do
    mkdir -p "$temp_dir/bench$d"
    (cd "$temp_dir/bench$d" && touch $(seq -f 'f%g.tmp' 1 100))
  done
}

probe() { "$WINE_LOADER" "$exe" "$@" | tr -d '\r'; }
start() { # the program, until its main window shows
  "$WINE_LOADER" 'C:\response-bench\nimbra.exe' >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window showed" >&2; exit 1; }
    sleep 0.05
  done
}
stop() {
  local window
  window=$(xdotool search --onlyvisible --name "^$title\$" | head -1)
  timeout 10 xdotool windowactivate --sync "$window" key alt+F4 >/dev/null 2>&1 || kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}
worst() { awk '{ print $NF }'; }

settings
start
sleep 1
idle=$(probe "$title" 3)
stop
echo "idle: $idle"

seed
settings
start
# The wash from the Actions menu, as a user starts it, while the probe keeps asking.
probe "$title" 600 'Washing...' >"$work/washing.txt" &
prober=$!
sleep 0.5
window=$(xdotool search --onlyvisible --name "^$title\$" | head -1)
timeout 10 xdotool windowactivate --sync "$window" key alt+a w
wait "$prober"
washing=$(cat "$work/washing.txt")
stop
left=$( (find "$temp_dir" -name "f*.tmp" 2>/dev/null || true) | wc -l)
echo "during a wash of $files temporary files: $washing ($left files left)"
awk -v w="$(echo "$washing" | worst)" -v i="$(echo "$idle" | worst)" 'BEGIN {
  printf "worst answer during the wash %.1f ms (idle %.1f ms, target 100 ms): %s\n", w, i,
         w <= 100 ? "within" : "OVER THE LIMIT" }'
