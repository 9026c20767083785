// The "Change password" window: sets or changes the lock password, opened by the Settings page's
// Change... button.
#pragma once

#include "app/windows_support_win32.h"

namespace nimbra {

class Program;

// Shows the dialog over `owner` until the user closes it; the new password is stored by its OK.
void RunPasswordDialog(Program& program, HWND owner);

}  // namespace nimbra
