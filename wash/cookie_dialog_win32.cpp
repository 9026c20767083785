// The cookie dialog's Windows part.
#include "wash/cookie_dialog_win32.h"

#include "app/windows_support_win32.h"
#include "wash/cookie_dialog.h"

namespace nimbra {

LocalTime LocalTimeOfFileTime(uint64_t fileTime) {
  FILETIME utc;
  utc.dwLowDateTime = static_cast<DWORD>(fileTime & 0xFFFFFFFFu);
  utc.dwHighDateTime = static_cast<DWORD>(fileTime >> 32);
  FILETIME local;
  SYSTEMTIME parts;
  if (!::FileTimeToLocalFileTime(&utc, &local) || !::FileTimeToSystemTime(&local, &parts)) {
    return CalendarTimeOf(fileTime);
  }
  LocalTime time;
  time.year = parts.wYear;
  time.month = parts.wMonth;
  time.day = parts.wDay;
  time.hour = parts.wHour;
  time.minute = parts.wMinute;
  time.second = parts.wSecond;
  time.millisecond = parts.wMilliseconds;
  return time;
}

}  // namespace nimbra
