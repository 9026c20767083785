#!/usr/bin/env python3
"""A second implementation of method 2 of the encrypted file format, written from
docs/encrypted-file-format.md alone: the standard library's hashlib and hmac, and Blowfish from
PyCryptodome (Debian's python3-pycryptodome). The interoperability scenario makes files with it
that nimbra-cli decrypts, and decrypts files that nimbra-cli made.

Usage:
  crypt_interop.py encrypt PASSWORD IN OUT [--iterations N] [--salt HEX --iv HEX]
  crypt_interop.py decrypt PASSWORD IN OUT
PASSWORD is taken as Windows-1252 bytes. decrypt exits with 1, writing nothing, when the
password is wrong or the file was changed.
"""
import argparse
import hashlib
import hmac
import os
import struct
import sys

from Cryptodome.Cipher import Blowfish

MAGIC = b"CVX"
METHOD = 2
HEADER = struct.Struct("<3sBI16s8sQ")  # magic, method, iterations, salt, IV, plain length
TAG_BYTES = 32
MIN_ITERATIONS = 100_000
MAX_ITERATIONS = 100_000_000
INFO = b"CVX method 2 keys"


class NotAuthentic(Exception):
    pass


def derive_keys(password: bytes, salt: bytes, iterations: int):
    secret = hashlib.pbkdf2_hmac("sha256", password, salt, iterations, dklen=32)
    # HKDF-Expand (RFC 5869, section 2.3) with SHA-256 and the info text, 88 bytes.
    okm, block = b"", b""
    for counter in range(1, 4):
        block = hmac.new(secret, block + INFO + bytes([counter]), hashlib.sha256).digest()
        okm += block
    return okm[:56], okm[56:88]


def counter_mode(key: bytes, iv: bytes):
    # The whole 8-byte block is the counter: the IV read big-endian, plus the block's index.
    return Blowfish.new(key, Blowfish.MODE_CTR, nonce=b"", initial_value=iv)


def encrypt(password: bytes, plain: bytes, iterations: int, salt: bytes, iv: bytes) -> bytes:
    cipher_key, tag_key = derive_keys(password, salt, iterations)
    header = HEADER.pack(MAGIC, METHOD, iterations, salt, iv, len(plain))
    body = counter_mode(cipher_key, iv).encrypt(plain)
    return header + body + hmac.new(tag_key, header + body, hashlib.sha256).digest()


def decrypt(password: bytes, data: bytes) -> bytes:
    if len(data) < HEADER.size + TAG_BYTES:
        raise NotAuthentic("too short")
    magic, method, iterations, salt, iv, length = HEADER.unpack_from(data)
    if magic != MAGIC or method != METHOD:
        raise NotAuthentic("not a method-2 file")
    if not MIN_ITERATIONS <= iterations <= MAX_ITERATIONS:
        raise NotAuthentic("iteration count out of range")
    if length != len(data) - HEADER.size - TAG_BYTES:
        raise NotAuthentic("length does not match")
    cipher_key, tag_key = derive_keys(password, salt, iterations)
    sealed, tag = data[:-TAG_BYTES], data[-TAG_BYTES:]
    if not hmac.compare_digest(hmac.new(tag_key, sealed, hashlib.sha256).digest(), tag):
        raise NotAuthentic("wrong password or changed file")
    return counter_mode(cipher_key, iv).decrypt(sealed[HEADER.size:])


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("verb", choices=["encrypt", "decrypt"])
    parser.add_argument("password")
    parser.add_argument("input")
    parser.add_argument("output")
    parser.add_argument("--iterations", type=int, default=600_000)
    parser.add_argument("--salt", type=bytes.fromhex)
    parser.add_argument("--iv", type=bytes.fromhex)
    args = parser.parse_args()
    password = args.password.encode("cp1252")
    with open(args.input, "rb") as f:
        data = f.read()
    if args.verb == "encrypt":
        result = encrypt(password, data, args.iterations, args.salt or os.urandom(16),
                         args.iv or os.urandom(8))
    else:
        try:
            result = decrypt(password, data)
        except NotAuthentic as refusal:
            print(f"crypt_interop: {refusal}", file=sys.stderr)
            return 1
    with open(args.output, "wb") as f:
        f.write(result)
    return 0


if __name__ == "__main__":
    sys.exit(main())
