// The "Web Browsers" page's list, check boxes and button.
#include "browsers/web_browsers_page_win32.h"

#include "app/settings.h"
#include "browsers/browser_catalogue.h"
#include "browsers/web_browsers_page.h"
#include "ui/flat_button_win32.h"
#include "wash/option_boxes_win32.h"
#include "wash/page_colours_win32.h"

namespace nimbra {

WebBrowsersPage::WebBrowsersPage(Program& program)
    : ui::PageWindow(WebBrowsersPageDesign()), program_(program) {}

void WebBrowsersPage::OnBuilt() {
  ApplyPageColours(built(), program_.values.palette);
  ShowOptionBoxes(built(), "chBrowser", program_.settings.BrowserOptions);
  if (auto* button = built().Control<ui::QButton>("fbKeepSites")) {
    button->events().Click = [this] {
      if (keepSites) keepSites();
    };
  }
  ShowFoundBrowsers();
}

void WebBrowsersPage::ShowFoundBrowsers() {
  HWND list = built().Handle("lbBrowsers");
  if (list == nullptr) return;
  ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& line :
       FoundBrowserLines(program_.strings, FindAllBrowserProfiles(program_))) {
    ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::Wide(line).c_str()));
  }
}

void WebBrowsersPage::Arrange(ui::PageArrangement& arrangement, bool, bool) {
  ArrangeWebBrowsersPage(arrangement);
}

bool WebBrowsersPage::Command(HWND control, int code) {
  return code == BN_CLICKED &&
         StoreOptionBox(built(), "chBrowser", control, program_.settings.BrowserOptions);
}

}  // namespace nimbra
