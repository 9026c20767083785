#!/usr/bin/env bash
# Builds the Windows tree and runs every benchmark under Wine in a throwaway prefix. Each
# benchmark prints its own figures and the ratio against a reference measured in the same run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

bash "$here/tools/install-deps.sh"
bash "$here/tools/build.sh" windows

source "$here/tools/wine-env.sh"
nimbra_start_display
nimbra_make_prefix
for bench in "$here"/build/windows/bench/*.exe; do
  echo "== $(basename "$bench")"
  "$WINE_LOADER" "$bench"
done
