// The "Other Programs" page as designed: positions in twips at 15 twips per pixel.
#include "wash/other_page.h"

namespace nimbra {

const ui::WindowDesign& OtherPageDesign() {
  static const ui::WindowDesign design = [] {
    ui::WindowDesign made;
    made.name = "frmMain";
    return made;
  }();
  return design;
}

void ArrangeOtherPage(ui::PageArrangement&) {}

}  // namespace nimbra
