// Which design each page of the main window has.
#include "main/main_pages.h"

#include "wash/ie_page.h"
#include "wash/other_page.h"
#include "wash/windows_page.h"

namespace nimbra {

const ui::WindowDesign* PageDesign(int page) {
  switch (page) {
    case 0:
      return &WindowsPageDesign();
    case 1:
      return IEPageDesign().controls.empty() ? nullptr : &IEPageDesign();
    case 2:
      return OtherPageDesign().controls.empty() ? nullptr : &OtherPageDesign();
    default:
      return nullptr;
  }
}

}  // namespace nimbra
