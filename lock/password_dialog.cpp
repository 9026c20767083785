// The "Change password" dialog's design and field layout.
#include "lock/password_dialog.h"

#include <algorithm>
#include <string>

namespace nimbra {
namespace {

// Builds the password dialog's design once and computes, separately, where its fields go. The
// design holds starting positions; the window measures its translated labels and passes their
// right edges to PasswordFieldPlace, then moves the fields to the column it returns.
constexpr int kWidth = 380;
constexpr int kLabelLeft = 12;
constexpr int kFirstRow = 66;
constexpr int kRowStep = 28;

ui::WindowDesign MakePasswordDialogDesign() {
  using ui::DesignKind;
  using ui::DialogControl;
  ui::WindowDesign design;
  design.name = "frmPassword";
  design.caption = "Change password";
  design.width = kWidth;
  design.height = 188;
  auto& c = design.controls;
  ui::AddDialogHeader(c, kWidth, "Change your password for unlocking the computer:");
  const char* const captions[] = {"Your current password:", "New password:", "Confirm password:"};
  for (int i = 0; i < 3; ++i) {
    // Rows start at 66, 94 and 122, so the buttons below go at 66 + 84 + 10 = 160.
    const int top = kFirstRow + i * kRowStep;
    c.push_back(DialogControl("lblPassw", i, DesignKind::kLabel, {kLabelLeft, top + 3, 130, 16},
                              std::string("Caption=") + captions[i] + "\nBorder=0\nTextAlign=0"));
    c.push_back(
        DialogControl("txtPassw", i, DesignKind::kTextBox, {150, top, 222, 22}, "PasswordChar=*"));
  }
  ui::AddDialogButtons(c, kWidth, kFirstRow + 3 * kRowStep + 10);
  return design;
}

}  // namespace

const ui::WindowDesign& PasswordDialogDesign() {
  static const ui::WindowDesign design = MakePasswordDialogDesign();
  return design;
}

PasswordFieldColumn PasswordFieldPlace(const std::vector<int>& labelRights, int innerWidth) {
  constexpr int kGap = 10;
  constexpr int kRightMargin = 5;
  constexpr int kNarrowest = 30;
  const int widest =
      labelRights.empty() ? 0 : *std::max_element(labelRights.begin(), labelRights.end());
  PasswordFieldColumn column;
  column.left = widest + kGap;
  // With the widest label ending at 142 and an inner width of 380, left is 152 and width 223. A
  // label ending at 360 would leave 5, so the width becomes 30 and the field runs past the edge.
  column.width = std::max(kNarrowest, innerWidth - column.left - kRightMargin);
  return column;
}

}  // namespace nimbra
