// The window of the dialog "Add item in the autorun", opened by the Autorun Manager page.
#pragma once

#include <string>

#include "app/windows_support_win32.h"
#include "autorun/autorun_entries.h"

namespace nimbra {

class Program;

// Shows the dialog over `owner` until the user closes it; an added entry is in `manager`'s list.
void RunAutorunAddDialog(Program& program, AutorunManager& manager, HWND owner);

// The text of a field of the autorun windows, and a new text for it.
std::string FieldText(HWND field);
void SetFieldText(HWND field, const std::string& text);

}  // namespace nimbra
