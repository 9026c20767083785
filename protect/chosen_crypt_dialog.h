// The password dialog of files chosen in Explorer's context menu: the files listed, the password
// (twice to encrypt) and whether the inputs go afterwards.
#pragma once

#include <string>
#include <vector>

#include "ui/window_design.h"

namespace nimbra {

class StringTable;

const ui::WindowDesign& ChosenCryptDialogDesign();
inline constexpr const char* kChosenCryptList = "lbCryptFiles";
inline constexpr const char* kChosenCryptPassword = "txtCryptPass";
inline constexpr const char* kChosenCryptDelete = "chbCryptDelSrc";

// The program error the typed passwords give (as the Files Encryption page checks them): -3 for
// none, -4 for a confirmation that differs when encrypting; 0 when they can be used.
int ChosenPasswordProblem(const std::string& password, const std::string& confirmation,
                          bool encrypt);

// The items as a question lists them, a line each in quotes: at most `shown` lines, the last of
// them counting the rest when there are more.
std::string ChosenItemList(const StringTable& strings, const std::vector<std::string>& paths,
                           size_t shown);

}  // namespace nimbra
