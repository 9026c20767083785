#!/usr/bin/env bash
# Makes the installer and the portable zip from a built Windows tree:
#   OUT_DIR/nimbra-VERSION-setup.exe and OUT_DIR/nimbra-VERSION-portable.zip
# The version and publisher are the ones the tree was configured with (CMakeLists.txt).
# Usage: make_dist.sh WINDOWS_BUILD_DIR OUT_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cache_value CMAKE_PROJECT_VERSION)
publisher=$(cache_value NIMBRA_PUBLISHER)
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 1; }

# The shipped files, laid out as they are installed: the programs, the library and the data folder.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
product="$stage/Nimbra"
mkdir -p "$product"
for file in nimbra.exe nimbra-cli.exe ravlin.dll; do
  cp "$build/$file" "$product/"
  # Release builds keep their symbols for debugging in the build tree; users get the code alone.
  x86_64-w64-mingw32-strip "$product/$file"
done
cp -r "$source_dir/data" "$product/Data"

setup="$out/nimbra-$version-setup.exe"
zip="$out/nimbra-$version-portable.zip"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DPUBLISHER="${publisher:-Nimbra}" \
  -DSTAGE="$product" -DSOURCE_DIR="$source_dir" -DOUT_FILE="$setup" "$here/nimbra.nsi"
rm -f "$zip"
# The zip holds one folder, so unpacking it anywhere gives a program folder that keeps its
# settings beside itself.
(cd "$stage" && zip -q -r -X "$zip" Nimbra)
echo "$setup"
echo "$zip"
