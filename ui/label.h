// The framed label's model: properties, stored names and the layout of frame, border, padding and
// text.
#pragma once

#include <cstdint>
#include <string>

#include "ui/colour_value.h"
#include "ui/control_geometry.h"
#include "ui/font_info.h"
#include "ui/property_bag.h"
#include "ui/property_table.h"

namespace nimbra::ui {

struct LabelProperties {
  std::string Caption;  // backslash and n stand for a line break
  uint32_t BackColor = SystemColour(kButtonFace);
  uint32_t ForeColor = SystemColour(kButtonText);
  FontInfo Font;
  int Border = 2;  // thin sunken
  bool Frame = false;
  uint32_t FrameColor = 21;  // RGB(21, 0, 0)
  int TextAlign = 1;
  int VerticalAlign = 0;  // 0 top, 4 centred, 8 bottom
  int Padding_X = 1;
  int Padding_Y = 1;
  bool Multiline = false;
  int TextBevel = 0;  // 0 none, 1 raised, 2 sunken
  uint32_t BevelColor = SystemColour(kHighlight3D);
  // False for a label that shows what the user or the system wrote (a file's, a script's or a
  // wash item's name): an "&" there is itself, not the mark of an underlined letter.
  bool UseMnemonic = true;
};

// The label is drawn completely on every change.
enum class LabelChange { kRedraw };
using LabelTable = PropertyTable<LabelProperties, LabelChange>;
const LabelTable& LabelPropertyTable();

// A new label: the caption is its name, font and text colour the container's.
LabelProperties NewLabel(const std::string& name, const FontInfo& containerFont,
                         uint32_t containerForeColor);
// Designs store the text colour against the button text colour, whatever the container's is.
void SaveLabel(const LabelProperties& label, const std::string& name, const FontInfo& containerFont,
               PropertyBag& bag);
LabelProperties LoadLabel(const PropertyBag& bag, const std::string& name,
                          const FontInfo& containerFont, uint32_t containerForeColor);

// The caption with each backslash-n pair turned into a line break (carriage return, line feed).
std::string LabelText(const std::string& caption);

struct LabelPlan {
  bool frame = false;
  Rect frameRect;
  Rect fillRect;
  int border = 0;
  Rect borderRect;
  Rect textRect;
  unsigned textFlags = 0;
  bool drawText = false;
  bool bevel = false;
  Rect bevelRect;  // where the bevel colour is drawn first
};

LabelPlan PlanLabel(const LabelProperties& label, int width, int height);

}  // namespace nimbra::ui
