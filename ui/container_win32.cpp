// The scrolling page container's window.
#include "ui/container_win32.h"

#include "ui/gdi_objects_win32.h"

namespace nimbra::ui {

// Receives the container's scroll and wheel messages from the library; the container's own
// procedure runs after it.
class QContainer::Listener : public SubclassClient {
 public:
  explicit Listener(QContainer& owner) : SubclassClient(emrPostProcess), owner_(owner) {}
  // The response is fixed: writing it has no effect.
  STDMETHODIMP put_MsgResponse(EMsgResponse) override { return S_OK; }

 protected:
  LRESULT OnMessage(HWND, UINT message, WPARAM wParam, LPARAM) override {
    owner_.Handle(message, wParam);
    return 0;
  }

 private:
  QContainer& owner_;
};

QContainer::QContainer() { model_.Attach(this); }

QContainer::~QContainer() {
  // Detach before the window goes.
  listener_.reset();
  Destroy();
  if (brush_ != nullptr) ::DeleteObject(brush_);
}

bool QContainer::Create(HWND parent, int x, int y, int width, int height) {
  return CreateChild(parent, x, y, width, height, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
}

void QContainer::InitContainer() {
  win32::ScopedWindowDc screen(nullptr);
  const int dpi = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
  twips_ = dpi > 0 ? 1440 / dpi : 15;
  if (!tried_) {
    tried_ = true;
    listener_ = std::make_unique<Listener>(*this);
    subscribed_ = SUCCEEDED(listener_->AttachMessage(hwnd(), WM_VSCROLL)) &&
                  SUCCEEDED(listener_->AttachMessage(hwnd(), WM_MOUSEWHEEL));
    if (!subscribed_) listener_.reset();
  }
  model_.InitContainer(twips_);
}

void QContainer::SetBackColor(uint32_t colour) {
  model_.BackColor = colour;
  ::InvalidateRect(hwnd(), nullptr, TRUE);
}

void QContainer::ReadProperties(const PropertyBag& bag) {
  model_.Load(bag);
  ::InvalidateRect(hwnd(), nullptr, TRUE);
}

void QContainer::Handle(UINT message, WPARAM wParam) {
  if (message == WM_VSCROLL) {
    model_.OnVScroll(LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
  } else if (message == WM_MOUSEWHEEL) {
    model_.OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
  }
}

namespace {

HWND WindowOf(ContainerChild child) { return reinterpret_cast<HWND>(child); }

RECT ChildRect(HWND container, ContainerChild child) {
  RECT r{};
  ::GetWindowRect(WindowOf(child), &r);
  ::MapWindowPoints(nullptr, container, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

// The children are the child windows and the parts the container draws: both scroll.
DrawnPart* QContainer::PartOf(ContainerChild child) const {
  for (DrawnPart* part : parts()) {
    if (reinterpret_cast<ContainerChild>(part) == child) return part;
  }
  return nullptr;
}

RECT QContainer::ChildExtent(ContainerChild child) const {
  if (const DrawnPart* part = PartOf(child)) return part->rect();
  return ChildRect(hwnd(), child);
}

int QContainer::OwnHeight() { return ClientHeight() * twips_; }
std::vector<ContainerChild> QContainer::Children() {
  std::vector<ContainerChild> children;
  for (HWND child = ::GetWindow(hwnd(), GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(reinterpret_cast<ContainerChild>(child));
  }
  for (DrawnPart* part : parts()) children.push_back(reinterpret_cast<ContainerChild>(part));
  return children;
}
int QContainer::ChildTop(ContainerChild child) { return ChildExtent(child).top * twips_; }
int QContainer::ChildHeight(ContainerChild child) {
  const RECT r = ChildExtent(child);
  return (r.bottom - r.top) * twips_;
}
void QContainer::SetChildTop(ContainerChild child, int top) {
  const RECT r = ChildExtent(child);
  if (DrawnPart* part = PartOf(child)) {
    part->MovePart(RECT{r.left, top / twips_, r.right, top / twips_ + r.bottom - r.top});
    return;
  }
  ::SetWindowPos(WindowOf(child), nullptr, r.left, top / twips_, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
void QContainer::SetScrollInfo(int max, int page, int position) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = max;
  info.nPage = static_cast<UINT>(page < 0 ? 0 : page);
  info.nPos = position;
  ::SetScrollInfo(hwnd(), SB_VERT, &info, TRUE);
}
void QContainer::SetScrollPosition(int position) {
  ::SetScrollPos(hwnd(), SB_VERT, position, TRUE);
}
int QContainer::ScrollPosition() { return ::GetScrollPos(hwnd(), SB_VERT); }
void QContainer::ShowScrollBar(bool show) { ::ShowScrollBar(hwnd(), SB_VERT, show); }
// Children moved one by one leave their old places and the labels drawn through: everything
// is drawn again at once.
void QContainer::UpdateNow() {
  ::RedrawWindow(hwnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

LRESULT QContainer::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT r{};
      ::GetClientRect(hwnd(), &r);
      if (const auto back = ConcreteColour(model_.BackColor)) {
        FillSolid(reinterpret_cast<HDC>(wParam), r, *back);
      }
      return 1;
    }
    case WM_SIZE:
      model_.UpdateScrollBar();
      return 0;
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
      // Without the library the container's own procedure does the work.
      if (!subscribed_) Handle(message, wParam);
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Check boxes and plain texts on the page take the page's colour.
      const auto back = ConcreteColour(model_.BackColor);
      if (!back) return Default(message, wParam, lParam);
      if (brush_ == nullptr || brushColour_ != *back) {
        if (brush_ != nullptr) ::DeleteObject(brush_);
        brush_ = ::CreateSolidBrush(*back);
        brushColour_ = *back;
      }
      ::SetBkColor(reinterpret_cast<HDC>(wParam), *back);
      return reinterpret_cast<LRESULT>(brush_);
    }
    case WM_NOTIFY:
      // The children's and their tooltips' notifications reach the window of the design, even
      // through a parent that hears none (the navigation column's frame).
      return ::SendMessageW(::GetAncestor(hwnd(), GA_ROOT), message, wParam, lParam);
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      // The children's notifications go to whoever holds the container.
      return ::SendMessageW(::GetParent(hwnd()), message, wParam, lParam);
    default:
      return Default(message, wParam, lParam);
  }
}

}  // namespace nimbra::ui
