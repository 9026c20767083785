#!/usr/bin/env bash
# Configures and builds the native tree (build/native) and the Windows tree (build/windows).
# Usage: tools/build.sh [native|windows|all]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-all}
# One compiler with sanitizers takes up to about 1 GiB: never start more jobs than the memory
# free at the start can hold, so that parallel builds on one machine do not run out of it.
jobs=${NIMBRA_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ -z "${NIMBRA_JOBS:-}" ] && [ -r /proc/meminfo ]; then
  free_gib=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo)
  if [ "$free_gib" -lt "$jobs" ]; then jobs=$(( free_gib > 1 ? free_gib : 1 )); fi
fi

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
