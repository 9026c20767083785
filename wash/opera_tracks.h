// The Opera washers, run once per selected profile folder, reading the places of their targets
// from the profile's "opera6.ini".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/system.h"
#include "wash/wash_catalogue.h"

namespace nimbra {

class Program;

// The items of the group, in run order.
std::vector<WashItemEntry> OperaWashItems();

// The folder of opera.exe as "App Paths" names it, lower-cased and without a trailing "\"; empty
// when the key or its value is missing.
std::string OperaInstallFolder(Program& program);

// A 4-byte record of the trash index as text: its bytes in file order, two lower-case hexadecimal
// digits each ("01000000").
std::string TrashRecordText(std::string_view record);
// The tag of a mail store file: the 8 characters at length - 20, lower-cased. Nothing when the
// file is shorter than 20 bytes or cannot be read.
std::optional<std::string> StoreFileTag(System& system, const std::string& path);

// Each is called with WasherCall::profileFolder.
void WashOperaCache(Program& program, const WasherCall& call);
void WashOperaCookies(Program& program, const WasherCall& call);
void WashOperaHistory(Program& program, const WasherCall& call);
void WashOperaSessions(Program& program, const WasherCall& call);
void WashOperaMailTrash(Program& program, const WasherCall& call);

}  // namespace nimbra
