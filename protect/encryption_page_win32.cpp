// The "Files Encryption" page's fields and buttons.
#include "protect/encryption_page_win32.h"

#include "app/settings.h"
#include "protect/password_bytes.h"
#include "ui/flat_button_win32.h"

namespace nimbra {
namespace {

// The longest path the settings keep for the two files.
constexpr int kCryptPathMaxLength = 260;

}  // namespace

// page_ keeps references to cipher_ and to this object as its view. cipher_ is declared before
// page_, so it is built first and outlives it; keep that order in the class.
EncryptionPageWindow::EncryptionPageWindow(Program& program)
    : ui::PageWindow(EncryptionPageDesign()), program_(program), page_(program, cipher_, *this) {}

void EncryptionPageWindow::OnBuilt() {
  // The buttons become children of the bar, and WS_CLIPCHILDREN keeps the bar's own painting from
  // covering them. They are still looked up by name through built().
  if (HWND bar = bottomBar()) {
    ::SetWindowLongPtrW(bar, GWL_STYLE, ::GetWindowLongPtrW(bar, GWL_STYLE) | WS_CLIPCHILDREN);
    for (const char* name : kEncryptionBarButtons) ::SetParent(built().Handle(name), bar);
  }
  for (int i = 0; i < 2; ++i) {
    HWND password = built().Handle("txtCrPass", i);
    ::SendMessageW(password, EM_SETPASSWORDCHAR, L'*', 0);
    ::SendMessageW(password, EM_LIMITTEXT, kCryptPasswordMaxLength, 0);
    ::SendMessageW(built().Handle("txtCrFile", i), EM_LIMITTEXT, kCryptPathMaxLength, 0);
  }
  // The arguments are the settings themselves, so here only the edit boxes change.
  ShowPaths(program_.settings.EncryptionInput, program_.settings.EncryptionOutput);
  ::SendMessageW(built().Handle("chCrDelSrc"), BM_SETCHECK,
                 program_.settings.DeleteInput ? BST_CHECKED : BST_UNCHECKED, 0);
  // The bar exists only once the page is built; until then progress_ holds no bar and ignores
  // values.
  progress_ = RunProgress(built().Control<ui::QProgress>("fpCrypt"));

  const auto click = [this](const char* name, int index, std::function<void()> action) {
    if (auto* button = built().Control<ui::QButton>(name, index)) {
      button->events().Click = std::move(action);
    }
  };
  // Browsing works on copies, and ShowPaths then puts both paths into the settings and the boxes
  // together.
  click("fbBrowse", 0, [this] {
    std::string input = program_.settings.EncryptionInput;
    std::string output = program_.settings.EncryptionOutput;
    page_.BrowseInput(&input, &output);
    ShowPaths(input, output);
  });
  click("fbBrowse", 1, [this] {
    std::string output = program_.settings.EncryptionOutput;
    page_.BrowseOutput(&output);
    ShowPaths(program_.settings.EncryptionInput, output);
  });
  click("fbEncrypt", -1, [this] { Run(kEncryption); });
  click("fbDecrypt", -1, [this] { Run(kDecryption); });
}

void EncryptionPageWindow::Arrange(ui::PageArrangement& arrangement, bool, bool) {
  ArrangeEncryptionPage(arrangement);
}

// Returns true when the notification was dealt with here. A change in a password box falls through
// to false, so passwords are never copied into the settings.
bool EncryptionPageWindow::Command(HWND control, int code) {
  if (control == nullptr) return false;
  if (code == BN_CLICKED && control == built().Handle("chCrDelSrc")) {
    program_.settings.DeleteInput = ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return true;
  }
  if (code != EN_CHANGE) return false;
  std::string* const paths[] = {&program_.settings.EncryptionInput,
                                &program_.settings.EncryptionOutput};
  for (int i = 0; i < 2; ++i) {
    if (built().Handle("txtCrFile", i) != control) continue;
    // Setting a box's text sends EN_CHANGE before the call returns. During ShowPaths the settings
    // already hold the path, so it is not read back.
    if (!showing_) *paths[i] = EditText(control);
    return true;
  }
  return false;
}

// Takes a snapshot of the fields, because messages handled during the run can change the settings.
// Both password strings are overwritten once the flow returns, whichever outcome it gives.
void EncryptionPageWindow::Run(CryptDirection direction) {
  CryptRequest request;
  request.input = program_.settings.EncryptionInput;
  request.output = program_.settings.EncryptionOutput;
  request.password = EditText(built().Handle("txtCrPass", 0));
  request.confirmation = EditText(built().Handle("txtCrPass", 1));
  request.deleteInput = program_.settings.DeleteInput;
  if (direction == kEncryption) {
    page_.Encrypt(request);
  } else {
    page_.Decrypt(request);
  }
  WipeSecret(request.password);
  WipeSecret(request.confirmation);
}

void EncryptionPageWindow::ShowPaths(const std::string& input, const std::string& output) {
  program_.settings.EncryptionInput = input;
  program_.settings.EncryptionOutput = output;
  showing_ = true;
  SetEditText(built().Handle("txtCrFile", 0), input);
  SetEditText(built().Handle("txtCrFile", 1), output);
  showing_ = false;
}

void EncryptionPageWindow::EnableCryptButtons(bool enable) {
  for (const char* name : kEncryptionBarButtons) {
    if (auto* button = built().Control<ui::QButton>(name)) {
      button->Set(&ui::ButtonModel::SetEnabled, enable);
    }
  }
}

void EncryptionPageWindow::FocusPassword() { ::SetFocus(built().Handle("txtCrPass", 0)); }

int EncryptionPageWindow::ProgressScaleWidth() {
  const auto* bar = built().Control<ui::QProgress>("fpCrypt");
  return bar == nullptr ? 0 : bar->ScaleWidth();
}

// Must come before SetProgressValue, since it fixes the divisor for the values that follow. For
// 3000000000 bytes the divisor is 2: the bar's maximum is 1500000000, and a value of 1000000000
// shows as 500000000.
void EncryptionPageWindow::SetProgressMax(long long maximum) { progress_.SetMax(maximum); }

void EncryptionPageWindow::SetProgressValue(long long value) { progress_.SetValue(value); }

void EncryptionPageWindow::SetProgressText(const std::string& text) {
  ShowRunText(built().Control<ui::QLabel>("flProg"), text);
}

// The dialog owner is the top-level window around the page, passed as an integer so that the view
// interface needs no Windows types.
intptr_t EncryptionPageWindow::OwnerWindow() {
  return reinterpret_cast<intptr_t>(::GetAncestor(container(), GA_ROOT));
}

}  // namespace nimbra
