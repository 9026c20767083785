#!/usr/bin/env bash
# Whole-command timing: "nimbra-cli encrypt" under Wine against "openssl enc -bf-ecb -nopad" (legacy
# provider) natively, on the same 256 MiB file. Usage: bench/crypt_cli_bench.sh [windows build dir]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/windows}
cli="$build/nimbra-cli.exe"
[ -f "$cli" ] || { echo "no $cli: build the Windows tree first" >&2; exit 1; }

source "$here/tools/wine-env.sh"
nimbra_make_prefix
work="$WINEPREFIX/drive_c/bench"
mkdir -p "$work"
head -c $((256 << 20)) /dev/urandom > "$work/plain.bin"

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N); awk "BEGIN { printf \"%.2f\", $end - $start }"; }

# The first run pays for Wine's start-up once; the figure is the second.
encrypt() { echo "bench password" | "$WINE_LOADER" "$cli" encrypt 'C:\bench\plain.bin' 'C:\bench\plain.enc' --password-stdin --yes; }
openssl_enc() { openssl enc -bf-ecb -nopad -provider legacy -provider default \
  -K 0123456789ABCDEF0123456789ABCDEF -in "$work/plain.bin" -out "$work/plain.ossl"; }
seconds encrypt >/dev/null
ours=$(seconds encrypt)
theirs=$(seconds openssl_enc)
[ "$(stat -c %s "$work/plain.enc")" -eq $(((256 << 20) + 12)) ] || { echo "nimbra-cli wrote no complete output" >&2; exit 1; }
echo "nimbra-cli encrypt (Wine):      ${ours} s"
echo "openssl enc -bf-ecb (native):  ${theirs} s"
echo "openssl time / nimbra-cli time: $(awk "BEGIN { printf \"%.2f\", $theirs / $ours }")"
