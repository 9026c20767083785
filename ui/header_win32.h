// The section header: a caption followed by a groove line across the rest of the width.
#pragma once

#include <functional>
#include <string>

#include "ui/gdi_objects_win32.h"
#include "ui/header.h"
#include "ui/window_base_win32.h"

namespace nimbra::ui {

// A window of its own (Create) or a part drawn by the window it lies in (CreateDrawn).
class QHeader : public Window, public DrawnPart {
 public:
  QHeader(const std::string& name, const FontInfo& containerFont);

  bool Create(HWND parent, int x, int y, int width, int height);
  bool CreateDrawn(HWND host, const RECT& rect);
  const HeaderProperties& properties() const { return p_; }
  // Changes properties, measures the caption again when caption or font changed, and redraws.
  void Change(const std::function<void(HeaderProperties&)>& edit);
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const { SaveHeader(p_, name_, font_, bag); }
  int captionWidth() const { return captionWidth_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintPart(HDC dc) override { Draw(dc, PartWidth(), PartHeight()); }

 private:
  void Draw(HDC dc, int width, int height);
  void Measure();
  void Redraw();

  std::string name_;
  FontInfo font_;
  HeaderProperties p_;
  CachedFont captionFont_;
  int captionWidth_ = 0;
  bool ready_ = false;
};

}  // namespace nimbra::ui
