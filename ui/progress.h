// The gradient progress bar's model: range and value, its eight colours and their scheme file,
// the fill end and the lines that paint the bar.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/colour.h"
#include "ui/control_geometry.h"
#include "ui/property_bag.h"
#include "ui/property_table.h"

namespace nimbra {
class ProfileFiles;
}

namespace nimbra::ui {

struct ProgressColours {
  uint32_t ColorTop = MakeRgb(253, 253, 253);
  uint32_t ColorBottom = MakeRgb(186, 186, 186);
  uint32_t ColorTopEdge = MakeRgb(255, 255, 255);
  uint32_t ColorBottomEdge = MakeRgb(169, 169, 169);
  uint32_t ColorBgTop = MakeRgb(202, 202, 202);
  uint32_t ColorBgBottom = MakeRgb(147, 147, 147);
  uint32_t ColorBgTopEdge = MakeRgb(139, 139, 139);
  uint32_t ColorBgBottomEdge = MakeRgb(227, 227, 227);

  bool operator==(const ProgressColours& other) const;
};

// The scheme every bar of the program uses.
ProgressColours GreenProgressScheme();

// The colour of each row of a vertical gradient: channel by channel top + k × step with
// step = (bottom − top) / divisor, halves rounded to even. Empty when count or divisor is not
// positive.
std::vector<uint32_t> GradientRows(uint32_t top, uint32_t bottom, int count, int divisor);

// The fill end for a drawing width: Value / (Max − Min) × (width − 1) − 1, halves to even; 0 when
// the range is empty. Kept within 16 bits.
int ProgressFillEnd(int value, int min, int max, int width);

// Everything the bar paints for fill end `fillEnd` on a width × height surface, in painting
// order; the colours must be concrete.
std::vector<LineSegment> ProgressLines(const ProgressColours& colours, int width, int height,
                                       int fillEnd);

enum class ProgressChange {
  kRedraw,   // the whole bar is painted again
  kFillEnd,  // painted again only when the fill end moves
};
class ProgressModel;
using ProgressTable = PropertyTable<ProgressModel, ProgressChange>;

class ProgressModel {
 public:
  // Setting Min or Value by name refuses what their setters refuse.
  static const ProgressTable& Properties();

  int Max() const { return max_; }
  int Min() const { return min_; }
  int Value() const { return value_; }
  // Max is never checked.
  void SetMax(int max) { max_ = max; }
  // 0, or kInvalidPropertyValue (and no change) unless Max − min > 0.
  int SetMin(int min);
  // False (and no change) when the value is greater than Max.
  bool SetValue(int value);
  int FillEnd(int width) const { return ProgressFillEnd(value_, min_, max_, width); }

  ProgressColours colours;

  void Save(PropertyBag& bag) const;
  void Load(const PropertyBag& bag);

 private:
  int max_ = 100;
  int min_ = 0;
  int value_ = 0;
};

// The colour scheme file: sections "Face" and "Background", keys "Top", "TopEdge", "Bottom",
// "BottomEdge", decimal values. A missing file, key or a value that is not a colour number gives
// that key's default.
ProgressColours LoadProgressScheme(ProfileFiles& files, const std::string& file);
// False when the file cannot be written.
bool SaveProgressScheme(ProfileFiles& files, const std::string& file,
                        const ProgressColours& colours);

}  // namespace nimbra::ui
