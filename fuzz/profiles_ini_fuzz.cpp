// Fuzz target for the profiles.ini reader: any bytes as a Firefox browser's profile list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/text.h"
#include "browsers/profile_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // A relative profile stays below the folder of profiles.ini.
  for (const nimbra::ListedProfile& profile : nimbra::ReadProfilesIni(bytes)) {
    if (profile.folder.empty() || profile.folder.find('/') != std::string::npos) std::abort();
    if (!profile.relative) continue;
    if (profile.folder[0] == '\\' || profile.folder.find(':') != std::string::npos) std::abort();
    for (const std::string& part : nimbra::SplitText(profile.folder, '\\')) {
      if (part == "..") std::abort();
    }
  }
  return 0;
}
