// The gradient progress bar's window.
#include "ui/progress_win32.h"

#include "app/profile.h"
#include "ui/gdi_objects_win32.h"

namespace nimbra::ui {
namespace {

// The colours as concrete colours; false when one names nothing.
bool Concrete(const ProgressColours& in, ProgressColours* out) {
  uint32_t ProgressColours::*const all[] = {
      &ProgressColours::ColorTop,       &ProgressColours::ColorBottom,
      &ProgressColours::ColorTopEdge,   &ProgressColours::ColorBottomEdge,
      &ProgressColours::ColorBgTop,     &ProgressColours::ColorBgBottom,
      &ProgressColours::ColorBgTopEdge, &ProgressColours::ColorBgBottomEdge};
  for (auto member : all) {
    const auto colour = ConcreteColour(in.*member);
    // The colours before this one are already in *out, so a false result leaves it half filled;
    // Paint then draws nothing.
    if (!colour) return false;
    out->*member = *colour;
  }
  return true;
}

}  // namespace

bool QProgress::Create(HWND parent, int x, int y, int width, int height) {
  if (!CreateChild(parent, x, y, width, height)) return false;
  width_ = ClientWidth();
  height_ = ClientHeight();
  Redraw(true);
  return true;
}

void QProgress::SetMax(int max) {
  model_.SetMax(max);
  Redraw(true);
}

int QProgress::SetMin(int min) {
  const int error = model_.SetMin(min);
  if (error == 0) Redraw(true);
  return error;
}

void QProgress::SetValue(int value) {
  // A refused value leaves both the model and the picture as they were.
  if (model_.SetValue(value)) Redraw(false);
}

void QProgress::SetColours(const ProgressColours& colours) {
  model_.colours = colours;
  Redraw(true);
}

void QProgress::LoadColorScheme(ProfileFiles& files, const std::string& file) {
  SetColours(LoadProgressScheme(files, file));
}

bool QProgress::SaveColorScheme(ProfileFiles& files, const std::string& file) const {
  return SaveProgressScheme(files, file, model_.colours);
}

void QProgress::ReadProperties(const PropertyBag& bag) {
  // Properties missing from the bag return to their defaults, so nothing of the earlier state
  // remains.
  model_.Load(bag);
  Redraw(true);
}

void QProgress::Redraw(bool force) {
  const int fillEnd = model_.FillEnd(width_);
  // With Min 0, Max 1000 and width 101, values 500 and 504 both end at 49, so going from one to
  // the other paints nothing.
  if (!force && fillEnd == fillEnd_) return;
  if (hwnd() != nullptr) {
    // Draws at once instead of waiting for WM_PAINT.
    win32::ScopedWindowDc dc(hwnd());
    Paint(dc.get(), fillEnd);
  }
  fillEnd_ = fillEnd;
}

void QProgress::Paint(HDC dc, int fillEnd) {
  ProgressColours colours;
  if (dc == nullptr || width_ <= 0 || height_ <= 0 || !Concrete(model_.colours, &colours)) return;
  ++paints_;
  for (const LineSegment& line : ProgressLines(colours, width_, height_, fillEnd)) {
    win32::ScopedGdiObject pen(::CreatePen(PS_SOLID, 1, line.colour));
    // Declared after the pen and so destroyed before it: a pen must not be deleted while it is
    // selected into a DC.
    ScopedSelection selected(dc, pen.get());
    ::MoveToEx(dc, line.from.x, line.from.y, nullptr);
    ::LineTo(dc, line.to.x, line.to.y);
  }
}

LRESULT QProgress::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      ScopedPaint paint(hwnd());
      const int fillEnd = model_.FillEnd(width_);
      Paint(paint.get(), fillEnd);
      // Records what is now on screen, which the next unforced Redraw compares against.
      fillEnd_ = fillEnd;
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the background as erased, because the bar's lines cover the surface themselves and
      // erasing first would flicker.
      return 1;
    case WM_SIZE:
      // WM_SIZE packs the client width and height into the two halves of lParam.
      width_ = static_cast<int16_t>(LOWORD(lParam));
      height_ = static_cast<int16_t>(HIWORD(lParam));
      Redraw(true);
      return 0;
    default:
      // Releasing a mouse button on the control gives the capture back.
      if (IsButtonUp(message)) ReleaseCaptureOf(hwnd());
      return Default(message, wParam, lParam);
  }
}

}  // namespace nimbra::ui
