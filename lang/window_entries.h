// Window entries of a language file: "target=value" lines that set the captions, lists,
// tooltips and font character sets of a window's named controls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lang/control_table.h"
#include "lang/localisation.h"

namespace nimbra {

// The character-set number of a name ("RUSSIAN_CHARSET", in any letter case) or of a number
// given directly; any other text reads as a number, so an unknown name gives 0.
int CharsetNumber(std::string_view text);
// The Windows code page a character set's texts are written in; 0 for the system's own (the
// default and symbol sets, and numbers no code page stands for).
int CharsetCodePage(int charset);

enum class EntryIndex { kNone, kOne, kAll };

// Where an entry goes: a control (or the window itself when `control` is empty), maybe one or
// every element of a control array, and a property. Names and property are lower-cased.
struct WindowEntryTarget {
  std::string control;
  EntryIndex index = EntryIndex::kNone;
  int element = 0;
  std::string property;
};

// Splits a line into its target and value; false for comments, lines without "=" and targets
// that name nothing ("(2).caption", "name(x)", "name(1", ...).
bool ParseWindowEntry(std::string_view line, WindowEntryTarget* target, std::string* value);

// The items of a "list" value: separated by ";", with "%scolon" standing for a literal ";".
std::vector<std::string> ListItems(std::string_view value);

// The language being applied.
struct LanguageInfo {
  std::string name;
  int charset = kDefaultCharset;
};

// Applies the entries in order. Entries whose control is unknown or whose property does not fit
// are skipped. Tooltips given are appended to `keptTooltips` when it is not null.
void ApplyWindowEntries(LocalisedWindow& window, const std::vector<std::string>& lines,
                        const LanguageInfo& language, std::vector<LanguageTooltip>* keptTooltips);

// The longest section text a window's entries are read from, in characters, and what remains of
// a section that does not fit: its entries up to the last complete one.
inline constexpr size_t kWindowSectionBuffer = 32767;
std::vector<std::string> CompleteEntries(const std::vector<std::string>& fitted,
                                         const std::vector<std::string>& whole);

}  // namespace nimbra
