// Colours of the wash-item pages.
#include "wash/page_colours_win32.h"

#include "ui/flat_button_win32.h"
#include "ui/header_win32.h"
#include "ui/label_win32.h"

namespace nimbra {

// Goes through the window's design and asks for each control as a header, a label and a flat
// button in turn; the first type that fits decides how the colour is set. A control that is none
// of the three, such as a check box, is left alone.
void ApplyPageColours(ui::BuiltWindow& built, const Palette& palette) {
  for (const ui::ControlDesign& control : built.design().controls) {
    if (auto* header = built.Control<ui::QHeader>(control.name, control.index)) {
      const uint32_t colour = control.name == "fhHdr" ? palette.HeaderColour : palette.PanelColour;
      header->Change([colour](ui::HeaderProperties& p) { p.BackColor = colour; });
    } else if (auto* label = built.Control<ui::QLabel>(control.name, control.index)) {
      label->Change([&palette](ui::LabelProperties& p) { p.BackColor = palette.PanelColour; });
    } else if (auto* button = built.Control<ui::QButton>(control.name, control.index)) {
      button->Set(&ui::ButtonModel::SetBackColorAll, palette.PanelColour);
    }
  }
}

}  // namespace nimbra
