// The "Wipe Files" page's fields and button.
#include "protect/wipe_page_win32.h"

#include "app/file_search.h"
#include "app/settings.h"
#include "protect/free_space_wipe.h"
#include "protect/wipe_page.h"
#include "ui/flat_button_win32.h"

namespace nimbra {
namespace {

// The file-open dialog's flag that the chosen file must exist (OFN_FILEMUSTEXIST).
constexpr uint32_t kChooseMustExist = 0x1000;
// The longest path the settings keep, and the passes box's two digits.
constexpr int kWipePathMaxLength = 1024;
// Two digits are needed for 10, so 11 to 99 can still be typed; WipePassesOf refuses them.
constexpr int kPassesMaxLength = 2;

}  // namespace

WipePage::WipePage(Program& program) : ui::PageWindow(WipePageDesign()), program_(program) {}

// Finishes the page once its controls exist: limits what can be typed, fills the fields from the
// settings, and connects the bars and buttons. The click handlers hold a plain pointer to the
// page, so they are valid only while it lives.
void WipePage::OnBuilt() {
  // On the bar the Wipe button stays in view while the page scrolls. WS_CLIPCHILDREN keeps the bar
  // from painting over its new child.
  if (HWND bar = bottomBar()) {
    ::SetWindowLongPtrW(bar, GWL_STYLE, ::GetWindowLongPtrW(bar, GWL_STYLE) | WS_CLIPCHILDREN);
    ::SetParent(built().Handle(kWipeBarButton), bar);
  }
  // ES_NUMBER stops other characters from being typed but not from being pasted, so the text is
  // still checked when it is read.
  HWND passes = built().Handle("txtWipe", 1);
  ::SetWindowLongPtrW(passes, GWL_STYLE, ::GetWindowLongPtrW(passes, GWL_STYLE) | ES_NUMBER);
  ::SendMessageW(passes, EM_LIMITTEXT, kPassesMaxLength, 0);
  ::SendMessageW(built().Handle("txtWipe", 0), EM_LIMITTEXT, kWipePathMaxLength, 0);
  // Filled through ShowText, so that Command does not take the change for typing and write it back
  // to the settings.
  ShowText(0, program_.settings.WipeFile);
  ShowText(1, program_.settings.WipeTimes);
  for (int bar = 0; bar < 2; ++bar) {
    bars_[static_cast<size_t>(bar)] = RunProgress(built().Control<ui::QProgress>("fpWipe", bar));
  }
  if (auto* button = built().Control<ui::QButton>("fbBrowse", 3)) {
    button->events().Click = [this] { Browse(); };
  }
  if (auto* button = built().Control<ui::QButton>(kWipeBarButton)) {
    button->events().Click = [this] { Wipe(); };
  }
  if (auto* button = built().Control<ui::QButton>(kWipeFreeButton)) {
    button->events().Click = [this] { WipeFree(); };
  }
  FillDrives();
}

// The two flags are not needed: the layout rules read from the arrangement's metrics whether the
// page scrolls.
void WipePage::Arrange(ui::PageArrangement& arrangement, bool, bool) {
  ArrangeWipePage(arrangement);
}

// Answers true for every notification of the drive list and the two edit boxes, also those it does
// nothing about; false leaves the control to the caller.
bool WipePage::Command(HWND control, int code) {
  if (control == nullptr) return false;
  if (control == built().Handle(kWipeDriveList)) {
    // A drive plugged in meanwhile shows when the list opens.
    if (code == CBN_DROPDOWN) FillDrives();
    return true;
  }
  if (control == built().Handle("txtWipe", 0)) {
    // Stored at each change without a look at the disk; whether the file exists is checked when
    // the wipe starts.
    if (code == EN_CHANGE && !showing_) program_.settings.WipeFile = EditText(control);
    return true;
  }
  // The passes box keeps what the user typed, so that a number out of range is refused when the
  // wipe starts instead of turned silently into another.
  if (control == built().Handle("txtWipe", 1)) {
    if (code != EN_CHANGE || showing_) return true;
    // Typing 12 into the empty box stores 1 after the first digit and then keeps it, since 12 is
    // out of range: the setting is the last valid number, not always what the box shows.
    if (const std::optional<int> passes = WipePassesOf(EditText(control))) {
      program_.settings.WipeTimes = std::to_string(*passes);
    }
    return true;
  }
  return false;
}

std::optional<int> WipePage::AskedPasses() {
  HWND box = built().Handle("txtWipe", 1);
  const std::optional<int> passes = TakeWipePasses(program_, EditText(box));
  // TakeWipePasses has already told the user. The whole text is selected so that the next key
  // replaces it.
  if (!passes) {
    ::SetFocus(box);
    ::SendMessageW(box, EM_SETSEL, 0, -1);
    return std::nullopt;
  }
  // The setting now holds the plain form of the number, so 07 comes back as 7.
  ShowText(1, program_.settings.WipeTimes);
  return passes;
}

void WipePage::Wipe() {
  const std::optional<int> passes = AskedPasses();
  if (!passes) return;
  // The page's progress lets messages through: a verb's batch must not start on its file.
  BusyRun running(program_.reporter);
  // The page is its own progress display; WipeView is a private base, so only the class itself can
  // pass the page on as one.
  WipeFile(program_, EditText(built().Handle("txtWipe", 0)), *passes, this);
}

void WipePage::WipeFree() {
  const std::optional<int> passes = AskedPasses();
  if (!passes) return;
  HWND drives = built().Handle(kWipeDriveList);
  const LRESULT row = ::SendMessageW(drives, CB_GETCURSEL, 0, 0);
  // With no drive chosen, as when the list is empty, nothing is started.
  if (row == CB_ERR) return;
  wchar_t drive[8] = {};
  // CB_GETLBTEXT is given no buffer size, so the length is checked first: 7 characters and the
  // closing null fit into 8.
  if (::SendMessageW(drives, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0) >= 8) return;
  ::SendMessageW(drives, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(drive));
  BusyRun running(program_.reporter);
  WipeFreeSpace(program_, win32::Narrow(drive), *passes, this);
}

// Rebuilds the list from the drives present now. The choice is remembered by its text, because row
// numbers shift when a drive comes or goes.
void WipePage::FillDrives() {
  HWND drives = built().Handle(kWipeDriveList);
  wchar_t chosen[8] = {};
  const LRESULT row = ::SendMessageW(drives, CB_GETCURSEL, 0, 0);
  if (row != CB_ERR && ::SendMessageW(drives, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0) < 8) {
    ::SendMessageW(drives, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(chosen));
  }
  ::SendMessageW(drives, CB_RESETCONTENT, 0, 0);
  for (const std::string& root : program_.system.LogicalDrives()) {
    // Only the first two characters of the root are listed, C: for C:\, and WipeFree passes the
    // drive on in that form.
    if (program_.system.DriveTypeOf(root) != kDriveFixed) continue;
    ::SendMessageW(drives, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(win32::Wide(root.substr(0, 2)).c_str()));
  }
  // The search from -1 covers the whole list. If D: was chosen and is gone, the first drive is
  // selected instead; in an empty list nothing is, and WipeFree then stops.
  const LRESULT again =
      chosen[0] ? ::SendMessageW(drives, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(chosen))
                : CB_ERR;
  ::SendMessageW(drives, CB_SETCURSEL, again == CB_ERR ? 0 : static_cast<WPARAM>(again), 0);
}

void WipePage::Browse() {
  const std::string chosen = program_.choosers.ChooseFile(
      reinterpret_cast<intptr_t>(::GetAncestor(container(), GA_ROOT)), kChooseMustExist,
      program_.strings.Text("Browse_Folder"), program_.strings.Text("Browse_AllFilter"),
      program_.settings.WipeFile);
  if (program_.choosers.DialogCancelled()) return;
  // Stored here because ShowText keeps the box's change from reaching the settings.
  program_.settings.WipeFile = chosen;
  ShowText(0, chosen);
}

// Leaves an equal text alone, which keeps the caret where it is. The edit box sends EN_CHANGE
// before the call that sets its text returns, so the flag needs to be up only around that call.
void WipePage::ShowText(int field, const std::string& text) {
  HWND box = built().Handle("txtWipe", field);
  if (EditText(box) == text) return;
  showing_ = true;
  SetEditText(box, text);
  showing_ = false;
}

// The bar number indexes the array unchecked, so it must be 0 or 1.
void WipePage::SetBarMaximum(int bar, int64_t maximum) {
  bars_[static_cast<size_t>(bar)].SetMax(maximum);
}

void WipePage::SetBarValue(int bar, int64_t value) {
  bars_[static_cast<size_t>(bar)].SetValue(value);
}

void WipePage::SetPercentLabel(int bar, const std::string& text) {
  ShowRunText(built().Control<ui::QLabel>("lblWipeProg", bar), text);
}

void WipePage::SetWrittenText(const std::string& text) {
  ShowRunText(built().Control<ui::QLabel>("lblWipeProg", 2), text);
}

}  // namespace nimbra
