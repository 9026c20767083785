// The "Other Programs" page's check boxes, tied to the wash items they stand for, and its buttons.
#include "wash/other_page_win32.h"

#include "ui/flat_button_win32.h"
#include "ui/label_win32.h"
#include "wash/office_tracks.h"
#include "wash/option_boxes_win32.h"
#include "wash/other_page.h"
#include "wash/page_colours_win32.h"

namespace nimbra {

OtherPage::OtherPage(Program& program) : ui::PageWindow(OtherPageDesign()), program_(program) {}

void OtherPage::OnBuilt() {
  ApplyPageColours(built(), program_.values.palette);
  ShowOptionBoxes(built(), "chOther", program_.settings.OtherOptions);
  const auto profiles = [this](const char* name, ProfileBrowser browser) {
    if (auto* button = built().Control<ui::QButton>(name)) {
      button->events().Click = [this, browser] {
        if (showProfiles) showProfiles(browser);
      };
    }
  };
  profiles("fbNSProfiles", ProfileBrowser::kMozilla);
  profiles("fbOperaProfiles", ProfileBrowser::kOpera);
  officeMissing_ = FindOfficeVersion(program_).empty();
  built().Show("flOther", -1, officeMissing_);
}

void OtherPage::Arrange(ui::PageArrangement& arrangement, bool, bool) {
  ArrangeOtherPage(arrangement);
  // The page is laid out again after every change of language: the note follows it here.
  auto* note = built().Control<ui::QLabel>("flOther");
  if (!officeMissing_ || note == nullptr) return;
  const std::string text = OfficeMissingNote(program_.strings);
  if (note->properties().Caption != text) {
    note->Change([&text](ui::LabelProperties& p) { p.Caption = text; });
  }
}

bool OtherPage::Command(HWND control, int code) {
  return code == BN_CLICKED &&
         StoreOptionBox(built(), "chOther", control, program_.settings.OtherOptions);
}

}  // namespace nimbra
