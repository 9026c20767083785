// The "Change password" dialog's design and the place of its three password fields beside their
// labels.
#pragma once

#include <vector>

#include "ui/window_design.h"

namespace nimbra {

// The password fields take at most this many characters.
inline constexpr int kPasswordFieldLimit = 256;

const ui::WindowDesign& PasswordDialogDesign();

// Where the fields go: 10 pixels right of the widest label, to 5 pixels before the dialog's
// inner right edge, and never narrower than 30 pixels.
struct PasswordFieldColumn {
  int left = 0;
  int width = 0;
};
PasswordFieldColumn PasswordFieldPlace(const std::vector<int>& labelRights, int innerWidth);

}  // namespace nimbra
