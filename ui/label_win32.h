// The framed label: frame, three-dimensional border, padding, alignment, optional multi-line
// text and embossed text, drawn completely on every change.
#pragma once

#include <functional>
#include <string>

#include "ui/gdi_objects_win32.h"
#include "ui/label.h"
#include "ui/window_base_win32.h"

namespace nimbra::ui {

// A window of its own (Create) or a part drawn by the window it lies in (CreateDrawn).
class QLabel : public Window, public DrawnPart {
 public:
  QLabel(const std::string& name, const FontInfo& containerFont, uint32_t containerForeColor);

  bool Create(HWND parent, int x, int y, int width, int height);
  bool CreateDrawn(HWND host, const RECT& rect);
  const LabelProperties& properties() const { return p_; }
  // Changes properties and redraws: label.Change([](LabelProperties& p) { p.Frame = true; }).
  void Change(const std::function<void(LabelProperties&)>& edit);
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const { SaveLabel(p_, name_, font_, bag); }

  // Press (any button down) and Click (released inside, edges included), with the button.
  std::function<void(int button)> Press;
  std::function<void(int button)> Click;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintPart(HDC dc) override;
  bool PartMouse(UINT message, POINT at) override;

 private:
  void Draw(HDC dc, int width, int height);
  // A press and a release inside: the events, for a window and a drawn part alike.
  void Pressed(UINT message);
  void Released(UINT message, POINT at, int width, int height);
  void Redraw();

  std::string name_;
  FontInfo font_;
  uint32_t containerForeColor_;
  LabelProperties p_;
  CachedFont captionFont_;
  bool ready_ = false;
};

}  // namespace nimbra::ui
