// The names by which the console companion lists and chooses wash items: one stable name for each
// item of the catalogue, kept apart from the catalogue and keyed by the item's settings array and
// check box, and "script." + name for each wash script. The names are part of the console's
// interface: an item keeps its name for good, whatever its caption or place in the run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wash/wash_catalogue.h"

namespace nimbra {

class Program;

struct WashItemName {
  OptionArray options;
  int checkBox;
  const char* name;
};

// Every catalogue item's name.
const std::vector<WashItemName>& WashItemNames();

// The name of the catalogue item with this check box; empty when it has none.
std::string NameOfWashItem(OptionArray options, int checkBox);

// Dot-separated lower-case words of letters and digits, each word perhaps joined by hyphens:
// "windows.temp", "office.photo-editor".
bool IsWellFormedWashItemName(std::string_view name);

// The wash scripts are named by this prefix and their script name.
inline constexpr std::string_view kScriptItemPrefix = "script.";

// A wash script as the console lists and chooses it.
struct WashScriptChoice {
  std::string name;  // the script's name, as the Scripts page shows it
  bool checked = false;
};

struct ListedWashItem {
  std::string name;
  std::string caption;  // group and item, as the wash lines show them
  bool checked = false;
};

// Every catalogue item in run order with its checked state in the settings, then the scripts.
std::vector<ListedWashItem> ListWashItems(Program& program,
                                          const std::vector<WashScriptChoice>& scripts);

// Makes the run take exactly the named items and scripts: the settings model (never saved by the
// console) checks the named catalogue items and no other, options that are no items keep their
// value, and the run takes the named scripts, in the order of `scripts`, instead of the selection
// file. Names compare without regard to letter case. Changes nothing and returns the names that
// name nothing when there are such.
std::vector<std::string> ChooseWashItems(Program& program, const std::vector<std::string>& names,
                                         const std::vector<WashScriptChoice>& scripts);

}  // namespace nimbra
