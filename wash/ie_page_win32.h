// The "Internet Explorer" page on screen: its check boxes show and set the Internet Explorer wash
// items, and its settings editor shows the browser's settings and writes them back.
#pragma once

#include <functional>
#include <memory>

#include "app/program.h"
#include "ui/page_win32.h"
#include "wash/ie_settings.h"

namespace nimbra {

class IEPage : public ui::PageWindow, private IESettingsView {
 public:
  explicit IEPage(Program& program);
  bool Command(HWND control, int code) override;

  // The "Keep..." button: the cookie keep list.
  std::function<void()> keepList;

 protected:
  void OnBuilt() override;
  void Arrange(ui::PageArrangement& arrangement, bool horizontal, bool vertical) override;

 private:
  // IESettingsView
  void ShowFields(const IESettingsFields& fields) override;
  void EnableApply(bool enabled) override;
  intptr_t Window() override { return 0; }

  Program& program_;
  IESettingsPage editor_;
  bool showing_ = false;  // the fields are being filled, not typed in
};

}  // namespace nimbra
