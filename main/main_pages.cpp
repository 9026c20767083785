// Which design each page of the main window has.
#include "main/main_pages.h"

#include "autorun/autorun_page.h"
#include "browsers/web_browsers_page.h"
#include "main/main_window.h"
#include "main/settings_page.h"
#include "protect/encryption_page.h"
#include "protect/wipe_page.h"
#include "scripts/script_page.h"
#include "wash/ie_page.h"
#include "wash/other_page.h"
#include "wash/windows_page.h"

namespace nimbra {

// Maps a page index to the design of that page's controls. The designs stay owned by the functions
// that hand them out, so the caller gets a plain pointer it must not delete, and has to expect
// null.
const ui::WindowDesign* PageDesign(int page) {
  switch (page) {
    case 0:
      return &WindowsPageDesign();
    case 1:
      // A design without controls is reported as null, so a caller's single null test covers it.
      return IEPageDesign().controls.empty() ? nullptr : &IEPageDesign();
    case 2:
      return OtherPageDesign().controls.empty() ? nullptr : &OtherPageDesign();
    case 3:
      return &EncryptionPageDesign();
    case 4:
      return &AutorunPageDesign();
    case 5:
      return &ScriptsPageDesign();
    case kSettingsPage:
      return &SettingsPageDesign();
    case 7:
      return &WipePageDesign();
    case kWebBrowsersPage:
      return &WebBrowsersPageDesign();
    default:
      return nullptr;
  }
}

}  // namespace nimbra
