#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build/fuzz) and runs each for a while.
# Usage: tools/fuzz.sh [seconds per target, default 60]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}

bash "$here/tools/install-deps.sh"
command -v clang++ >/dev/null || { apt-get install -y -qq clang >/dev/null; }
cmake -S "$here" -B "$here/build/fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DNIMBRA_TESTS=OFF -DNIMBRA_BENCH=OFF >/dev/null
cmake --build "$here/build/fuzz"
for target in "$here"/build/fuzz/fuzz/*_fuzz; do
  echo "== $(basename "$target") for ${seconds}s"
  corpus="$here/build/fuzz/corpus/$(basename "$target")"
  mkdir -p "$corpus"
  "$target" -max_total_time="$seconds" "$corpus"
done
