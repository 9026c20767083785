// The about box as designed: the version header, the links section and OK.
#pragma once

#include "ui/window_design.h"

namespace nimbra {

inline constexpr int kAboutLinks = 3;

const ui::WindowDesign& AboutBoxDesign();

}  // namespace nimbra
