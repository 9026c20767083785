// The "Other Programs" page's controls.
#include "wash/other_page_win32.h"

#include "wash/other_page.h"

namespace nimbra {

OtherPage::OtherPage(Program& program) : ui::PageWindow(OtherPageDesign()), program_(program) {}

void OtherPage::Arrange(ui::PageArrangement& arrangement, bool, bool) {
  ArrangeOtherPage(arrangement);
}

}  // namespace nimbra
