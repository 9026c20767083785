// The tip of the day window.
#pragma once

#include <functional>

#include "app/program.h"
#include "app/windows_support_win32.h"

namespace nimbra {

// Shows the next tip of the day over `owner` (the "Tips..." command and the start-up tip); false
// when there are no tips, which has been reported. When the dialog closes, its "Show tips on
// startup" goes to `showTipsChosen`, which changes the option as the Settings page does.
bool RunTipWindow(Program& program, HWND owner, const std::function<void(bool)>& showTipsChosen);

}  // namespace nimbra
