// The Autorun Manager page's controls, tied to the page's logic.
#include "autorun/autorun_page_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>

#include "autorun/autorun_add_dialog_win32.h"
#include "ui/check_list_win32.h"
#include "ui/flat_button_win32.h"
#include "ui/label_win32.h"

namespace nimbra {
namespace {

// Private to the mailbox's own message-only window, so the number cannot clash with messages of
// the page or its controls.
constexpr UINT kRunPosted = WM_APP + 1;
constexpr UINT_PTR kFieldSubclass = 1;
// The detail fields that take the page's keys: the name and the command line.
constexpr int kKeyedFields[] = {0, 1};
// The check box and the item's margins left of an item's text, and a little room after it.
constexpr int kCheckBoxRoom = 15 + 2;
constexpr int kTextRoom = 8;

}  // namespace

// Runs work after the message being handled: a list view's notification must not see its
// items replaced, nor a message box opened, before it returns.
class AutorunPageWindow::Mailbox : public ui::Window {
 public:
  // A message-only window is never shown and gets no broadcasts; it exists to receive kRunPosted
  // from the thread's queue.
  Mailbox() { CreateChild(HWND_MESSAGE, 0, 0, 0, 0, 0); }
  void Post(std::function<void()> work) {
    // The work is queued before the message is posted, and the message carries no data: one
    // message stands for one queued item, so works run in the order they were posted.
    posted_.push_back(std::move(work));
    ::PostMessageW(hwnd(), kRunPosted, 0, 0);
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRunPosted) return Default(message, wParam, lParam);
    if (!posted_.empty()) {
      // The item leaves the queue before it runs. Work may open a message box or dialog whose own
      // message loop delivers the next kRunPosted here; that nested call must find the next item
      // in front, not this one again.
      std::function<void()> work = std::move(posted_.front());
      posted_.pop_front();
      work();
    }
    return 0;
  }

 private:
  std::deque<std::function<void()>> posted_;
};

// The members are built in declaration order, so page_ receives a finished manager. The controls
// do not exist yet; whatever touches them waits for OnBuilt.
AutorunPageWindow::AutorunPageWindow(Program& program)
    : ui::PageWindow(AutorunPageDesign()),
      program_(program),
      manager_(program),
      page_(program, manager_, *this) {}

AutorunPageWindow::~AutorunPageWindow() {
  // The mailbox is made in OnBuilt, as is the callback, so a mailbox means that this page
  // installed the callback. It captures this and must not outlive the page; a page that was never
  // built leaves it alone.
  if (mailbox_ != nullptr) program_.refreshAutorunList = nullptr;
}

// The order matters: Notify posts to the mailbox without testing it, and the locations are set up
// before the first Load at the end reads them.
void AutorunPageWindow::OnBuilt() {
  mailbox_ = std::make_unique<Mailbox>();
  manager_.InitAutorunLocations();
  ::SendMessageW(built().Handle("txtAutDetVal", 0), EM_LIMITTEXT, kAutorunNameMaxLength, 0);
  for (const int field : kKeyedFields) {
    ::SetWindowSubclass(built().Handle("txtAutDetVal", field), FieldProcedure, kFieldSubclass,
                        reinterpret_cast<DWORD_PTR>(this));
  }
  // A button that is not found is skipped. These actions run directly inside the click, whereas
  // those started from the list's notifications go through the mailbox.
  const auto click = [this](const char* name, int index, std::function<void()> action) {
    if (auto* button = built().Control<ui::QButton>(name, index)) {
      button->events().Click = std::move(action);
    }
  };
  click("fbAutSelAll", -1, [this] { page_.SetEveryCheck(true); });
  click("fbAutDeselect", -1, [this] { page_.SetEveryCheck(false); });
  click("fbAutAdd", -1, [this] { ShowAddDialog(); });
  click("fbAutRemove", -1, [this] { page_.RemoveCurrent(); });
  click("fbAutReread", -1, [this] { page_.Load(); });
  click("fbAutApply", -1, [this] { page_.Apply(FieldText(0), FieldText(1)); });
  click("fbAutReset", -1, [this] { page_.Reset(); });
  click("fbBrowse", 2, [this] { SetFieldText(1, page_.BrowseCommandLine(FieldText(1))); });
  program_.refreshAutorunList = [this] { page_.Load(); };
  page_.Load();
}

