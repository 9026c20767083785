// The Netscape/Mozilla washers, run once per selected profile folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wash/wash_catalogue.h"

namespace nimbra {

class Program;

// The items of the group, in run order.
std::vector<WashItemEntry> NSWashItems();

// The browser cache folder's parent as the preference line names it, when the line is the cache
// line written with the usual spacing: the key at characters 12 to 46 (any letter case), the value
// from character 51 without the closing three characters. Nothing for any other line; an empty
// text when the line is too short to hold a value.
std::optional<std::string> CacheParentFromPrefsLine(std::string_view line);
// The value of the first cache line of the profile's prefs.js; empty when the file, or such a
// line, is missing or the value cannot be read.
std::string NSPrefsCacheParent(Program& program, const std::string& profileFolder);

// Each is called with WasherCall::profileFolder.
void WashNSCache(Program& program, const WasherCall& call);
void WashNSCookies(Program& program, const WasherCall& call);
void WashNSHistory(Program& program, const WasherCall& call);
void WashNSForms(Program& program, const WasherCall& call);
void WashNSMailTrash(Program& program, const WasherCall& call);

}  // namespace nimbra
