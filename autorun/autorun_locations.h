// The twenty autorun locations: six registry keys and two Startup folders, each with its parking
// place for disabled entries, and the texts that name them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/program.h"

namespace nimbra {

constexpr int kAutorunLocationCount = 20;
constexpr int kFirstFolderLocation = 12;
// The folder locations the add dialog offers.
constexpr int kUserStartupLinks = 12;
constexpr int kCommonStartupLinks = 16;

enum class AutorunKind { kNone, kRegistry, kLink, kOtherFile };

AutorunKind KindOfLocation(int index);
// True for the places Windows starts from (checked list items).
bool IsEnabledLocation(int index);
// The location of the same entry after it was enabled or disabled.
int ToggledLocation(int index, bool enabled);

// Where the registry places are: Windows' own keys, or stand-ins below a scratch key. Each base
// is the "...\CurrentVersion\" key; the Startup folders are read from its "Explorer\Shell Folders".
struct AutorunPlaces {
  uint32_t userRoot = kHkeyCurrentUser;
  std::string userBase = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
  uint32_t machineRoot = kHkeyLocalMachine;
  std::string machineBase = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
};

struct AutorunLocation {
  uint32_t root = kNoRoot;  // registry locations
  std::string key;
  std::string folder;  // folder locations, with a trailing "\"; empty when unknown
  std::string displayText;
};

class AutorunLocations {
 public:
  const AutorunLocation& operator[](int index) const { return table_[index]; }
  AutorunLocation& operator[](int index) { return table_[index]; }

 private:
  std::array<AutorunLocation, kAutorunLocationCount> table_;
};

// Reads the two Startup folders, takes the parking folders from the program's values and builds
// the key table. A missing Startup folder value leaves that folder unknown: nothing is listed
// from it and nothing is moved into it.
void InitAutorunLocations(Program& program, AutorunLocations* locations,
                          const AutorunPlaces& places = {});
// The twenty display texts, in the current language.
void SetAutorunTexts(const StringTable& strings, AutorunLocations* locations);

// The add dialog's choice of places: text and location index, in the dialog's order.
struct AutorunPlaceChoice {
  std::string text;
  int location = 0;
};
std::vector<AutorunPlaceChoice> AddDialogPlaces(const StringTable& strings,
                                                const AutorunLocations& locations);

}  // namespace nimbra
