#!/usr/bin/env bash
# Builds the Windows tree and runs every benchmark under Wine in a throwaway prefix. Each
# benchmark prints its own figures and the ratio against a reference measured in the same run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

bash "$here/tools/install-deps.sh"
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

source "$here/tools/wine-env.sh"
nimbra_start_display
nimbra_make_prefix
# Programs without arguments print their own comparison; a bench/NAME.sh script drives the
# program NAME.exe against native tools instead.
for bench in "$here"/build/windows/bench/*.exe; do
  name=$(basename "$bench" .exe)
  echo "== $name"
  if [ -x "$here/bench/$name.sh" ]; then
    WINE_LOADER="$WINE_LOADER" bash "$here/bench/$name.sh" "$bench"
  else
    "$WINE_LOADER" "$bench"
  fi
done
