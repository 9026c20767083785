// The add dialog's Windows part.
#include "autorun/autorun_add_dialog_win32.h"

#include "app/program.h"
#include "autorun/autorun_add_dialog.h"
#include "autorun/autorun_page.h"
#include "lang/help.h"
#include "lang/localised_dialog_win32.h"

namespace nimbra {
namespace {

// Shows the add dialog and carries values between its controls and the window-free model. Building
// the window fills the place list and the checkbox from the model and ties the buttons to
// handlers. OK gathers the fields into a request and closes the window only if the model accepts
// it. The two free text functions below serve the member functions of the same names.
class AutorunAddWindow : public LocalisedDialog {
 public:
  AutorunAddWindow(Program& program, AutorunManager& manager)
      : LocalisedDialog(program, AutorunAddDialogDesign()), model_(program, manager) {}

 private:
  void OnBuilt() override {
    Prepare(program_.values.palette.PanelColour);
    ::SendMessageW(built().Handle("txtVal", 0), EM_LIMITTEXT, kAutorunNameMaxLength, 0);
    if (HWND places = built().Handle("cmbLocation")) {
      for (const AutorunPlaceChoice& place : model_.Places()) {
        // The place number travels as item data on the row that Windows reports back, so OK can
        // read it whatever the order of the rows. A negative row means the text was not added.
        const LRESULT row = ::SendMessageW(
            places, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::Wide(place.text).c_str()));
        if (row >= 0)
          ::SendMessageW(places, CB_SETITEMDATA, static_cast<WPARAM>(row), place.location);
      }
      ::SendMessageW(places, CB_SETCURSEL, 0, 0);
    }
    ::SendMessageW(built().Handle("chbEnable"), BM_SETCHECK,
                   model_.InitiallyEnabled() ? BST_CHECKED : BST_UNCHECKED, 0);
    OnClick("fbOK", -1, [this] { Ok(); });
    OnClick("fbCancel", -1, [this] { EndDialog(); });
    OnClick("fbBrowse", -1, [this] { Browse(); });
    OnClick("fbHelp", -1, [this] { ShowHelp(program_, kAutorunAddHelpTopic); });
  }

  void Ok() {
    AutorunAddRequest request;
    request.name = FieldText(0);
    request.commandLine = FieldText(1);
    HWND places = built().Handle("cmbLocation");
    const LRESULT row = ::SendMessageW(places, CB_GETCURSEL, 0, 0);
    // With no row selected the place is -1, which the manager does not add to.
    request.location =
        row < 0
            ? -1
            : static_cast<int>(::SendMessageW(places, CB_GETITEMDATA, static_cast<WPARAM>(row), 0));
    request.enabled = ::SendMessageW(built().Handle("chbEnable"), BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (model_.Ok(request)) EndDialog();
  }

  void Browse() {
    std::string name = FieldText(0);
    std::string commandLine = FieldText(1);
    if (!model_.Browse(reinterpret_cast<intptr_t>(hwnd()), &name, &commandLine)) return;
    SetFieldText(0, name);
    SetFieldText(1, commandLine);
  }

  // The qualifier is needed: inside the class, the member's own name hides the free function.
  std::string FieldText(int index) { return nimbra::FieldText(built().Handle("txtVal", index)); }

  void SetFieldText(int index, const std::string& text) {
    nimbra::SetFieldText(built().Handle("txtVal", index), text);
  }

  AutorunAddDialog model_;
};

}  // namespace

std::string FieldText(HWND field) {
  // The length leaves out the terminating null, so "clock" needs 5 + 1 units; the second call
  // returns 5, which trims the null away.
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(field)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(::GetWindowTextW(field, &text[0], static_cast<int>(text.size()))));
  return win32::Narrow(text);
}

void SetFieldText(HWND field, const std::string& text) {
  ::SetWindowTextW(field, win32::Wide(text).c_str());
}

void RunAutorunAddDialog(Program& program, AutorunManager& manager, HWND owner) {
  // Declared before the window, so it is destroyed after it and covers the whole modal run.
  ModalFlag modal(program);
  AutorunAddWindow window(program, manager);
  window.RunModal(owner);
}

}  // namespace nimbra
