// The lock password: its stored form in the settings file (a salted, slow hash; the enciphered
// form of earlier versions is still accepted), the check of a typed password against it, and the
// checks of the dialog that changes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nimbra {

class Program;

// The enciphered form of earlier versions holds at most 64 bytes (128 hexadecimal digits); new
// passwords keep that limit, so one set now could still be set again in an older copy.
constexpr size_t kLockPasswordMaxLength = 64;

// PBKDF2-HMAC-SHA256 rounds of a new stored form: a build setting, at least 600,000.
uint32_t LockHashIterations();

// The build's storage key text: 32 hexadecimal digits, the 16 key bytes. It only reads stored
// forms of earlier versions.
std::string_view StorageKeyText();

// The lock password as the settings file stores it. Holds no plain password: a check of a typed
// one derives its hash again (or, for an earlier version's form, deciphers it for the moment of
// the comparison).
class StoredLockPassword {
 public:
  StoredLockPassword() = default;
  explicit StoredLockPassword(std::string form) : form_(std::move(form)) {}

  const std::string& form() const { return form_; }
  bool IsSet() const { return !form_.empty(); }
  // True for the salted hash; false for no password and for the enciphered form.
  bool IsHashed() const;

 private:
  std::string form_;
};

enum class StoredFormRead {
  kRead,        // the settings file was read (a missing key or file is no password)
  kUnreadable,  // the file exists but cannot be read, or its folder is gone
};

// Reads the stored form from the settings file once. A file that cannot be read gives no
// password to fall back on: the caller must not take it as "none set".
StoredFormRead ReadStoredLockPassword(Program& program, StoredLockPassword* stored);

// A new stored form of `password` (bytes in the system's code page): a fresh random salt and
// `iterations` rounds. Empty when the system's random generator or the derivation fails.
std::string HashedLockPasswordForm(std::string_view passwordBytes, uint32_t iterations);

// The result of checking a typed password.
struct LockPasswordCheck {
  bool match = false;
  // When the password matched a form of an earlier version: the new form that replaces it.
  std::string upgradedForm;
};

// Checks a typed password (bytes in the system's code page) against the stored form. Slow for
// the hashed form by design: run it once per try, never per keystroke. Touches no program state,
// so it may run on a thread of its own.
LockPasswordCheck CheckLockPassword(const StoredLockPassword& stored, std::string_view typedBytes,
                                    uint32_t iterations);

// Writes a stored form to the settings file at once; false when the file could not be written.
bool WriteStoredLockPassword(Program& program, const std::string& form);

// Stores a new lock password at once, hashed with `iterations` rounds; an empty text removes it.
// False (nothing stored) for a password that could not be stored: too long, with characters
// outside the system's code page, or no hash to be had.
bool WriteLockPassword(Program& program, const std::string& password, uint32_t iterations);

// True when a lock password is set: the dialog's current-password field is enabled only then.
bool LockPasswordIsSet(Program& program);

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
  kTooLong,          // Err_A13 reported: the new password could not be stored
  kOutsideCodePage,  // Err_A19 reported: the new password could never be typed again
};

// The dialog's OK: checks the fields, reports what is wrong (boxes owned by `dialog`) and stores
// the new password, hashed with `iterations` rounds, when everything is right.
PasswordChangeResult ConfirmPasswordChange(Program& program, const PasswordChange& fields,
                                           intptr_t dialog, uint32_t iterations);

}  // namespace nimbra
