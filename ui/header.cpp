// The section header's model and layout.
#include "ui/header.h"

#include <cmath>

namespace nimbra::ui {

HeaderProperties NewHeader(const std::string& name, const FontInfo& containerFont) {
  HeaderProperties header;
  header.Caption = name;
  header.Font = containerFont;
  return header;
}

void SaveHeader(const HeaderProperties& p, const std::string& name, const FontInfo& containerFont,
                PropertyBag& bag) {
  const HeaderProperties d = NewHeader(name, containerFont);
  bag.WriteText("Caption", p.Caption, d.Caption);
  bag.WriteColour("ForeColor", p.ForeColor, d.ForeColor);
  bag.WriteColour("BackColor", p.BackColor, d.BackColor);
  bag.WriteFont("Font", p.Font, d.Font);
  bag.WriteInt("LineGap", p.LineGap, d.LineGap);
}

HeaderProperties LoadHeader(const PropertyBag& bag, const std::string& name,
                            const FontInfo& containerFont) {
  const HeaderProperties d = NewHeader(name, containerFont);
  HeaderProperties p;
  p.Caption = bag.ReadText("Caption", d.Caption);
  p.ForeColor = bag.ReadColour("ForeColor", d.ForeColor);
  p.BackColor = bag.ReadColour("BackColor", d.BackColor);
  p.Font = bag.ReadFont("Font", d.Font);
  p.LineGap = bag.ReadInt32("LineGap", d.LineGap);
  return p;
}

HeaderPlan PlanHeader(int width, int height, int captionWidth, int lineGap) {
  HeaderPlan plan;
  plan.fillRect = Rect{0, 0, width, height};
  // The groove lies a little below the middle: half the height plus 2, halves to even.
  const int grooveBottom = static_cast<int>(std::nearbyint(height / 2.0 + 2));
  plan.edgeRect = Rect{0, 0, width, grooveBottom};
  plan.eraseRect = Rect{0, 0, captionWidth + lineGap, height};
  plan.textRect = plan.eraseRect;
  plan.textFlags = kTextLeft | kTextVerticalCentre | kTextSingleLine | kTextWordEllipsis;
  return plan;
}

}  // namespace nimbra::ui
