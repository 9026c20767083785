// The shipped data folder: both language files complete and alike, every string key the code
// asks for defined, every help topic on an existing page and the tips readable in both languages.
//
// The files are read from the source tree, which only the native run can reach (the Wine test
// prefix maps no host drive); they are copied into the substitute and read through the program.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/file_search.h"
#include "app/memory_system.h"
#include "app/program.h"
#include "app/text.h"
#include "lang/help.h"
#include "lang/language_file.h"
#include "lang/language_list.h"
#include "lang/tips.h"
#include "lang/window_entries.h"

namespace nimbra {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(__FILE__).parent_path().parent_path().parent_path();
constexpr const char* kDataFolder = "C:\\Nimbra\\Data\\";
const char* const kLanguages[] = {"default.lng", "deutsch.lng"};
const char* const kWindows[] = {"frmMain",       "frmCookies", "frmNSProfiles", "frmOperaProfiles",
                                "frmAutorunAdd", "frmScript",  "frmLock",       "frmPassword",
                                "frmAbout",      "frmTip",     "frmPreview",    "frmSiteKeep",
                                "frmCryptChosen", "frmWash"};

// Reads in binary so that CR LF and 8-bit characters arrive unchanged. A file that cannot be
// opened gives an empty string, so the failure shows up only in the checks that use the content.
std::string HostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class ShippedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root is found from the path this file was compiled with, so that path must still be
    // valid from the working directory when the test runs.
    const fs::path data = kSourceRoot / "data";
    ASSERT_TRUE(fs::is_directory(data)) << data;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
      if (!entry.is_regular_file()) continue;
      const std::string relative = fs::relative(entry.path(), data).string();
      // For example, "Lang/default.lng" on the host becomes "C:\Nimbra\Data\Lang\default.lng".
      // Folders are skipped above and exist only through the files in them.
      system_.PutFile(kDataFolder + ReplaceAll(relative, "/", "\\"), HostFile(entry.path()));
    }
    ProgramValues& v = program_.values;
    v.DataFolder = kDataFolder;
    v.LangFolder = v.DataFolder + "Lang\\";
  }
  std::string LangFile(const char* name) { return LowerCase(program_.values.LangFolder + name); }
  // "key=value" lines of a section, keyed by the part before "=".
  std::map<std::string, std::string> Section(const char* language, const char* section) {
    std::map<std::string, std::string> entries;
    // SIZE_MAX asks for the section without the length limit that applies to windows. Keys are put
    // in lower case so that both languages can be compared whatever their spelling, a line without
    // "=" becomes a key with an empty value, and of two equal keys the later one wins.
    for (const std::string& line :
         program_.profileFiles.GetSection(LangFile(language), section, SIZE_MAX)) {
      const size_t equals = line.find('=');
      entries[LowerCase(line.substr(0, equals))] =
          equals == std::string::npos ? std::string() : line.substr(equals + 1);
    }
    return entries;
  }
  void UseLanguage(const char* language) {
    // The language file must be set first, because the help and tips folders depend on the
    // subfolders it names.
    program_.settings.LanguageFile = LangFile(language);
    UpdateHelpFolders(program_);
  }

  // The program keeps working on this system, so it must be declared first: members are built in
  // this order and destroyed in reverse.
  MemorySystem system_;
  Program program_{system_};
};

// Collects each "%" with the character after it, so "%1 of %2" gives "%1" and "%2". As a set it
// ignores order and repeats, which leaves a translation free to arrange them differently.
std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> found;
  for (size_t pos = text.find('%'); pos != std::string::npos; pos = text.find('%', pos + 1)) {
    found.insert(text.substr(pos, 2));
  }
  return found;
}

TEST_F(ShippedDataTest, TheEnglishFileHoldsEveryStringWithItsDefault) {
  for (const StringKey& key : StringKeys()) {
    std::string value;
    ASSERT_TRUE(
        program_.profileFiles.FindValue(LangFile("default.lng"), kStringsSection, key.name, &value))
        << key.name;
    // The value is compared as it stands in the file, before escapes are expanded, so a changed
    // default has to be written in the same form in both places.
    EXPECT_EQ(key.defaultText, value) << key.name;
  }
}

