// Benchmark under Wine: encrypting and decrypting a 256 MiB file against the engine's cipher-only
// throughput (one thread) on the same machine. The file operations overlap their I/O with the
// cipher on a second thread, and the I/O thread takes a share of the cipher once its I/O is done.
// Then method 2 (a key derived with the writer's default iteration count, counter mode, the tag
// checked in a first pass before the second deciphers) against method 1 in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "app/win32_system_win32.h"
#include "protect/blowfish.h"
#include "protect/crypto_primitives.h"
#include "protect/encrypted_file.h"

namespace {

constexpr size_t kFileBytes = 256u << 20;
constexpr size_t kBufferBytes = 32u << 20;
constexpr int kRounds = 5;
constexpr char kPassword[] = "benchmark password";

class QuietView : public nimbra::CryptProgressView {
 public:
  int ProgressScaleWidth() override { return 400; }
  void SetProgressMax(long long) override {}
  void SetProgressValue(long long) override {}
  void SetProgressText(const std::string&) override {}
  void ProcessPendingMessages() override {}
  intptr_t OwnerWindow() override { return 0; }
};

// The best of several runs, in MiB per second of plain data; `prepare` runs untimed before each.
double Throughput(
    size_t bytes, const std::function<bool()>& run, const std::function<void()>& prepare = [] {}) {
  double best = 1e300;
  for (int i = 0; i < kRounds; ++i) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    if (!run()) return 0;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return bytes / 1048576.0 / best;
}

bool WriteSample(nimbra::System& system, const std::string& path) {
  std::unique_ptr<nimbra::FileHandle> file;
  if (system.OpenFile(path, nimbra::FileMode::kCreateAlways, &file) != nimbra::kOk) return false;
  std::vector<char> chunk(1 << 20);
  for (size_t written = 0; written < kFileBytes; written += chunk.size()) {
    for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>((written + i) * 131);
    if (file->Write(chunk.data(), chunk.size()) != nimbra::kOk) return false;
  }
  return true;
}

}  // namespace

int main() {
  std::unique_ptr<nimbra::System> system = nimbra::MakeWin32System();
  nimbra::Program program(*system);
  const std::string folder = system->TempFolder() + "nimbra-crypt-bench";
  system->CreateFolder(folder);
  const std::string plain = folder + "\\plain.bin";
  const std::string encrypted = folder + "\\plain.enc";
  const std::string back = folder + "\\back.bin";
  if (!WriteSample(*system, plain)) {
    std::printf("cannot write the %zu MiB sample in %s\n", kFileBytes >> 20, folder.c_str());
    return 1;
  }

  nimbra::Blowfish cipher;
  cipher.SetCipherKey(kPassword);
  QuietView view;
  std::vector<uint8_t> buffer(kBufferBytes, 0x5A);
  const double cipherOnly = Throughput(kFileBytes, [&] {
    for (size_t done = 0; done < kFileBytes; done += kBufferBytes) {
      cipher.EncryptBlocksLittleEndian(buffer.data(), kBufferBytes / 8);
    }
    return true;
  });
  // The tag of method 2 alone, which each pass over a file computes once.
  const double tagOnly = Throughput(kFileBytes, [&] {
    const uint8_t tagKey[nimbra::kSha256Bytes] = {};
    nimbra::HmacSha256 tag(tagKey, sizeof tagKey);
    for (size_t done = 0; done < kFileBytes; done += kBufferBytes) {
      tag.Update(buffer.data(), kBufferBytes);
    }
    uint8_t result[nimbra::kSha256Bytes];
    return tag.Finish(result);
  });
  // The same reads and writes without the cipher: what the file system alone costs.
  const auto removeEncrypted = [&] { system->DeleteFile(encrypted); };
  const double copyOnly = Throughput(
      kFileBytes,
      [&] {
        std::unique_ptr<nimbra::FileHandle> in;
        std::unique_ptr<nimbra::FileHandle> out;
        if (system->OpenFile(plain, nimbra::FileMode::kRead, &in) != nimbra::kOk ||
            system->OpenFile(encrypted, nimbra::FileMode::kCreateAlways, &out) != nimbra::kOk) {
          return false;
        }
        std::vector<char> chunk(1 << 20);
        size_t got = 0;
        while (in->Read(chunk.data(), chunk.size(), &got) == nimbra::kOk && got > 0) {
          if (out->Write(chunk.data(), got) != nimbra::kOk) return false;
        }
        return true;
      },
      removeEncrypted);
  // Every run writes a new file, as the Encrypt button does (a temporary file or a new output).
  // Returns the encryption and decryption throughput of files made with `parameters`.
  const auto fileRuns = [&](const nimbra::CryptNewFile& parameters) {
    const double encryption = Throughput(
        kFileBytes,
        [&] {
          return nimbra::EncryptFile(program, cipher, view, plain, encrypted, kPassword, parameters)
                     .CryptResult == 0;
        },
        removeEncrypted);
    const double decryption = Throughput(
        kFileBytes,
        [&] {
          return nimbra::DecryptFile(program, cipher, view, encrypted, back, kPassword)
                     .CryptResult == 0;
        },
        [&] { system->DeleteFile(back); });
    return std::pair{encryption, decryption};
  };
  // The block runs measured against the cipher are those of method 1, ECB.
  nimbra::CryptNewFile method1;
  method1.method = nimbra::kCryptMethodEcb;
  const auto [encryptFile, decryptFile] = fileRuns(method1);
  const auto [encryptMethod2, decryptMethod2] = fileRuns(nimbra::CryptNewFile{});
  // The derivation alone, paid once per file in each direction.
  uint8_t key[nimbra::kSha256Bytes];
  const uint8_t salt[nimbra::kCryptSaltBytes] = {};
  const double derivations = Throughput(kFileBytes, [&] {
    return nimbra::DeriveKeyPbkdf2Sha256(kPassword, salt, sizeof salt,
                                         nimbra::kCryptDefaultIterations, key, sizeof key);
  });
  for (const std::string& path : {plain, encrypted, back}) system->DeleteFile(path);
  system->RemoveFolder(folder);

  std::printf("file %zu MiB, best of %d runs\n", kFileBytes >> 20, kRounds);
  std::printf("cipher only (in memory): %8.1f MiB/s\n", cipherOnly);
  std::printf("HMAC-SHA256 (in memory): %8.1f MiB/s\n", tagOnly);
  std::printf("copy only (same I/O):    %8.1f MiB/s\n", copyOnly);
  std::printf("EncryptFile:             %8.1f MiB/s\n", encryptFile);
  std::printf("DecryptFile:             %8.1f MiB/s\n", decryptFile);
  std::printf("EncryptFile / cipher only: %.2f (target >= 0.9)\n", encryptFile / cipherOnly);
  std::printf("DecryptFile / cipher only: %.2f\n", decryptFile / cipherOnly);
  std::printf("method 2, %u iterations (key derivation %.2f s):\n", nimbra::kCryptDefaultIterations,
              kFileBytes / 1048576.0 / derivations);
  std::printf("EncryptFile:             %8.1f MiB/s\n", encryptMethod2);
  std::printf("DecryptFile:             %8.1f MiB/s\n", decryptMethod2);
  std::printf("method 2 / method 1 encryption: %.2f (target >= 0.8)\n",
              encryptMethod2 / encryptFile);
  std::printf("method 2 / method 1 decryption: %.2f (target >= 0.8)\n",
              decryptMethod2 / decryptFile);
  return 0;
}
