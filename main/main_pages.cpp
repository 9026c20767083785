// Which design each page of the main window has.
#include "main/main_pages.h"

#include "wash/windows_page.h"

namespace nimbra {

const ui::WindowDesign* PageDesign(int page) {
  switch (page) {
    case 0:
      return &WindowsPageDesign();
    default:
      return nullptr;
  }
}

}  // namespace nimbra
