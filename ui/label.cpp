// The framed label's model and layout.
#include "ui/label.h"

namespace nimbra::ui {

// Holds the label's starting values, its stored form and its layout, without touching a window or
// device context. Saving and loading hand the property table the same StoredDefaults, so both
// sides work from one baseline. PlanLabel turns the properties and a size into rectangles and text
// flags that the drawing code follows.
LabelProperties NewLabel(const std::string& name, const FontInfo& containerFont,
                         uint32_t containerForeColor) {
  LabelProperties label;
  label.Caption = name;
  label.Font = containerFont;
  label.ForeColor = containerForeColor;
  return label;
}

const LabelTable& LabelPropertyTable() {
  using P = LabelProperties;
  constexpr LabelChange kRedraw = LabelChange::kRedraw;
  // Built on the first call and shared by all labels; the strings are the stored names, so
  // renaming one cuts it off from designs already saved.
  static const LabelTable table{
      {"BackColor", Field<&P::BackColor>, kRedraw},
      {"ForeColor", Field<&P::ForeColor>, kRedraw},
      {"Border", Field<&P::Border>, kRedraw},
      {"Caption", Field<&P::Caption>, kRedraw},
      {"Font", Field<&P::Font>, kRedraw},
      {"TextAlign", Field<&P::TextAlign>, kRedraw},
      {"Frame", Field<&P::Frame>, kRedraw},
      {"FrameColor", Field<&P::FrameColor>, kRedraw},
      {"Padding_X", Field<&P::Padding_X>, kRedraw},
      {"Padding_Y", Field<&P::Padding_Y>, kRedraw},
      {"VerticalAlign", Field<&P::VerticalAlign>, kRedraw},
      {"Multiline", Field<&P::Multiline>, kRedraw},
      {"TextBevel", Field<&P::TextBevel>, kRedraw},
      {"BevelColor", Field<&P::BevelColor>, kRedraw},
      {"UseMnemonic", Field<&P::UseMnemonic>, kRedraw},
  };
  return table;
}

namespace {

LabelProperties StoredDefaults(const std::string& name, const FontInfo& containerFont) {
  return NewLabel(name, containerFont, SystemColour(kButtonText));
}

}  // namespace

void SaveLabel(const LabelProperties& p, const std::string& name, const FontInfo& containerFont,
               PropertyBag& bag) {
  LabelPropertyTable().Save(p, StoredDefaults(name, containerFont), bag);
}

LabelProperties LoadLabel(const PropertyBag& bag, const std::string& name,
                          const FontInfo& containerFont, uint32_t /*containerForeColor*/) {
  const LabelProperties defaults = StoredDefaults(name, containerFont);
  LabelProperties p = defaults;
  LabelPropertyTable().Load(p, defaults, bag);
  return p;
}

std::string LabelText(const std::string& caption) {
  std::string text;
  for (size_t i = 0; i < caption.size(); ++i) {
    // The bound check keeps a lone backslash at the end as it is. There is no escape: two
    // backslashes and an n give one backslash and a line break.
    if (caption[i] == '\\' && i + 1 < caption.size() && caption[i + 1] == 'n') {
      text += "\r\n";
      ++i;
    } else {
      text += caption[i];
    }
  }
  return text;
}

LabelPlan PlanLabel(const LabelProperties& p, int width, int height) {
  LabelPlan plan;
  // Each layer shrinks r for the next. At 100 by 20 with frame and border, the fill starts at 1,1
  // and ends at 99,19, and the text area before padding is 2,2 to 98,18.
  Rect r{0, 0, width, height};
  if (p.Frame) {
    plan.frame = true;
    plan.frameRect = r;
    r = r.Inset(1, 1);
  }
  plan.fillRect = r;
  plan.border = p.Border;
  plan.borderRect = r;
  if (p.Border != 0) r = r.Inset(1, 1);

  // Padding goes on the side the text leans against, or on both sides when centred; other values
  // get none.
  switch (p.TextAlign) {
    case 0:
      r.left += p.Padding_X;
      break;
    case 2:
      r.right -= p.Padding_X;
      break;
    case 1:
      r = r.Inset(p.Padding_X, 0);
      break;
    default:
      break;
  }
  switch (p.VerticalAlign) {
    case 0:
      r.top += p.Padding_Y;
      break;
    case 8:
      r.bottom -= p.Padding_Y;
      break;
    case 4:
      r = r.Inset(0, p.Padding_Y);
      break;
    default:
      break;
  }
  plan.textRect = r;
  // The alignment values are themselves DrawText flag bits (1 centre, 2 right, 4 middle, 8
  // bottom), so they are combined unchanged. Renumbering them would break the drawing.
  plan.textFlags = static_cast<unsigned>(p.VerticalAlign) | static_cast<unsigned>(p.TextAlign) |
                   kTextWordBreak | kTextWordEllipsis | (p.Multiline ? 0u : kTextSingleLine) |
                   (p.UseMnemonic ? 0u : kTextNoPrefix);
  // A bevel outside 0 to 2 draws no text at all.
  plan.drawText = p.TextBevel >= 0 && p.TextBevel <= 2;
  if (p.TextBevel == 1 || p.TextBevel == 2) {
    plan.bevel = true;
    // Raised puts the bevel copy one pixel up and left, sunken one pixel down and right.
    const int shift = p.TextBevel == 1 ? -1 : 1;
    plan.bevelRect = r.Moved(shift, shift);
  }
  return plan;
}

}  // namespace nimbra::ui
