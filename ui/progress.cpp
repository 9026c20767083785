// The gradient progress bar's model: fill end, painting lines, stored properties, scheme files.
#include "ui/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/profile.h"
#include "ui/colour_value.h"

namespace nimbra::ui {
namespace {

// Computes what a gradient bar shows and keeps its settings, without touching a window. The
// model's range and value give the fill end, and ProgressLines turns that end and the eight
// colours into an ordered list of lines to draw. Settings travel two ways: through the property
// table to a bag, or, for the colours alone, through kSchemeKeys to a scheme file. Setting Min or
// Value by name passes through the model's checks, while Load stores the fields directly.
int Clamp16(double value) { return static_cast<int>(std::clamp(value, -32768.0, 32767.0)); }

// Ties a file key to a colour member, so loading and saving walk the same rows. Each default
// repeats the member's initialiser in ProgressColours: 16645629 is 253 × 65793, which is 253 in
// all three channels.
struct SchemeKey {
  const char* section;
  const char* key;
  uint32_t ProgressColours::*colour;
  uint32_t byDefault;
};

// In the order the file is written.
constexpr SchemeKey kSchemeKeys[] = {
    {"Face", "Top", &ProgressColours::ColorTop, 16645629},
    {"Face", "TopEdge", &ProgressColours::ColorTopEdge, 16777215},
    {"Face", "Bottom", &ProgressColours::ColorBottom, 12237498},
    {"Face", "BottomEdge", &ProgressColours::ColorBottomEdge, 11119017},
    {"Background", "Top", &ProgressColours::ColorBgTop, 13290186},
    {"Background", "TopEdge", &ProgressColours::ColorBgTopEdge, 9145227},
    {"Background", "Bottom", &ProgressColours::ColorBgBottom, 9671571},
    {"Background", "BottomEdge", &ProgressColours::ColorBgBottomEdge, 14935011},
};

// Every colour, for comparing schemes.
constexpr uint32_t ProgressColours::*kColours[] = {
    &ProgressColours::ColorTop,       &ProgressColours::ColorBottom,
    &ProgressColours::ColorTopEdge,   &ProgressColours::ColorBottomEdge,
    &ProgressColours::ColorBgTop,     &ProgressColours::ColorBgBottom,
    &ProgressColours::ColorBgTopEdge, &ProgressColours::ColorBgBottomEdge,
};

ApplyResult<ProgressChange> ApplyMin(ProgressModel& bar, const PropertyValue& value,
                                     ProgressChange change) {
  // std::get throws for another type; ApplyText reads the text by the row's own type, here int, so
  // the two agree.
  if (bar.SetMin(std::get<int>(value)) != 0) return {ApplyStatus::kRefusedValue};
  return {ApplyStatus::kApplied, change};
}

ApplyResult<ProgressChange> ApplyValue(ProgressModel& bar, const PropertyValue& value,
                                       ProgressChange change) {
  // The check is against the current Max, so order matters when setting by name: 150 is refused
  // while Max is 100 and accepted once Max is 200.
  if (!bar.SetValue(std::get<int>(value))) return {ApplyStatus::kRefusedValue};
  return {ApplyStatus::kApplied, change};
}

bool ParseColourNumber(const std::string& text, uint32_t* colour) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // The whole text must be a number, so "12x" fails at the x.
  if (end == nullptr || *end != '\0' || value < 0 || value > 0xFFFFFFFFLL) return false;
  *colour = static_cast<uint32_t>(value);
  // The number is already in *colour when this check fails, so callers may use it only after a
  // true result.
  return TranslateColour(*colour, [](int) { return 0u; }).has_value();
}

}  // namespace

bool ProgressColours::operator==(const ProgressColours& other) const {
  // A colour member missing from kColours would not take part in the comparison.
  return std::all_of(std::begin(kColours), std::end(kColours),
                     [&](uint32_t ProgressColours::*c) { return this->*c == other.*c; });
}

