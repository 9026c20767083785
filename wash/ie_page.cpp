// The "Internet Explorer" page as designed: positions in twips at 15 twips per pixel.
#include "wash/ie_page.h"

#include <iterator>
#include <string>

#include "app/program.h"
#include "app/settings.h"
#include "wash/ie_settings.h"

namespace nimbra {
namespace {

// Describes the Internet Explorer page's controls and fits them to the page's actual width.
// MakeDesign works downwards with a running offset, `top`, so a row added or removed shifts what
// follows. ArrangeIEPage then adjusts the same controls, and ie_page_win32.cpp looks them up, by
// name and index, so those pairs must agree in all these places.
constexpr int kFieldLeft = 120;
constexpr int kRow = 24;

ui::WindowDesign MakeDesign() {
  using ui::DesignKind;
  ui::WindowDesign design;
  design.name = "frmMain";
  auto& c = design.controls;
  c.push_back(ui::PageControl("fhHdr", 1, DesignKind::kHeader, {5, 6, 520, 18},
                              "Caption=Choose Internet Explorer tracks to be washed:"));
  // One column: translated captions are long, and the page scrolls anyway.
  const char* const boxes[] = {
      "Cache (Temporary Internet Files)",
      "Browse History",
      "Typed URLs",
      "Cookies",
      "Stored Form data and Passwords",
      "Favorites",
      "Fill locked files with zeroes",
  };
  int top = 30;
  // Row i lies at 30 + 20 * i, which puts Cookies, index 3, at 90 and leaves `top` at 170 after
  // the seven boxes.
  for (int i = 0; i < static_cast<int>(std::size(boxes)); ++i, top += 20) {
    // Cookies leaves room for its Keep... button.
    c.push_back(ui::PageControl("chIE", i, DesignKind::kCheckBox, {14, top, i == 3 ? 200 : 500, 18},
                                std::string("Caption=") + boxes[i]));
  }
  // Repeats the Cookies row's position, so it must follow if the boxes are reordered. At 89 and 20
  // high it reaches one unit beyond the 18 high box on both sides, and its left edge, 220, clears
  // the box's end at 214.
  c.push_back(ui::PageControl("fbIEKeep", -1, DesignKind::kFlatButton,
                              {220, 30 + 3 * 20 - 1, 75, 20}, "Caption=&Keep..."));
  top += 8;
  c.push_back(ui::PageControl("fhHdr", 2, DesignKind::kHeader, {5, top, 520, 18},
                              "Caption=Customize Internet Explorer settings:"));
  top += 25;
  const char* const settings[] = {"Window title:", "Home page:"};
  for (int i = 0; i < IESettingsFields::kSettingCount; ++i, top += kRow) {
    c.push_back(ui::PageControl("lblGen", i, DesignKind::kLabel, {14, top + 3, 104, 16},
                                std::string("Caption=") + settings[i] + "\nBorder=0\nTextAlign=0"));
    c.push_back(
        ui::PageControl("txtIESetting", i, DesignKind::kTextBox, {kFieldLeft, top, 395, 20}));
  }
  top += 4;
  c.push_back(
      ui::PageControl("fhGen", 0, DesignKind::kHeader, {5, top, 520, 18}, "Caption=Paths:"));
  top += 24;
  // The order is that of the path indexes; the first four must match kShellFolderValues in
  // ie_settings.cpp, or a folder would appear under the wrong caption.
  const char* const paths[] = {
      "Cache:", "Cookies:", "Browse history:", "Favorites:", "Save:", "Download:"};
  for (int i = 0; i < IESettingsFields::kPathCount; ++i, top += kRow) {
    // Numbering goes on at 2 because the two settings labels above already use lblGen 0 and 1.
    c.push_back(ui::PageControl("lblGen", 2 + i, DesignKind::kLabel, {14, top + 3, 104, 16},
                                std::string("Caption=") + paths[i] + "\nBorder=0\nTextAlign=0"));
    // The box ends at 120 + 330 = 450, 5 before its button, and the button ends at 515, the right
    // edge of the settings boxes too.
    c.push_back(ui::PageControl("txtIEPath", i, DesignKind::kTextBox, {kFieldLeft, top, 330, 20}));
    c.push_back(ui::PageControl("fbBrowse2", i, DesignKind::kFlatButton, {455, top, 60, 20},
                                "Caption=..."));
  }
  const int buttonsTop = top + 6;
  c.push_back(ui::PageControl("fbIEApply", -1, DesignKind::kFlatButton, {360, buttonsTop, 75, 22},
                              "Caption=&Apply"));
  c.push_back(ui::PageControl("fbIEReset", -1, DesignKind::kFlatButton, {440, buttonsTop, 75, 22},
                              "Caption=&Reset"));
  return design;
}

}  // namespace

const ui::WindowDesign& IEPageDesign() {
  static const ui::WindowDesign design = MakeDesign();
  return design;
}

bool ConfirmIEOptionClick(Program& program, int index, bool checked) {
  if (!checked || index != static_cast<int>(kFavoritesOption)) return checked;
  Reporter& reporter = program.reporter;
  return reporter.ShowMessage(program.strings.Text("IE_Fav_Ask"),
                              kMbYesNo | kMbIconQuestion | kMbDefButton2, {},
                              reporter.MainWindow()) == kIdYes;
}

void ArrangeIEPage(ui::PageArrangement& arrangement) {
  arrangement.Stretch("fhHdr", 1);
  arrangement.Stretch("fhHdr", 2);
  arrangement.StretchArray("txtIESetting");
  // The boxes end at the margin, clear of the scroll bar; Cookies shares its row with Keep...
  for (int i = 0; i < 7; ++i) {
    // Cookies keeps its designed width; stretched, it would run under the Keep... button.
    if (i != 3) arrangement.Stretch("chIE", i);
  }
  arrangement.Stretch("fhGen", 0);
  for (int i = 0; i < IESettingsFields::kPathCount; ++i) {
    // The button must be placed first, since the path box takes its width from it: with the button
    // at 655 the box gets 655 - 120 - 5 = 530.
    arrangement.RightAlign("fbBrowse2", i);
    ui::Box& path = arrangement.At("txtIEPath", i);
    path.width = arrangement.At("fbBrowse2", i).left - path.left - 5;
  }
  // Reset is moved first because Apply is measured from it: with Reset at 640, Apply starts at 640
  // - 75 - 5 = 560.
  arrangement.RightAlign("fbIEReset");
  ui::Box& apply = arrangement.At("fbIEApply");
  apply.left = arrangement.At("fbIEReset").left - apply.width - 5;
}

}  // namespace nimbra
