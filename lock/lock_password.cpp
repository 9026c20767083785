// The lock password's storage: Blowfish text cipher under the build's storage key, kept as
// hexadecimal text in section "General" of the settings file.
#include "lock/lock_password.h"

#include "app/paths.h"
#include "app/program.h"
#include "protect/blowfish.h"
#include "protect/hex_text.h"
#include "protect/password_bytes.h"

#ifndef NIMBRA_STORAGE_KEY_TEXT
#error "NIMBRA_STORAGE_KEY_TEXT comes from protect/crypt_settings.cmake"
#endif

namespace nimbra {
namespace {

// Keeps the lock password as enciphered hexadecimal text in the settings file and handles its
// change. Writing converts the password to code page bytes, enciphers and encodes them; reading
// runs the same steps backwards. The check for a set password and the change dialog both build on
// these two functions. Plain copies made along the way are wiped once they are no longer needed.
// This limit allows two hexadecimal digits for each byte.
constexpr size_t kStoredFormMaxLength = 2 * kLockPasswordMaxLength;
constexpr int kErrWrongCurrent = -11;
constexpr int kErrMismatch = -4;
constexpr int kErrInvalidPassword = -13;

// Both operations set the key themselves: other users of the engine change it in between.
void SetStorageKey(Blowfish& cipher) { cipher.SetCipherKey(HexDecode(StorageKeyText())); }

void SelectGeneral(Program& program) {
  program.profile.SelectProfile(program.values.SettingsFile, "General");
}

}  // namespace

std::string_view StorageKeyText() { return NIMBRA_STORAGE_KEY_TEXT; }

std::string ReadLockPassword(Program& program, Blowfish& cipher) {
  SelectGeneral(program);
  const std::string stored = program.profile.ReadText("LockPassw", "", kStoredFormMaxLength);
  SetStorageKey(cipher);
  std::string bytes = cipher.DecryptText(HexDecode(stored));
  // The deciphered bytes count only up to the first NUL; the rest is dropped before the conversion
  // from the code page.
  std::string password = program.system.FromAnsi(CutAtNul(bytes));
  WipeSecret(bytes);
  return password;
}

bool WriteLockPassword(Program& program, Blowfish& cipher, const std::string& password) {
  std::string bytes;
  const bool fits =
      PasswordBytes(program.system, password, &bytes) && bytes.size() <= kLockPasswordMaxLength;
  if (fits) {
    SetStorageKey(cipher);
    const std::string stored = HexEncode(cipher.EncryptText(bytes));
    SelectGeneral(program);
    program.profile.WriteText("LockPassw", stored);
  }
  // Runs for a refused password as well, since the conversion may already have filled the buffer.
  WipeSecret(bytes);
  return fits;
}

bool LockPasswordIsSet(Program& program, Blowfish& cipher) {
  std::string password = ReadLockPassword(program, cipher);
  const bool set = !password.empty();
  WipeSecret(password);
  return set;
}

PasswordChangeResult ConfirmPasswordChange(Program& program, Blowfish& cipher,
                                           const PasswordChange& fields, intptr_t dialog) {
  // The current password is checked first, so nothing about the new one is reported until it is
  // right. The check is skipped when the dialog's field was disabled.
  if (fields.currentEnabled) {
    std::string current = ReadLockPassword(program, cipher);
    const bool matches = fields.current == current;
    WipeSecret(current);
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
  // This conversion only serves to choose the message: WriteLockPassword answers false both for
  // characters outside the code page and for excess length, so after this test its false means too
  // long.
  const bool convertible = PasswordBytes(program.system, fields.newPassword, &bytes);
  WipeSecret(bytes);
  if (!convertible) {
    program.reporter.ReportError(kErrPasswordOutsideCodePage, {}, {}, false, dialog);
    return PasswordChangeResult::kOutsideCodePage;
  }
  if (!WriteLockPassword(program, cipher, fields.newPassword)) {
    program.reporter.ReportError(kErrInvalidPassword, {}, {}, false, dialog);
    return PasswordChangeResult::kTooLong;
  }
  return PasswordChangeResult::kStored;
}

}  // namespace nimbra