ProgressColours GreenProgressScheme() {
  ProgressColours green;
  green.ColorTop = MakeRgb(218, 255, 157);
  green.ColorBottom = MakeRgb(113, 171, 39);
  green.ColorTopEdge = MakeRgb(239, 255, 213);
  green.ColorBottomEdge = MakeRgb(96, 141, 27);
  green.ColorBgTop = MakeRgb(224, 224, 224);
  green.ColorBgBottom = MakeRgb(116, 116, 116);
  green.ColorBgTopEdge = MakeRgb(128, 128, 128);
  green.ColorBgBottomEdge = MakeRgb(241, 241, 241);
  return green;
}

std::vector<uint32_t> GradientRows(uint32_t top, uint32_t bottom, int count, int divisor) {
  std::vector<uint32_t> rows;
  if (count <= 0 || divisor <= 0) return rows;
  const Rgb a = SplitRgb(top);
  const Rgb b = SplitRgb(bottom);
  // Row 0 has the top colour exactly, and the bottom colour is reached at row `divisor`. From 253
  // to 186 with divisor 17 the step is about −3.94, so row 1 is 249 and row 15 is 194.
  const double stepRed = static_cast<double>(b.red - a.red) / divisor;
  const double stepGreen = static_cast<double>(b.green - a.green) / divisor;
  const double stepBlue = static_cast<double>(b.blue - a.blue) / divisor;
  auto channel = [](int start, double step, int k) {
    // A count larger than divisor + 1 runs past the bottom colour, and the clamp keeps such
    // channels within a byte.
    return std::clamp(static_cast<int>(std::nearbyint(start + k * step)), 0, 255);
  };
  for (int k = 0; k < count; ++k) {
    rows.push_back(MakeRgb(channel(a.red, stepRed, k), channel(a.green, stepGreen, k),
                           channel(a.blue, stepBlue, k)));
  }
  return rows;
}

int ProgressFillEnd(int value, int min, int max, int width) {
  const double range = static_cast<double>(max) - min;
  // SetMax is unchecked, so Max can be at or below Min; this also keeps the division away from
  // zero.
  if (!(range > 0)) return 0;
  // With Min 0, Max 100 and width 201, value 50 gives 0.5 × 200 − 1 = 99, value 100 gives 199 and
  // value 0 gives −1.
  return Clamp16(std::nearbyint(value / range * (width - 1) - 1));
}

std::vector<LineSegment> ProgressLines(const ProgressColours& c, int width, int height,
                                       int fillEnd) {
  // Segments are meant for LineTo, which leaves out the end point. A row from 2 to e therefore
  // colours columns 2 to e − 1, and column e belongs to the dark right edge.
  std::vector<LineSegment> lines;
  const int w = width;
  const int h = height;
  const int e = fillEnd;
  // The fill: gradient rows 2 to h − 3, then its light top-left and dark bottom-right edges.
  const std::vector<uint32_t> fill = GradientRows(c.ColorTop, c.ColorBottom, h - 4, h - 3);
  for (size_t k = 0; k < fill.size(); ++k) {
    const int y = 2 + static_cast<int>(k);
    lines.push_back({{2, y}, {e, y}, fill[k]});
  }
  lines.push_back({{e, 1}, {1, 1}, c.ColorTopEdge});
  lines.push_back({{1, 1}, {1, h - 2}, c.ColorTopEdge});
  lines.push_back({{1, h - 2}, {e, h - 2}, c.ColorBottomEdge});
  lines.push_back({{e, h - 2}, {e, 0}, c.ColorBottomEdge});
  // The trough right of the fill, rows 1 to h − 2; it covers a fill that ends left of 2.
  const std::vector<uint32_t> trough = GradientRows(c.ColorBgTop, c.ColorBgBottom, h - 2, h - 2);
  for (size_t k = 0; k < trough.size(); ++k) {
    const int y = 1 + static_cast<int>(k);
    // At fill end −1 the fill's rows ran backwards over columns 2 to 0, and this row starts at 0
    // to cover them. At w − 2, a full bar, it has no length and draws nothing.
    lines.push_back({{e + 1, y}, {w - 1, y}, trough[k]});
  }
  // The sunken outer edges.
  lines.push_back({{w - 2, 0}, {0, 0}, c.ColorBgTopEdge});
  lines.push_back({{0, 0}, {0, h - 1}, c.ColorBgTopEdge});
  lines.push_back({{0, h - 1}, {w - 1, h - 1}, c.ColorBgBottomEdge});
  // Ending at row −1 makes the line include row 0.
  lines.push_back({{w - 1, h - 1}, {w - 1, -1}, c.ColorBgBottomEdge});
  return lines;
}

