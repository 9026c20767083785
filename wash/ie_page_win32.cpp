// The "Internet Explorer" page's controls.
#include "wash/ie_page_win32.h"

#include "wash/ie_page.h"

namespace nimbra {

IEPage::IEPage(Program& program) : ui::PageWindow(IEPageDesign()), program_(program) {}

void IEPage::Arrange(ui::PageArrangement& arrangement, bool, bool) { ArrangeIEPage(arrangement); }

}  // namespace nimbra
