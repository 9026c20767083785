#!/usr/bin/env bash
# Start-up of nimbra.exe against a program that only shows a window (the benchmark program), both
# under the same warm wineserver, started alternately and each closed as a user closes it:
# (a) the time from the process start to its window on the screen, the fastest of seven starts
#     (the machine's other load only ever adds time; the median is printed beside it); beside
#     them the start-up floor (startup_floor.exe), the same window after only what nimbra.exe
#     cannot show its window without: its libraries, the component library and the tray icon;
# (b) the processor time nimbra.exe takes over ten idle seconds, as a share of one core;
# (c) the working set (VmRSS) of each once its window shows.
# Usage (with a prefix from tools/wine-env.sh and a display with a window manager):
#   startup_bench.sh BENCH_EXE   (startup_floor.exe is taken from beside it, nimbra.exe and
#   ravlin.dll from the build folder above)
set -euo pipefail
exe=$1
build=$(cd "$(dirname "$exe")/.." && pwd)
: "${DISPLAY:?needs a display}"
wineserver="$(dirname "$WINE_LOADER")/wineserver"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
work="$WINEPREFIX/drive_c/startup-bench"
runs=7
settle=2     # seconds after the window shows before the idle figures are taken
idle=10      # seconds of idle time measured
ticks=$(getconf CLK_TCK)

cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work"
cp "$build/nimbra.exe" "$build/ravlin.dll" "$exe" "$(dirname "$exe")/startup_floor.exe" "$work/"
[ -d "$build/../../data" ] && cp -r "$build/../../data" "$work/Data"
minimal_exe='C:\startup-bench\'$(basename "$exe")
nimbra_exe='C:\startup-bench\nimbra.exe'
minimal_title='^Minimal window$'
floor_exe='C:\startup-bench\startup_floor.exe'
floor_title='^Start-up floor$'
nimbra_title='^Nimbra 2004 / '

"$wineserver" -p

pid=""
elapsed=""
# start EXE TITLE: starts the program; elapsed := the seconds until its window is on the screen.
# xdotool's own --sync looks only twice a second: poll instead.
start() {
  local begin now
  begin=$(date +%s.%N)
  "$WINE_LOADER" "$1" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window showed" >&2; exit 1; }
    sleep 0.02
  done
  now=$(date +%s.%N)
  elapsed=$(awk -v a="$begin" -v b="$now" 'BEGIN { printf "%.3f", b - a }')
}
# close TITLE: activate + alt+F4, as a user does; waits for the process to end.
close() {
  local window tries=0
  window=$(xdotool search --onlyvisible --name "$1" | head -1)
  # Activation fails until the window manager has taken the new window in.
  until timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -lt 50 ] || { echo "cannot activate the window to close it" >&2; exit 1; }
    sleep 0.1
  done
  xdotool key alt+F4
  wait "$pid" 2>/dev/null || true
  pid=""
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
median() { tr ' ' '\n' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
fastest() { tr ' ' '\n' | sort -g | head -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { # verdict WHAT RATIO LIMIT
  awk -v what="$1" -v r="$2" -v limit="$3" 'BEGIN {
    printf "%s: ratio %.2f (at most %s): %s\n", what, r, limit, r <= limit ? "within" : "OVER THE LIMIT" }'
}

# One start of each first, untimed: nimbra.exe registers ravlin.dll and writes its settings file
# at its first start, and both programs' pages come into the cache. No tip of the day.
printf '[Interface]\r\nTips=0\r\n' >"$work/nimbra.ini"
start "$nimbra_exe" "$nimbra_title"
close "$nimbra_title"
start "$minimal_exe" "$minimal_title"
close "$minimal_title"
start "$floor_exe" "$floor_title"
close "$floor_title"

nimbra_times=""
minimal_times=""
floor_times=""
for _ in $(seq 1 "$runs"); do
  start "$nimbra_exe" "$nimbra_title"
  nimbra_times+=" $elapsed"
  close "$nimbra_title"
  start "$minimal_exe" "$minimal_title"
  minimal_times+=" $elapsed"
  close "$minimal_title"
  start "$floor_exe" "$floor_title"
  floor_times+=" $elapsed"
  close "$floor_title"
done
nimbra_time=$(echo $nimbra_times | fastest)
minimal_time=$(echo $minimal_times | fastest)
echo "start to window shown, fastest of $runs: nimbra.exe ${nimbra_time}s (median $(echo $nimbra_times | median)s), minimal window ${minimal_time}s (median $(echo $minimal_times | median)s)"
echo "  all starts: nimbra.exe${nimbra_times}; minimal window${minimal_times}"
verdict "start-up time against the minimal window" "$(ratio "$nimbra_time" "$minimal_time")" 1.5
floor_time=$(echo $floor_times | fastest)
echo "start-up floor ${floor_time}s (median $(echo $floor_times | median)s): $(ratio "$floor_time" "$minimal_time") x the minimal window; nimbra.exe $(ratio "$nimbra_time" "$floor_time") x the floor"
echo "  all starts: start-up floor${floor_times}"

# Idle processor time and working set, each program on its own once it has settled.
idle_figures() { # idle_figures EXE TITLE: cpu := percent of one core, rss := kB
  local before after
  start "$1" "$2"
  # Idle means nobody at the mouse: the pointer rests beside the window, not on a control that
  # shows it is hovered.
  xdotool mousemove 1020 760
  sleep "$settle"
  rss=$(rss_kb)
  before=$(cpu_ticks)
  sleep "$idle"
  after=$(cpu_ticks)
  close "$2"
  cpu=$(awk -v t=$((after - before)) -v hz="$ticks" -v s="$idle" 'BEGIN { printf "%.2f", 100 * t / hz / s }')
}
# No combination set (the default): the hot-key timer stops after its first tick.
printf '[Interface]\r\nTips=0\r\n' >"$work/nimbra.ini"
idle_figures "$nimbra_exe" "$nimbra_title"
nimbra_cpu=$cpu
nimbra_rss=$rss
# The wash combination set: the timer polls the keyboard every 50 ms.
printf '[Interface]\r\nTips=0\r\n[Options:Keys]\r\nWash_Key=8\r\nWash_Ctrl=1\r\n' >"$work/nimbra.ini"
idle_figures "$nimbra_exe" "$nimbra_title"
polling_cpu=$cpu
idle_figures "$minimal_exe" "$minimal_title"
minimal_cpu=$cpu
minimal_rss=$rss
idle_figures "$floor_exe" "$floor_title"
floor_rss=$rss
echo "processor time over ${idle}s idle: nimbra.exe ${nimbra_cpu}% of one core, minimal window ${minimal_cpu}%"
awk -v cpu="$nimbra_cpu" 'BEGIN {
  printf "idle processor time: %.2f%% of one core (under 1%%): %s\n", cpu, cpu < 1 ? "within" : "OVER THE LIMIT" }'
awk -v cpu="$polling_cpu" -v stopped="$nimbra_cpu" 'BEGIN {
  printf "idle processor time with the hot-key timer polling: %.2f%% of one core (under 1%%): %s; timer stopped %.2f%%\n",
         cpu, cpu < 1 ? "within" : "OVER THE LIMIT", stopped }'
echo "working set once shown: nimbra.exe ${nimbra_rss} kB, minimal window ${minimal_rss} kB"
verdict "working set against the minimal window" "$(ratio "$nimbra_rss" "$minimal_rss")" 1.5
echo "working set of the start-up floor: ${floor_rss} kB, $(ratio "$floor_rss" "$minimal_rss") x the minimal window; nimbra.exe $(ratio "$nimbra_rss" "$floor_rss") x the floor"
