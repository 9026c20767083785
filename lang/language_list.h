// The installed languages and the change of language while the program runs.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/hot_key_lists.h"
#include "app/program.h"
#include "lang/control_table.h"

namespace nimbra {

// What the language box shows.
struct LanguageList {
  std::vector<std::string> names;
  int selected = -1;  // -1 when the box is empty
};

// Lists "*.lng" of the language folder into `LanguagePaths` (lower-cased paths) and returns the
// display names; the language in use is selected (none when it is not listed).
LanguageList ListLanguages(Program& program);

// The description text of a page (0 to 7); empty for any other number.
std::string PageDescription(const StringTable& strings, int page);

// What the main window does beside the window entries when a language is applied.
struct InterfaceHooks {
  int currentPage = 0;
  // Shows the refilled key lists (their entries may be translated).
  std::function<void(const std::array<KeyListState, 3>&)> showKeyLists;
  // Selects the saved deletion modes again in lists the language may have replaced.
  std::function<void()> reselectDeleteModes;
  // What the pages show from the string table beside their window entries (the autorun page's
  // place names, the Scripts page's counter) in the new language.
  std::function<void()> refreshAutorunNames;
};

// Applies the current language to the main window: strings, window entries, status, page
// header, tray entry, re-alignment and the page buttons' tooltips.
void ReloadInterface(Program& program, LocalisedWindow& mainWindow, const InterfaceHooks& hooks);

// The user picked entry `index` of the language box. While the list is being filled this only
// records the position; picking the language in use does nothing.
void ChangeLanguage(Program& program, LocalisedWindow& mainWindow, int index,
                    const InterfaceHooks& hooks);

}  // namespace nimbra
