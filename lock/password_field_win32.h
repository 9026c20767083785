// Reading a masked password field without leaving a copy of the password behind.
#pragma once

#include <string>

#include "app/windows_support_win32.h"

namespace nimbra {

// The field's text in UTF-8; the wide copy read from the window is cleared before it goes.
std::string PasswordFieldText(HWND field);

}  // namespace nimbra
