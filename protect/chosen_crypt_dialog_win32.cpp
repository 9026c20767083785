// The chosen files' password dialog: the list of files, the masked fields and the check of what
// was typed before the dialog lets it go.
#include "protect/chosen_crypt_dialog_win32.h"

#include "app/program.h"
#include "app/text.h"
#include "lang/help.h"
#include "lang/localised_dialog_win32.h"
#include "lock/password_field_win32.h"
#include "protect/chosen_crypt_dialog.h"
#include "protect/encryption_page.h"
#include "protect/password_bytes.h"

namespace nimbra {
namespace {

constexpr const char* kHelpTopic = "CRYPT_CHOSEN";

class ChosenCryptWindow : public LocalisedDialog {
 public:
  ChosenCryptWindow(Program& program, const std::vector<std::string>& paths, bool encrypt)
      : LocalisedDialog(program, ChosenCryptDialogDesign()),
        modal_(program),
        paths_(paths),
        encrypt_(encrypt) {}

  ChosenCryptAnswer answer;

 private:
  void OnBuilt() override {
    Prepare(program_.values.palette.PanelColour);
    const StringTable& strings = program_.strings;
    ::SetWindowTextW(hwnd(),
                     win32::Wide(strings.Text(encrypt_ ? "Shell_Encrypt" : "Shell_Decrypt")).c_str());
    SetLabelText("flHdr", FillInserts(strings.Text(encrypt_ ? "Shell_EncryptHeader"
                                                             : "Shell_DecryptHeader"),
                                      {std::to_string(paths_.size())}));
    if (HWND list = built().Handle(kChosenCryptList)) {
      for (const std::string& path : paths_) {
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::Wide(path).c_str()));
      }
    }
    for (int i = 0; i < 2; ++i) {
      if (HWND field = built().Handle(kChosenCryptPassword, i)) {
        ::SendMessageW(field, EM_LIMITTEXT, kCryptPasswordMaxLength, 0);
      }
    }
    // Decrypting takes the password once.
    if (!encrypt_) {
      for (HWND control : {built().Handle("lblCryptPass", 1), built().Handle(kChosenCryptPassword, 1)}) {
        if (control != nullptr) ::ShowWindow(control, SW_HIDE);
      }
    }
    if (HWND box = built().Handle(kChosenCryptDelete)) {
      ::SendMessageW(box, BM_SETCHECK, program_.settings.DeleteInput ? BST_CHECKED : BST_UNCHECKED,
                     0);
    }
    OnClick("fbOK", -1, [this] { Ok(); });
    OnClick("fbCancel", -1, [this] { EndDialog(); });
    OnClick("fbHelp", -1, [this] { ShowHelp(program_, kHelpTopic); });
  }

  // Each activation (the first show, the return from an error box) puts the caret in the first
  // field.
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
      if (HWND first = built().Handle(kChosenCryptPassword, 0)) {
        ::SetFocus(first);
        return 0;
      }
    }
    return LocalisedDialog::OnMessage(message, wParam, lParam);
  }

  void Ok() {
    std::string password = PasswordFieldText(built().Handle(kChosenCryptPassword, 0));
    std::string confirmation =
        encrypt_ ? PasswordFieldText(built().Handle(kChosenCryptPassword, 1)) : password;
    const int problem = ChosenPasswordProblem(password, confirmation, encrypt_);
    WipeSecret(confirmation);
    if (problem != 0) {
      WipeSecret(password);
      program_.reporter.ReportError(problem, {}, {}, false, reinterpret_cast<intptr_t>(hwnd()));
      return;
    }
    answer.ok = true;
    answer.password = std::move(password);
    HWND box = built().Handle(kChosenCryptDelete);
    answer.deleteInput = box != nullptr && ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    EndDialog();
  }

  ModalFlag modal_;
  const std::vector<std::string>& paths_;
  bool encrypt_;
};

}  // namespace

ChosenCryptAnswer RunChosenCryptDialog(Program& program, HWND owner,
                                       const std::vector<std::string>& paths, bool encrypt) {
  ChosenCryptWindow window(program, paths, encrypt);
  window.RunModal(owner);
  return std::move(window.answer);
}

}  // namespace nimbra
