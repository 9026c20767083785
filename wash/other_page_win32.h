// The "Other Programs" page on screen: its check boxes show and set the Netscape/Mozilla, Opera
// and Office wash items, its Profiles buttons ask for the profile dialogs, and a note says when no
// Office is registered.
#pragma once

#include <functional>

#include "app/program.h"
#include "ui/page_win32.h"
#include "wash/profile_search.h"

namespace nimbra {

class OtherPage : public ui::PageWindow {
 public:
  explicit OtherPage(Program& program);
  bool Command(HWND control, int code) override;

  // The "Profiles..." buttons: the profile dialog of the browser.
  std::function<void(ProfileBrowser browser)> showProfiles;

 protected:
  void OnBuilt() override;
  void Arrange(ui::PageArrangement& arrangement, bool horizontal, bool vertical) override;

 private:
  Program& program_;
  bool officeMissing_ = false;
};

}  // namespace nimbra