int ProgressModel::SetMin(int min) {
  // Widened to 64 bits because Max − min can overflow an int, for instance with a large negative
  // min.
  if (!(static_cast<int64_t>(max_) - min > 0)) return kInvalidPropertyValue;
  min_ = min;
  return 0;
}

bool ProgressModel::SetValue(int value) {
  if (value > max_) return false;
  value_ = value;
  return true;
}

const ProgressTable& ProgressModel::Properties() {
  using M = ProgressModel;
  using C = ProgressColours;
  constexpr ProgressChange kRedraw = ProgressChange::kRedraw;
  // Built once, at the first call. It sits inside a member function because the rows name private
  // fields.
  static const ProgressTable table{
      {"Max", Field<&M::max_>, kRedraw},
      {"Min", Field<&M::min_>, kRedraw, ApplyMin},
      {"Value", Field<&M::value_>, ProgressChange::kFillEnd, ApplyValue},
      {"ColorTop", Field<&M::colours, &C::ColorTop>, kRedraw},
      {"ColorBottom", Field<&M::colours, &C::ColorBottom>, kRedraw},
      {"ColorTopEdge", Field<&M::colours, &C::ColorTopEdge>, kRedraw},
      {"ColorBottomEdge", Field<&M::colours, &C::ColorBottomEdge>, kRedraw},
      {"ColorBgTop", Field<&M::colours, &C::ColorBgTop>, kRedraw},
      {"ColorBgBottom", Field<&M::colours, &C::ColorBgBottom>, kRedraw},
      {"ColorBgTopEdge", Field<&M::colours, &C::ColorBgTopEdge>, kRedraw},
      {"ColorBgBottomEdge", Field<&M::colours, &C::ColorBgBottomEdge>, kRedraw},
  };
  return table;
}

// A new model supplies the defaults, so a Max of 100 is left out of the bag.
void ProgressModel::Save(PropertyBag& bag) const { Properties().Save(*this, ProgressModel(), bag); }

void ProgressModel::Load(const PropertyBag& bag) { Properties().Load(*this, ProgressModel(), bag); }

ProgressColours LoadProgressScheme(ProfileFiles& files, const std::string& file) {
  ProgressColours colours;
  // All eight lookups read this one snapshot.
  const ProfileSnapshot snapshot = files.Snapshot(file);
  for (const SchemeKey& key : kSchemeKeys) {
    std::string text;
    uint32_t value = 0;
    const bool found = snapshot.FindValue(key.section, key.key, &text);
    colours.*key.colour = found && ParseColourNumber(text, &value) ? value : key.byDefault;
  }
  return colours;
}

bool SaveProgressScheme(ProfileFiles& files, const std::string& file,
                        const ProgressColours& colours) {
  bool written = true;
  // One write of the file for all eight keys.
  files.BeginBatch();
  for (const SchemeKey& key : kSchemeKeys) {
    // The write stands before `written` so that a failed key does not stop the later ones from
    // being tried.
    written = files.WriteString(file, key.section, key.key, std::to_string(colours.*key.colour)) &&
              written;
  }
  // EndBatch comes first so that the batch is closed even after a failed write.
  return files.EndBatch() && written;
}

}  // namespace nimbra::ui
