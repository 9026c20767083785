// The framed label's window.
#include "ui/label_win32.h"

#include "ui/gdi_objects_win32.h"
#include "ui/window_drawing_win32.h"

namespace nimbra::ui {
namespace {

// Shows a label as a child window or as a part of its host, and turns mouse messages into Press
// and Click calls that carry 1 for left, 2 for right and 4 for any other button. Edits replace p_
// and go through Redraw, which does nothing until creation has set ready_. Each paint computes a
// fresh plan, so no layout is kept between paints. Window messages and host-forwarded mouse input
// share Pressed and Released, so both kinds of label report alike.
int ButtonOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return 1;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return 2;
    default:
      return 4;
  }
}

}  // namespace

QLabel::QLabel(const std::string& name, const FontInfo& containerFont, uint32_t containerForeColor)
    : name_(name),
      font_(containerFont),
      containerForeColor_(containerForeColor),
      p_(NewLabel(name, containerFont, containerForeColor)) {}

bool QLabel::Create(HWND parent, int x, int y, int width, int height) {
  if (!CreateChild(parent, x, y, width, height)) return false;
  ready_ = true;
  Redraw();
  return true;
}

bool QLabel::CreateDrawn(HWND host, const RECT& rect) {
  if (!JoinHost(host, rect)) return false;
  ready_ = true;
  return true;
}

void QLabel::Change(const std::function<void(LabelProperties&)>& edit) {
  edit(p_);
  Redraw();
}

void QLabel::ReadProperties(const PropertyBag& bag) {
  p_ = LoadLabel(bag, name_, font_, containerForeColor_);
  Redraw();
}

void QLabel::Redraw() {
  if (!ready_) return;
  if (drawn()) {
    // At once, as a window does: a long run changes its texts between its steps.
    InvalidatePart(::IsWindowVisible(host()) != FALSE);
    return;
  }
  // A label nobody sees yet is drawn when it shows.
  if (hwnd() == nullptr || !::IsWindowVisible(hwnd())) return;
  ::InvalidateRect(hwnd(), nullptr, FALSE);
  ::UpdateWindow(hwnd());
}

void QLabel::PaintPart(HDC dc) {
  if (ready_) Draw(dc, PartWidth(), PartHeight());
}

void QLabel::Draw(HDC dc, int width, int height) {
  const LabelPlan plan = PlanLabel(p_, width, height);
  // Stays empty when the colour cannot be translated; the fill below is then skipped and whatever
  // lies behind remains visible.
  const auto back = ConcreteColour(p_.BackColor);
  // A label without a colour of its own shows its parent through it (a drawn one lies on it).
  if (!back && !drawn()) win32::EraseWithParentBackground(hwnd(), dc);
  if (plan.frame) {
    if (const auto frame = ConcreteColour(p_.FrameColor))
      FrameSolid(dc, ToWin(plan.frameRect), *frame);
  }
  if (back) FillSolid(dc, ToWin(plan.fillRect), *back);
  if (plan.border != 0) {
    RECT border = ToWin(plan.borderRect);
    ::DrawEdge(dc, &border, static_cast<UINT>(plan.border), BF_RECT);
  }
  if (!plan.drawText) return;
  ScopedSelection selected(dc, captionFont_.For(p_.Font));
  ::SetBkMode(dc, TRANSPARENT);
  const std::wstring text = win32::Wide(LabelText(p_.Caption));
  // Each pass works on its own copy of the rectangle, and a colour that cannot be translated drops
  // that pass only.
  auto draw = [&](const Rect& at, uint32_t colour) {
    const auto concrete = ConcreteColour(colour);
    if (!concrete) return;
    RECT r = ToWin(at);
    ::SetTextColor(dc, *concrete);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, plan.textFlags);
  };
  // The bevel goes first so that the text, one pixel away, covers most of it and leaves just a
  // rim.
  if (plan.bevel) draw(plan.bevelRect, p_.BevelColor);
  draw(plan.textRect, p_.ForeColor);
}

void QLabel::Pressed(UINT message) {
  // Calling an empty std::function throws, hence the test.
  if (Press) Press(ButtonOf(message));
}

void QLabel::Released(UINT message, POINT at, int width, int height) {
  // With capture, a release can arrive from outside with negative or large coordinates. Both ends
  // count: at width 100, x = 100 still clicks.
  if (at.x >= 0 && at.x <= width && at.y >= 0 && at.y <= height && Click) {
    Click(ButtonOf(message));
  }
}

// A drawn label takes the mouse only when someone listens; otherwise it goes to its host.
bool QLabel::PartMouse(UINT message, POINT at) {
  // One handler is enough to claim the mouse: with only Click set, presses are consumed too and do
  // not reach the host.
  if (!Press && !Click) return false;
  if (IsButtonUp(message)) {
    Released(message, at, PartWidth(), PartHeight());
  } else {
    Pressed(message);
  }
  return true;
}

LRESULT QLabel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      ScopedPaint paint(hwnd());
      // The paint session opens even when nothing is drawn, because it validates the window;
      // otherwise WM_PAINT would keep coming.
      if (ready_) Draw(paint.get(), ClientWidth(), ClientHeight());
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the erasing as done, since Draw covers the area itself and a separate erase would
      // flicker.
      return 1;
    case WM_SIZE:
      Redraw();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      ::SetCapture(hwnd());
      Pressed(message);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // Capture ends before Click runs, so a handler that opens another window does not start with
      // the mouse still held here.
      ReleaseCaptureOf(hwnd());
      Released(message, MousePosition(lParam), ClientWidth(), ClientHeight());
      return 0;
    default:
      return Default(message, wParam, lParam);
  }
}

}  // namespace nimbra::ui
