// A password as the bytes its key is made from: the encryption key of a file and the stored form
// of the lock password both take the password in the system's ANSI code page.
#pragma once

#include <string>

namespace nimbra {

class System;

// Program error for a password that the code page cannot hold (`Err_A19`).
constexpr int kErrPasswordOutsideCodePage = -19;

// The password in the system's ANSI code page; false (and *bytes empty) when a character of it
// has no place there. Windows would put "?" or a look-alike in its place, so that many passwords
// would give one key and a password set that way could never be typed again. Passwords that
// convert exactly give the same bytes as ever, so earlier files and stored passwords still open.
bool PasswordBytes(System& system, const std::string& password, std::string* bytes);

// Overwrites a password (or its bytes) in place once it is no longer needed.
void WipeSecret(std::string& text);

}  // namespace nimbra
