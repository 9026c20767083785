#!/usr/bin/env bash
# Builds the Windows tree and runs every benchmark under Wine in a throwaway prefix. Each
# benchmark prints its own figures and the ratio against a reference measured in the same run.
# Usage: tools/bench.sh [NAME...]: with names (profile_bench, deletion_bench, ...), builds and
# runs only those Windows benchmarks.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

bash "$here/tools/install-deps.sh"
if [ $# -gt 0 ]; then
  cmake -S "$here" -B "$here/build/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" >/dev/null
  cmake --build "$here/build/windows" --target "$@"
  benches=()
  for name in "$@"; do benches+=("$here/build/windows/bench/$name.exe"); done
else
  bash "$here/tools/build.sh" windows

  # Native benchmarks need an optimised tree without sanitizers.
  cmake -S "$here" -B "$here/build/bench-native" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DNIMBRA_SANITIZE=OFF -DNIMBRA_TESTS=OFF >/dev/null
  cmake --build "$here/build/bench-native"
  for bench in "$here"/build/bench-native/bench/*_bench; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench") (native)"
    "$bench"
  done
  echo "== crypt_cli_bench"
  bash "$here/bench/crypt_cli_bench.sh" "$here/build/windows"
  benches=("$here"/build/windows/bench/*.exe)
fi

source "$here/tools/wine-env.sh"
nimbra_start_display
nimbra_start_window_manager
nimbra_make_prefix
# Programs without arguments print their own comparison; a bench/NAME.sh script drives the
# program NAME.exe against native tools instead.
for bench in "${benches[@]}"; do
  name=$(basename "$bench" .exe)
  echo "== $name"
  if [ -x "$here/bench/$name.sh" ]; then
    WINE_LOADER="$WINE_LOADER" bash "$here/bench/$name.sh" "$bench"
  else
    "$WINE_LOADER" "$bench"
  fi
done
