// The language file in use: its string table.
#include "lang/language_file.h"

namespace nimbra {
namespace {

// Longer than any text the table keeps, so the table's own limits decide.
constexpr size_t kStringBuffer = 32768;

StringLookup LanguageStrings(Program& program) {
  const std::string file = program.settings.LanguageFile;
  ProfileFiles& files = program.profileFiles;
  return [&files, file](const std::string& key, std::string* value) {
    if (!files.HasKey(file, kStringsSection, key)) return false;
    *value = files.GetString(file, kStringsSection, key, "", kStringBuffer);
    return true;
  };
}

}  // namespace

void LoadStrings(Program& program) { program.strings.Load(LanguageStrings(program)); }

void LoadWashStrings(Program& program) { program.strings.Load(LanguageStrings(program), "Wash_"); }

}  // namespace nimbra
