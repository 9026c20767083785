// The "Windows" page on screen: its check boxes show and set the Windows wash items.
#pragma once

#include "app/program.h"
#include "ui/page_win32.h"

namespace nimbra {

class WindowsPage : public ui::PageWindow {
 public:
  explicit WindowsPage(Program& program);
  bool Command(HWND control, int code) override;

 protected:
  void OnBuilt() override;
  void Arrange(ui::PageArrangement& arrangement, bool horizontal, bool vertical) override;

 private:
  Program& program_;
};

}  // namespace nimbra
