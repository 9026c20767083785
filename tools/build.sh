#!/usr/bin/env bash
# Configures and builds the native tree (build/native) and the Windows tree (build/windows).
# Usage: tools/build.sh [native|windows|all]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-all}
jobs=$(nproc 2>/dev/null || echo 2)

if [ "$which" = native ] || [ "$which" = all ]; then
  cmake -S "$here" -B "$here/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DNIMBRA_SANITIZE="${NIMBRA_SANITIZE:-ON}" >/dev/null
  cmake --build "$here/build/native" -j "$jobs"
fi
if [ "$which" = windows ] || [ "$which" = all ]; then
  cmake -S "$here" -B "$here/build/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" >/dev/null
  cmake --build "$here/build/windows" -j "$jobs"
fi
