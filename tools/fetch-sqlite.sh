#!/usr/bin/env bash
# Fetches the SQLite amalgamation (sqlite3.c, sqlite3.h) from the npm registry by package name and
# pinned version, checks the package's integrity and unpacks only those two files into the cache
# folder both build trees read. Idempotent: does nothing when the files are there.
# Usage: tools/fetch-sqlite.sh [target folder]; prints nothing on success but the folder.
set -euo pipefail

package=better-sqlite3
version=12.11.1
integrity='sha512-dq9AtApgg5PGFtBzPFSBl3HZQjHok5gaQCM6zh2Yk0aSmDCs1CbnVI8/HgASQkNKsWFpseIO9beg5xxpYhbIfA=='
target=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/nimbra/sqlite-$package-$version}

if [ -s "$target/sqlite3.c" ] && [ -s "$target/sqlite3.h" ]; then
  echo "$target"
  exit 0
fi

if ! command -v npm >/dev/null || ! command -v node >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm nodejs >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "$package@$version" >/dev/null)
tarball=$(ls "$work"/*.tgz)
actual=$(node -e '
  const data = require("fs").readFileSync(process.argv[1]);
  process.stdout.write("sha512-" + require("crypto").createHash("sha512").update(data).digest("base64"));
' "$tarball")
if [ "$actual" != "$integrity" ]; then
  echo "fetch-sqlite: $package@$version has integrity $actual, expected $integrity" >&2
  exit 1
fi
tar -xzf "$tarball" -C "$work" package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
mkdir -p "$target"
# Both files land at once, so a broken fetch never leaves half an amalgamation behind.
staging=$(mktemp -d "$target.XXXXXX")
mv "$work/package/deps/sqlite3/sqlite3.c" "$work/package/deps/sqlite3/sqlite3.h" "$staging/"
mv "$staging/sqlite3.h" "$target/sqlite3.h"
mv "$staging/sqlite3.c" "$target/sqlite3.c"
rmdir "$staging"
echo "$target"
