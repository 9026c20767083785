// The framed label's model and layout.
#include "ui/label.h"

namespace nimbra::ui {

LabelProperties NewLabel(const std::string& name, const FontInfo& containerFont,
                         uint32_t containerForeColor) {
  LabelProperties label;
  label.Caption = name;
  label.Font = containerFont;
  label.ForeColor = containerForeColor;
  return label;
}

void SaveLabel(const LabelProperties& p, const std::string& name, const FontInfo& containerFont,
               PropertyBag& bag) {
  const LabelProperties d = NewLabel(name, containerFont, SystemColour(kButtonText));
  bag.WriteColour("BackColor", p.BackColor, d.BackColor);
  bag.WriteColour("ForeColor", p.ForeColor, SystemColour(kButtonText));
  bag.WriteInt("Border", p.Border, d.Border);
  bag.WriteText("Caption", p.Caption, d.Caption);
  bag.WriteFont("Font", p.Font, d.Font);
  bag.WriteInt("TextAlign", p.TextAlign, d.TextAlign);
  bag.WriteColour("ForeColor", p.ForeColor, p.ForeColor);  // never written
  bag.WriteBool("Frame", p.Frame, d.Frame);
  bag.WriteColour("FrameColor", p.FrameColor, d.FrameColor);
  bag.WriteInt("Padding_X", p.Padding_X, d.Padding_X);
  bag.WriteInt("Padding_Y", p.Padding_Y, d.Padding_Y);
  bag.WriteInt("VerticalAlign", p.VerticalAlign, d.VerticalAlign);
  bag.WriteBool("Multiline", p.Multiline, d.Multiline);
  bag.WriteInt("TextBevel", p.TextBevel, d.TextBevel);
  bag.WriteColour("BevelColor", p.BevelColor, d.BevelColor);
}

LabelProperties LoadLabel(const PropertyBag& bag, const std::string& name,
                          const FontInfo& containerFont, uint32_t containerForeColor) {
  const LabelProperties d = NewLabel(name, containerFont, containerForeColor);
  LabelProperties p;
  p.BackColor = bag.ReadColour("BackColor", d.BackColor);
  p.ForeColor = bag.ReadColour("ForeColor", SystemColour(kButtonText));
  p.Border = bag.ReadInt32("Border", d.Border);
  p.Caption = bag.ReadText("Caption", d.Caption);
  p.Font = bag.ReadFont("Font", d.Font);
  p.TextAlign = bag.ReadInt32("TextAlign", d.TextAlign);
  p.Frame = bag.ReadBool("Frame", d.Frame);
  p.FrameColor = bag.ReadColour("FrameColor", d.FrameColor);
  p.Padding_X = bag.ReadInt32("Padding_X", d.Padding_X);
  p.Padding_Y = bag.ReadInt32("Padding_Y", d.Padding_Y);
  p.VerticalAlign = bag.ReadInt32("VerticalAlign", d.VerticalAlign);
  p.Multiline = bag.ReadBool("Multiline", d.Multiline);
  p.TextBevel = bag.ReadInt32("TextBevel", d.TextBevel);
  p.BevelColor = bag.ReadColour("BevelColor", d.BevelColor);
  return p;
}

std::string LabelText(const std::string& caption) {
  std::string text;
  for (size_t i = 0; i < caption.size(); ++i) {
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
  plan.textFlags = static_cast<unsigned>(p.VerticalAlign) | static_cast<unsigned>(p.TextAlign) |
                   kTextWordBreak | kTextWordEllipsis | (p.Multiline ? 0u : kTextSingleLine);
  plan.drawText = p.TextBevel >= 0 && p.TextBevel <= 2;
  if (p.TextBevel == 1 || p.TextBevel == 2) {
    plan.bevel = true;
    const int shift = p.TextBevel == 1 ? -1 : 1;
    plan.bevelRect = r.Moved(shift, shift);
  }
  return plan;
}

}  // namespace nimbra::ui