void AutorunPageWindow::Arrange(ui::PageArrangement& arrangement, bool, bool) {
  ArrangeAutorunPage(arrangement);
  listWidth_ = arrangement.At("lbAutorun").width;
  FitExtent();
  // The base keeps a control at its place when a rule leaves it at its design top, so that the
  // container's scrolling stays; a page that does not scroll puts back what the bottom rule
  // moved before.
  if (arrangement.metrics().scrolling) return;
  for (const ui::Placement& placement : arrangement.All()) {
    const ui::ControlDesign* control = design().Find(placement.name, placement.index);
    if (control == nullptr || placement.box.top < arrangement.Pixels(kAutorunAnchoredTop)) {
      continue;
    }
    const ui::Box placed = built().Placed(placement.name, placement.index);
    if (placed.top != placement.box.top) {
      built().Place(placement.name, placement.index, placed.left, placement.box.top, placed.width,
                    placed.height);
    }
  }
}

bool AutorunPageWindow::Command(HWND control, int code) {
  if (control == nullptr || code != EN_CHANGE) return false;
  // The location field, index 2, is not among the keyed fields, so its changes fall through as not
  // handled.
  for (const int field : kKeyedFields) {
    if (built().Handle("txtAutDetVal", field) != control) continue;
    page_.DetailChanged();
    return true;
  }
  return false;
}

bool AutorunPageWindow::Notify(const NMHDR& header, LRESULT* result) {
  // The null test matters when both handles are null: they would compare equal and the header
  // would pass for the list's.
  if (header.hwndFrom != list() || list() == nullptr) return false;
  *result = 0;
  if (header.code == LVN_KEYDOWN) {
    const int key = reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey;
    switch (AutorunListKeyAction(key)) {
      case AutorunKey::kRemove:
        mailbox_->Post([this] { page_.RemoveCurrent(); });
        break;
      case AutorunKey::kAdd:
        mailbox_->Post([this] { ShowAddDialog(); });
        break;
      case AutorunKey::kReload:
        mailbox_->Post([this] { page_.Load(); });
        break;
      default:
        break;
    }
    return true;
  }
  if (header.code != LVN_ITEMCHANGED) return false;
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
  // Changes made by ShowList itself are dropped here, as are those with item -1, by which a list
  // view reports a change to all items at once. They still count as handled.
  if (showingList_ || change.iItem < 0 || (change.uChanged & LVIF_STATE) == 0) return true;
  const int index = change.iItem;
  // The check mark is the state image: image 1 (0x1000) is unchecked, image 2 (0x2000) checked. A
  // change from 0x1000 to 0x2000 gives checked = true. A zero on either side means an item without
  // an image so far, or losing it, which is no toggle.
  const UINT was = change.uOldState & LVIS_STATEIMAGEMASK;
  const UINT now = change.uNewState & LVIS_STATEIMAGEMASK;
  if (was != now && now != 0 && was != 0) {
    const bool checked = now == INDEXTOSTATEIMAGEMASK(2);
    // The index and the mark are captured by value because the notification's structure is gone
    // when the work runs.
    mailbox_->Post([this, index, checked] { page_.CheckChanged(index, checked); });
  } else if ((change.uNewState & LVIS_FOCUSED) != 0 && (change.uOldState & LVIS_FOCUSED) == 0) {
    // Gaining the focus is what makes an item current. The item that loses it sends its own
    // notification, which is ignored, as is a change of the selection alone.
    mailbox_->Post([this, index] { page_.ItemClicked(index); });
  }
  return true;
}

void AutorunPageWindow::ShowList(const AutorunListModel& model) {
  HWND view = list();
  if (view == nullptr) return;
  showingList_ = true;
  std::vector<ui::CheckListRow> rows;
  for (const AutorunItem& item : model.Items()) {
    rows.push_back({item.text, item.checked ? ui::CheckMark::kChecked : ui::CheckMark::kUnchecked,
                    item.location});
  }
  ui::FillCheckList(view, rows, model.Valid(model.ListIndex()) ? model.ListIndex() : -1);
  showingList_ = false;
}

