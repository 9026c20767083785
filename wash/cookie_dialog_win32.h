// The cookie dialog's Windows part: file times shown in the computer's own time zone.
#pragma once

#include <cstdint>

#include "app/system.h"

namespace nimbra {

// A file time (UTC) as the local wall-clock time, the conversion the "Cookies" window hands to
// its CookieDialog; the calendar of the UTC time when Windows cannot convert it.
LocalTime LocalTimeOfFileTime(uint64_t fileTime);

}  // namespace nimbra
