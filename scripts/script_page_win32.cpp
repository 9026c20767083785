// The "Scripts" page's list, buttons and details, forwarded to the page's model.
#include "scripts/script_page_win32.h"

#include <cstring>

#include "scripts/script_editor_win32.h"
#include "ui/check_list_win32.h"
#include "ui/flat_button_win32.h"
#include "ui/label_win32.h"
#include "wash/page_colours_win32.h"

namespace nimbra {
namespace {

// Wires the page's controls to its model and draws what the model hands back. Buttons and list
// keys become one action that Act dispatches, while check marks and focus changes reach the model
// through Notify. The model answers through ShowList, ShowDetails and ShowSelectionStatus. OnBuilt
// attaches the handlers once the controls exist. ShowList raises a flag while it fills the list,
// so that Notify does not report the page's own changes back as the user's.
constexpr int kDetailCount = 3;

// The list view keeps a check mark as a state image index: 1 is the empty box and 2 the ticked
// one. A state of 0x2000 therefore reads as checked and 0x1000 as unchecked.
bool IsChecked(UINT state) { return (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2); }

// Puts the text on the clipboard as text; false when the clipboard is taken.
bool CopyToClipboard(HWND owner, const std::string& text) {
  const std::wstring wide = win32::Wide(text);
  // The extra character is the terminating NUL that CF_UNICODETEXT requires: "abc" takes 4
  // characters, 8 bytes. The clipboard also wants a movable block, hence GMEM_MOVEABLE and the
  // lock around the copy.
  const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return false;
  if (void* target = ::GlobalLock(memory)) {
    std::memcpy(target, wide.c_str(), bytes);
    ::GlobalUnlock(memory);
  }
  // Nothing has been handed over at this point, so the block still belongs to this function and is
  // freed on the way out.
  if (!::OpenClipboard(owner)) {
    ::GlobalFree(memory);
    return false;
  }
  ::EmptyClipboard();
  // The clipboard owns the memory once it took it.
  const bool taken = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  ::CloseClipboard();
  if (!taken) ::GlobalFree(memory);
  return taken;
}

}  // namespace

ScriptsPage::ScriptsPage(Program& program)
    : ui::PageWindow(ScriptsPageDesign()), program_(program), page_(program, this) {}

void ScriptsPage::OnBuilt() {
  const Palette& palette = program_.values.palette;
  ApplyPageColours(built(), palette);
  for (const char* box : {"picScrBut", "picScrDet"}) {
    if (auto* picture = built().Control<ui::PictureBox>(box)) {
      picture->SetBackColor(palette.PanelColour);
    }
  }
  // A name without a matching button is skipped, so a design lacking one of these buttons still
  // builds.
  const auto click = [this](const char* name, std::function<void()> action) {
    if (auto* button = built().Control<ui::QButton>(name))
      button->events().Click = std::move(action);
  };
  click("fbScrNew", [this] { Act(ScriptListKey::kNew); });
  click("fbScrDel", [this] { Act(ScriptListKey::kRemove); });
  click("fbScrEdit", [this] { Act(ScriptListKey::kEdit); });
  click("fbScrRun", [this] { Act(ScriptListKey::kRun); });
  click("fbScrReload", [this] { Act(ScriptListKey::kReload); });
  click("fbScrSelAll", [this] { SelectAll(true); });
  click("fbScrSel0", [this] { SelectAll(false); });
  for (int i = 0; i < kDetailCount; ++i) {
    if (auto* detail = built().Control<ui::QLabel>("flScrDet", i)) {
      // The index is captured by value because the handler runs long after the loop has ended.
      detail->Click = [this, i](int button) {
        if (button == ui::kRightButton) OfferCopy(i);
      };
    }
  }
  // The main window's dialog keys would take Enter from the list; the list's own keys need it.
  listHook_.Attach(List(), [this](HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    // The list handles the message first. Its own answer is then extended rather than replaced,
    // and on WM_SIZE the column is measured against the size the list has already taken.
    LRESULT result = ui::MessageHook::Previous(list, message, wParam, lParam);
    if (ui::AsksForEnter(message, lParam)) result |= DLGC_WANTALLKEYS;
    if (message == WM_SIZE) FitColumn();
    return result;
  });
}

void ScriptsPage::InitOnce() {
  page_.LoadScriptList();
  page_.ShowScriptDetails();
}

void ScriptsPage::Arrange(ui::PageArrangement& arrangement, bool, bool) {
  ArrangeScriptsPage(arrangement);
  const bool anchored = arrangement.metrics().height >= arrangement.Pixels(kScriptsPageMinHeight);
  if (anchored_ && !anchored) RestoreDesignTops();
  anchored_ = anchored;
}

void ScriptsPage::RestoreDesignTops() {
  // The layout keeps a control whose top the rules leave at its design value where the
  // container's scrolling put it; coming back from the anchoring, that is the design place.
  for (const ui::ControlDesign& control : design().controls) {
    if (!control.parent.empty() || control.kind == ui::DesignKind::kMenu) continue;
    const ui::Box placed = built().Placed(control.name, control.index);
    const ui::Box designed = control.PixelBox(twipsPerPixel());
    built().Place(control.name, control.index, placed.left, designed.top, placed.width,
                  placed.height);
  }
}

bool ScriptsPage::Notify(const NMHDR& header, LRESULT* result) {
  // False leaves the notification to the caller. The second test matters when the list does not
  // exist, because a null handle would otherwise equal a null sender.
  if (header.hwndFrom != List() || List() == nullptr) return false;
  *result = 0;
  if (header.code == LVN_KEYDOWN) {
    const auto& key = reinterpret_cast<const NMLVKEYDOWN&>(header);
    const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    Act(ScriptListKeyAction(key.wVKey, shift));
    return true;
  }
  // Enter is reported as handled but starts no action here; the list's keys act through
  // LVN_KEYDOWN above.
  if (header.code != LVN_ITEMCHANGED) return header.code == NM_RETURN;
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
  // A negative index means the change applies to the whole list rather than to one row, so there
  // is no script to pass on.
  if (filling_ || change.iItem < 0 || (change.uChanged & LVIF_STATE) == 0) return true;
  const UINT was = change.uOldState & LVIS_STATEIMAGEMASK;
  const UINT now = change.uNewState & LVIS_STATEIMAGEMASK;
  // A row gets its first state image by going from 0 to 1, which is no click. Only a move between
  // two real images counts, such as 1 to 2 when the user ticks the box.
  if (was != now && was != 0 && now != 0) {
    page_.CheckChanged(change.iItem, IsChecked(change.uNewState));
    // The count of checked scripts follows the check marks.
    page_.ShowScriptDetails();
  }
  // Only gaining the focus makes a row current, so moving from row 2 to row 5 reports row 5 and
  // ignores the change on row 2. Arrow keys take the same path as the mouse.
  if ((change.uNewState & LVIS_FOCUSED) != 0 && (change.uOldState & LVIS_FOCUSED) == 0) {
    page_.ItemClicked(change.iItem);
  }
  return true;
}

void ScriptsPage::Act(ScriptListKey action) {
  switch (action) {
    case ScriptListKey::kNew:
      Edit(std::string(), 0);
      break;
    case ScriptListKey::kEdit:
      // A negative index means that no script is current, and Edit then does nothing.
      if (page_.Current() >= 0) Edit(page_.CurrentName(), page_.Current());
      break;
    case ScriptListKey::kRemove:
      page_.RemoveCurrent();
      // The removed name may have been the longest, so the column is measured again.
      FitColumn();
      break;
    case ScriptListKey::kRun:
      page_.RunCurrent();
      break;
    case ScriptListKey::kReload:
      page_.Reload();
      break;
    case ScriptListKey::kNone:
      break;
  }
}

void ScriptsPage::Edit(const std::string& name, int index) {
  RunScriptEditor(program_, page_, name, index, ::GetAncestor(container(), GA_ROOT));
  FitColumn();
  page_.ShowScriptDetails();
}

void ScriptsPage::SelectAll(bool checked) {
  page_.SelectAll(checked);
  page_.ShowScriptDetails();
}

void ScriptsPage::OfferCopy(int detail) {
  auto* label = built().Control<ui::QLabel>("flScrDet", detail);
  HMENU menu = built().Menu("mnuPopup1");
  if (label == nullptr || menu == nullptr) return;
  POINT cursor;
  ::GetCursorPos(&cursor);
  // The command comes back here rather than to the main window, whose menus share the numbers.
  const UINT chosen =
      static_cast<UINT>(::TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                         cursor.x, cursor.y, 0, container(), nullptr));
  // The menu returns 0 when it is dismissed. The separate test keeps that from matching a command
  // number of 0.
  if (chosen != 0 && chosen == built().Command("mnuPopupCopy")) {
    CopyToClipboard(container(), label->properties().Caption);
  }
}

