// The sample scripts of the data folder: complete headers, only known commands, and each cleans
// what its description promises and nothing beside it. They read the source tree, which the test
// prefix under Wine does not map, so they run natively only.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/memory_system.h"
#include "app/program.h"
#include "app/text.h"
#include "scripts/script_file.h"
#include "scripts/script_runner.h"

namespace nimbra {
namespace {

namespace fs = std::filesystem;

// Copies the sample scripts from the source tree into an in-memory system, then checks them first
// as text and then by running them. SetUp fills names_ from the folder itself, so both tests take
// in a newly added script without a list to update. The second test plants traces next to similar
// items that must survive, runs the scripts one after another and looks at what is left. The
// folder is found from __FILE__, three levels up, so that path must still lead to the source tree
// when the tests run.
const fs::path kScripts =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "Scripts";
const std::string kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
const std::string kAppData = "C:\\Users\\Ann\\AppData\\Roaming";

class ShippedScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops here when the folder is missing, because iterating over it would throw; a fatal
    // failure in SetUp also skips the test's body.
    ASSERT_TRUE(fs::is_directory(kScripts)) << kScripts;
    // Ends in a backslash because file names are appended to it directly.
    program_.values.ScriptsFolder = "C:\\Nimbra\\Data\\Scripts\\";
    program_.settings.ScriptDeleteMode = 0;
    for (const auto& entry : fs::directory_iterator(kScripts)) {
      // Read as raw bytes, so the line endings reach the script parser as they are in the file.
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      system_.PutFile(program_.values.ScriptsFolder + entry.path().filename().string(),
                      bytes.str());
      // The name without its extension, which is the form ScriptFilePath and RunScript are given.
      names_.push_back(entry.path().stem().string());
    }
    // Puts the roaming folder in the registry of the simulated user, matching the paths under
    // kAppData planted by the second test.
    system_.RegCreateKey(kHkeyCurrentUser, kExplorer + "\\Shell Folders");
    system_.RegSetValue(kHkeyCurrentUser, kExplorer + "\\Shell Folders", "AppData",
                        RegValue{kRegSz, kAppData});
    system_.SetEnvironment("TMP", "C:\\Users\\Ann\\AppData\\Local\\Temp");
  }
  // False when either the value or its whole key is missing, so a key that must survive needs its
  // own check.
  bool HasValue(const std::string& key, const std::string& name) {
    RegValue value;
    return system_.RegQueryValue(kHkeyCurrentUser, key, name, &value) == kOk;
  }

  // Declared before program_, which is built on it and is therefore destroyed first.
  MemorySystem system_;
  Program program_{system_};
  std::vector<std::string> names_;
};

TEST_F(ShippedScriptsTest, HeadersAndCommandsAreComplete) {
  // Without this, an empty folder would let the loops below pass without checking anything.
  ASSERT_GE(names_.size(), 2u);
  // The three header words and the six commands. The comparison is exact, so the parsed word has
  // to come out in lower case.
  const std::vector<std::string> words = {"author", "version", "description", "file", "folder",
                                          "regval", "regkey",  "alert",       "log"};
  for (const std::string& name : names_) {
    const ScriptHeader header = ReadScriptHeader(program_, ScriptFilePath(program_, name));
    // "[unknown]" stands in a header for an entry that the script does not give.
    EXPECT_NE("[unknown]", header.author) << name;
    EXPECT_NE("[unknown]", header.version) << name;
    EXPECT_NE("[unknown]", header.description) << name;
    std::string text;
    ReadScriptText(program_, ScriptFilePath(program_, name), &text);
    for (const std::string& line : SplitScriptLines(text)) {
      const ScriptLine parsed = ParseScriptLine(line);
      // Comments and blank lines carry no command to check.
      if (parsed.comment || parsed.word.empty()) continue;
      EXPECT_NE(words.end(), std::find(words.begin(), words.end(), parsed.word))
          << name << ": " << line;
    }
  }
}

