// The script editor "Edit script [%1]": a modal window over the main window.
#pragma once

#include <string>

#include "app/windows_support_win32.h"

namespace nimbra {

class Program;
class ScriptPage;

// Edits the script `name` at `index` of the page's list (an empty name: a new script) until the
// user closes the editor; saving changes the page's list through its model.
void RunScriptEditor(Program& program, ScriptPage& page, const std::string& name, int index,
                     HWND owner);

}  // namespace nimbra
