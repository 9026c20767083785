// The groove line: two pixels thick, horizontal when wider than high, vertical otherwise.
#pragma once

#include "ui/line.h"
#include "ui/window_base_win32.h"

namespace nimbra::ui {

// A window of its own (Create) or a part drawn by the window it lies in (CreateDrawn).
class QLine : public Window, public DrawnPart {
 public:
  bool Create(HWND parent, int x, int y, int width, int height);
  // The part takes the thickness of a line at once.
  bool CreateDrawn(HWND host, const RECT& rect);
  int Orientation() const { return orientation_; }
  // Only redraws: the orientation follows the shape.
  void SetOrientation(int) { Redraw(); }
  void ReadProperties(const PropertyBag& bag) { orientation_ = LoadLine(bag); }
  void WriteProperties(PropertyBag& bag) const { SaveLine(orientation_, bag); }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintPart(HDC dc) override;

 private:
  void Redraw();
  void Draw(HDC dc);

  int orientation_ = kHorizontal;
};

}  // namespace nimbra::ui
