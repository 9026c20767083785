// Fuzz target: arbitrary bytes as an encrypted file through the decryption path, as a plain file
// through a full round trip, and as text through the hexadecimal decoder and the text cipher.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/memory_system.h"
#include "app/program.h"
#include "protect/blowfish.h"
#include "protect/encrypted_file.h"
#include "protect/hex_text.h"

namespace {

class SilentView : public nimbra::CryptProgressView {
 public:
  explicit SilentView(int width) : width_(width) {}
  int ProgressScaleWidth() override { return width_; }
  void SetProgressMax(long long) override {}
  void SetProgressValue(long long) override {}
  void SetProgressText(const std::string&) override {}
  void ProcessPendingMessages() override {}
  intptr_t OwnerWindow() override { return 0; }

 private:
  int width_;
};

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  Check(nimbra::HexDecode(bytes).size() == (size + 1) / 2);
  Check(nimbra::HexDecode(nimbra::HexEncode(bytes)) == bytes);

  nimbra::Blowfish cipher;
  const std::string password = bytes.substr(0, 56);
  Check(cipher.SetCipherKey(password));
  const std::string text = cipher.DecryptText(nimbra::HexDecode(bytes));
  Check(text.size() % 8 == 0 && text.size() >= (size + 1) / 2);

  // One simulated machine for the whole run: every input overwrites the files it uses.
  static nimbra::MemorySystem& system = *new nimbra::MemorySystem;
  static nimbra::Program& program = *new nimbra::Program(system);
  // Widths from far too narrow to wide: the progress step must stay sound for all of them.
  SilentView view(size == 0 ? 0 : data[0] - 8);
  system.PutFile("C:\\in", bytes);
  // The outputs are always new files.
  for (const char* path : {"C:\\out", "C:\\in.enc", "C:\\back"}) system.DeleteFile(path);

  const nimbra::CryptState state =
      nimbra::DecryptFile(program, cipher, view, "C:\\in", "C:\\out", password);
  Check(!state.CryptAborted);
  // A method-2 file decrypts only with the right tag, which no fuzzed input finds.
  Check(state.CryptResult != 0 || size < 4 || data[3] != nimbra::kCryptMethodAuthenticated);
  if (state.CryptResult == 0) {
    const uint32_t stored = uint32_t{data[4]} | uint32_t{data[5]} << 8 | uint32_t{data[6]} << 16 |
                            uint32_t{data[7]} << 24;
    Check(system.FileBytes("C:\\out").size() == stored);
  } else {
    Check(state.CryptResult == nimbra::kCryptWrongType ||
          state.CryptResult == nimbra::kCryptCorrupt ||
          state.CryptResult == nimbra::kCryptUnsupportedMethod ||
          state.CryptResult == nimbra::kCryptNotAuthentic);
    Check(system.FileBytes("C:\\out").empty());
  }

  nimbra::CryptNewFile oldFormat;
  oldFormat.method = nimbra::kCryptMethodEcb;
  Check(nimbra::EncryptFile(program, cipher, view, "C:\\in", "C:\\in.enc", password, oldFormat)
            .CryptResult == 0);
  Check(system.FileBytes("C:\\in.enc").size() == 12 + (size + 7) / 8 * 8);
  Check(
      nimbra::DecryptFile(program, cipher, view, "C:\\in.enc", "C:\\back", password).CryptResult ==
      0);
  Check(system.FileBytes("C:\\back") == bytes);
  return 0;
}
