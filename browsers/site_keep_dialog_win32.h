// The "Keep sites" window: the one keep list of sites, opened from the Web Browsers page.
#pragma once

#include "app/windows_support_win32.h"

namespace nimbra {

class Program;

// Shows the dialog over `owner` until the user closes it.
void RunSiteKeepDialog(Program& program, HWND owner);

}  // namespace nimbra
