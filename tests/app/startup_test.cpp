// Start-up values, command-line switches and the start-with-Windows option.
#include "app/startup.h"

#include <gtest/gtest.h>

#include "app/file_search.h"
#include "main/program_load.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

using test::MemoryTest;

// The numbers are joined as they are, without padding: build 7 stays "7".
TEST(StartupTexts, VersionText) {
  EXPECT_EQ("1.00.425", VersionText(1, 0, 425));
  EXPECT_EQ("1.12.7", VersionText(1, 12, 7));
}

TEST(StartupTexts, CommandLineSwitches) {
  struct Case {
    const char* line;
    bool minimised, wash, noSubclassing, reset;
    bool autoClose = false;
  };
  const Case cases[] = {
      {"/MIN", true, false, false, false},
      {"-min", true, false, false, false},
      {"/minimised", false, false, false, false},
      {"\"/min\"", false, false, false, false},
      {"/min  /wash", true, true, false, false},
      {"-wash -dev_nosubcl /ResetWindow /min /min", true, true, true, true},
      {"", false, false, false, false},
      {"/wash/min", false, false, false, false},
      {"/wash /AutoClose", false, true, false, false, true},
      {"-autoclose", false, false, false, false, true},
      {"/autoclosed", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const StartupSwitches s = ParseCommandLine(c.line);
    EXPECT_EQ(c.minimised, s.StartMinimised) << c.line;
    EXPECT_EQ(c.wash, s.WashAtStart) << c.line;
    EXPECT_EQ(c.noSubclassing, s.NoSubclassing) << c.line;
    EXPECT_EQ(c.reset, s.ResetWindow) << c.line;
    EXPECT_EQ(c.autoClose, s.AutoCloseWash) << c.line;
  }
}

class StartupTest : public MemoryTest {
 protected:
  void SetUp() override {
    sys().SetModuleFileName("C:\\Program Files\\Nimbra\\nimbra.exe");
    sys().SetEnvironment("ProgramFiles", "C:\\Program Files");
    sys().SetUserName("Alice");
    sys().SetCommandLineArguments("/min");
    InitProgram(program_);
  }
  bool RunValueExists(const char* key = kRunKey) {
    RegValue value;
    return sys().RegQueryValue(kHkeyLocalMachine, key, kRunValueName, &value) == kOk;
  }
  std::string RunValue() {
    RegValue value;
    sys().RegQueryValue(kHkeyLocalMachine, kRunKey, kRunValueName, &value);
    return value.data;
  }
  Program program_{sys()};
};

TEST_F(StartupTest, ComputesValuesAndCreatesTheDataFolders) {
  const ProgramValues& v = program_.values;
  EXPECT_EQ("C:\\Program Files\\Nimbra\\", v.ProgramFolder);
  EXPECT_EQ("C:\\Program Files\\Nimbra\\Data\\", v.DataFolder);
  EXPECT_EQ("C:\\Program Files\\Nimbra\\nimbra.ini", v.SettingsFile);
  EXPECT_EQ("C:\\Program Files\\Nimbra\\Data\\Lang\\", v.LangFolder);
  EXPECT_EQ("C:\\Program Files\\Nimbra\\Data\\Scripts\\", v.ScriptsFolder);
  // The user's name becomes a folder of its own, which keeps each user's entries apart from the
  // common ones.
  EXPECT_EQ("C:\\Program Files\\Nimbra\\Data\\Autorun\\Users\\Alice\\", v.AutorunUsersFolder);
  EXPECT_EQ("C:\\Program Files\\Nimbra\\Data\\Autorun\\Common\\", v.AutorunCommonFolder);
  EXPECT_EQ("\"C:\\Program Files\\Nimbra\\nimbra.exe\"", v.ProgramCommand);
  EXPECT_EQ("WIN_XP", v.OsFamily);
  EXPECT_TRUE(v.IsNT);
  EXPECT_EQ(5, v.OsMajorVersion);
  EXPECT_TRUE(program_.switches.StartMinimised);
  for (const std::string* folder :
       {&v.AutorunUsersFolder, &v.AutorunCommonFolder, &v.ScriptsFolder, &v.LangFolder}) {
    // Nested folders such as Data\Autorun\Users\Alice have to be created along with their missing
    // parents.
    EXPECT_TRUE(FolderExists(sys(), *folder)) << *folder;
  }
}

TEST_F(StartupTest, StartWithWindowsWritesAndRemovesTheRunValue) {
  int refreshes = 0;
  program_.refreshAutorunList = [&] { ++refreshes; };
  Registry& reg = program_.registry;
  // Plants an entry in the key for disabled items, which switching the option on must remove.
  reg.WriteRegString(kHkeyLocalMachine, kDisabledRunKey, kRunValueName, "old");

  SetStartWithWindows(program_, true);
  // The command is quoted because its path contains blanks; /min follows outside the quotes, where
  // ParseCommandLine can recognise it.
  EXPECT_EQ("\"C:\\Program Files\\Nimbra\\nimbra.exe\" /min", RunValue());
  EXPECT_FALSE(RunValueExists(kDisabledRunKey));
  EXPECT_EQ(1, refreshes);
  // The shared registry object must not be left positioned on a key after the change.
  EXPECT_FALSE(reg.HasCurrentKey());

  SetStartWithWindows(program_, false);
  EXPECT_FALSE(RunValueExists());
  EXPECT_EQ(2, refreshes);

  // Setting the value it already has changes nothing.
  SetStartWithWindows(program_, false);
  EXPECT_EQ(2, refreshes);
}

// Where the entry goes: the machine's Run key only for a copy in Program Files that may write
// it, the user's own everywhere else; the other hive never keeps a second entry.
TEST_F(StartupTest, StartWithWindowsWritesTheHiveOfTheInstall) {
  struct Case {
    const char* name;
    const char* programFile;
    bool elevated;
    uint32_t expected;
  };
  const Case cases[] = {
      {"all users", "C:\\Program Files\\Nimbra\\nimbra.exe", true, kHkeyLocalMachine},
      {"32-bit folder", "c:\\program files (x86)\\Nimbra\\nimbra.exe", true, kHkeyLocalMachine},
      {"all users, not elevated", "C:\\Program Files\\Nimbra\\nimbra.exe", false, kHkeyCurrentUser},
      {"per user", "C:\\Users\\Alice\\AppData\\Local\\Programs\\Nimbra\\nimbra.exe", true,
       kHkeyCurrentUser},
      {"portable, name like Program Files", "D:\\Program Files Tools\\nimbra.exe", true,
       kHkeyCurrentUser},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySystem system;
    system.SetModuleFileName(c.programFile);
    system.SetEnvironment("ProgramFiles", "C:\\Program Files");
    system.SetEnvironment("ProgramFiles(x86)", "C:\\Program Files (x86)\\");
    Program program(system);
    InitProgram(program);
    const uint32_t other = c.expected == kHkeyLocalMachine ? kHkeyCurrentUser : kHkeyLocalMachine;
    program.registry.WriteRegString(other, kRunKey, kRunValueName, "stale");
    program.registry.WriteRegString(kHkeyLocalMachine, kRunKey, "Other", "kept");
    if (!c.elevated) system.ProtectKey(kHkeyLocalMachine, kRunKey);

    SetStartWithWindows(program, true);
    EXPECT_TRUE(program.settings.Autorun);
    EXPECT_EQ(program.values.ProgramCommand + " /min",
              program.registry.ReadRegString(c.expected, kRunKey, kRunValueName));
    if (c.elevated) {
      EXPECT_FALSE(program.registry.RegKeyExists(other, kRunKey) &&
                   !program.registry.ReadRegString(other, kRunKey, kRunValueName).empty());
    }
    EXPECT_EQ("kept", program.registry.ReadRegString(kHkeyLocalMachine, kRunKey, "Other"));

    // Unchecking removes the entry from both hives, and a fresh sync reads it as gone.
    if (c.elevated) {
      SetStartWithWindows(program, false);
      EXPECT_FALSE(program.settings.Autorun);
      for (uint32_t root : {kHkeyCurrentUser, kHkeyLocalMachine}) {
        EXPECT_EQ("", program.registry.ReadRegString(root, kRunKey, kRunValueName));
      }
      EXPECT_TRUE(system.ShownMessages().empty());
    }
  }
}

TEST_F(StartupTest, SyncFollowsTheRegistryWithoutRefreshingTheList) {
  int refreshes = 0;
  program_.refreshAutorunList = [&] { ++refreshes; };
  program_.registry.WriteRegString(kHkeyLocalMachine, kRunKey, kRunValueName, "edited by hand");
  SyncStartWithWindows(program_);
  EXPECT_TRUE(program_.settings.Autorun);
  EXPECT_EQ("\"C:\\Program Files\\Nimbra\\nimbra.exe\" /min", RunValue());
  EXPECT_EQ(0, refreshes);
  EXPECT_FALSE(program_.SettingsLoading);

  sys().RegDeleteValue(kHkeyLocalMachine, kRunKey, kRunValueName);
  SyncStartWithWindows(program_);
  EXPECT_FALSE(program_.settings.Autorun);
  EXPECT_EQ(0, refreshes);

  // The user's own entry counts as much as the machine's.
  program_.registry.WriteRegString(kHkeyCurrentUser, kRunKey, kRunValueName, "per user");
  SyncStartWithWindows(program_);
  EXPECT_TRUE(program_.settings.Autorun);
}

TEST_F(StartupTest, AFailedWriteUnchecksTheOptionWithAMessage) {
  sys().FailOn(FaultOp::kRegCreateKey, "", kAccessDenied);
  sys().FailOn(FaultOp::kRegSetValue, "", kAccessDenied);
  SetStartWithWindows(program_, true);
  EXPECT_FALSE(program_.settings.Autorun);
  EXPECT_FALSE(RunValueExists());
  ASSERT_EQ(1u, sys().ShownMessages().size());
  EXPECT_EQ(program_.strings.Text("Autorun_Not_Written"), sys().ShownMessages()[0].text);
}

TEST_F(StartupTest, AMachineEntryThatCannotBeRemovedKeepsTheOptionChecked) {
  SetStartWithWindows(program_, true);
  ASSERT_TRUE(RunValueExists());
  sys().ProtectKey(kHkeyLocalMachine, kRunKey);
  SetStartWithWindows(program_, false);
  EXPECT_TRUE(program_.settings.Autorun);
  EXPECT_TRUE(RunValueExists());
  ASSERT_EQ(1u, sys().ShownMessages().size());
  EXPECT_EQ(program_.strings.Text("Autorun_Not_Removed"), sys().ShownMessages()[0].text);
}

// Against the real registry: the test program lies outside Program Files, so its entry is the
// user's own, and unchecking leaves no entry in either hive.
class StartWithWindowsTest : public test::SystemTest {};

TEST_F(StartWithWindowsTest, APerUserCopyWritesAndRemovesTheUsersRunValue) {
  Program program(sys());
  program.values.ProgramCommand = "\"" + root() + "nimbra.exe\"";
  program.values.MinimisedSwitch = "/min";
  auto value = [&](uint32_t hive) {
    RegValue found;
    return sys().RegQueryValue(hive, kRunKey, kRunValueName, &found) == kOk ? found.data
                                                                            : "<none>";
  };
  // The entry of an installed copy would be taken for this one's.
  if (value(kHkeyCurrentUser) != "<none>" || value(kHkeyLocalMachine) != "<none>") {
    GTEST_SKIP() << "the system has the program's entry already";
  }
  SetStartWithWindows(program, true);
  EXPECT_TRUE(program.settings.Autorun);
  EXPECT_EQ(program.values.ProgramCommand + " /min", value(kHkeyCurrentUser));
  EXPECT_EQ("<none>", value(kHkeyLocalMachine));
  program.settings.Autorun = false;
  SyncStartWithWindows(program);
  EXPECT_TRUE(program.settings.Autorun);

  SetStartWithWindows(program, false);
  EXPECT_FALSE(program.settings.Autorun);
  EXPECT_EQ("<none>", value(kHkeyCurrentUser));
  EXPECT_EQ("<none>", value(kHkeyLocalMachine));
}

// The claim depends on the path of the program file: the same path is refused, while a copy in
// another folder may run alongside.
TEST_F(StartupTest, OnlyOneInstancePerProgramFile) {
  EXPECT_EQ(System::InstanceClaim::kClaimed, ClaimSingleInstance(program_));
  // This object never goes through InitProgram, so the path used for the claim comes from the
  // system and not from its values.
  Program second(sys());
  EXPECT_EQ(System::InstanceClaim::kAnotherRuns, ClaimSingleInstance(second));
  sys().SetModuleFileName("D:\\Other copy\\nimbra.exe");
  EXPECT_EQ(System::InstanceClaim::kClaimed, ClaimSingleInstance(second));
}

// The callback receives each new state in the order it was set, and the flag on the program
// changes too.
TEST_F(StartupTest, ModalDialogFlagNotifiesTheTrayMenu) {
  std::vector<bool> seen;
  program_.modalDialogChanged = [&](bool open) { seen.push_back(open); };
  SetModalDialogOpen(program_, true);
  EXPECT_TRUE(program_.ModalDialogOpen);
  SetModalDialogOpen(program_, false);
  EXPECT_EQ((std::vector<bool>{true, false}), seen);
}

TEST_F(MemoryTest, ChoosersReturnTheDefaultWhenCancelled) {
  Choosers choosers(sys());
  // One answer is queued, so the first dialog returns it; the second finds none, which counts as
  // cancelled.
  sys().QueueChooseFileAnswer("C:\\log.txt");
  EXPECT_EQ("C:\\log.txt", choosers.ChooseFile(0, 0, "t", "All files (*)|*", "keep"));
  EXPECT_FALSE(choosers.DialogCancelled());
  EXPECT_EQ("keep", choosers.ChooseFile(0, 0, "t", "All files (*)|*", "keep"));
  EXPECT_TRUE(choosers.DialogCancelled());
  // The field's text is where the dialog opens, whatever the answer.
  EXPECT_EQ((std::vector<std::string>{"keep", "keep"}), sys().ChooseFileStarts());
  sys().QueueChooseFolderAnswer("C:\\Folder");
  EXPECT_EQ("C:\\Folder", choosers.ChooseFolder(0, "t", "", 1));
  // A successful choice must clear the cancelled state left by the previous dialog.
  EXPECT_FALSE(choosers.DialogCancelled());
}

}  // namespace
}  // namespace nimbra
