// The password dialog of the files chosen in Explorer's context menu.
#pragma once

#include <string>
#include <vector>

#include "app/windows_support_win32.h"

namespace nimbra {

class Program;

struct ChosenCryptAnswer {
  bool ok = false;
  std::string password;  // cleared by the caller once used
  bool deleteInput = true;
};

// Lists the files and asks for the password (twice to encrypt) over `owner` (none: a window of
// its own on the taskbar); OK only with a password the checks take.
ChosenCryptAnswer RunChosenCryptDialog(Program& program, HWND owner,
                                       const std::vector<std::string>& paths, bool encrypt);

}  // namespace nimbra
