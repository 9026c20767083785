// The "Wipe Files" page on screen: the file and the number of passes, the two progress bars, and
// the Wipe button on the bar under the page, which runs the Wiping tool.
#pragma once

#include <array>

#include "app/program.h"
#include "protect/run_display_win32.h"
#include "protect/wiping.h"
#include "ui/page_win32.h"

namespace nimbra {

class WipePage : public ui::PageWindow, private WipeView {
 public:
  explicit WipePage(Program& program);
  bool Command(HWND control, int code) override;

 protected:
  void OnBuilt() override;
  void Arrange(ui::PageArrangement& arrangement, bool horizontal, bool vertical) override;

 private:
  // WipeView
  void SetBarMaximum(int bar, int64_t maximum) override;
  void SetBarValue(int bar, int64_t value) override;
  void SetPercentLabel(int bar, const std::string& text) override;
  void SetWrittenText(const std::string& text) override;

  // The passes box as a number from 1 to 10, or nothing after telling the user the range.
  std::optional<int> AskedPasses();
  void Wipe();
  void WipeFree();
  // The local fixed drives, the current choice kept where it is still one of them.
  void FillDrives();
  void Browse();
  void ShowText(int field, const std::string& text);

  Program& program_;
  std::array<RunProgress, 2> bars_;
  bool showing_ = false;  // the fields are being filled, not typed in
};

}  // namespace nimbra
