// The "Windows" page's check boxes, tied to the wash items they stand for.
#include "wash/windows_page_win32.h"

#include "app/settings.h"
#include "wash/option_boxes_win32.h"
#include "wash/page_colours_win32.h"
#include "wash/windows_page.h"

namespace nimbra {

// Puts the designed page on screen and links its check boxes to the stored Windows options:
// building the page shows them, and a click writes back through Command.
WindowsPage::WindowsPage(Program& program)
    : ui::PageWindow(WindowsPageDesign()), program_(program) {}

void WindowsPage::OnBuilt() {
  ApplyPageColours(built(), program_.values.palette);
  ShowOptionBoxes(built(), "chWindows", program_.settings.WindowsOptions);
  ::EnableWindow(built().Handle("chWindows", kFrequentProgramsBox),
                 OffersFrequentPrograms(program_.values.OsFamily));
}

void WindowsPage::Arrange(ui::PageArrangement& arrangement, bool, bool) {
  ArrangeWindowsPage(arrangement);
}

// The code is tested first, so a notification other than a click returns false without touching
// the options.
bool WindowsPage::Command(HWND control, int code) {
  return code == BN_CLICKED &&
         StoreOptionBox(built(), "chWindows", control, program_.settings.WindowsOptions);
}

}  // namespace nimbra
