// The main window's pages.
#include "main/main_pages_win32.h"

#include "autorun/autorun_page_win32.h"
#include "browsers/site_keep_dialog_win32.h"
#include "browsers/web_browsers_page_win32.h"
#include "lock/password_dialog_win32.h"
#include "main/main_window.h"
#include "main/settings_page_win32.h"
#include "protect/encryption_page_win32.h"
#include "protect/wipe_page_win32.h"
#include "scripts/script_page_win32.h"
#include "wash/cookie_dialog_win32.h"
#include "wash/ie_page_win32.h"
#include "wash/other_page_win32.h"
#include "wash/profile_dialog_win32.h"
#include "wash/windows_page_win32.h"

namespace nimbra {

// Builds the window object of one page and hands it to the caller, who owns it. Pages that open a
// dialog get a callback bound here to the program and to the page itself, so the program must
// outlive every page made. An index without a case gives null.
std::unique_ptr<ui::PageWindow> MakePage(int page, Program& program) {
  switch (page) {
    case 0:
      return std::make_unique<WindowsPage>(program);
    case 1: {
      // This local hides the parameter of the same name, which the switch has already read.
      auto page = std::make_unique<IEPage>(program);
      // The return moves the unique_ptr out, so the callback captures the object's address, which
      // the move leaves unchanged.
      IEPage* shown = page.get();
      page->keepList = [&program, shown] {
        // GA_ROOT climbs to the top-level window, looked up when the callback runs, not when the
        // page is made.
        RunCookieDialog(program, ::GetAncestor(shown->container(), GA_ROOT));
      };
      return page;
    }
    case 2: {
      auto page = std::make_unique<OtherPage>(program);
      OtherPage* shown = page.get();
      // The page supplies the browser at each call; the rest is bound here.
      page->showProfiles = [&program, shown](ProfileBrowser browser) {
        RunProfileDialog(program, browser, ::GetAncestor(shown->container(), GA_ROOT));
      };
      return page;
    }
    case 3:
      return std::make_unique<EncryptionPageWindow>(program);
    case 4:
      return std::make_unique<AutorunPageWindow>(program);
    case kSettingsPage: {
      auto page = std::make_unique<SettingsPageWindow>(program);
      SettingsPageWindow* shown = page.get();
      page->changePassword = [&program, shown] {
        RunPasswordDialog(program, ::GetAncestor(shown->container(), GA_ROOT));
      };
      return page;
    }
    case 5:
      return std::make_unique<ScriptsPage>(program);
    case 7:
      return std::make_unique<WipePage>(program);
    case kWebBrowsersPage: {
      auto page = std::make_unique<WebBrowsersPage>(program);
      WebBrowsersPage* shown = page.get();
      page->keepSites = [&program, shown] {
        RunSiteKeepDialog(program, ::GetAncestor(shown->container(), GA_ROOT));
      };
      return page;
    }
    default:
      return nullptr;
  }
}

}  // namespace nimbra
