// The pages of the main window, made by the top of the program, which knows every subsystem.
#pragma once

#include <memory>

#include "app/program.h"
#include "ui/page_win32.h"

namespace nimbra {

// The page's window; null for a page that is still an empty container.
std::unique_ptr<ui::PageWindow> MakePage(int page, Program& program);

}  // namespace nimbra
