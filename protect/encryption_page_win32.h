// The "Files Encryption" page on screen: the file and password fields, the progress display,
// and the Encrypt and Decrypt buttons on the bar under the page, which run the page's flows.
#pragma once

#include "app/program.h"
#include "protect/blowfish.h"
#include "protect/encryption_page.h"
#include "protect/run_display_win32.h"
#include "ui/page_win32.h"

namespace nimbra {

class EncryptionPageWindow : public ui::PageWindow, private EncryptionPageView {
 public:
  explicit EncryptionPageWindow(Program& program);
  bool Command(HWND control, int code) override;

 protected:
  void OnBuilt() override;
  void Arrange(ui::PageArrangement& arrangement, bool horizontal, bool vertical) override;

 private:
  // EncryptionPageView
  void EnableCryptButtons(bool enable) override;
  void FocusPassword() override;
  int ProgressScaleWidth() override;
  void SetProgressMax(long long maximum) override;
  void SetProgressValue(long long value) override;
  void SetProgressText(const std::string& text) override;
  void ProcessPendingMessages() override { ProcessWaitingMessages(); }
  intptr_t OwnerWindow() override;

  void Run(CryptDirection direction);
  void ShowPaths(const std::string& input, const std::string& output);

  Program& program_;
  Blowfish cipher_;
  EncryptionPage page_;
  RunProgress progress_;
  bool showing_ = false;  // the fields are being filled, not typed in
};

}  // namespace nimbra
