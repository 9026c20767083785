#!/usr/bin/env bash
# Installs what is missing, builds both trees and runs every test through ctest: the native tree
# directly, the Windows tree under Wine in a throwaway prefix.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

bash "$here/tools/install-deps.sh"
bash "$here/tools/build.sh" all

echo "== native tests"
ctest --test-dir "$here/build/native" --output-on-failure

source "$here/tools/wine-env.sh"
nimbra_start_display
nimbra_make_prefix
echo "== Windows tests under Wine (prefix $WINEPREFIX)"
ctest --test-dir "$here/build/windows" --output-on-failure
