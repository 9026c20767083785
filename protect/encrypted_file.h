// The encrypted file format ("CVX" header; method 1, Blowfish blocks with little-endian halves;
// method 2, a derived key, counter mode and a tag) and the two file operations with their
// progress display and abort question.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nimbra {

class Blowfish;
class Program;

constexpr char kCryptMagic[] = "CVX";
// Method 1: Blowfish in ECB under the masked password, nothing to check it by. Read always,
// written only when the settings ask for it.
constexpr uint8_t kCryptMethodEcb = 1;
constexpr size_t kCryptHeaderBytes = 12;
// Method 1 keeps the plain length as a signed 32-bit number.
constexpr long long kCryptMaxPlainBytes = 0x7FFFFFFF;

// Method 2: a key derived from the password with a salt, Blowfish in counter mode and an HMAC
// over the header and body that is checked before any plaintext is written. docs/ describes it.
constexpr uint8_t kCryptMethodAuthenticated = 2;
constexpr size_t kCryptSaltBytes = 16;
constexpr size_t kCryptIvBytes = 8;
constexpr size_t kCryptAuthenticatedHeaderBytes = 40;
constexpr size_t kCryptTagBytes = 32;
constexpr uint32_t kCryptDefaultIterations = 600000;
// The iteration counts a reader takes: a crafted header cannot make it derive for hours.
constexpr uint32_t kCryptMinIterations = 100000;
constexpr uint32_t kCryptMaxIterations = 100000000;

// Results of a file operation besides system error numbers.
enum CryptResultCode : int {
  kCryptWrongType = -1,
  kCryptCorrupt = -2,
  kCryptUnsupportedMethod = -5,
  // A wrong password or a changed file: the tag does not match (`Err_A22`).
  kCryptNotAuthentic = -22,
  // A method-1 file cannot be decrypted onto itself: its input is always kept (`Err_A23`).
  kCryptOldFormatOntoItself = -23,
};
// Windows error numbers the file operations give for inputs they cannot take whole.
constexpr int kCryptEndOfFile = 38;      // the input shrank while it was read
constexpr int kCryptFileTooLarge = 223;  // more bytes than the header can count
constexpr int kCryptNoRandomBytes = 31;  // the system's random generator failed

enum CryptDirection : int { kEncryption = 0, kDecryption = 1 };

// What a file operation leaves for the page to read.
struct CryptState {
  int CryptResult = 0;  // 0, a CryptResultCode, or the system error number of a file operation
  bool CryptAborted = false;
  std::string FailedPath;  // the file whose operation failed (system errors only)
  uint8_t method = 0;      // the method of the file written or read, once its header is known
};

// How a new encrypted file is made. The salt and IV are drawn from the system's random generator
// unless given: only tests give them, to compare whole files.
struct CryptNewFile {
  uint8_t method = kCryptMethodAuthenticated;
  uint32_t iterations = kCryptDefaultIterations;
  std::optional<std::array<uint8_t, kCryptSaltBytes>> salt;
  std::optional<std::array<uint8_t, kCryptIvBytes>> iv;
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

// Encrypts `input` into `output`, a new file (an existing one is refused with kFileExists), with
// the key made from `passwordBytes` (the password in the system's code page), which this sets in
// `cipher`. The output is not flushed to the disk: a caller that goes on to delete the input does
// that first.
CryptState EncryptFile(Program& program, Blowfish& cipher, CryptProgressView& view,
                       const std::string& input, const std::string& output,
                       std::string_view passwordBytes, const CryptNewFile& parameters = {});
// Decrypts an encrypted file of either method into `output`, a new file created only once the
// header is accepted and, for method 2, the whole input has been checked against its tag. A
// method-2 output that does not match the tag as its bytes are read again is left for the caller
// to discard (kCryptNotAuthentic).
CryptState DecryptFile(Program& program, Blowfish& cipher, CryptProgressView& view,
                       const std::string& input, const std::string& output,
                       std::string_view passwordBytes);
// The Yes/No abort question for the operation on `path`; Yes logs the abort.
bool ConfirmCryptAbort(Program& program, CryptProgressView& view, const std::string& path,
                       CryptDirection direction);

// Reads the first bytes of a file: *magic tells whether they are "CVX", *method (when given) is
// the method byte after them (0 when there is none). Returns the result code of opening and
// reading it.
int ReadCryptMagic(Program& program, const std::string& path, bool* magic, int* method = nullptr);
// True when `encrypted` is exactly the encrypted form of `plain` under the key the last
// encryption set in `cipher`, which tells whether a plain file is still whole after its deletion
// failed.
bool IsEncryptedFormOf(Program& program, const Blowfish& cipher, const std::string& plain,
                       const std::string& encrypted);

}  // namespace nimbra
