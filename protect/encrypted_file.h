// The encrypted file format ("CVX" header, Blowfish blocks with little-endian halves) and the two
// file operations with their progress display and abort question.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nimbra {

class Blowfish;
class Program;

constexpr char kCryptMagic[] = "CVX";
constexpr uint8_t kCryptMethod = 1;
constexpr size_t kCryptHeaderBytes = 12;
// The header keeps the plain length as a signed 32-bit number.
constexpr long long kCryptMaxPlainBytes = 0x7FFFFFFF;

// Results of a file operation besides system error numbers.
enum CryptResultCode : int {
  kCryptWrongType = -1,
  kCryptCorrupt = -2,
  kCryptUnsupportedMethod = -5,
};
// Windows error numbers the file operations give for inputs they cannot take whole.
constexpr int kCryptEndOfFile = 38;      // the input shrank while it was read
constexpr int kCryptFileTooLarge = 223;  // more bytes than the header can count

enum CryptDirection : int { kEncryption = 0, kDecryption = 1 };

// What a file operation leaves for the page to read.
struct CryptState {
  int CryptResult = 0;  // 0, a CryptResultCode, or the system error number of a file operation
  bool CryptAborted = false;
  std::string FailedPath;  // the file whose operation failed (system errors only)
};

// The page's progress bar (`fpCrypt`) and percentage label (`flProg`), and the window services a
// long operation needs.
class CryptProgressView {
 public:
  virtual ~CryptProgressView() = default;
  // The bar's drawing width in pixels (`ScaleWidth`).
  virtual int ProgressScaleWidth() = 0;
  virtual void SetProgressMax(long long maximum) = 0;
  virtual void SetProgressValue(long long value) = 0;
  virtual void SetProgressText(const std::string& text) = 0;
  // Processes the window messages that are waiting, once.
  virtual void ProcessPendingMessages() = 0;
  // The owner of the questions (the main window).
  virtual intptr_t OwnerWindow() = 0;
};

// Enciphers `input` into `output` under the key the caller has set. The output is not flushed to
// the disk: a caller that goes on to delete the input does that first.
CryptState EncryptFile(Program& program, const Blowfish& cipher, CryptProgressView& view,
                       const std::string& input, const std::string& output);
// Deciphers an encrypted file into `output`, which is created only once the header is accepted.
CryptState DecryptFile(Program& program, const Blowfish& cipher, CryptProgressView& view,
                       const std::string& input, const std::string& output);
// The Yes/No abort question for the operation on `path`; Yes logs the abort.
bool ConfirmCryptAbort(Program& program, CryptProgressView& view, const std::string& path,
                       CryptDirection direction);

// Reads the first three bytes of a file: *magic tells whether they are "CVX". Returns the result
// code of opening and reading it.
int ReadCryptMagic(Program& program, const std::string& path, bool* magic);
// True when `encrypted` is exactly the encrypted form of `plain` under the current key, which
// tells whether a plain file is still whole after its deletion failed.
bool IsEncryptedFormOf(Program& program, const Blowfish& cipher, const std::string& plain,
                       const std::string& encrypted);

}  // namespace nimbra
