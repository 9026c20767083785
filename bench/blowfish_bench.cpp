// Benchmark: block throughput of the program's Blowfish engine against OpenSSL's Blowfish (ECB)
// on the same buffers and the same key, natively. OpenSSL is linked into this program only.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "protect/blowfish.h"

namespace {

constexpr size_t kBufferBytes = 64u << 20;
constexpr int kRounds = 5;

// The best of several runs, in MiB per second.
double Throughput(const std::function<void()>& run) {
  double best = 1e300;
  for (int i = 0; i < kRounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return kBufferBytes / 1048576.0 / best;
}

}  // namespace

int main() {
  // A 16-byte key; the engine's key is the text XOR the build's mask, so OpenSSL gets those bytes.
  const std::string keyText = "benchmark key 16";
  std::string keyBytes = keyText;
  for (size_t i = 0; i < keyBytes.size(); ++i) {
    keyBytes[i] =
        static_cast<char>(static_cast<uint8_t>(keyBytes[i]) ^ nimbra::Blowfish::KeyMask()[i]);
  }
  nimbra::Blowfish engine;
  engine.SetCipherKey(keyText);
  BF_KEY openssl;
  BF_set_key(&openssl, static_cast<int>(keyBytes.size()),
             reinterpret_cast<const unsigned char*>(keyBytes.data()));

  std::vector<uint8_t> plain(kBufferBytes);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 131 + i / 4093);
  std::vector<uint8_t> ours = plain;
  std::vector<uint8_t> theirs = plain;

  // The two engines must agree before their speed means anything: our file format keeps the
  // halves as little-endian words, which BF_encrypt takes as they lie on this machine.
  engine.EncryptBlocksLittleEndian(ours.data(), 1024);
  for (size_t at = 0; at < 1024 * 8; at += 8) {
    BF_LONG words[2];
    std::memcpy(words, theirs.data() + at, 8);
    BF_encrypt(words, &openssl);
    std::memcpy(theirs.data() + at, words, 8);
  }
  if (std::memcmp(ours.data(), theirs.data(), 1024 * 8) != 0) {
    std::printf("engines disagree: no comparison\n");
    return 1;
  }

  const double engineSpeed =
      Throughput([&] { engine.EncryptBlocksLittleEndian(ours.data(), kBufferBytes / 8); });
  const double wordSpeed = Throughput([&] {
    for (size_t at = 0; at < kBufferBytes; at += 8) {
      BF_LONG words[2];
      std::memcpy(words, theirs.data() + at, 8);
      BF_encrypt(words, &openssl);
      std::memcpy(theirs.data() + at, words, 8);
    }
  });
  const double ecbSpeed = Throughput([&] {
    for (size_t at = 0; at < kBufferBytes; at += 8) {
      BF_ecb_encrypt(theirs.data() + at, theirs.data() + at, &openssl, BF_ENCRYPT);
    }
  });

  double evpSpeed = 0;
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
  EVP_CIPHER* bf = legacy != nullptr ? EVP_CIPHER_fetch(nullptr, "BF-ECB", nullptr) : nullptr;
  if (bf != nullptr) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex2(context, bf, nullptr, nullptr, nullptr);
    EVP_CIPHER_CTX_set_key_length(context, 16);
    EVP_EncryptInit_ex2(context, nullptr, reinterpret_cast<const unsigned char*>(keyBytes.data()),
                        nullptr, nullptr);
    EVP_CIPHER_CTX_set_padding(context, 0);
    evpSpeed = Throughput([&] {
      int written = 0;
      EVP_EncryptUpdate(context, theirs.data(), &written, theirs.data(),
                        static_cast<int>(kBufferBytes));
    });
    EVP_CIPHER_CTX_free(context);
    EVP_CIPHER_free(bf);
  }

  const double reference = std::max({wordSpeed, ecbSpeed, evpSpeed});
  std::printf("buffer %zu MiB, best of %d runs\n", kBufferBytes >> 20, kRounds);
  std::printf("nimbra engine (little-endian blocks, interleaved): %8.1f MiB/s\n", engineSpeed);
  std::printf("OpenSSL BF_encrypt over the same words:            %8.1f MiB/s\n", wordSpeed);
  std::printf("OpenSSL BF_ecb_encrypt block by block:             %8.1f MiB/s\n", ecbSpeed);
  std::printf("OpenSSL EVP BF-ECB (legacy provider):              %8.1f MiB/s\n", evpSpeed);
  std::printf("ratio against the fastest OpenSSL path: %.2f (target >= 1.2)\n",
              engineSpeed / reference);
  return 0;
}
