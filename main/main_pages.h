// The designs of the main window's pages, for the checks that reach every page's controls.
#pragma once

#include "ui/window_design.h"

namespace nimbra {

// The page's design; null for a page whose controls are not designed yet.
const ui::WindowDesign* PageDesign(int page);

}  // namespace nimbra