void ScriptsPage::ShowList(const std::vector<ScriptListItem>& items, int current) {
  HWND list = List();
  if (list == nullptr) return;
  filling_ = true;
  std::vector<ui::CheckListRow> rows;
  for (const ScriptListItem& item : items) {
    rows.push_back({item.name, item.checked ? ui::CheckMark::kChecked : ui::CheckMark::kUnchecked});
  }
  ui::FillCheckList(list, rows, current);
  filling_ = false;
  FitColumn();
}

void ScriptsPage::FitColumn() {
  HWND list = List();
  if (list == nullptr) return;
  ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
  RECT client{};
  ::GetClientRect(list, &client);
  // A client area starts at 0, so its right edge is its width. With a list 200 pixels wide, a
  // longest name of 120 gives a column of 200, while one of 340 keeps 340 and can be scrolled to.
  if (::SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0) < client.right) {
    ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, client.right);
  }
}

void ScriptsPage::ShowDetails(const ScriptHeader& header) {
  // The order must match the indexes of the flScrDet labels: 0 is the author, 1 the version and 2
  // the description.
  const std::string* const values[kDetailCount] = {&header.author, &header.version,
                                                   &header.description};
  for (int i = 0; i < kDetailCount; ++i) {
    if (auto* label = built().Control<ui::QLabel>("flScrDet", i)) {
      const std::string& text = *values[i];
      label->Change([&text](ui::LabelProperties& p) { p.Caption = text; });
    }
  }
}

void ScriptsPage::ShowSelectionStatus(const std::string& text) {
  if (auto* label = built().Control<ui::QLabel>("flScrStat")) {
    label->Change([&text](ui::LabelProperties& p) { p.Caption = text; });
  }
}

}  // namespace nimbra
