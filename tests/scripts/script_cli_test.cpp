// The console companion's "script" verb: the list with selection marks and headers, runs with
// their exit codes, and usage errors.
#include "scripts/script_cli.h"

#include <gtest/gtest.h>

#include "app/cli.h"
#include "app/program.h"
#include "app/settings.h"
#include "scripts/script_file.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

// Runs the console companion's script verb on files and a console held in memory. SetUp lays out
// two scripts and two junk files. Run hands the arguments to RunCli with the same program_ and
// console_ each time, so changes to files and printed lines carry over from one call to the next
// within a test. A test judges a call by its exit code, the printed lines and the files left, and
// empties the console's lists before it compares the output of a later call.
class ScriptCliTest : public test::MemoryTest {
 protected:
  void SetUp() override {
    program_.values.DataFolder = "C:\\N\\Data\\";
    program_.values.ProgramBaseName = "nimbra";
    program_.values.ScriptsFolder = "C:\\N\\Data\\Scripts\\";
    sys().PutFile("C:\\N\\Data\\Scripts\\Clean.txt",
                  "author Ann\r\nversion 1\r\ndescription Junk\r\nfile C:\\junk\\*.tmp\r\n");
    sys().PutFile("C:\\N\\Data\\Scripts\\Other.txt", "log x\r\n");
    sys().PutFile("C:\\junk\\a.tmp", "x");
    sys().PutFile("C:\\junk\\busy.tmp", "x");
  }
  int Run(const std::vector<std::string>& args) { return RunCli(program_, args, console_); }
  bool PrintedSomewhere(const std::string& text) const {
    for (const std::string& out : console_.out) {
      if (out.find(text) != std::string::npos) return true;
    }
    return false;
  }

  Program program_{sys()};
  MemoryConsole console_;
};

TEST_F(ScriptCliTest, ListShowsSelectionAndHeaders) {
  // The name is stored as "other" while the file is Other.txt; the "[x]" expected below shows that
  // letter case does not matter to the match.
  SaveScriptSelection(program_, {"other"});
  EXPECT_EQ(kExitOk, Run({"script", "list"}));
  EXPECT_EQ((std::vector<std::string>{"[ ] Clean", "    Author: Ann", "    Version: 1",
                                      "    Description: Junk", "[x] Other", "    Author: [unknown]",
                                      "    Version: [unknown]", "    Description: [unknown]"}),
            console_.out);
}

TEST_F(ScriptCliTest, RunExitCodes) {
  EXPECT_EQ(kExitOk, Run({"script", "run", "Clean", "--yes"}));
  EXPECT_FALSE(sys().Exists("C:\\junk\\a.tmp"));
  EXPECT_FALSE(sys().Exists("C:\\junk\\busy.tmp"));

  // A failed command is ignored with --yes (exit 3) and ends the script without it (exit 2).
  sys().PutFile("C:\\junk\\busy.tmp", "x");
  // The first run already deleted a.tmp, so the locked file is the wildcard's only match and --yes
  // is the only difference between the next two runs.
  sys().LockFile("C:\\junk\\busy.tmp");
  EXPECT_EQ(kExitFailed, Run({"script", "run", "Clean", "--yes"}));
  EXPECT_EQ(kExitAborted, Run({"script", "run", "Clean"}));
  EXPECT_TRUE(sys().Exists("C:\\junk\\busy.tmp"));

  // A name of no script: one error line, nothing run or logged after it.
  console_.out.clear();
  console_.err.clear();
  EXPECT_EQ(kExitUsage, Run({"script", "run", "No such script", "--yes"}));
  EXPECT_EQ((std::vector<std::string>{"nimbra-cli script: no script \"No such script\" in the "
                                      "Scripts folder (see script list)"}),
            console_.err);
  EXPECT_TRUE(console_.out.empty());
}

TEST_F(ScriptCliTest, RunsOnlyAScriptOfTheScriptsFolder) {
  // Text files elsewhere that would run as scripts if a name could lead out of the folder.
  sys().PutFile("C:\\N\\Data\\Outside.txt", "file C:\\junk\\*.tmp\r\n");
  sys().PutFile("C:\\Outside.txt", "file C:\\junk\\*.tmp\r\n");
  // Seen from the Scripts folder, "..\Outside" would reach C:\N\Data\Outside.txt, and three steps
  // up would reach C:\Outside.txt.
  for (const char* name : {"..\\Outside", "../Outside", "..\\..\\..\\Outside", "C:\\Outside",
                           "C:Outside", "Sub\\..\\..\\Outside", ".."}) {
    console_.err.clear();
    EXPECT_EQ(kExitUsage, Run({"script", "run", name, "--yes"})) << name;
    // Both outside files would delete a.tmp, which is not put back between rounds.
    EXPECT_TRUE(sys().Exists("C:\\junk\\a.tmp")) << name;
    // ASSERT, because front() of an empty vector is undefined.
    ASSERT_FALSE(console_.err.empty()) << name;
    EXPECT_NE(std::string::npos, console_.err.front().find(name)) << name;
  }
}

TEST_F(ScriptCliTest, ALongLineIsRunOrRefusedWithItsReason) {
  // 102400 and 1048576 characters lie far on either side of the limit, so the four of "log " do
  // not matter when `refused` is worked out.
  for (const size_t length : {size_t{100} << 10, size_t{1} << 20}) {
    SCOPED_TRACE(length);
    console_.err.clear();
    sys().PutFile("C:\\N\\Data\\Scripts\\Long.txt", "log " + std::string(length, 'a') + "\r\n");
    const bool refused = length > kMaxScriptLineLength;
    EXPECT_EQ(refused ? kExitFailed : kExitOk, Run({"script", "run", "Long", "--yes"}));
    ASSERT_EQ(refused ? 1u : 0u, console_.err.size());
    if (refused) {
      EXPECT_NE(std::string::npos, console_.err[0].find("in script \"Long\" at line 1"));
      EXPECT_NE(std::string::npos,
                console_.err[0].find("more than the 262144 a script line may hold"));
    }
  }
}

TEST_F(ScriptCliTest, UsageErrors) {
  // In turn: no action, run without a name, a word too many after list, an unknown action, and an
  // unknown option after a script that exists.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"script"},
                                               {"script", "run"},
                                               {"script", "list", "x"},
                                               {"script", "go", "Clean"},
                                               {"script", "run", "Clean", "--force"}}) {
    EXPECT_EQ(kExitUsage, Run(args)) << args.size();
  }
}

}  // namespace
}  // namespace nimbra
