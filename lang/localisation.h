// The program's language state: the language in use, the language list, the help and tip
// folders, and the flags other units test while a language is being applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nimbra {

inline constexpr int kDefaultCharset = 1;

// A tooltip that the language file gave a control of the main window.
struct LanguageTooltip {
  intptr_t window = 0;
  std::string text;
};

struct Localisation {
  std::string LanguageName;
  int LanguageCharset = kDefaultCharset;
  // Lower-cased paths of the languages in the language box, in the box's order.
  std::vector<std::string> LanguagePaths;
  int CurrentLanguageIndex = -1;
  bool LanguageListFilling = false;
  // Raised while a window's entries are being applied: the autorun list ignores check changes.
  bool Localising = false;
  // Registered again at each later activation of the main window; cleared on a language change.
  std::vector<LanguageTooltip> MainTooltips;
  // With a trailing "\".
  std::string HelpFolder;
  std::string TipsFolder;
};

}  // namespace nimbra