// The command line's field and its browse button are enabled or disabled together, so a locked
// command line cannot be changed through the file chooser either.
void AutorunPageWindow::ShowDetails(const AutorunDetails& details) {
  SetFieldText(0, details.name);
  SetFieldText(1, details.commandLine);
  SetFieldText(2, details.location);
  ::EnableWindow(built().Handle("txtAutDetVal", 1), details.commandLineEnabled);
  if (auto* browse = built().Control<ui::QButton>("fbBrowse", 2)) {
    browse->Set(&ui::ButtonModel::SetEnabled, details.commandLineEnabled);
  }
  if (auto* counter = built().Control<ui::QLabel>("flAutStat")) {
    counter->Change([&details](ui::LabelProperties& p) { p.Caption = details.counter; });
  }
}

void AutorunPageWindow::EnableApply(bool enabled) {
  if (auto* apply = built().Control<ui::QButton>("fbAutApply")) {
    apply->Set(&ui::ButtonModel::SetEnabled, enabled);
  }
}

// The single column as wide as the longest name, so that the list scrolls sideways to it.
void AutorunPageWindow::FitExtent() {
  HWND view = list();
  if (view == nullptr) return;
  // The column at least fills the list beside a vertical scroll bar: a width of 200 with a bar of
  // 17 gives 179. Before the first Arrange the width is 0 and the result would be negative, hence
  // the lower limit of 0.
  int widest = std::max(listWidth_ - ::GetSystemMetrics(SM_CXVSCROLL) - 4, 0);
  const int count = static_cast<int>(::SendMessageW(view, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // Room for 519 characters and the NUL; a longer text is measured by its beginning.
    wchar_t text[MAX_PATH * 2] = {};
    LVITEMW item{};
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    ::SendMessageW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    const int textWidth = static_cast<int>(
        ::SendMessageW(view, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text)));
    // The measured width covers the bare text, so the check box and margins are added: a text of
    // 300 pixels needs 300 + 17 + 8 = 325.
    widest = std::max(widest, textWidth + kCheckBoxRoom + kTextRoom);
  }
  if (::SendMessageW(view, LVM_GETCOLUMNWIDTH, 0, 0) != widest) {
    ::SendMessageW(view, LVM_SETCOLUMNWIDTH, 0, widest);
  }
}

intptr_t AutorunPageWindow::OwnerWindow() {
  // Dialogs are owned by the top-level window, not by the container, so that the whole main window
  // is blocked while they are open.
  return reinterpret_cast<intptr_t>(::GetAncestor(container(), GA_ROOT));
}

LRESULT CALLBACK AutorunPageWindow::FieldProcedure(HWND field, UINT message, WPARAM wParam,
                                                   LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* page = reinterpret_cast<AutorunPageWindow*>(data);
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter reaches the field (and so Apply) instead of the dialog keys of the main window.
      const LRESULT code = ::DefSubclassProc(field, message, wParam, lParam);
      // lParam is null when the field is asked in general rather than about one message.
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) {
        // Only Enter is claimed, so Tab and the other dialog keys keep their work in the main
        // window.
        return code | DLGC_WANTALLKEYS;
      }
      return code;
    }
    case WM_KEYDOWN:
      // A key the page did not use goes on to the edit control, so ordinary editing keys still
      // work.
      if (page->FieldKey(static_cast<int>(wParam))) return 0;
      break;
    case WM_CHAR:
      // The Enter that applied is not typed into the field (no beep).
      if (wParam == L'\r') return 0;
      break;
    // The last message the field gets: the subclass has to be removed before the window is gone,
    // and the message is still passed on below.
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(field, FieldProcedure, kFieldSubclass);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(field, message, wParam, lParam);
}

bool AutorunPageWindow::FieldKey(int virtualKey) {
  // Both texts are passed whichever field has the key, because Apply writes the name and the
  // command line together.
  return page_.FieldKey(virtualKey, FieldText(0), FieldText(1));
}

void AutorunPageWindow::ShowAddDialog() {
  // The dialog's result is not looked at: Added runs after a cancelled dialog too.
  RunAutorunAddDialog(program_, manager_, ::GetAncestor(container(), GA_ROOT));
  page_.Added();
}

std::string AutorunPageWindow::FieldText(int index) {
  // The qualifier is needed: inside the class the member of the same name hides the free function.
  return nimbra::FieldText(built().Handle("txtAutDetVal", index));
}

void AutorunPageWindow::SetFieldText(int index, const std::string& text) {
  nimbra::SetFieldText(built().Handle("txtAutDetVal", index), text);
}

}  // namespace nimbra
