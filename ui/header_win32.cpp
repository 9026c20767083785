// The section header's window.
#include "ui/header_win32.h"

#include "ui/gdi_objects_win32.h"

namespace nimbra::ui {
// Runs a caption with a groove either as a child window or as a part its host paints. Both ways of
// creating it set ready_ and then measure, because Draw lays out the groove from the stored
// captionWidth_ and does not measure while painting. Later edits replace p_, renew that width
// where needed and end in Redraw, and both kinds of painting meet in Draw.
QHeader::QHeader(const std::string& name, const FontInfo& containerFont)
    : name_(name), font_(containerFont), p_(NewHeader(name, containerFont)) {}

bool QHeader::Create(HWND parent, int x, int y, int width, int height) {
  if (!CreateChild(parent, x, y, width, height)) return false;
  ready_ = true;
  Measure();
  Redraw();
  return true;
}

bool QHeader::CreateDrawn(HWND host, const RECT& rect) {
  if (!JoinHost(host, rect)) return false;
  ready_ = true;
  Measure();
  return true;
}

void QHeader::Change(const std::function<void(HeaderProperties&)>& edit) {
  const HeaderProperties before = p_;
  edit(p_);
  // Only caption and font affect the width, so a new colour or gap skips the measuring.
  if (p_.Caption != before.Caption || p_.Font != before.Font) Measure();
  Redraw();
}

void QHeader::ReadProperties(const PropertyBag& bag) {
  p_ = LoadHeader(bag, name_, font_);
  Measure();
  Redraw();
}

void QHeader::Measure() {
  if (hwnd() == nullptr && !drawn()) return;
  win32::ScopedWindowDc dc(hwnd());
  ScopedSelection selected(dc.get(), captionFont_.For(p_.Font));
  const std::wstring text = win32::Wide(p_.Caption);
  // DT_CALCRECT draws nothing; it grows this empty rectangle to the text's extent.
  RECT r{0, 0, 0, 0};
  ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &r,
              DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  captionWidth_ = r.right - r.left;
}

void QHeader::Redraw() {
  if (!ready_) return;
  if (drawn()) {
    InvalidatePart(::IsWindowVisible(host()) != FALSE);
    return;
  }
  if (hwnd() == nullptr) return;
  ::InvalidateRect(hwnd(), nullptr, FALSE);
  ::UpdateWindow(hwnd());
}

void QHeader::Draw(HDC dc, int width, int height) {
  if (!ready_) return;
  const HeaderPlan plan = PlanHeader(width, height, captionWidth_, p_.LineGap);
  const auto back = ConcreteColour(p_.BackColor);
  const auto fore = ConcreteColour(p_.ForeColor);
  // One colour that cannot be translated leaves the whole header undrawn, background included.
  if (!back || !fore) return;
  FillSolid(dc, ToWin(plan.fillRect), *back);
  RECT edge = ToWin(plan.edgeRect);
  ::DrawEdge(dc, &edge, EDGE_ETCHED, BF_BOTTOM);
  // The groove runs under the caption's place first, so this fill must come after it and before
  // the text.
  FillSolid(dc, ToWin(plan.eraseRect), *back);
  ScopedSelection selected(dc, captionFont_.For(p_.Font));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, *fore);
  const std::wstring text = win32::Wide(p_.Caption);
  RECT at = ToWin(plan.textRect);
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &at, plan.textFlags);
}

LRESULT QHeader::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      ScopedPaint paint(hwnd());
      Draw(paint.get(), ClientWidth(), ClientHeight());
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      Redraw();
      return 0;
    default:
      return Default(message, wParam, lParam);
  }
}

}  // namespace nimbra::ui
