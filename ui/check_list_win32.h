// The check lists of the dialogs (list views with a check box a row): rows shown with their
// marks, and the mark a user turned.
#pragma once

#include <string>
#include <vector>

#include "app/windows_support_win32.h"

namespace nimbra::ui {

// Shows one row a text, made again only when the number of rows changed, each with its mark.
void ShowCheckListRows(HWND list, const std::vector<std::string>& texts,
                       const std::vector<bool>& checked);
// For LVN_ITEMCHANGED: true when the user turned a row's mark, with the row and its new state.
// The first state the list gives a new row is none of the user's.
bool CheckMarkTurned(const NMLISTVIEW& change, int* row, bool* checked);

}  // namespace nimbra::ui
