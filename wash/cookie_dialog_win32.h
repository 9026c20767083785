// The "Cookies" window: the keep list dialog opened from the Internet Explorer page, and the
// conversion of file times to the computer's own time zone that it shows.
#pragma once

#include <cstdint>

#include "app/system.h"
#include "app/windows_support_win32.h"

namespace nimbra {

class Program;

// A file time (UTC) as the local wall-clock time, the conversion the "Cookies" window hands to
// its CookieDialog; the calendar of the UTC time when Windows cannot convert it.
LocalTime LocalTimeOfFileTime(uint64_t fileTime);

// Shows the dialog over `owner` until the user closes it.
void RunCookieDialog(Program& program, HWND owner);

}  // namespace nimbra
