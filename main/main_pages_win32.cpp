// The main window's pages.
#include "main/main_pages_win32.h"

#include "wash/windows_page_win32.h"

namespace nimbra {

std::unique_ptr<ui::PageWindow> MakePage(int page, Program& program) {
  switch (page) {
    case 0:
      return std::make_unique<WindowsPage>(program);
    default:
      return nullptr;
  }
}

}  // namespace nimbra