TEST_F(ShippedDataTest, EveryStringKeyTheCodeAsksForHasADefault) {
  std::set<std::string> known;
  for (const StringKey& key : StringKeys()) known.insert(key.name);
  // Finds calls with a literal key on "strings" or "strings_". A key that is put together at run
  // time or passed in a variable does not match and is not checked here.
  const std::regex use(R"re(strings_?\.Text\("([A-Za-z0-9_ ]+)"\))re");
  for (const char* folder :
       {"app", "lang", "wash", "scripts", "protect", "autorun", "lock", "ui"}) {
    if (!fs::is_directory(kSourceRoot / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      const std::string source = HostFile(entry.path());
      for (std::sregex_iterator it(source.begin(), source.end(), use), end; it != end; ++it) {
        // Blanks around the key in the source are ignored, as the key is trimmed before it is
        // looked up.
        EXPECT_TRUE(known.count(Trim((*it)[1].str())) > 0)
            << (*it)[1].str() << " in " << entry.path().string();
      }
    }
  }
}

TEST_F(ShippedDataTest, BothLanguagesDefineTheSameKeysAndTargets) {
  std::vector<std::string> sections = {kInfoSection, kStringsSection};
  sections.insert(sections.end(), std::begin(kWindows), std::end(kWindows));
  for (const std::string& section : sections) {
    const auto english = Section("default.lng", section.c_str());
    const auto german = Section("deutsch.lng", section.c_str());
    EXPECT_FALSE(english.empty()) << section;
    std::vector<std::string> englishKeys;
    std::vector<std::string> germanKeys;
    for (const auto& entry : english) englishKeys.push_back(entry.first);
    for (const auto& entry : german) germanKeys.push_back(entry.first);
    // Both maps are sorted by key, so the order of the entries in the files does not matter, only
    // which keys there are.
    EXPECT_EQ(englishKeys, germanKeys) << section;
    for (const auto& [key, value] : german) {
      if (section == kStringsSection) {
        // A translation must use the same placeholders as the English text, or a value would be
        // left out or a "%" sequence would stay visible.
        EXPECT_EQ(Placeholders(english.at(key)), Placeholders(value)) << key;
      }
      // The profile reader would take such quotes away.
      EXPECT_FALSE(value.size() > 1 && value.front() == '"' && value.back() == '"') << key;
    }
  }
}

TEST_F(ShippedDataTest, EveryTextFitsItsKeyAndEveryWindowEntryHasAKnownTarget) {
  const std::set<std::string> properties = {"caption", "_default", "charset", "tooltip", "list"};
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    program_.settings.LanguageFile = LangFile(language);
    // LoadStrings reads the file named in the settings, so the language is set just before it.
    LoadStrings(program_);
    for (const auto& [key, value] : Section(language, kStringsSection)) {
      // Section returns its keys in lower case, so the names in the table are lowered for the
      // comparison too.
      const auto known = std::find_if(StringKeys().begin(), StringKeys().end(),
                                      [&](const StringKey& k) { return LowerCase(k.name) == key; });
      ASSERT_NE(StringKeys().end(), known) << key;
      // An empty value in the file would fail here as well, because the table then gives the
      // default text instead.
      EXPECT_EQ(ExpandStringEscapes(value), program_.strings.Text(known->name)) << key;
    }
    for (const char* window : kWindows) {
      for (const std::string& line :
           program_.profileFiles.GetSection(LangFile(language), window, SIZE_MAX)) {
        WindowEntryTarget target;
        std::string value;
        ASSERT_TRUE(ParseWindowEntry(line, &target, &value)) << window << ": " << line;
        // A misspelt property can still parse as an entry, so its name is checked against the
        // known ones separately.
        EXPECT_TRUE(properties.count(target.property) > 0) << window << ": " << line;
      }
    }
  }
}

TEST_F(ShippedDataTest, HelpAndTipsResolveInBothLanguages) {
  const std::pair<const char*, const char*> languages[] = {{"default.lng", "English"},
                                                           {"deutsch.lng", "Deutsch"}};
  for (const auto& [language, name] : languages) {
    SCOPED_TRACE(language);
    UseLanguage(language);
    LoadLanguageInfo(program_);
    EXPECT_EQ(name, program_.localisation.LanguageName);
    for (const char* topic : kHelpTopics) {
      const HelpPage page = ResolveHelpTopic(program_, topic);
      EXPECT_FALSE(page.folder.empty()) << topic << ": " << page.fileName;
    }
    // German users read the German page of the browsers, and English where none is German.
    if (std::string(name) == "Deutsch") {
      EXPECT_EQ(kDataFolder + std::string("Help\\Deutsch\\"),
                ResolveHelpTopic(program_, "BROWSERS").folder);
      EXPECT_EQ(kDataFolder + std::string("Help\\"), ResolveHelpTopic(program_, "WIPE").folder);
    }
    TipSelection selection;
    ASSERT_TRUE(ChooseTip(program_, &selection));
    EXPECT_EQ(program_.localisation.TipsFolder + kTipsFile, selection.file);
    EXPECT_GE(selection.total, 20);
    for (int number = 1; number <= selection.total; ++number) {
      EXPECT_FALSE(TipText(program_, selection.file, number).empty()) << number;
    }
  }
  std::vector<std::string> names = ListLanguages(program_).names;
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"Deutsch", "English"}), names);
}

// A page in a language's folder links to the others where they are: the browser opening it knows
// nothing of the program's fallback to the main folder.
TEST_F(ShippedDataTest, EveryLinkOfAHelpPageLeadsToAShippedFile) {
  const fs::path help = kSourceRoot / "data" / "Help";
  const std::regex link(R"re(href="([^"#:]+)(#[^"]*)?")re");
  for (const auto& entry : fs::recursive_directory_iterator(help)) {
    if (entry.path().extension() != ".htm") continue;
    const std::string page = HostFile(entry.path());
    for (std::sregex_iterator it(page.begin(), page.end(), link), end; it != end; ++it) {
      EXPECT_TRUE(fs::is_regular_file(entry.path().parent_path() / (*it)[1].str()))
          << (*it)[1].str() << " in " << entry.path().string();
    }
  }
}

}  // namespace
}  // namespace nimbra

#endif  // _WIN32
