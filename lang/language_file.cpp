// The language file in use: its string table, its [Info] section and its window sections.
#include "lang/language_file.h"

#include "app/paths.h"
#include "lang/window_entries.h"

namespace nimbra {
namespace {

// Longer than any text the table keeps, so the table's own limits decide.
constexpr size_t kStringBuffer = 32768;
constexpr const char* kMainWindowName = "frmMain";

// The file is looked at on the disk once for the whole table, not once for each of its keys.
StringLookup LanguageStrings(Program& program) {
  const ProfileSnapshot file = program.profileFiles.Snapshot(program.settings.LanguageFile);
  return [file](const std::string& key, std::string* value) {
    if (!file.FindValue(kStringsSection, key, nullptr)) return false;
    *value = file.GetString(kStringsSection, key, "", kStringBuffer);
    return true;
  };
}

}  // namespace

void LoadStrings(Program& program) { program.strings.Load(LanguageStrings(program)); }

void LoadWashStrings(Program& program) { program.strings.Load(LanguageStrings(program), "Wash_"); }

std::string ReadLangInfo(Program& program, const std::string& key, const std::string& defaultText,
                         size_t maxLen) {
  program.profile.SelectProfile(program.settings.LanguageFile, kInfoSection);
  return program.profile.ReadText(key, defaultText, maxLen);
}

void LoadLanguageInfo(Program& program) {
  Localisation& state = program.localisation;
  state.LanguageCharset = CharsetNumber(ReadLangInfo(program, "Charset", "DEFAULT_CHARSET"));
  state.LanguageName = ReadLangInfo(program, "Language", BaseNameOf(program.settings.LanguageFile));
}

void UpdateHelpFolders(Program& program) {
  const std::string help = program.values.DataFolder + "Help\\";
  program.localisation.HelpFolder =
      WithTrailingSlash(help + ReadLangInfo(program, "HelpSubDir", ""));
  program.localisation.TipsFolder =
      WithTrailingSlash(help + ReadLangInfo(program, "TipsSubDir", ""));
}

void ApplyLanguage(Program& program, LocalisedWindow& window) {
  Localisation& state = program.localisation;
  state.Localising = true;
  const std::string name = window.Name();
  const bool isMain = name == kMainWindowName;

  const ProfileSnapshot file = program.profileFiles.Snapshot(program.settings.LanguageFile);
  const std::vector<std::string> lines =
      CompleteEntries(file.GetSection(name, kWindowSectionBuffer), file.GetSection(name, SIZE_MAX));
  if (!lines.empty()) {
    LoadLanguageInfo(program);
    ApplyWindowEntries(window, lines, LanguageInfo{state.LanguageName, state.LanguageCharset},
                       isMain ? &state.MainTooltips : nullptr);
  }
  state.Localising = false;
}

}  // namespace nimbra
