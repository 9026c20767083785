// The status bar kit's window.
#include "ui/status_bar_win32.h"

#include "ui/gdi_objects_win32.h"

namespace nimbra::ui {
namespace {

// SetTimer, KillTimer and the WM_TIMER case must all use this same number, since it identifies the
// timer within the window.
constexpr UINT_PTR kRefreshTimerId = 1;

}  // namespace

QStatusBar::QStatusBar() = default;

QStatusBar::~QStatusBar() {
  // The library's timer is stopped (Interval 0) before it is let go.
  timer_.reset();
  // Destroyed here, while the members still exist, and not left to the base destructor, which then
  // finds no window. The common bar goes with its host.
  Destroy();
}

// Two windows are made: the host, which receives the bar's messages in OnMessage, and the common
// bar inside it. Both start at size zero and get their place from Dock, so Dock must come after
// both exist. Panels added earlier wait in the model and appear through Dock's ApplyParts.
bool QStatusBar::Create(HWND parent) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  if (!CreateChild(parent, 0, 0, 0, 0, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN)) return false;
  bar_ = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd(),
                           nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (bar_ == nullptr) return false;
  Dock();
  return true;
}

// The bar is measured rather than the host, because the host takes its height from the bar. It is
// 0 before the bar exists.
int QStatusBar::Height() const {
  if (bar_ == nullptr) return 0;
  RECT r{};
  ::GetWindowRect(bar_, &r);
  return r.bottom - r.top;
}

void QStatusBar::Dock() {
  if (bar_ == nullptr) return;
  // The common bar takes its own height and the parent's width.
  ::SendMessageW(bar_, WM_SIZE, 0, 0);
  RECT parent{};
  ::GetClientRect(::GetParent(hwnd()), &parent);
  // Read only after the WM_SIZE above, which lets the bar settle its height. With a client area of
  // 800 by 600 and a bar 22 high, the host goes to 0, 578 and the bar fills it from 0, 0.
  const int height = Height();
  Place(0, parent.bottom - height, parent.right, height);
  ::MoveWindow(bar_, 0, 0, parent.right, height, TRUE);
  ApplyParts();
}

int QStatusBar::AddPanel(unsigned style, int minWidth, const std::string& key) {
  const int index = model_.AddPanel(style, minWidth, key);
  if (index < 0) return index;
  // The former last panel ended at -1 and now needs a real edge, so the whole set of parts is sent
  // again and not just the new one.
  ApplyParts();
  UpdateTimer();
  return index;
}

bool QStatusBar::PanelText(const std::string& key, const std::string& text) {
  if (!model_.SetPanelText(key, text)) return false;
  ApplyText(model_.IndexOf(key));
  return true;
}

std::string QStatusBar::PanelText(const std::string& key) const {
  const int index = model_.IndexOf(key);
  return index < 0 ? std::string() : model_.panel(index).text;
}

// UpdateWindow paints at once instead of waiting for the message queue, so an owner-drawn panel
// has been asked to draw before this returns. It is also false while there is no bar.
bool QStatusBar::RedrawPanel(const std::string& key) {
  const int index = model_.IndexOf(key);
  if (index < 0 || bar_ == nullptr) return false;
  RECT r = PanelRect(index);
  ::InvalidateRect(bar_, &r, TRUE);
  ::UpdateWindow(bar_);
  return true;
}

// The rectangle stays all zero when there is no bar or the bar does not know the index.
RECT QStatusBar::PanelRect(int index) const {
  RECT r{};
  if (bar_ != nullptr)
    ::SendMessageW(bar_, SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return r;
}

void QStatusBar::ApplyParts() {
  if (bar_ == nullptr || model_.count() == 0) return;
  std::vector<int> edges = model_.RightEdges();
  ::SendMessageW(bar_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  // Every text is sent again along with the new parts, so the bar matches the model.
  for (int i = 0; i < model_.count(); ++i) ApplyText(i);
}

void QStatusBar::ApplyText(int index) {
  if (bar_ == nullptr || index < 0) return;
  const StatusPanel& panel = model_.panel(index);
  // The low byte carries the panel index and the higher bits its drawing style, so panel 2 with
  // kPanelPopOut gives 0x202. The mask drops kPanelClock, which is the kit's own bit and means
  // nothing to the common bar.
  const WPARAM part = static_cast<WPARAM>(index) | (panel.style & kPanelStyleBits);
  // An owner-drawn part gets no text; the bar asks for its content through WM_DRAWITEM each time
  // it paints.
  if (panel.style & kPanelOwnerDraw) {
    ::SendMessageW(bar_, SB_SETTEXTW, part, 0);
    return;
  }
  const std::wstring text = win32::Wide(panel.text);
  ::SendMessageW(bar_, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(text.c_str()));
}

void QStatusBar::Refresh() {
  // The time is read once for the whole pass, so several clock panels cannot differ by a second.
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  for (int i = 0; i < model_.count(); ++i) {
    if (model_.panel(i).style & kPanelClock) {
      model_.SetPanelText(model_.panel(i).key, ClockText(now.wHour, now.wMinute, now.wSecond));
      ApplyText(i);
    }
  }
}

// Acts only when the need changes, so adding a second clock panel does not start the timer again.
void QStatusBar::UpdateTimer() {
  const bool wanted = model_.NeedsRefresh();
  if (wanted == refreshing_) return;
  refreshing_ = wanted;
  if (!wanted) {
    if (timer_) timer_->SetInterval(0);
    if (systemTimer_) ::KillTimer(hwnd(), kRefreshTimerId);
    systemTimer_ = false;
    return;
  }
  // Shows the time right away; otherwise the panel would stay blank until the first tick, 250 ms
  // later.
  Refresh();
  // The callback holds a bare this, which is why the destructor lets the timer go first.
  if (!timer_) timer_ = std::make_unique<TimerHolder>([this] { Refresh(); });
  if (FAILED(timer_->Create()) || FAILED(timer_->SetInterval(kStatusRefreshMilliseconds))) {
    // Without the library the window's own timer ticks instead.
    timer_.reset();
    systemTimer_ = ::SetTimer(hwnd(), kRefreshTimerId, kStatusRefreshMilliseconds, nullptr) != 0;
  }
}

LRESULT QStatusBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // itemID is the panel index. Without a handler the message still counts as handled and the
      // part stays undrawn.
      if (item->hwndItem == bar_ && OwnerDraw) {
        OwnerDraw(item->hDC, static_cast<int>(item->itemID), item->rcItem);
      }
      return TRUE;
    }
    case WM_SETTINGCHANGE:
      // Fonts and metrics may have changed: the bar takes its height again.
      ::SendMessageW(bar_, message, wParam, lParam);
      Dock();
      return 0;
    case WM_TIMER:
      if (wParam == kRefreshTimerId) Refresh();
      return 0;
    case WM_NOTIFY:
      // Clicks on the panels go to the owner.
      return ::SendMessageW(::GetParent(hwnd()), message, wParam, lParam);
    default:
      return Default(message, wParam, lParam);
  }
}

}  // namespace nimbra::ui
