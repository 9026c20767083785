// The language file in use: its string table, its [Info] section and its window sections.
#pragma once

#include <string>

#include "app/program.h"
#include "lang/control_table.h"

namespace nimbra {

// The section of a language file that holds the string table.
inline constexpr const char* kStringsSection = "Strings";
inline constexpr const char* kInfoSection = "Info";
inline constexpr size_t kLangInfoLength = 128;

// Language files are read in the code page their [Info] Charset names, whatever the system's
// own is; a file naming the default set, or a code page the system lacks, is read in the
// system's. Set up once for the program's profile engine.
void DecodeLanguageFiles(Program& program);
// The code page of a language file's bytes, from its Charset entry; 0 for the system's own.
int LanguageFileCodePage(const std::string& bytes);

// Reads the whole string table from the language file in use (defaults where it names nothing).
void LoadStrings(Program& program);
// Reads only the wash texts, as every wash does when it starts.
void LoadWashStrings(Program& program);

// A key of section "Info" of the language file in use.
std::string ReadLangInfo(Program& program, const std::string& key, const std::string& defaultText,
                         size_t maxLen = kLangInfoLength);
// `LanguageName` and `LanguageCharset` from the language file in use.
void LoadLanguageInfo(Program& program);
// `HelpFolder` and `TipsFolder`: the data folder's "Help\" with the language's subfolders.
void UpdateHelpFolders(Program& program);
// The data folder's "Help\", which holds every page in English.
std::string MainHelpFolder(const Program& program);

// Applies the window's section of the language file in use to the window. The main window's
// tooltips are kept in `MainTooltips`.
void ApplyLanguage(Program& program, LocalisedWindow& window);

}  // namespace nimbra
