// The "Windows" page's check boxes, tied to the wash items they stand for.
#include "wash/windows_page_win32.h"

#include "app/settings.h"
#include "wash/page_colours_win32.h"
#include "wash/windows_page.h"

namespace nimbra {

WindowsPage::WindowsPage(Program& program)
    : ui::PageWindow(WindowsPageDesign()), program_(program) {}

void WindowsPage::OnBuilt() {
  ApplyPageColours(built(), program_.values.palette);
  for (int i = 0; i < static_cast<int>(kWindowsOptionCount); ++i) {
    HWND box = built().Handle("chWindows", i);
    const bool checked = program_.settings.WindowsOptions[static_cast<size_t>(i)];
    ::SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  ::EnableWindow(built().Handle("chWindows", kFrequentProgramsBox),
                 OffersFrequentPrograms(program_.values.OsFamily));
}

void WindowsPage::Arrange(ui::PageArrangement& arrangement, bool, bool) {
  ArrangeWindowsPage(arrangement);
}

bool WindowsPage::Command(HWND control, int code) {
  if (code != BN_CLICKED) return false;
  for (int i = 0; i < static_cast<int>(kWindowsOptionCount); ++i) {
    if (built().Handle("chWindows", i) != control) continue;
    program_.settings.WindowsOptions[static_cast<size_t>(i)] =
        ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return true;
  }
  return false;
}

}  // namespace nimbra
