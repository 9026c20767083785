# Sourced by the benchmark drivers: wall-clock timing of a native command, the figure a benchmark
# program prints for itself, and ratios. Callers set exe (the benchmark program) and WINE_LOADER.

# seconds COMMAND...: the wall-clock seconds of the command, its output dropped.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

# ours ARGS...: runs the benchmark program (Wine's start-up is not counted); prints its line to
# standard error and its seconds to standard output.
ours() {
  local line
  line=$("$WINE_LOADER" "$exe" "$@" | tr -d '\r')
  echo "  $line" >&2
  echo "$line" | awk '{ print $2 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
