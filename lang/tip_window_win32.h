// The tip of the day window.
#pragma once

#include "app/program.h"
#include "app/windows_support_win32.h"

namespace nimbra {

// Shows the next tip of the day over `owner` (the "Tips..." command and the start-up tip); false
// when there are no tips, which has been reported.
bool RunTipWindow(Program& program, HWND owner);

}  // namespace nimbra
