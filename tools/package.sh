#!/usr/bin/env bash
# Installs what is missing, builds the Windows programs in Release and makes the release
# artefacts: dist/nimbra-VERSION-setup.exe (the per-user installer) and
# dist/nimbra-VERSION-portable.zip (the same files, to unpack and run from any folder).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

bash "$here/tools/install-deps.sh"
bash "$here/tools/build.sh" windows
bash "$here/packaging/make_dist.sh" "$here/build/windows" "$here/dist" | while read -r artefact; do
  echo "== $(realpath --relative-to="$here" "$artefact") ($(du -h "$artefact" | cut -f1))"
done
