#!/usr/bin/env bash
# Whole-program scenario under Wine: nimbra-cli encrypts and decrypts real files in the test
# prefix, onto themselves too, refuses wrong passwords and corrupt input without touching it or
# leaving an output, refuses passwords the code page cannot hold, never shows the password, and
# wipes a file. Files of the authenticated method travel between nimbra-cli and an independent
# implementation of docs/encrypted-file-format.md (tests/protect/crypt_interop.py: Python's hashlib
# and hmac, PyCryptodome's Blowfish) both ways.
# Usage: crypt_e2e.sh NIMBRA_CLI_EXE WINE_LOADER   (WINEPREFIX must name a throwaway prefix)
set -uo pipefail
exe=$1
wine=$2
: "${WINEPREFIX:?needs the test prefix}"
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

# Debian's interpreter, which sees the python3-pycryptodome package.
python=${NIMBRA_PYTHON:-/usr/bin/python3}
interop="$(cd "$(dirname "$0")/.." && pwd)/protect/crypt_interop.py"

name="e2e-crypt-$$"
dir="$WINEPREFIX/drive_c/$name"
win_dir="C:\\$name"
password="correct horse $$"
trap 'rm -rf "$dir"' EXIT
source "$(dirname "$0")/checks.sh"

# Runs a verb with the password on standard input; its output is kept in $dir/last.log.
cli() {  # cli PASSWORD VERB ARGS...
  local secret=$1
  shift
  printf '%s\n' "$secret" | "$wine" "$win_dir\\nimbra-cli.exe" "$@" --password-stdin \
    >"$dir/last.log" 2>&1
  local status=$?
  "$wineserver" -w
  return "$status"
}

exit_code() {
  "$@"
  echo $?
}

mkdir -p "$dir"
cp "$exe" "$dir/nimbra-cli.exe"
head -c 300001 /dev/urandom >"$dir/original.bin"
cp "$dir/original.bin" "$dir/plain.bin"

check "encrypt a real file" cli "$password" encrypt "$win_dir\\plain.bin" "$win_dir\\plain.enc"
check "the encrypted file has the header, the body and the tag" \
  test "$(stat -c %s "$dir/plain.enc")" -eq $((40 + 300001 + 32))
check "the encrypted file starts with the magic" test "$(head -c 3 "$dir/plain.enc")" = "CVX"
check "the input is kept" cmp "$dir/plain.bin" "$dir/original.bin"
check "decrypt it" cli "$password" decrypt "$win_dir\\plain.enc" "$win_dir\\back.bin"
check "the round trip restores every byte" cmp "$dir/back.bin" "$dir/original.bin"
check "the password never shows" bash -c "! grep -qF '$password' '$dir/last.log'"

cp "$dir/plain.enc" "$dir/plain.before"
check "a wrong password is refused" \
  test "$(exit_code cli "wrong" decrypt "$win_dir\\plain.enc" "$win_dir\\junk.bin" --delete-input)" -eq 3
check "saying so" grep -q "#A22 - The password is wrong" "$dir/last.log"
check "without an output" test ! -e "$dir/junk.bin"
check "or a temporary file" test -z "$(ls "$dir" | grep -E '^junk\.bin\.[0-9]{6}$')"
check "and the encrypted file stays as it was" cmp "$dir/plain.enc" "$dir/plain.before"
check "a wrong password onto itself is refused too" \
  test "$(exit_code cli "wrong" decrypt "$win_dir\\plain.enc" "$win_dir\\PLAIN.enc")" -eq 3
check "keeping the encrypted file" cmp "$dir/plain.enc" "$dir/plain.before"

cp "$dir/original.bin" "$dir/Self.BIN"
check "encrypt a file onto itself in another letter case" \
  cli "$password" encrypt "$win_dir\\Self.BIN" "$win_dir\\self.bin"
check "only the encrypted file is left" test "$(ls "$dir" | grep -ci '^self\.bin')" -eq 1
check "it is encrypted" test "$(head -c 3 "$dir"/[Ss]elf.[Bb][Ii][Nn])" = "CVX"
check "decrypt it onto itself" cli "$password" decrypt "$win_dir\\self.bin" "$win_dir\\SELF.bin"
check "the plain file is back" cmp "$dir"/[Ss][Ee][Ll][Ff].[Bb][Ii][Nn] "$dir/original.bin"
check "no temporary file is left" test -z "$(ls "$dir" | grep -iE '^self\.bin\.[0-9]{6}$')"

cp "$dir/original.bin" "$dir/moved.bin"
check "encrypt and delete the input" \
  cli "$password" encrypt "$win_dir\\moved.bin" "$win_dir\\moved.enc" --delete-input
check "the input is gone" test ! -e "$dir/moved.bin"
check "decrypt and delete the encrypted file" \
  cli "$password" decrypt "$win_dir\\moved.enc" "$win_dir\\moved.bin" --delete-input
