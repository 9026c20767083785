// The lock password: its enciphered form in the settings file and the checks of the dialog that
// changes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nimbra {

class Blowfish;
class Program;

// The stored form is read back with at most 128 hexadecimal digits, which hold 64 bytes.
constexpr size_t kLockPasswordMaxLength = 64;

// The build's storage key text: 32 hexadecimal digits, the 16 key bytes.
std::string_view StorageKeyText();

// The current lock password in plain text; empty when none is set.
std::string ReadLockPassword(Program& program, Blowfish& cipher);
// Stores a new lock password at once; an empty text removes it. False (nothing stored) for a
// password that could not be read back whole: too long, or with characters outside the system's
// code page.
bool WriteLockPassword(Program& program, Blowfish& cipher, const std::string& password);

// True when a lock password is set: the dialog's current-password field is enabled only then.
bool LockPasswordIsSet(Program& program, Blowfish& cipher);

// The password dialog's fields when OK is pressed.
struct PasswordChange {
  bool currentEnabled = false;  // `txtPassw`(0) is enabled only when a password is set
  std::string current;
  std::string newPassword;
  std::string confirmation;
};

enum class PasswordChangeResult {
  kStored,           // the dialog closes
  kWrongCurrent,     // Err_A11 reported; the dialog stays open
  kMismatch,         // Err_A4 reported
  kTooLong,          // Err_A13 reported: the new password could not be read back whole
  kOutsideCodePage,  // Err_A19 reported: the new password could never be typed again
};

// The dialog's OK: checks the fields, reports what is wrong (boxes owned by `dialog`) and stores
// the new password when everything is right.
PasswordChangeResult ConfirmPasswordChange(Program& program, Blowfish& cipher,
                                           const PasswordChange& fields, intptr_t dialog);

}  // namespace nimbra
