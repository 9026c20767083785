// The section header's model: a caption followed by a groove line across the rest of the width.
#pragma once

#include <cstdint>
#include <string>

#include "ui/colour_value.h"
#include "ui/control_geometry.h"
#include "ui/font_info.h"
#include "ui/property_bag.h"
#include "ui/property_table.h"

namespace nimbra::ui {

struct HeaderProperties {
  std::string Caption;
  uint32_t ForeColor = SystemColour(kButtonText);
  uint32_t BackColor = SystemColour(kButtonFace);
  int LineGap = 5;
  FontInfo Font;
};

enum class HeaderChange {
  kRedraw,
  kMeasure,  // the caption is measured again, then drawn
};
using HeaderTable = PropertyTable<HeaderProperties, HeaderChange>;
const HeaderTable& HeaderPropertyTable();

HeaderProperties NewHeader(const std::string& name, const FontInfo& containerFont);
void SaveHeader(const HeaderProperties& header, const std::string& name,
                const FontInfo& containerFont, PropertyBag& bag);
HeaderProperties LoadHeader(const PropertyBag& bag, const std::string& name,
                            const FontInfo& containerFont);

struct HeaderPlan {
  Rect fillRect;
  Rect edgeRect;   // an etched edge along its bottom gives the groove
  Rect eraseRect;  // filled again with the background: the caption's place
  Rect textRect;
  unsigned textFlags = 0;
};

// For a control of width × height whose caption measures captionWidth pixels.
HeaderPlan PlanHeader(int width, int height, int captionWidth, int lineGap);

}  // namespace nimbra::ui
