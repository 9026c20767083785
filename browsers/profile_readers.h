// The two files that list a browser's profiles: Chromium's "Local State" (JSON, the member names
// of profile.info_cache) and Firefox's profiles.ini. Both readers take any bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nimbra {

struct ListedProfile {
  std::string folder;    // Chromium: the folder name in User Data; Firefox: as Path= says
  std::string name;      // the name the browser shows
  bool relative = true;  // Firefox: IsRelative=1 (Chromium folders always are)
};

// The profiles of profile.info_cache in file order; empty when the text is no JSON object or
// holds no such member. Folder names that could leave User Data ("..", "a\b") are left out.
std::vector<ListedProfile> ReadLocalStateProfiles(std::string_view json);

// The [Profile*] sections' profiles in file order: Path= with "/" turned into "\", IsRelative=1
// relative and any other value absolute, Name= as the name. Sections without a Path or without
// IsRelative are left out (the browser ignores them too), as are relative paths that climb out of
// the folder ("..").
std::vector<ListedProfile> ReadProfilesIni(std::string_view text);

}  // namespace nimbra
