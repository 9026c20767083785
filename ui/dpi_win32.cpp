// The screen's dots per inch.
#include "ui/dpi_win32.h"

#include <windows.h>

#include "ui/dpi.h"

namespace nimbra::ui {

int ScreenDpi() {
  static const int dpi = [] {
    HDC screen = ::GetDC(nullptr);
    const int read = screen == nullptr ? 0 : ::GetDeviceCaps(screen, LOGPIXELSY);
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    return read > 0 ? read : kDesignDpi;
  }();
  return dpi;
}

}  // namespace nimbra::ui
