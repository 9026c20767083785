// The lock password's storage: "PBKDF2-SHA256:<rounds>:<salt>:<hash>" (salt and hash in
// hexadecimal) in section "General" of the settings file. The Blowfish form of earlier versions,
// enciphered under the build's storage key, is still read and is replaced once it has matched.
#include "lock/lock_password.h"

#include <array>
#include <memory>

#include "app/file_io.h"
#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/text.h"
#include "protect/blowfish.h"
#include "protect/crypto_primitives.h"
#include "protect/hex_text.h"
#include "protect/password_bytes.h"

#ifndef NIMBRA_STORAGE_KEY_TEXT
#error "NIMBRA_STORAGE_KEY_TEXT comes from protect/crypt_settings.cmake"
#endif
#ifndef NIMBRA_LOCK_HASH_ITERATIONS
#error "NIMBRA_LOCK_HASH_ITERATIONS comes from protect/crypt_settings.cmake"
#endif

namespace nimbra {
namespace {

constexpr std::string_view kHashMarker = "PBKDF2-SHA256:";
constexpr size_t kSaltBytes = 16;
constexpr size_t kEncipheredFormMaxLength = 2 * kLockPasswordMaxLength;
// Room for the hashed form (about 120 characters) with any count of rounds.
constexpr size_t kStoredFormMaxLength = 256;
constexpr uint32_t kMostIterations = 100000000;
constexpr int kErrWrongCurrent = -11;
constexpr int kErrMismatch = -4;
constexpr int kErrInvalidPassword = -13;

void SelectGeneral(Program& program) {
  program.profile.SelectProfile(program.values.SettingsFile, "General");
}

// The bytes of a hexadecimal text, only when every character is a digit of it.
bool StrictHexDecode(std::string_view text, std::string* bytes) {
  if (text.size() % 2 != 0) return false;
  *bytes = HexDecode(text);
  return bytes->size() * 2 == text.size() && HexEncode(*bytes) == UpperCase(text);
}

struct HashedForm {
  uint32_t iterations = 0;
  std::string salt;
  std::string hash;
};

bool ParseHashedForm(std::string_view form, HashedForm* parsed) {
  if (form.substr(0, kHashMarker.size()) != kHashMarker) return false;
  form.remove_prefix(kHashMarker.size());
  const size_t first = form.find(':');
  if (first == std::string_view::npos) return false;
  const size_t second = form.find(':', first + 1);
  if (second == std::string_view::npos) return false;
  const std::string_view rounds = form.substr(0, first);
  if (rounds.empty() || rounds.size() > 9 ||
      rounds.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  parsed->iterations = static_cast<uint32_t>(LeadingInteger(rounds));
  return parsed->iterations > 0 && parsed->iterations <= kMostIterations &&
         StrictHexDecode(form.substr(first + 1, second - first - 1), &parsed->salt) &&
         parsed->salt.size() == kSaltBytes &&
         StrictHexDecode(form.substr(second + 1), &parsed->hash) &&
         parsed->hash.size() == kSha256Bytes;
}

bool Derive(std::string_view passwordBytes, const std::string& salt, uint32_t iterations,
            std::array<uint8_t, kSha256Bytes>* hash) {
  return DeriveKeyPbkdf2Sha256(passwordBytes, reinterpret_cast<const uint8_t*>(salt.data()),
                               salt.size(), iterations, hash->data(), hash->size());
}

bool HashedFormMatches(const HashedForm& form, std::string_view typedBytes) {
  std::array<uint8_t, kSha256Bytes> hash{};
  return Derive(typedBytes, form.salt, form.iterations, &hash) &&
         EqualInConstantTime(hash.data(), reinterpret_cast<const uint8_t*>(form.hash.data()),
                             hash.size());
}

// The earlier versions' form deciphered for one comparison.
bool EncipheredFormMatches(const std::string& form, std::string_view typedBytes) {
  auto cipher = std::make_unique<Blowfish>();
  cipher->SetCipherKey(HexDecode(StorageKeyText()));
  std::string deciphered = cipher->DecryptText(HexDecode(form.substr(0, kEncipheredFormMaxLength)));
  std::string stored = CutAtNul(deciphered);
  WipeSecret(deciphered);
  const bool match =
      stored.size() == typedBytes.size() &&
      EqualInConstantTime(reinterpret_cast<const uint8_t*>(stored.data()),
                          reinterpret_cast<const uint8_t*>(typedBytes.data()), stored.size());
  WipeSecret(stored);
  return match;
}

}  // namespace

uint32_t LockHashIterations() { return NIMBRA_LOCK_HASH_ITERATIONS; }

std::string_view StorageKeyText() { return NIMBRA_STORAGE_KEY_TEXT; }

bool StoredLockPassword::IsHashed() const {
  return form_.substr(0, kHashMarker.size()) == kHashMarker;
}

StoredFormRead ReadStoredLockPassword(Program& program, StoredLockPassword* stored) {
  *stored = StoredLockPassword();
  const std::string& file = program.values.SettingsFile;
  if (!FileExists(program.system, file)) {
    // A settings file that never was leaves its folder; one on a removed drive takes it along.
    std::string folder = ParentFolder(file);
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return FolderExists(program.system, folder) ? StoredFormRead::kRead
                                                : StoredFormRead::kUnreadable;
  }
  std::string bytes;
  if (ReadWholeFile(program.system, file, &bytes) != kOk) return StoredFormRead::kUnreadable;
  SelectGeneral(program);
  *stored = StoredLockPassword(program.profile.ReadText("LockPassw", "", kStoredFormMaxLength));
  return StoredFormRead::kRead;
}

std::string HashedLockPasswordForm(std::string_view passwordBytes, uint32_t iterations) {
  std::string salt(kSaltBytes, '\0');
  std::array<uint8_t, kSha256Bytes> hash{};
  if (!CryptoRandomBytes(salt.data(), salt.size()) ||
      !Derive(passwordBytes, salt, iterations, &hash)) {
    return {};
  }
  return std::string(kHashMarker) + std::to_string(iterations) + ":" + HexEncode(salt) + ":" +
         HexEncode(std::string_view(reinterpret_cast<const char*>(hash.data()), hash.size()));
}

LockPasswordCheck CheckLockPassword(const StoredLockPassword& stored, std::string_view typedBytes,
                                    uint32_t iterations) {
  LockPasswordCheck check;
  if (!stored.IsSet()) {
    check.match = typedBytes.empty();
    return check;
  }
  if (stored.IsHashed()) {
    HashedForm form;
    check.match = ParseHashedForm(stored.form(), &form) && HashedFormMatches(form, typedBytes);
    return check;
  }
  check.match = EncipheredFormMatches(stored.form(), typedBytes);
  if (check.match) check.upgradedForm = HashedLockPasswordForm(typedBytes, iterations);
  return check;
}

bool WriteStoredLockPassword(Program& program, const std::string& form) {
  SelectGeneral(program);
  program.profile.WriteText("LockPassw", form);
  StoredLockPassword written;
  return ReadStoredLockPassword(program, &written) == StoredFormRead::kRead &&
         written.form() == form;
}

bool WriteLockPassword(Program& program, const std::string& password, uint32_t iterations) {
  std::string bytes;
  bool stored =
      PasswordBytes(program.system, password, &bytes) && bytes.size() <= kLockPasswordMaxLength;
  if (stored) {
    const std::string form =
        bytes.empty() ? std::string() : HashedLockPasswordForm(bytes, iterations);
    stored = (bytes.empty() || !form.empty()) && WriteStoredLockPassword(program, form);
  }
  WipeSecret(bytes);
  return stored;
}

bool LockPasswordIsSet(Program& program) {
  StoredLockPassword stored;
  ReadStoredLockPassword(program, &stored);
  return stored.IsSet();
}

PasswordChangeResult ConfirmPasswordChange(Program& program, const PasswordChange& fields,
                                           intptr_t dialog, uint32_t iterations) {
  if (fields.currentEnabled) {
    StoredLockPassword stored;
    std::string typed;
    const bool matches = ReadStoredLockPassword(program, &stored) == StoredFormRead::kRead &&
                         PasswordBytes(program.system, fields.current, &typed) &&
                         CheckLockPassword(stored, typed, iterations).match;
    WipeSecret(typed);
    if (!matches) {
      program.reporter.ReportError(kErrWrongCurrent, {}, {}, false, dialog);
      return PasswordChangeResult::kWrongCurrent;
    }
  }
  if (fields.newPassword != fields.confirmation) {
    program.reporter.ReportError(kErrMismatch, {}, {}, false, dialog);
    return PasswordChangeResult::kMismatch;
  }
  std::string bytes;
  const bool convertible = PasswordBytes(program.system, fields.newPassword, &bytes);
  WipeSecret(bytes);
  if (!convertible) {
    program.reporter.ReportError(kErrPasswordOutsideCodePage, {}, {}, false, dialog);
    return PasswordChangeResult::kOutsideCodePage;
  }
  if (!WriteLockPassword(program, fields.newPassword, iterations)) {
    program.reporter.ReportError(kErrInvalidPassword, {}, {}, false, dialog);
    return PasswordChangeResult::kTooLong;
  }
  return PasswordChangeResult::kStored;
}

}  // namespace nimbra
