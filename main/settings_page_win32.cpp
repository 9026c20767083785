// The "Settings" page's controls, tied to its model.
#include "main/settings_page_win32.h"

#include "protect/run_display_win32.h"
#include "ui/flat_button_win32.h"

namespace nimbra {

namespace {
// The schedule box's notification that the Task Scheduler's answer has come.
constexpr int kScheduleRead = 0x7F00;
}  // namespace

SettingsPageWindow::SettingsPageWindow(Program& program)
    : ui::PageWindow(SettingsPageDesign()), model_(program, *this) {
  model_.readScheduleAside = [this] { ReadScheduleAside(); };
}

SettingsPageWindow::~SettingsPageWindow() {
  if (scheduleReader_.joinable()) scheduleReader_.join();
}

void SettingsPageWindow::ReadScheduleAside() {
  if (scheduleReader_.joinable()) scheduleReader_.join();
  HWND window = ::GetAncestor(container(), GA_ROOT);
  HWND box = Handle(kScheduleBox);
  scheduleReader_ = std::thread([this, window, box] {
    readSchedule_ = model_.ReadSchedule();
    ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(0, kScheduleRead), reinterpret_cast<LPARAM>(box));
  });
}

void SettingsPageWindow::OnBuilt() {
  const struct {
    const char* name;
    int maxLength;
  } numberFields[] = {{"txtAutClDelay", kDelayMaxLength}, {"txtLockAlpha", kDegreeMaxLength}};
  for (const auto& field : numberFields) {
    // ES_NUMBER is added to the style bits the box already has. Both it and the length limit act
    // on what the user types, not on text the program sets.
    HWND box = Handle(field.name);
    ::SetWindowLongPtrW(box, GWL_STYLE, ::GetWindowLongPtrW(box, GWL_STYLE) | ES_NUMBER);
    ::SendMessageW(box, EM_LIMITTEXT, static_cast<WPARAM>(field.maxLength), 0);
  }
  // The language file applied after this replaces these entries with its own.
  for (int i = 0; i < 3; ++i) FillList("cmbOptDel", i, DeleteModeDesignEntries(), -1);
  if (auto* refresh = built().Control<ui::QButton>("fbRefreshLang")) {
    refresh->events().Click = [this] { model_.ListLanguages(); };
  }
  if (auto* password = built().Control<ui::QButton>("fbPassw")) {
    // The hook is tested at click time, so the holder may set it after the page is built; until
    // then a click does nothing.
    password->events().Click = [this] {
      if (changePassword) changePassword();
    };
  }
}

// The values are shown once the language's entries (the deletion-mode lists among them) are in.
void SettingsPageWindow::InitOnce() { model_.Show(); }

void SettingsPageWindow::Arrange(ui::PageArrangement& arrangement, bool, bool) {
  ArrangeSettingsPage(arrangement);
}

bool SettingsPageWindow::Command(HWND control, int code) {
  if (control == nullptr) return false;
  if (code == kScheduleRead && control == Handle(kScheduleBox)) {
    if (scheduleReader_.joinable()) scheduleReader_.join();
    model_.ShowSchedule(readSchedule_);
    return true;
  }
  for (const ui::ControlDesign& design : design().controls) {
    if (Handle(design.name, design.index) != control) continue;
    switch (design.kind) {
      case ui::DesignKind::kCheckBox:
        if (code == BN_CLICKED) {
          model_.BoxClicked(design.name, ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
        }
        return true;
      case ui::DesignKind::kComboBox:
        if (code == CBN_SELCHANGE) {
          const LRESULT position = ::SendMessageW(control, CB_GETCURSEL, 0, 0);
          model_.EntryPicked(design.name, design.index, static_cast<int>(position));
        }
        return true;
      case ui::DesignKind::kTextBox:
        if (code == EN_CHANGE && !showing_) model_.TextChanged(design.name, EditText(control));
        if (code == EN_KILLFOCUS) model_.TextLeft(design.name);
        return true;
      default:
        return false;
    }
  }
  return false;
}

void SettingsPageWindow::SetChecked(const std::string& name, bool checked) {
  ::SendMessageW(Handle(name), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void SettingsPageWindow::SetEnabled(const std::string& name, bool enabled) {
  ::EnableWindow(Handle(name), enabled);
}

void SettingsPageWindow::SetText(const std::string& name, const std::string& text) {
  // The notification arrives before the call that sets the text returns, so a flag held around
  // that call is enough.
  showing_ = true;
  SetEditText(Handle(name), text);
  showing_ = false;
}

std::string SettingsPageWindow::Text(const std::string& name) { return EditText(Handle(name)); }

void SettingsPageWindow::FillList(const std::string& name, int index,
                                  const std::vector<std::string>& entries, int selected) {
  HWND list = Handle(name, index);
  ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (const std::string& entry : entries) {
    ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::Wide(entry).c_str()));
  }
  // Emptying the list also dropped its selection, so it is set anew; -1 leaves none.
  SelectEntry(name, index, selected);
}

void SettingsPageWindow::SelectEntry(const std::string& name, int index, int position) {
  ::SendMessageW(Handle(name, index), CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

int SettingsPageWindow::EntryCount(const std::string& name, int index) {
  return static_cast<int>(::SendMessageW(Handle(name, index), CB_GETCOUNT, 0, 0));
}

}  // namespace nimbra
