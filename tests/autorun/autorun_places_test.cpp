// Autorun entries in Windows' own places (the real registry keys and Startup folders under Wine),
// the program's own Run entry, refused writes to HKEY_LOCAL_MACHINE, and the console verb.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/file_io.h"
#include "app/file_search.h"
#include "app/paths.h"
#include "app/startup.h"
#include "autorun/autorun_cli.h"
#include "autorun/autorun_entries.h"
#include "autorun/shell_link.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

// Runs the autorun manager and its console verb against either the real registry and Startup
// folders or an in-memory substitute. The fixture prepares folders and registry values, builds a
// program and initialises a manager on it. Index then reloads the list to find an entry by name
// and location number, and Toggle switches that entry. Switching moves an entry between paired
// places: 0 and 1 are the user's Run and Run- keys, 10 and 11 the machine's enabled and disabled
// keys, 12 and 14 the Startup folder and the folder for switched-off links.
constexpr const char* kShellFolders =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kUserRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kUserRunDisabled = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run-";

class AutorunPlacesTest : public test::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // rest would go on with a half-prepared system.
    if (HasFatalFailure()) return;
    if (!real()) {
      // The substitute gets the values and folders a Windows profile has.
      Registry registry(sys());
      registry.WriteRegString(kHkeyCurrentUser, kShellFolders, "Startup", "C:\\Users\\u\\Startup");
      registry.WriteRegString(kHkeyLocalMachine, kShellFolders, "Common Startup",
                              "C:\\ProgramData\\Startup");
      MakeFolderPath(sys(), "C:\\Users\\u\\Startup");
      MakeFolderPath(sys(), "C:\\ProgramData\\Startup");
    }
    program_ = std::make_unique<Program>(sys());
    // These folders take the links that are switched off. The trailing backslash is needed because
    // file names are appended directly, as in AutorunUsersFolder + name_ + ".lnk".
    program_->values.AutorunUsersFolder = root() + "Autorun\\Users\\u\\";
    program_->values.AutorunCommonFolder = root() + "Autorun\\Common\\";
    program_->values.ProgramCommand = "\"" + root() + "nimbra.exe\"";
    MakeFolderPath(sys(), program_->values.AutorunUsersFolder);
    MakeFolderPath(sys(), program_->values.AutorunCommonFolder);
    PutFile("run.exe", "MZ");
    // Answers Yes to each question put to the reporter, so no operation stops for input. The
    // console verb does not depend on it: its remove without --yes still ends as aborted.
    program_->reporter.SetMessageAnswerer(
        [](const std::string&, uint32_t, const std::string&) { return kIdYes; });
    manager_ = std::make_unique<AutorunManager>(*program_);
    // Comes last, after the shell folder values, the folders and the program's values have been
    // set up.
    manager_->InitAutorunLocations();
    // Names of this test only, so the real places keep whatever else they hold.
    name_ = "NimbraTest " + FileNameOf(regBase());
  }

  void TearDown() override {
    if (program_ && real()) {
      for (const char* key : {kUserRun, kUserRunDisabled}) {
        sys().RegDeleteValue(kHkeyCurrentUser, key, name_);
        sys().RegDeleteValue(kHkeyCurrentUser, key, name_ + " renamed");
        sys().RegDeleteValue(kHkeyLocalMachine, key, kRunValueName);
        sys().RegDeleteValue(kHkeyCurrentUser, key, kRunValueName);
      }
      for (const std::string& file : {name_ + ".lnk", name_ + " renamed.lnk"}) {
        sys().DeleteFile(manager_->Locations()[12].folder + file);
      }
    }
    SystemTest::TearDown();
  }

  // Reloads the list on each call, so the result shows what the places hold now and row numbers
  // from earlier calls may be out of date. Both name and location must match, because one name can
  // exist in several places; -1 means no such entry.
  int Index(const std::string& name, int location) {
    manager_->LoadAutorunList();
    const AutorunListModel& list = manager_->List();
    for (int i = 0; i < list.Count(); ++i) {
      if (list.Item(i).text == name && list.Item(i).location == location) return i;
    }
    return -1;
  }
  // Works like a click on the check box: the tick is flipped first, then the manager is told to
  // carry it out. The location is where the entry is now, so after Toggle(name, 0) the way back is
  // Toggle(name, 1). False means either a missing entry or a refused change.
  bool Toggle(const std::string& name, int location) {
    const int index = Index(name, location);
    if (index < 0) return false;
    manager_->List().Item(index).checked = !manager_->List().Item(index).checked;
    return manager_->ToggleAutorunItem(index);
  }
  std::string LastError() const { return program_->reporter.GetStatus().LastErrorText(); }

  // The manager is built on *program_. Members are destroyed in reverse order, so declaring the
  // program first makes the manager go before it.
  std::unique_ptr<Program> program_;
  std::unique_ptr<AutorunManager> manager_;
  std::string name_;
};

