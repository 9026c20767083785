// The "Web Browsers" page on screen: the list of the browsers and profiles found, the check boxes
// that show and set the browser wash items, and the button that asks for the Keep sites dialog.
#pragma once

#include <functional>

#include "app/program.h"
#include "ui/page_win32.h"

namespace nimbra {

class WebBrowsersPage : public ui::PageWindow {
 public:
  explicit WebBrowsersPage(Program& program);
  bool Command(HWND control, int code) override;

  // The "Keep sites..." button.
  std::function<void()> keepSites;

 protected:
  void OnBuilt() override;
  void Arrange(ui::PageArrangement& arrangement, bool horizontal, bool vertical) override;

 private:
  void ShowFoundBrowsers();

  Program& program_;
};

}  // namespace nimbra
