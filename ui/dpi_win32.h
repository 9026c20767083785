// The screen's dots per inch, as the program's fonts are sized by it.
#pragma once

namespace nimbra::ui {

// Read once: a change of the display scale takes effect at the next start, as for the fonts.
int ScreenDpi();

}  // namespace nimbra::ui
