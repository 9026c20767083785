// The Windows version and family.
#include "app/os_version.h"

namespace nimbra {

// Unpacks a version number with shifts and masks, then sorts it into a family: 0x0A280105 gives
// major 5, minor 1, build 2600 and a clear top bit, so NT, which OsFamily answers with "WIN_XP".
OsVersion OsVersionFromPacked(uint32_t packed) {
  OsVersion version;
  version.major = static_cast<int>(packed & 0xFF);
  version.minor = static_cast<int>((packed >> 8) & 0xFF);
  version.isNT = (packed & 0x80000000u) == 0;
  version.build = static_cast<int>((packed >> 16) & (version.isNT ? 0xFFFF : 0x7FFF));
  return version;
}

std::string OsFamily(const OsVersion& v) {
  if (!v.isNT) return v.major == 4 ? "WIN_9X" : "WIN_OLD";
  if (v.major < 4) return "WIN_OLD";
  if (v.major == 4) return "WIN_NT4";
  if (v.major == 5 && v.minor == 0) return "WIN_2000";
  if (v.major == 5 && v.minor == 1) return "WIN_XP";
  return "WIN_XP+";
}

}  // namespace nimbra
