// The catalogue of wash items: groups and items in run order, the settings that check them, their
// captions and their washers.
#pragma once

#include <string>
#include <vector>

#include "wash/wash_run.h"

namespace nimbra {

// Which settings array checks the items of a group.
enum class OptionArray { kWindows, kIE, kOther, kBrowsers };

// How a group runs its items.
enum class GroupKind {
  kPlain,          // each checked item once
  kNSProfiles,     // once per selected Netscape/Mozilla profile folder
  kOperaProfiles,  // once per selected Opera profile folder
  kOffice,         // with the Office version found in the registry
  kBrowsers,       // once per profile of each of today's browsers found, its family's items
};

struct WashItemEntry {
  int checkBox;             // index in the group's settings array
  const char* captionKey;   // string-table key of the caption
  Washer washer;            // empty while no washer exists for the item
  bool fillLocked = false;  // receives the state of "Fill locked files with zeroes"
  bool xpOnly = false;      // runs only on Windows XP and later
  bool clipboard = false;   // emptied by the run itself
  bool everyOfficeVersion = false;  // an Office item that finds its versions by itself
};

struct WashGroupEntry {
  const char* captionKey;
  OptionArray options;
  GroupKind kind;
  std::vector<WashItemEntry> items;
};

// The groups before the scripts, in run order.
const std::vector<WashGroupEntry>& WashCatalogue();

// The check box of "Fill locked files with zeroes" on the Internet Explorer page.
constexpr int kFillLockedCheckBox = 6;

}  // namespace nimbra
