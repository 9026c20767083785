// The "Other Programs" page on screen.
#pragma once

#include "app/program.h"
#include "ui/page_win32.h"

namespace nimbra {

class OtherPage : public ui::PageWindow {
 public:
  explicit OtherPage(Program& program);

 protected:
  void Arrange(ui::PageArrangement& arrangement, bool horizontal, bool vertical) override;

 private:
  Program& program_;
};

}  // namespace nimbra
