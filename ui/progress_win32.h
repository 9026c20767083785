// The gradient progress bar: a raised gradient fill in a sunken gradient trough, repainted only
// when the end of the fill moves by a whole pixel.
#pragma once

#include <string>

#include "ui/colour_value.h"
#include "ui/progress.h"
#include "ui/window_base_win32.h"

namespace nimbra {
class ProfileFiles;
}

namespace nimbra::ui {

class QProgress : public Window {
 public:
  bool Create(HWND parent, int x, int y, int width, int height);

  int Max() const { return model_.Max(); }
  int Min() const { return model_.Min(); }
  int Value() const { return model_.Value(); }
  void SetMax(int max);
  // 0, or the invalid property value error (Min unchanged).
  int SetMin(int min);
  // Ignored when above Max; repaints only when the fill end moves.
  void SetValue(int value);
  const ProgressColours& colours() const { return model_.colours; }
  void SetColours(const ProgressColours& colours);
  // ColorScheme and SaveScheme: both read as "{filename}".
  void LoadColorScheme(ProfileFiles& files, const std::string& file);
  bool SaveColorScheme(ProfileFiles& files, const std::string& file) const;
  std::string ColorScheme() const { return "{filename}"; }

  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const { model_.Save(bag); }

  // Repaints; without force only when the fill end has moved.
  void Redraw(bool force);
  int ScaleWidth() const { return width_; }
  int fillEnd() const { return fillEnd_; }
  // Paints counted since creation.
  int paints() const { return paints_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(HDC dc, int fillEnd);

  ProgressModel model_;
  int width_ = 0;
  int height_ = 0;
  int fillEnd_ = 0;
  int paints_ = 0;
};

}  // namespace nimbra::ui
