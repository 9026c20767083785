// The "Preview" window: what a wash would remove, with check marks, washed from the list.
#pragma once

#include "app/windows_support_win32.h"

namespace nimbra {

class Program;

// Shows the window over `owner` until the user closes it; opens nothing while a wash runs or
// another dialog is open.
void RunPreviewWindow(Program& program, HWND owner);

}  // namespace nimbra
