// The "Internet Explorer" page as designed: positions in twips at 15 twips per pixel.
#include "wash/ie_page.h"

namespace nimbra {

const ui::WindowDesign& IEPageDesign() {
  static const ui::WindowDesign design = [] {
    ui::WindowDesign made;
    made.name = "frmMain";
    return made;
  }();
  return design;
}

void ArrangeIEPage(ui::PageArrangement&) {}

}  // namespace nimbra
