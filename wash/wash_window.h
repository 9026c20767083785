// The wash window as designed, and how long it stays open after a run when it closes by itself.
#pragma once

#include <cstdint>

#include "app/settings.h"
#include "ui/window_design.h"

namespace nimbra {

const ui::WindowDesign& WashWindowDesign();

// The wait before the window closes by itself after a run, in milliseconds; none without the
// option, unless `forced` (the /autoclose switch) asks for it. The delay box's number is rounded to whole milliseconds; what is not a number waits
// not at all.
uint32_t AutoCloseWait(const Settings& settings, bool forced = false);

}  // namespace nimbra
