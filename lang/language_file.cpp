// The language file in use: its string table, its [Info] section and its window sections.
#include "lang/language_file.h"

#include <memory>

#include "app/paths.h"
#include "app/profile_document.h"
#include "app/text.h"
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

int LanguageFileCodePage(const std::string& bytes) {
  // The section and key names are ASCII in every code page a language file may use.
  const ProfileSnapshot file(std::make_shared<const ProfileDocument>(Windows1252ToUtf8(bytes)));
  const std::string charset = file.GetString(kInfoSection, "Charset", "", kLangInfoLength);
  return charset.empty() ? 0 : CharsetCodePage(CharsetNumber(charset));
}

void DecodeLanguageFiles(Program& program) {
  System& system = program.system;
  program.profileFiles.SetDecoder(
      [&system](const std::string& path, const std::string& bytes, std::string* text) {
        if (!EndsWithNoCase(path, ".lng")) return false;
        const int codePage = LanguageFileCodePage(bytes);
        return codePage != 0 && system.FromCodePage(bytes, codePage, text);
      });
}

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

std::string MainHelpFolder(const Program& program) { return program.values.DataFolder + "Help\\"; }

void UpdateHelpFolders(Program& program) {
  const std::string help = MainHelpFolder(program);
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