check "the encrypted file is gone" test ! -e "$dir/moved.enc"
check "the plain file is whole" cmp "$dir/moved.bin" "$dir/original.bin"

head -c 1000 "$dir/plain.enc" >"$dir/cut.enc"
check "a truncated file is refused" \
  test "$(exit_code cli "$password" decrypt "$win_dir\\cut.enc" "$win_dir\\cut.bin" --delete-input)" -eq 3
check "as changed or under a wrong password" grep -q "#A22" "$dir/last.log"
check "and kept" test "$(stat -c %s "$dir/cut.enc")" -eq 1000
check "no output is left of it" test ! -e "$dir/cut.bin"
check "an existing output is not replaced without --yes" \
  test "$(exit_code cli "$password" encrypt "$win_dir\\plain.bin" "$win_dir\\back.bin")" -eq 2
check "so it stays" cmp "$dir/back.bin" "$dir/original.bin"
check "without a console the password is not asked for" test "$("$wine" "$win_dir\\nimbra-cli.exe" \
  encrypt "$win_dir\\plain.bin" "$win_dir\\x.enc" </dev/null >/dev/null 2>&1; echo $?)" -eq 1

# A password the system's code page cannot hold would be made of "?" and never typed again.
acp=$("$wine" reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP 2>/dev/null |
  tr -d '\r' | sed -n 's/^ *ACP *REG_SZ *//p')
case "$acp" in
  932 | 936 | 949 | 950) echo "crypt e2e: code page $acp holds Chinese; password check skipped" ;;
  *)
    check "a password outside the code page is refused" \
      test "$(exit_code cli "密码口令" encrypt "$win_dir\\plain.bin" "$win_dir\\cn.enc")" -eq 1
    check "saying why" grep -q "code page" "$dir/last.log"
    check "before anything is written" test ! -e "$dir/cn.enc"
    ;;
esac

# The wipe verb takes its passes as the README writes them.
cp "$dir/original.bin" "$dir/wiped.bin"
"$wine" "$win_dir\\nimbra-cli.exe" wipe "$win_dir\\wiped.bin" --passes 3 --yes >"$dir/wipe.log" 2>&1
rc=$?
"$wineserver" -w
check "wipe with --passes 3 succeeds" test "$rc" -eq 0
check "in three passes" test "$(grep -c ' - Pass [0-9]*: ' "$dir/wipe.log")" -eq 3
check "the wiped file is gone" test ! -e "$dir/wiped.bin"

py() { "$python" "$interop" "$@" 2>>"$dir/python.log"; }
check "Python has PyCryptodome (python3-pycryptodome)" "$python" -c 'import Cryptodome.Cipher.Blowfish'
# The independent implementation, on a mebibyte and a bit: several I/O units.
head -c 1048601 /dev/urandom >"$dir/interop.bin"
check "nimbra-cli encrypts in method 2" \
  cli "$password" encrypt "$win_dir\\interop.bin" "$win_dir\\ours.enc"
check "whose byte after the magic is 2" \
  test "$(head -c 4 "$dir/ours.enc" | od -An -tx1 | tr -d ' ')" = "43565802"
check "the independent reader decrypts it" py decrypt "$password" "$dir/ours.enc" "$dir/ours.bin"
check "to every byte" cmp "$dir/ours.bin" "$dir/interop.bin"
check "the independent reader refuses a wrong password" \
  test "$(exit_code py decrypt "wrong" "$dir/ours.enc" "$dir/wrong.bin")" -eq 1
check "the independent writer encrypts" \
  py encrypt "$password" "$dir/interop.bin" "$dir/theirs.enc" --iterations 100000
check "nimbra-cli decrypts it" cli "$password" decrypt "$win_dir\\theirs.enc" "$win_dir\\theirs.bin"
check "to every byte" cmp "$dir/theirs.bin" "$dir/interop.bin"
cp "$dir/theirs.enc" "$dir/changed.enc"
"$python" -c 'import sys; b = bytearray(open(sys.argv[1], "rb").read()); b[500000] ^= 1
open(sys.argv[1], "wb").write(b)' "$dir/changed.enc"
cp "$dir/changed.enc" "$dir/changed.before"
check "nimbra-cli refuses its file with a changed byte" \
  test "$(exit_code cli "$password" decrypt "$win_dir\\changed.enc" "$win_dir\\changed.bin" \
    --delete-input)" -eq 3
check "naming the wrong password or the change" grep -q "#A22" "$dir/last.log"
check "writing no output" test ! -e "$dir/changed.bin"
check "and no temporary file" test -z "$(ls "$dir" | grep -E '^changed\.bin\.[0-9]{6}$')"
check "leaving the input as it was" cmp "$dir/changed.enc" "$dir/changed.before"

echo "crypt e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
