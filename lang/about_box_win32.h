// The about box window.
#pragma once

#include "app/program.h"
#include "app/windows_support_win32.h"

namespace nimbra {

// Shows the about box over `owner` until it closes.
void RunAboutBox(Program& program, HWND owner);

}  // namespace nimbra
