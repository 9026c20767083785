// The wash window: a wash run shown line by line, modal over the main window.
#pragma once

#include "app/program.h"
#include "app/windows_support_win32.h"

namespace nimbra {

// Runs a wash in the wash window over `owner` and returns when the window has closed.
void StartWash(Program& program, HWND owner);

}  // namespace nimbra