TEST_F(AutorunPlacesTest, EveryOperationWorksOnTheRealPlaces) {
  // Stops here if no Startup folder was found, since the link paths below would otherwise shrink
  // to bare file names.
  ASSERT_FALSE(manager_->Locations()[12].folder.empty());
  ASSERT_TRUE(FolderExists(sys(), manager_->Locations()[12].folder));
  const std::string command = "\"" + root() + "run.exe\" /x";

  // A registry entry of the current user.
  ASSERT_TRUE(manager_->AddAutorunItem(name_, 0, command, true));
  ASSERT_TRUE(Toggle(name_, 0));
  EXPECT_EQ(command, Registry(sys()).ReadRegString(kHkeyCurrentUser, kUserRunDisabled, name_));
  ASSERT_TRUE(Toggle(name_, 1));
  // Index reloads the list before the row is selected, so the selection belongs to the current
  // rows and not to those from before the toggles.
  manager_->List().SetListIndex(Index(name_, 0));
  ASSERT_TRUE(manager_->ApplyAutorunEdit(name_, 0, name_ + " renamed", command + " /y"));
  EXPECT_EQ(command + " /y",
            Registry(sys()).ReadRegString(kHkeyCurrentUser, kUserRun, name_ + " renamed"));
  ASSERT_EQ(kOk, manager_->RemoveAutorunItem(Index(name_ + " renamed", 0), name_ + " renamed"));
  EXPECT_EQ(-1, Index(name_ + " renamed", 0));

  // A link in the user's Startup folder.
  ASSERT_TRUE(manager_->AddAutorunItem(name_, 12, command, true));
  ASSERT_TRUE(Toggle(name_, 12));
  EXPECT_TRUE(FileExists(sys(), program_->values.AutorunUsersFolder + name_ + ".lnk"));
  ASSERT_TRUE(Toggle(name_, 14));
  manager_->List().SetListIndex(Index(name_, 12));
  manager_->ShowAutorunDetails(manager_->List().ListIndex());
  // A link keeps program and arguments apart, so the shown command line is put together again from
  // the two. The expected text therefore comes from LinkCommandLine and not from the original
  // command string.
  EXPECT_EQ(LinkCommandLine(root() + "run.exe", "/x"), manager_->List().details.commandLine);
  ASSERT_TRUE(manager_->ApplyAutorunEdit(name_, 12, name_ + " renamed", command + " /y"));
  ASSERT_EQ(kOk, manager_->RemoveAutorunItem(Index(name_ + " renamed", 12), name_ + " renamed"));
  EXPECT_FALSE(FileExists(sys(), manager_->Locations()[12].folder + name_ + " renamed.lnk"));
  EXPECT_EQ("", LastError());
}

TEST_F(AutorunPlacesTest, TheProgramsOwnEntryFollowsTheOption) {
  // A copy outside Program Files starts with Windows through the user's own Run key.
  program_->settings.Autorun = true;
  ApplyStartWithWindows(*program_);
  const std::string runValue = program_->values.ProgramCommand + " /min";
  ASSERT_GE(Index(kRunValueName, 0), 0);

  ASSERT_TRUE(Toggle(kRunValueName, 0));
  EXPECT_FALSE(program_->settings.Autorun);
  EXPECT_EQ(runValue,
            Registry(sys()).ReadRegString(kHkeyCurrentUser, kDisabledRunKey, kRunValueName));

  ASSERT_TRUE(Toggle(kRunValueName, 1));
  EXPECT_TRUE(program_->settings.Autorun);
  EXPECT_EQ(runValue, Registry(sys()).ReadRegString(kHkeyCurrentUser, kRunKey, kRunValueName));

  // An edit that renames the entry turns the option off.
  manager_->List().SetListIndex(Index(kRunValueName, 0));
  ASSERT_TRUE(manager_->ApplyAutorunEdit(kRunValueName, 0, name_, runValue));
  EXPECT_FALSE(program_->settings.Autorun);
  sys().RegDeleteValue(kHkeyCurrentUser, kRunKey, name_);

  program_->settings.Autorun = true;
  ApplyStartWithWindows(*program_);
  ASSERT_EQ(kOk, manager_->RemoveAutorunItem(Index(kRunValueName, 0), kRunValueName));
  EXPECT_FALSE(program_->settings.Autorun);
}

