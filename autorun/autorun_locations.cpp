// The autorun location table, its pairing rules and its display texts.
#include "autorun/autorun_locations.h"

#include "app/paths.h"
#include "app/text.h"

namespace nimbra {
namespace {

// Ties the location indexes 0 to 19 to places by arithmetic alone, so the order of the tables here
// must match the index rules. Indexes 0 to 11 are registry keys in pairs, the even one live and
// the odd one parked; 12 to 19 are folders in two groups of four: live links, live other files,
// parked links, parked other files. InitAutorunLocations fills in where the places are and
// SetAutorunTexts what they are called. AddDialogPlaces reuses two of those texts, so it needs
// SetAutorunTexts to have run first.
struct RegistryPlace {
  bool machine;
  const char* key;
};

// The six key pairs in location order (index / 2).
constexpr RegistryPlace kRegistryPlaces[] = {
    {false, "Run"},        {false, "RunOnce"}, {true, "RunServicesOnce"},
    {true, "RunServices"}, {true, "RunOnce"},  {true, "Run"},
};

constexpr const char* kUserKeyText =
    "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
constexpr const char* kMachineKeyText =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\";

// A value of blanks only counts as missing and returns before a slash is added, so an empty result
// keeps meaning an unknown folder.
std::string StartupFolder(Registry& registry, uint32_t root, const std::string& base,
                          const char* value) {
  const std::string folder = registry.ReadRegString(root, base + "Explorer\\Shell Folders", value);
  return Trim(folder).empty() ? std::string() : WithTrailingSlash(folder);
}

}  // namespace

AutorunKind KindOfLocation(int index) {
  if (index < 0 || index >= kAutorunLocationCount) return AutorunKind::kNone;
  if (index < kFirstFolderLocation) return AutorunKind::kRegistry;
  return index % 2 == 0 ? AutorunKind::kLink : AutorunKind::kOtherFile;
}

bool IsEnabledLocation(int index) {
  if (index < kFirstFolderLocation) return index % 2 == 0;
  // The first two of each group of four are live: 14 gives 2 and is parked, 17 gives 1 and is
  // live.
  return (index - kFirstFolderLocation) % 4 < 2;
}

int ToggledLocation(int index, bool enabled) {
  // Rounding down to the even index makes the current state irrelevant: 6 and 7 both give 6 when
  // enabled and 7 when disabled.
  if (index < kFirstFolderLocation) return 2 * (index / 2) + (enabled ? 0 : 1);
  // Without this check, enabling the already live 12 would give 10, a registry key.
  if (IsEnabledLocation(index) == enabled) return index;
  // A step of two keeps the parity, so a link stays a link: 12 goes to 14, and 15 back to 13.
  return enabled ? index - 2 : index + 2;
}

void InitAutorunLocations(Program& program, AutorunLocations* locations,
                          const AutorunPlaces& places) {
  AutorunLocations& table = *locations;
  for (int index = 0; index < kFirstFolderLocation; ++index) {
    const RegistryPlace& place = kRegistryPlaces[index / 2];
    table[index].root = place.machine ? places.machineRoot : places.userRoot;
    table[index].key = (place.machine ? places.machineBase : places.userBase) + place.key +
                       (index % 2 == 1 ? "-" : "");
  }
  const std::string folders[] = {
      StartupFolder(program.registry, places.userRoot, places.userBase, "Startup"),
      program.values.AutorunUsersFolder,
      StartupFolder(program.registry, places.machineRoot, places.machineBase, "Common Startup"),
      program.values.AutorunCommonFolder,
  };
  for (int index = kFirstFolderLocation; index < kAutorunLocationCount; ++index) {
    // Links and other files share a folder, so 12 and 13 take the first one and 18 and 19 the
    // last.
    table[index].folder = folders[(index - kFirstFolderLocation) / 2];
  }
}

void SetAutorunTexts(const StringTable& strings, AutorunLocations* locations) {
  AutorunLocations& table = *locations;
  for (int index = 0; index < kFirstFolderLocation; ++index) {
    const RegistryPlace& place = kRegistryPlaces[index / 2];
    // Both halves of a pair get the same text; the "-" of the parked key is not shown.
    table[index].displayText =
        std::string(place.machine ? kMachineKeyText : kUserKeyText) + place.key;
  }
  const std::string user = strings.Text("Autorun_Current_Folder");
  const std::string common = strings.Text("Autorun_Common_Folder");
  const std::string disabled = " " + strings.Text("Autorun_Disabled");
  const std::string texts[] = {user, user + disabled, common, common + disabled};
  for (int index = kFirstFolderLocation; index < kAutorunLocationCount; ++index) {
    table[index].displayText = texts[(index - kFirstFolderLocation) / 2];
  }
}

std::vector<AutorunPlaceChoice> AddDialogPlaces(const StringTable& strings,
                                                const AutorunLocations& locations) {
  std::vector<AutorunPlaceChoice> choices;
  // Steps over the odd indexes, so that only live keys are offered.
  for (int index = 0; index < kFirstFolderLocation; index += 2) {
    const RegistryPlace& place = kRegistryPlaces[index / 2];
    const std::string key =
        std::string(place.machine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER") + "\\...\\" +
        place.key;
    choices.push_back({FillInserts(strings.Text("Autorun_Registry"), {key}), index});
  }
  choices.push_back({locations[kUserStartupLinks].displayText, kUserStartupLinks});
  choices.push_back({locations[kCommonStartupLinks].displayText, kCommonStartupLinks});
  return choices;
}

}  // namespace nimbra
