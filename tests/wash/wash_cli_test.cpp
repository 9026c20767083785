// The console companion's "wash" and "wipe" verbs: what they print and how they read their
// options.
#include "wash/wash_cli.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/program.h"
#include "app/settings.h"
#include "app/startup.h"
#include "main/program_load.h"
#include "tests/backend.h"
#include "wash/wash_item_names.h"

namespace nimbra {
namespace {

// Runs the console verbs in memory: Run passes the arguments to RunCli, and the tests compare the
// exit code, the lines collected in the console's out and err lists, and what is left on the
// in-memory system. Set-up unchecks every wash option, so a test washes only what it turns on or
// names. The derived fixture adds registry traces, scripts and a settings file for choosing items
// by name. Console lines pile up over several runs, so a test that loops clears them before each
// one.
class WashCliTest : public test::MemoryTest {
 protected:
  void SetUp() override {
    InitProgram(program_);
    program_.settings.WindowsOptions.fill(false);
    program_.settings.IEOptions.fill(false);
    program_.settings.OtherOptions.fill(false);
    program_.settings.BrowserOptions.fill(false);
  }
  int Run(const std::vector<std::string>& args) { return RunCli(program_, args, console_); }

  Program program_{sys()};
  MemoryConsole console_;
};

// One line per event, numbered and timed as the activity log has it.
TEST_F(WashCliTest, WashPrintsEachLineOnce) {
  // With one item checked the wash prints exactly three lines: the start, the item and the end.
  program_.settings.WindowsOptions[5] = true;  // the clipboard
  EXPECT_EQ(kExitOk, Run({"wash", "--yes"}));
  const char* const expected[] = {
      R"(\[1\] \d\d:\d\d:\d\d - Washing\.\.\.)",
      R"(\[2\] \d\d:\d\d:\d\d - Windows: Purge Clipboard \.\.\. OK)",
      R"(\[3\] \d\d:\d\d:\d\d - Washing is finished)",
  };
  // Has to stop the test on a mismatch: the loop runs over the printed lines and would index past
  // the patterns if there were more than three.
  ASSERT_EQ(std::size(expected), console_.out.size());
  for (size_t i = 0; i < console_.out.size(); ++i) {
    // The time varies, hence patterns; regex_match must cover the whole line, so extra text at
    // either end fails too.
    EXPECT_TRUE(std::regex_match(console_.out[i], std::regex(expected[i]))) << console_.out[i];
  }
}

TEST_F(WashCliTest, WipeTakesThePassesInEitherForm) {
  const std::vector<std::string> forms[] = {
      {"wipe", "C:\\d\\f.bin", "--passes", "3", "--yes"},
      {"wipe", "--passes", "3", "C:\\d\\f.bin", "--yes"},
      {"wipe", "C:\\d\\f.bin", "--passes=3", "--yes"},
  };
  for (const auto& args : forms) {
    // The third argument differs in each form ("--passes", "3", "--passes=3"), so it is enough to
    // name the failing one.
    SCOPED_TRACE(args[2]);
    // Put back for each form, because the previous wipe removed it.
    sys().PutFile("C:\\d\\f.bin", "secret");
    console_.out.clear();
    program_.reporter.Log().Clear();
    EXPECT_EQ(kExitOk, Run(args));
    EXPECT_FALSE(sys().Exists("C:\\d\\f.bin"));
    size_t passes = 0;
    // Adds 1 for each line that reports a pass. Without the clearing above, the second form would
    // count the first one's lines as well and reach 6.
    for (const std::string& line : console_.out)
      passes += line.find(" - Pass ") != std::string::npos;
    EXPECT_EQ(3u, passes);
  }
}

// What the wipe could not do as asked ends in a failure exit with the reason on the console.
TEST_F(WashCliTest, WipeFailsWhenTheFileIsNotOverwrittenAndSaysWhy) {
  sys().PutFile("C:\\d\\doc.txt", "kept");
  // Both names share the same bytes, so overwriting through one would destroy the other. The wipe
  // therefore removes this name only, and doc.txt must still read "kept" at the end.
  sys().MakeHardLink("C:\\d\\name.txt", "C:\\d\\doc.txt");
  sys().PutFile("C:\\d\\packed.bin", "data", kAttrArchive | 0x800);
  const struct {
    const char* path;
    const char* says;
  } cases[] = {
      {"C:\\d\\name.txt", "other names of this file exist: only this name was removed"},
      {"C:\\d\\packed.bin", "deleted, could not be overwritten in place"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    console_.out.clear();
    // The file is gone afterwards, yet the exit code is a failure: removal without overwriting is
    // not what was asked for.
    EXPECT_EQ(kExitFailed, Run({"wipe", c.path, "--passes", "2", "--yes"}));
    EXPECT_FALSE(sys().Exists(c.path));
    // Guards the call to back() below, which is undefined on an empty list.
    ASSERT_FALSE(console_.out.empty());
    EXPECT_NE(std::string::npos, console_.out.back().find(c.says)) << console_.out.back();
  }
  EXPECT_EQ("kept", sys().FileBytes("C:\\d\\doc.txt"));
}

// --- Items chosen by name.

constexpr const char* kRunMru = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU";
constexpr const char* kRecentDocs =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs";

// Sets up opposites: recent documents are checked but never named, run history is named but not
// checked, and the scripts Tidy and Clean are paired the same way. Names that were merely added to
// the stored choice, or ignored, would therefore show.
class WashItemsCliTest : public WashCliTest {
 protected:
  void SetUp() override {
    // Comes first, since it unchecks all options and would undo the one set next.
    WashCliTest::SetUp();
    program_.settings.WindowsOptions[0] = true;  // the recent documents, checked but not named
    for (const char* key : {kRunMru, kRecentDocs}) {
      sys().RegCreateKey(kHkeyCurrentUser, key);
      sys().RegSetValue(kHkeyCurrentUser, key, "a", RegValue{kRegSz, "trace"});
    }
    sys().PutFile(program_.values.ScriptsFolder + "Tidy.txt", "");
    sys().PutFile(program_.values.ScriptsFolder + "Clean.txt", "");
    SaveScriptSelection(program_, {"Tidy"});
    // Records the script's name in place of running it, so the script files can stay empty.
    program_.wash.runScript = [this](Program&, const std::string& name) { ran_.push_back(name); };
    // Written last, so no earlier set-up step can alter the bytes that a test later compares.
    sys().PutFile(program_.values.SettingsFile, kSettings);
  }
  bool Has(const char* key) { return sys().RegOpenKey(kHkeyCurrentUser, key, false) == kOk; }
  // Joins all output lines and then all error lines; the order in which the two were mixed is
  // lost.
  std::string Printed() const {
    std::string all;
    for (const std::string& line : console_.out) all += line + "\n";
    for (const std::string& line : console_.err) all += line + "\n";
    return all;
  }

  static constexpr const char* kSettings = "[Windows]\r\nOption_0=1\r\nOption_1=0\r\n";
  std::vector<std::string> ran_;
};

TEST_F(WashItemsCliTest, ListItemsNamesEveryItemWithItsMarkThenTheScripts) {
  program_.settings.BrowserOptions[6] = true;
  EXPECT_EQ(kExitOk, Run({"wash", "--list-items"}));
  const std::vector<std::string>& out = console_.out;
  // The two extra lines are the scripts, listed after the built-in items and in alphabetical
  // order, although Tidy was created first.
  ASSERT_EQ(WashItemNames().size() + 2, out.size());
  EXPECT_EQ("[x] windows.recent-docs        Windows: Recent documents list", out[0]);
  EXPECT_EQ("[ ] windows.run-history        Windows: Run history", out[1]);
  // The space at the end of each text makes sure the name ends there and is not the start of a
  // longer one.
  for (const char* line : {"[x] firefox.cookies ", "[ ] chromium.cookies "}) {
    EXPECT_NE(std::string::npos, Printed().find(line)) << line;
  }
  EXPECT_EQ("[ ] script.Clean               Scripts: Clean", out[out.size() - 2]);
  EXPECT_EQ("[x] script.Tidy                Scripts: Tidy", out.back());
  EXPECT_TRUE(Has(kRunMru));
}

TEST_F(WashItemsCliTest, ItemsWashTheNamedItemsAndScriptsAloneAndLeaveTheSettingsFile) {
  // Also covers the reading of the list: the blank after the comma is dropped, and "script.clean"
  // finds the script Clean whatever the case.
  EXPECT_EQ(kExitOk, Run({"wash", "--items", "windows.run-history, script.clean", "--yes"}));
  EXPECT_FALSE(Has(kRunMru));
  EXPECT_TRUE(Has(kRecentDocs));
  EXPECT_EQ((std::vector<std::string>{"Clean"}), ran_);
  const std::string printed = Printed();
  EXPECT_NE(std::string::npos, printed.find(" - Windows: Run history ... OK")) << printed;
  EXPECT_EQ(std::string::npos, printed.find("Recent documents")) << printed;
  // The choice by name holds for this run only and must not reach the saved options.
  EXPECT_EQ(kSettings, sys().FileBytes(program_.values.SettingsFile));
}

TEST_F(WashItemsCliTest, ItemsWithPreviewShowTheNamedItemsAndChangeNothing) {
  EXPECT_EQ(kExitOk, Run({"wash", "--preview", "--items=windows.run-history"}));
  EXPECT_TRUE(Has(kRunMru));
  const std::string printed = Printed();
  EXPECT_NE(std::string::npos, printed.find("Run history")) << printed;
  EXPECT_EQ(std::string::npos, printed.find("Recent documents")) << printed;
  // The preview may list registry paths as well as captions, so the key's own name is looked for
  // too.
  EXPECT_EQ(std::string::npos, printed.find("RecentDocs")) << printed;
  EXPECT_TRUE(ran_.empty()) << "the selected script is not named";
}

// A usage error washes nothing, and says what was wrong.
TEST_F(WashItemsCliTest, UsageErrorsWashNothing) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"wash", "--items", "windows.run-history,windows.tmp,script.tidy.txt", "--yes"},
       "nimbra-cli wash: unknown items \"windows.tmp\", \"script.tidy.txt\"; nothing was washed"},
      {{"wash", "--items", " , ", "--yes"}, "nimbra-cli wash: --items names no item"},
      {{"wash", "--yes", "--items"}, "nimbra-cli wash: --items needs a value"},
      {{"wash", "--list-items", "--items", "windows.temp"}, "--list-items goes alone"},
      {{"wash", "--items", "windows.temp", "--from-list", "C:\\l.txt"}, "--from-list alone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    console_.out.clear();
    console_.err.clear();
    EXPECT_EQ(kExitUsage, Run(c.args));
    EXPECT_TRUE(console_.out.empty()) << Printed();
    ASSERT_EQ(1u, console_.err.size());
    EXPECT_NE(std::string::npos, console_.err[0].find(c.says)) << console_.err[0];
  }
  // One check after the loop covers all the cases: a key removed by an earlier one would still be
  // missing here.
  EXPECT_TRUE(Has(kRunMru));
  EXPECT_TRUE(ran_.empty());
}

}  // namespace
}  // namespace nimbra
