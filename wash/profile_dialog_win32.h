// The "Netscape / Mozilla profiles" and "Opera profiles" windows opened from the Other Programs
// page.
#pragma once

#include "app/windows_support_win32.h"
#include "wash/profile_search.h"

namespace nimbra {

class Program;

// Shows the browser's profile dialog over `owner` until the user closes it.
void RunProfileDialog(Program& program, ProfileBrowser browser, HWND owner);

}  // namespace nimbra
