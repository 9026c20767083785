// The colours of the wash-item pages' own controls: framed page headers on the header colour,
// sub-headers, labels and flat buttons on the panel colour.
#pragma once

#include "app/colour.h"
#include "ui/window_builder_win32.h"

namespace nimbra {

void ApplyPageColours(ui::BuiltWindow& built, const Palette& palette);

}  // namespace nimbra
