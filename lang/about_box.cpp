// The about box's design.
#include "lang/about_box.h"

#include <string>

namespace nimbra {
namespace {

// Builds the about box as plain data, with no window made here: a header, a links section, rows
// that pair a label with a flat button, and an OK button. The design is made on first use and kept
// for the rest of the run, so references to it and pointers into it stay good.
ui::WindowDesign MakeAboutBoxDesign() {
  using ui::DesignKind;
  using ui::DialogControl;
  constexpr int kWidth = 380;
  ui::WindowDesign design;
  design.name = "frmAbout";
  design.caption = "About...";
  design.width = kWidth;
  design.height = 186;
  auto& c = design.controls;
  // The caption carries the version: the window sets it.
  ui::AddDialogHeader(c, kWidth, "Nimbra 2004");
  c.push_back(DialogControl("fhLinks", -1, DesignKind::kHeader, {8, 62, kWidth - 16, 18},
                            "Caption=Links:"));
  const char* const labels[kAboutLinks] = {"Corvex web site:", "New versions:", "Support:"};
  for (int i = 0; i < kAboutLinks; ++i) {
    // Rows are 22 apart: the last one starts at 88 + 44 = 132, so its button ends at 152, just
    // above OK at 154.
    const int top = 88 + 22 * i;
    // Labels are numbered from 2 and buttons from 0, so row 1 pairs lblAbout 3 with fbLink 1.
    c.push_back(DialogControl("lblAbout", 2 + i, DesignKind::kLabel, {16, top + 2, 110, 16},
                              std::string("Caption=") + labels[i] + "\nBorder=0\nTextAlign=0"));
    // Placed beside the widest label when the window shows.
    c.push_back(DialogControl("fbLink", i, DesignKind::kFlatButton, {130, top, 240, 20},
                              "Caption=\nBorder_Normal=0\nBorder_Over=0\nTextAlign=0"
                              "\nForeColor_Normal=12582912\nMousePointer=99\nMouseIcon=HAND"));
  }
  c.push_back(DialogControl("fbOK", -1, DesignKind::kFlatButton, {kWidth - 8 - 78, 154, 78, 24},
                            "Caption=OK\nDefaultOK=-1\nDefaultCancel=-1"));
  return design;
}

}  // namespace

const ui::WindowDesign& AboutBoxDesign() {
  static const ui::WindowDesign design = MakeAboutBoxDesign();
  return design;
}

}  // namespace nimbra
