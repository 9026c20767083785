#!/usr/bin/env bash
# Installs the Debian packages the native and Windows builds and the Wine tests need, and fetches
# the SQLite amalgamation.
# Idempotent: installs only what is missing, and refreshes the package lists at most once.
set -euo pipefail

packages=(
  cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev libssl-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  wine64 libwine-dev xvfb imagemagick xauth openbox xdotool x11-utils xcompmgr
  nsis zip unzip sqlite3
  python3-pycryptodome
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# SQLite comes from the npm registry, pinned and integrity-checked (npm itself from apt).
bash "$(dirname "$0")/fetch-sqlite.sh" >/dev/null
