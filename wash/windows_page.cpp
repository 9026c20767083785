// The "Windows" page as designed: positions in twips at 15 twips per pixel.
#include "wash/windows_page.h"

#include "app/settings.h"

namespace nimbra {
namespace {

// The row of a box: the page lists the items in the order a wash takes them, which runs the
// frequent programs' list right after the Run history.
int WindowsBoxRow(int box) {
  if (box == kFrequentProgramsBox) return 2;
  return box >= 2 && box < kFrequentProgramsBox ? box + 1 : box;
}

ui::WindowDesign MakeDesign() {
  ui::WindowDesign design;
  design.name = "frmMain";
  design.controls.push_back(ui::PageControl("fhHdr", 0, ui::DesignKind::kHeader, {5, 6, 520, 18},
                                            "Caption=Choose Windows tracks to be washed:"));
  const char* const captions[kWindowsOptionCount] = {
      "Clear Recent documents list (Start menu -> Documents)",
      "Clear Run history (Start menu -> Run...)",
      "Clear Search history (Start menu -> Find)",
      "Purge Temporary files directory",
      "Purge Recycle Bin",
      "Purge Windows Clipboard",
      "Clear Recent files lists of the standard Windows applications && Media Player",
      "Clear File and folder dialogs recent data",
      "Clear Recent wallpaper files list",
      "Clear Most frequently used programs list from Start menu (Windows XP+)",
      "Delete Windows boot log files",
      "Delete Scandisk temporary files",
      "Clear Jump lists of the taskbar and Start menu (Windows 7+)",
      "Clear Explorer address bar history (Windows Vista+)",
      "Delete Windows Error Reporting archive and queue (Windows Vista+)",
      "Delete Explorer's thumbnail and icon caches (Windows Vista+)",
  };
  for (int i = 0; i < static_cast<int>(kWindowsOptionCount); ++i) {
    design.controls.push_back(ui::PageControl("chWindows", i, ui::DesignKind::kCheckBox,
                                              {14, 30 + WindowsBoxRow(i) * 20, 500, 18},
                                              std::string("Caption=") + captions[i]));
  }
  return design;
}

}  // namespace

const ui::WindowDesign& WindowsPageDesign() {
  static const ui::WindowDesign design = MakeDesign();
  return design;
}

void ArrangeWindowsPage(ui::PageArrangement& arrangement) {
  arrangement.Stretch("fhHdr", 0);
  // The boxes too, so that long captions never run under the scroll bar.
  arrangement.StretchArray("chWindows");
}

// The match is exact, so "WIN_2000" or an empty family gives false.
bool OffersFrequentPrograms(const std::string& osFamily) {
  return osFamily == "WIN_XP" || osFamily == "WIN_XP+";
}

}  // namespace nimbra
