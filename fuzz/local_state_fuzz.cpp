// Fuzz target for the Local State reader: any bytes as a Chromium browser's profile list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "browsers/profile_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // No listed profile may lead out of User Data.
  for (const nimbra::ListedProfile& profile : nimbra::ReadLocalStateProfiles(bytes)) {
    if (profile.folder.empty() || profile.folder == "." || profile.folder == ".." ||
        profile.folder.find_first_of("\\/:") != std::string::npos) {
      std::abort();
    }
  }
  return 0;
}