TEST_F(AutorunPlacesTest, TheConsoleVerbListsDisablesEnablesEditsAndRemoves) {
  auto run = [&](std::vector<std::string> args, MemoryConsole* console) {
    args.insert(args.begin(), "autorun");
    return RunCli(*program_, args, *console);
  };
  const std::string command = "\"" + root() + "run.exe\" /x";
  MemoryConsole console;
  ASSERT_EQ(kExitOk, run({"add", name_, command, "--location=0"}, &console));
  // The exit codes separate two kinds of refusal: a well-formed request that cannot be carried out
  // gives kExitFailed, while an unusable location or an unknown action gives kExitUsage.
  EXPECT_EQ(kExitFailed, run({"add", name_, command}, &console));
  EXPECT_EQ(kExitUsage, run({"add", name_, command, "--location=1"}, &console));
  EXPECT_EQ(kExitUsage, run({"frobnicate", name_}, &console));
  EXPECT_EQ(kExitFailed, run({"disable", name_ + " missing"}, &console));

  // Uses a console of its own, so only the output of this list call is searched and not what
  // earlier commands printed.
  auto listed = [&](const std::string& state) {
    MemoryConsole list;
    run({"list"}, &list);
    // Fields are separated by tabs: name, location number with key, state, command. A disabled
    // entry shows location 1, yet the key text still ends in Run and not Run-.
    const std::string line = name_ + (state == "enabled" ? "\t0" : "\t1") +
                             ": HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\" +
                             "CurrentVersion\\Run\t" + state + "\t" + command;
    for (const std::string& out : list.out) {
      if (out == line) return true;
    }
    ADD_FAILURE() << ::testing::PrintToString(list.out);
    return false;
  };
  EXPECT_TRUE(listed("enabled"));
  ASSERT_EQ(kExitOk, run({"disable", name_}, &console));
  EXPECT_TRUE(listed("disabled"));
  // Disabling an entry that is already disabled counts as success.
  EXPECT_EQ(kExitOk, run({"disable", name_}, &console));
  ASSERT_EQ(kExitOk, run({"enable", name_}, &console));
  EXPECT_TRUE(listed("enabled"));

  // The same name in another place needs --location.
  ASSERT_EQ(kExitOk, run({"add", name_, command, "--location=2"}, &console));
  EXPECT_EQ(kExitFailed, run({"edit", name_, "--command=x.exe"}, &console));
  ASSERT_EQ(kExitOk, run({"remove", name_, "--location=2", "--yes"}, &console));

  // The name is unique again after the removal from location 2, so no --location is needed. Giving
  // only --name leaves the command as it was.
  ASSERT_EQ(kExitOk, run({"edit", name_, "--name=" + name_ + " renamed"}, &console));
  EXPECT_EQ(command, Registry(sys()).ReadRegString(kHkeyCurrentUser, kUserRun, name_ + " renamed"));
  // Without --yes the question is answered No.
  EXPECT_EQ(kExitAborted, run({"remove", name_ + " renamed"}, &console));
  ASSERT_EQ(kExitOk, run({"remove", name_ + " renamed", "--yes"}, &console));
  EXPECT_EQ("", Registry(sys()).ReadRegString(kHkeyCurrentUser, kUserRun, name_ + " renamed"));
}

// HKEY_LOCAL_MACHINE without write access.
TEST_F(AutorunPlacesTest, RefusedMachineKeysReportMissingAdministratorRights) {
  if (real()) GTEST_SKIP() << "the substitute denies access; see the Windows-only test";
  Registry registry(sys());
  registry.WriteRegString(kHkeyLocalMachine, kRunKey, "Machine", "machine.exe");
  // The disabled key is created before both are protected, so the source and the target of the
  // toggle both exist and refuse writes.
  sys().RegCreateKey(kHkeyLocalMachine, kDisabledRunKey);
  memory()->ProtectKey(kHkeyLocalMachine, kRunKey);
  memory()->ProtectKey(kHkeyLocalMachine, kDisabledRunKey);
  const std::string denied = "Error #A14 - Access is denied. You don't have administrator rights";

  EXPECT_FALSE(Toggle("Machine", 10));
  EXPECT_EQ(denied, LastError());
  EXPECT_EQ("machine.exe", registry.ReadRegString(kHkeyLocalMachine, kRunKey, "Machine"));
  // Toggle cleared the tick before the move was refused. Index reloads the list, and the tick must
  // be back because the value never left the Run key.
  EXPECT_TRUE(manager_->List().Item(Index("Machine", 10)).checked);

  // Clearing the text proves that the failed add reports the error itself and that the message is
  // not left over from the toggle.
  program_->reporter.GetStatus().SetLastErrorText("");
  EXPECT_FALSE(manager_->AddAutorunItem("New", 10, "new.exe", true));
  EXPECT_EQ(denied, LastError());
}

}  // namespace
}  // namespace nimbra
