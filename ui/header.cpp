// The section header's model and layout.
#include "ui/header.h"

#include <cmath>

namespace nimbra::ui {

// Builds the header's property values and works out where its parts are drawn, without touching a
// window. New, saved and loaded headers share one set of defaults, the name as caption and the
// container's font, so a bag has to be read with the name and font it was written with. PlanHeader
// then turns a size and a measured caption width into rectangles.
HeaderProperties NewHeader(const std::string& name, const FontInfo& containerFont) {
  HeaderProperties header;
  header.Caption = name;
  header.Font = containerFont;
  return header;
}

const HeaderTable& HeaderPropertyTable() {
  using P = HeaderProperties;
  using C = HeaderChange;
  static const HeaderTable table{
      {"Caption", Field<&P::Caption>, C::kMeasure},
      {"ForeColor", Field<&P::ForeColor>, C::kRedraw},
      {"BackColor", Field<&P::BackColor>, C::kRedraw},
      {"Font", Field<&P::Font>, C::kMeasure},
      {"LineGap", Field<&P::LineGap>, C::kRedraw},
  };
  return table;
}

void SaveHeader(const HeaderProperties& p, const std::string& name, const FontInfo& containerFont,
                PropertyBag& bag) {
  HeaderPropertyTable().Save(p, NewHeader(name, containerFont), bag);
}

HeaderProperties LoadHeader(const PropertyBag& bag, const std::string& name,
                            const FontInfo& containerFont) {
  HeaderProperties p = NewHeader(name, containerFont);
  HeaderPropertyTable().Load(p, NewHeader(name, containerFont), bag);
  return p;
}

HeaderPlan PlanHeader(int width, int height, int captionWidth, int lineGap) {
  HeaderPlan plan;
  plan.fillRect = Rect{0, 0, width, height};
  // The groove lies a little below the middle: half the height plus 2, halves to even.
  const int grooveBottom = static_cast<int>(std::nearbyint(height / 2.0 + 2));
  // A height of 17 gives 10.5, which rounds to 10; a height of 19 gives 11.5, which rounds to 12.
  plan.edgeRect = Rect{0, 0, width, grooveBottom};
  // Clearing caption and gap together makes the groove start after the gap: a caption of 60 and a
  // gap of 5 leave it visible from x = 65.
  plan.eraseRect = Rect{0, 0, captionWidth + lineGap, height};
  plan.textRect = plan.eraseRect;
  plan.textFlags = kTextLeft | kTextVerticalCentre | kTextSingleLine | kTextWordEllipsis;
  return plan;
}

}  // namespace nimbra::ui
