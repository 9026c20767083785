// The Windows version and family, read from the packed version number.
#pragma once

#include <cstdint>
#include <string>

namespace nimbra {

struct OsVersion {
  int major = 0;
  int minor = 0;
  int build = 0;
  bool isNT = false;
};

// Major in the lowest byte, minor in the next, build above; NT when the top bit is clear.
OsVersion OsVersionFromPacked(uint32_t packed);
// "WIN_9X", "WIN_OLD", "WIN_NT4", "WIN_2000", "WIN_XP" or "WIN_XP+".
std::string OsFamily(const OsVersion& version);

}  // namespace nimbra
