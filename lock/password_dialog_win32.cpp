// The "Change password" dialog's Windows part: the three masked fields laid out beside their
// labels, and OK handing them to the password checks.
#include "lock/password_dialog_win32.h"

#include <string>
#include <vector>

#include "app/program.h"
#include "lang/help.h"
#include "lang/localised_dialog_win32.h"
#include "lock/lock_password.h"
#include "lock/password_dialog.h"
#include "lock/password_field_win32.h"
#include "protect/password_bytes.h"
#include "ui/gdi_objects_win32.h"
#include "ui/label_win32.h"

namespace nimbra {
namespace {

constexpr const char* kHelpTopic = "PASSW_CHANGE";
constexpr int kFieldCount = 3;

class PasswordWindow : public LocalisedDialog {
 public:
  explicit PasswordWindow(Program& program)
      : LocalisedDialog(program, PasswordDialogDesign()), modal_(program) {}

 private:
  void OnBuilt() override {
    Prepare(program_.values.palette.PanelColour);
    OnClick("fbOK", -1, [this] { Ok(); });
    OnClick("fbCancel", -1, [this] { EndDialog(); });
    OnClick("fbHelp", -1, [this] { ShowHelp(program_, kHelpTopic); });
    for (int i = 0; i < kFieldCount; ++i) {
      if (HWND field = built().Handle("txtPassw", i)) {
        ::SendMessageW(field, EM_LIMITTEXT, kPasswordFieldLimit, 0);
      }
    }
    LayOutFields();
    // Without a password there is no current one to type.
    currentEnabled_ = LockPasswordIsSet(program_);
    if (HWND current = built().Handle("txtPassw", 0)) {
      ::EnableWindow(current, currentEnabled_ ? TRUE : FALSE);
    }
  }

  // Each activation (the first show, the return from an error box) puts the caret in the first
  // field that takes text; the system's own handling would focus the dialog itself.
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
      if (HWND first = built().Handle("txtPassw", currentEnabled_ ? 0 : 1)) {
        ::SetFocus(first);
        return 0;
      }
    }
    return LocalisedDialog::OnMessage(message, wParam, lParam);
  }

  // The labels' texts are the language's: the fields start where the widest one ends.
  void LayOutFields() {
    std::vector<int> rights;
    const win32::ScopedWindowDc dc(hwnd());
    const ui::ScopedSelection font(dc.get(), built().font());
    for (int i = 0; i < kFieldCount; ++i) {
      const ui::Box label = built().Placed("lblPassw", i);
      const auto* control = built().Control<ui::QLabel>("lblPassw", i);
      if (control == nullptr) continue;
      const std::wstring text = win32::Wide(control->properties().Caption);
      SIZE size{};
      ::GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
      // The label grows with its text, so that a longer translation shows whole.
      const int width = 2 * control->properties().Padding_X + size.cx + 2;
      built().Place("lblPassw", i, label.left, label.top, width, label.height);
      rights.push_back(label.left + width);
    }
    const PasswordFieldColumn column = PasswordFieldPlace(rights, ClientWidth());
    for (int i = 0; i < kFieldCount; ++i) {
      const ui::Box field = built().Placed("txtPassw", i);
      built().Place("txtPassw", i, column.left, field.top, column.width, field.height);
    }
  }

  std::string FieldText(int index) { return PasswordFieldText(built().Handle("txtPassw", index)); }

  void Ok() {
    PasswordChange fields;
    fields.currentEnabled = currentEnabled_;
    fields.current = FieldText(0);
    fields.newPassword = FieldText(1);
    fields.confirmation = FieldText(2);
    // Checking the current password and hashing the new one take their time by design.
    const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    const PasswordChangeResult result = ConfirmPasswordChange(
        program_, fields, reinterpret_cast<intptr_t>(hwnd()), LockHashIterations());
    ::SetCursor(previous);
    WipeSecret(fields.current);
    WipeSecret(fields.newPassword);
    WipeSecret(fields.confirmation);
    if (result == PasswordChangeResult::kStored) EndDialog();
  }

  ModalFlag modal_;
  bool currentEnabled_ = false;
};

}  // namespace

void RunPasswordDialog(Program& program, HWND owner) {
  PasswordWindow window(program);
  window.RunModal(owner);
}

}  // namespace nimbra
