// The console companion's "wash" and "wipe" verbs: what they print and how they read their
// options.
#include "wash/wash_cli.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/program.h"
#include "app/startup.h"
#include "main/program_load.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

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
  program_.settings.WindowsOptions[5] = true;  // the clipboard
  EXPECT_EQ(kExitOk, Run({"wash", "--yes"}));
  const char* const expected[] = {
      R"(\[1\] \d\d:\d\d:\d\d - Washing\.\.\.)",
      R"(\[2\] \d\d:\d\d:\d\d - Windows: Purge Clipboard \.\.\. OK)",
      R"(\[3\] \d\d:\d\d:\d\d - Washing is finished)",
  };
  ASSERT_EQ(std::size(expected), console_.out.size());
  for (size_t i = 0; i < console_.out.size(); ++i) {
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
    SCOPED_TRACE(args[2]);
    sys().PutFile("C:\\d\\f.bin", "secret");
    console_.out.clear();
    program_.reporter.Log().Clear();
    EXPECT_EQ(kExitOk, Run(args));
    EXPECT_FALSE(sys().Exists("C:\\d\\f.bin"));
    size_t passes = 0;
    for (const std::string& line : console_.out)
      passes += line.find(" - Pass ") != std::string::npos;
    EXPECT_EQ(3u, passes);
  }
}

// What the wipe could not do as asked ends in a failure exit with the reason on the console.
TEST_F(WashCliTest, WipeFailsWhenTheFileIsNotOverwrittenAndSaysWhy) {
  sys().PutFile("C:\\d\\doc.txt", "kept");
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
    EXPECT_EQ(kExitFailed, Run({"wipe", c.path, "--passes", "2", "--yes"}));
    EXPECT_FALSE(sys().Exists(c.path));
    ASSERT_FALSE(console_.out.empty());
    EXPECT_NE(std::string::npos, console_.out.back().find(c.says)) << console_.out.back();
  }
  EXPECT_EQ("kept", sys().FileBytes("C:\\d\\doc.txt"));
}

}  // namespace
}  // namespace nimbra