TEST_F(ShippedScriptsTest, EachCleansWhatItSays) {
  const std::string typed = kExplorer + "\\TypedPaths";
  const std::string words = kExplorer + "\\WordWheelQuery";
  system_.RegCreateKey(kHkeyCurrentUser, typed);
  // A subkey, which is expected to go while the key above it stays.
  system_.RegCreateKey(kHkeyCurrentUser, words + "\\{folder}");
  // url12 checks that names with more than one digit go too; Keep shares the key and must survive.
  for (const char* name : {"url1", "url12", "Keep"}) {
    system_.RegSetValue(kHkeyCurrentUser, typed, name, RegValue{kRegSz, "C:\\x"});
  }
  for (const char* name : {"0", "MRUListEx"}) {
    system_.RegSetValue(kHkeyCurrentUser, words, name, RegValue{kRegBinary, "x"});
  }
  const std::string recent = kAppData + "\\Microsoft\\Windows\\Recent\\";
  system_.PutFile(recent + "AutomaticDestinations\\1b4dd67f29cb1962.automaticDestinations-ms", "j");
  system_.PutFile(recent + "CustomDestinations\\28c8b86deab549a1.customDestinations-ms", "j");
  // Shares the folder of a file that is to be deleted, so clearing the folder as a whole would be
  // noticed.
  system_.PutFile(recent + "AutomaticDestinations\\keep.txt", "k");
  const std::string wer = "C:\\Users\\Ann\\AppData\\Local\\Microsoft\\Windows\\WER\\";
  system_.PutFile(wer + "ReportArchive\\AppCrash_x\\Report.wer", "r");
  system_.PutFile(wer + "ReportQueue\\AppHang_y\\memory.hdmp", "r");
  // Lies directly in ReportArchive, not in a report's own folder, and so has to stay.
  system_.PutFile(wer + "ReportArchive\\stray.txt", "k");
  // In the folder that the TMP variable was set to in SetUp.
  system_.PutFile("C:\\Users\\Ann\\AppData\\Local\\Temp\\app.dmp", "d");

  // All scripts run before anything is checked, so one that removes what another should leave is
  // caught as well. The directory gives names in no fixed order, so the result must not depend on
  // it.
  for (const std::string& name : names_) {
    const ScriptOutcome outcome = RunScript(program_, name, true);
    EXPECT_TRUE(outcome.read) << name;
    // Finding nothing to delete may not count as an error either, since not every script has to
    // match something planted here.
    EXPECT_EQ(0, outcome.errors) << name;
  }
  EXPECT_FALSE(HasValue(typed, "url1"));
  EXPECT_FALSE(HasValue(typed, "url12"));
  EXPECT_TRUE(HasValue(typed, "Keep"));
  EXPECT_FALSE(HasValue(words, "0"));
  EXPECT_FALSE(HasValue(words, "MRUListEx"));
  EXPECT_NE(kOk, system_.RegOpenKey(kHkeyCurrentUser, words + "\\{folder}", false));
  // The key itself must remain, which the two value checks above could not tell.
  EXPECT_EQ(kOk, system_.RegOpenKey(kHkeyCurrentUser, words, false));
  EXPECT_FALSE(
      system_.Exists(recent + "AutomaticDestinations\\1b4dd67f29cb1962.automaticDestinations-ms"));
  EXPECT_FALSE(
      system_.Exists(recent + "CustomDestinations\\28c8b86deab549a1.customDestinations-ms"));
  EXPECT_TRUE(system_.Exists(recent + "AutomaticDestinations\\keep.txt"));
  EXPECT_FALSE(system_.Exists(wer + "ReportArchive\\AppCrash_x"));
  EXPECT_FALSE(system_.Exists(wer + "ReportQueue\\AppHang_y"));
  EXPECT_TRUE(system_.Exists(wer + "ReportArchive\\stray.txt"));
  EXPECT_FALSE(system_.Exists("C:\\Users\\Ann\\AppData\\Local\\Temp\\app.dmp"));
}

}  // namespace
}  // namespace nimbra
#endif  // _WIN32
