// The groove line's window.
#include "ui/line_win32.h"

#include "ui/gdi_objects_win32.h"

namespace nimbra::ui {

bool QLine::Create(HWND parent, int x, int y, int width, int height) {
  if (!CreateChild(parent, x, y, width, height)) return false;
  Redraw();
  return true;
}

bool QLine::CreateDrawn(HWND host, const RECT& rect) {
  const LineShape shape = ShapeLine(rect.right - rect.left, rect.bottom - rect.top);
  orientation_ = shape.orientation;
  return JoinHost(host, RECT{rect.left, rect.top, rect.left + shape.forcedWidth,
                             rect.top + shape.forcedHeight});
}

void QLine::PaintPart(HDC dc) {
  const LineShape shape = ShapeLine(PartWidth(), PartHeight());
  RECT r{shape.edgeRect.left, shape.edgeRect.top, shape.edgeRect.right, shape.edgeRect.bottom};
  ::DrawEdge(dc, &r, EDGE_ETCHED, shape.orientation == kHorizontal ? BF_TOP : BF_LEFT);
}

void QLine::Redraw() {
  if (drawn()) {
    InvalidatePart(false);
    return;
  }
  // A line nobody sees yet is drawn when it shows.
  if (hwnd() == nullptr || !::IsWindowVisible(hwnd())) return;
  win32::ScopedWindowDc dc(hwnd());
  Draw(dc.get());
}

void QLine::Draw(HDC dc) {
  const LineShape shape = ShapeLine(ClientWidth(), ClientHeight());
  orientation_ = shape.orientation;
  RECT r{shape.edgeRect.left, shape.edgeRect.top, shape.edgeRect.right, shape.edgeRect.bottom};
  ::DrawEdge(dc, &r, EDGE_ETCHED, shape.orientation == kHorizontal ? BF_TOP : BF_LEFT);
  // The thickness is forced; the resize draws the line once more.
  if (shape.forcedWidth != ClientWidth() || shape.forcedHeight != ClientHeight()) {
    ::SetWindowPos(hwnd(), nullptr, 0, 0, shape.forcedWidth, shape.forcedHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT QLine::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      ScopedPaint paint(hwnd());
      Draw(paint.get());
      return 0;
    }
    case WM_SIZE:
      Redraw();
      return 0;
    default:
      // Releasing a mouse button on the control gives the capture back.
      if (IsButtonUp(message)) ReleaseCaptureOf(hwnd());
      return Default(message, wParam, lParam);
  }
}

}  // namespace nimbra::ui
