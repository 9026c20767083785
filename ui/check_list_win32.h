// The check-box list of the pages and dialogs (a report list view with check boxes): its rows
// filled from a model's items, their check marks, a third "mixed" mark, and the current row.
#pragma once

#include <string>
#include <vector>

#include "app/windows_support_win32.h"

namespace nimbra::ui {

enum class CheckMark { kUnchecked = 1, kChecked = 2, kMixed = 3 };

struct CheckListRow {
  std::string text;
  CheckMark mark = CheckMark::kUnchecked;
  LPARAM data = 0;
};

// Replaces the rows, selects and shows `current` (none when negative), redrawing once at the end.
void FillCheckList(HWND list, const std::vector<CheckListRow>& rows, int current);
// Adds a row at the end; its index, or -1 when the list refused it.
int AppendCheckListRow(HWND list, const CheckListRow& row);
// The marks of rows that already show, the same rows as before, without filling the list again.
void UpdateCheckMarks(HWND list, const std::vector<CheckListRow>& rows, int current);
void SetCheckMark(HWND list, int row, CheckMark mark);
// Makes `row` the focused and selected one.
void SelectCheckListRow(HWND list, int row);
// Gives the list the picture of the mixed mark after its two own ones; the list toggles through
// its pictures, so a list that has it decides a click's new mark itself.
void AddMixedCheckMark(HWND list);

// For LVN_ITEMCHANGED: true when the user turned a row's mark, with the row and its new state.
// The first state the list gives a new row is none of the user's.
bool CheckMarkTurned(const NMLISTVIEW& change, int* row, bool* checked);

}  // namespace nimbra::ui
