// The washer steps: the folders no purge may touch, and the shell folders and fixed drives.
#include "wash/washer_steps.h"

#include <gtest/gtest.h>

#include "app/paths.h"
#include "app/text.h"
#include "tests/wash/washer_fixture.h"
#include "wash/windows_tracks.h"

namespace nimbra {
namespace {

// Gives the memory backend a known profile folder; the real backend keeps the one from its own
// environment. The program folder is set for both, to a path that need not exist.
class WasherStepsTest : public test::WasherTest {
 protected:
  void SetUp() override {
    WasherTest::SetUp();
    if (memory()) memory()->SetEnvironment("USERPROFILE", "C:\\Documents and Settings\\User");
    program().values.ProgramFolder = "C:\\Program Files\\Nimbra\\";
  }
  // Read from the environment, not written as a constant, so that the cases fit either backend.
  // The result is empty when the variable is missing.
  std::string Profile() {
    std::string profile;
    sys().GetEnvironment("USERPROFILE", &profile);
    return profile;
  }
};

// A folder is refused when it is a protected place or contains one, and accepted when it merely
// lies below one. Each spelling has to be resolved before it is compared: letter case, slashes,
// trailing dots, "..", and the "\\?\" prefix must not hide the Windows folder.
TEST_F(WasherStepsTest, PurgesStayAwayFromTheSystemTheProgramAndTheProfile) {
  const std::string windows = sys().WindowsFolder();
  const std::string drive = windows.substr(0, 2);
  const std::string profile = Profile();
  // An empty profile would turn the cases built from it into different paths, so the test stops
  // here.
  ASSERT_FALSE(profile.empty());
  struct Case {
    std::string folder;
    bool refused;
  };
  // With Windows in C:\WINDOWS, "C:\..\..\WINDOWS" is still that folder, because ".." cannot climb
  // above the root. Relative and drive-relative paths are refused since their target depends on
  // the current folder. "C:\Program Files Old" is accepted, which shows that whole path parts are
  // compared and not leading text. A bare network share counts as a root, while a folder in it
  // does not.
  const Case cases[] = {
      {drive + "\\", true},
      {drive, true},  // the current folder of the drive: nobody knows where that is
      {LowerCase(drive) + "/", true},
      {windows, true},
      {UpperCase(windows) + "\\", true},
      {windows + "\\.", true},
      {windows + ".", true},
      {windows + "\\Temp\\..", true},
      {windows + "\\..\\" + FileNameOf(windows), true},
      {drive + "\\..\\..\\" + windows.substr(3), true},
      {"\\\\?\\" + windows, true},
      {sys().SystemFolder(), true},
      {"C:\\Program Files", true},
      {"C:\\Program Files\\Nimbra", true},
      {"c:\\program files\\nimbra\\", true},
      {profile, true},
      {profile + "\\", true},
      {ParentFolder(profile), true},
      {"\\\\server\\share", true},
      {"\\\\server\\share\\", true},
      {"temp", true},
      {drive + "temp", true},
      {"", true},
      {windows + "\\Temp", false},
      {windows + "\\Temporary Internet Files\\..\\Temp", false},
      {drive + "\\TEMP", false},
      {profile + "\\Local Settings\\Temp", false},
      {"C:\\Program Files\\Nimbra\\Data", false},
      {"C:\\Program Files Old", false},
      {"\\\\server\\share\\temp", false},
      {root(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.refused, IsProtectedFolder(program(), c.folder)) << c.folder;
  }
}

// Leads the washers to protected folders by both routes a user's machine offers, the TMP variable
// and the "Recent" shell folder, and also calls the purge step directly.
TEST_F(WasherStepsTest, ARefusedFolderIsNeverPurged) {
  if (!memory()) GTEST_SKIP() << "a failing guard would purge the prefix's own folders";
  struct Case {
    std::string folder;
    std::string sentinel;
  };
  const Case cases[] = {
      {"C:\\", "C:\\boot.ini"},
      {"C:\\WINDOWS\\", "C:\\WINDOWS\\win.ini"},
      {"c:\\windows\\system32\\..", "C:\\WINDOWS\\system32\\kernel32.dll"},
      {"C:\\Program Files\\Nimbra", "C:\\Program Files\\Nimbra\\nimbra.exe"},
      {"C:\\Documents and Settings\\User", "C:\\Documents and Settings\\User\\ntuser.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // The sentinel lies in the refused folder or below it, so its bytes show whether a purge got
    // that far.
    memory()->PutFile(c.sentinel, "precious");
    memory()->SetEnvironment("TMP", c.folder);
    BeginWashItem(program(), "Temporary files");
    WashTempFolder(program(), WasherCall{});
    EXPECT_EQ(ItemFailed, status());
    // The step refuses by itself too, returning 1, so the protection does not rest on its callers.
    EXPECT_EQ(1, PurgeFolderStep(program(), c.folder, Simple));

    SetShellFolder("Recent", c.folder);
    BeginWashItem(program(), "Recent documents list");
    WashRecentDocuments(program(), WasherCall{});
    EXPECT_EQ(ItemFailed, status());
    EXPECT_EQ("precious", memory()->FileBytes(c.sentinel));
  }
}

// A machine whose precious folders are known to the shell, the profile list and the
// environment, and a legacy profile path that leads to the profiles through a folder link.
class ProtectedPlacesTest : public WasherStepsTest {
 protected:
  // Overrides the profile set by the base class. GTEST_SKIP returns from SetUp and keeps the test
  // body from running, so the lines below it can use memory() freely.
  void SetUp() override {
    WasherStepsTest::SetUp();
    if (!memory()) GTEST_SKIP() << "the real prefix's links are built by the end-to-end scenario";
    const std::string profile = "C:\\Users\\User";
    memory()->SetEnvironment("USERPROFILE", profile);
    memory()->SetEnvironment("SystemDrive", "C:");
    memory()->SetEnvironment("ProgramData", "C:\\ProgramData");
    memory()->SetKnownFolders({profile + "\\Documents", profile + "\\Desktop",
                               "D:\\Media\\Music", "C:\\Program Files (x86)"});
    const std::string list = "Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
    const uint32_t machine = 0x80000002;
    sys().RegCreateKey(machine, list + "\\S-1-5-21-7");
    // The profile list holds unexpanded text: with SystemDrive set to "C:" above, this value means
    // C:\Users.
    sys().RegSetValue(machine, list, "ProfilesDirectory", RegValue{kRegExpandSz, "%SystemDrive%\\Users"});
    sys().RegSetValue(machine, list + "\\S-1-5-21-7", "ProfileImagePath",
                      RegValue{kRegExpandSz, "%SystemDrive%\\Users\\Other"});
    program().values.DataFolder = "C:\\Program Files\\Nimbra\\Data\\";
    memory()->AddDrive("D:\\", kDriveFixed);
    memory()->PutFile(profile + "\\Documents\\letter.doc", "precious");
    memory()->MakeFolders(profile + "\\Local Settings\\Temp");
    memory()->PutFile("C:\\Program Files\\Tool\\tool.exe", "tool");
    memory()->MakeFolders("D:\\Media\\Music\\Old");
    // From here on C:\Documents and Settings\User is another name for the profile C:\Users\User.
    memory()->MakeFolderLink("C:\\Documents and Settings", "C:\\Users");
  }
};

// The link has to be followed before the comparison, or the legacy spelling would pass as an
// ordinary folder. D:\Media is refused only because the known folder D:\Media\Music lies in it,
// and D:\Media\Music\Old is accepted because it lies below. C:\Users\Public has no entry in the
// profile list, yet it is refused for standing directly in the profiles folder.
TEST_F(ProtectedPlacesTest, FoldersAreJudgedWhereTheyReallyLead) {
  struct Case {
    std::string folder;
    bool refused;
  };
  const Case cases[] = {
      {"C:\\Documents and Settings\\User", true},  // the profile, through the link
      {"C:\\Documents and Settings\\User\\Documents\\..", true},
      {"C:\\Users", true},
      {"C:\\Users\\Other", true},    // a profile of the profile list
      {"C:\\Users\\Public", true},   // whatever stands in the folder of the profiles
      {"C:\\Users\\User\\Documents", true},
      {"C:\\Users\\User\\Desktop\\", true},
      {"D:\\Media", true},
      {"C:\\Program Files", true},
      {"C:\\Program Files (x86)", true},
      {"C:\\ProgramData", true},
      {"C:\\Program Files\\Nimbra\\Data", true},
      {"D:\\", true},
      {"C:\\Users\\User\\Documents\\Old", false},
      {"C:\\Users\\User\\Local Settings\\Temp", false},
      {"D:\\Media\\Music\\Old", false},
      {"C:\\Program Files\\Nimbra\\Data\\Cache", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.refused, IsProtectedFolder(program(), c.folder)) << c.folder;
  }
}

// Checks the same judgement through the washers: one is sent to the profile by way of the link,
// the other to Program Files, and files deep inside both must survive.
TEST_F(ProtectedPlacesTest, ALegacyPathToTheProfileIsNeverPurged) {
  SetShellFolder("Recent", "C:\\Documents and Settings\\User");
  BeginWashItem(program(), "Recent documents list");
  WashRecentDocuments(program(), WasherCall{});
  EXPECT_EQ(ItemFailed, status());
  SetEnvironment("TMP", "C:\\Program Files");
  BeginWashItem(program(), "Temporary files");
  WashTempFolder(program(), WasherCall{});
  EXPECT_EQ(ItemFailed, status());
  EXPECT_EQ("precious", memory()->FileBytes("C:\\Users\\User\\Documents\\letter.doc"));
  EXPECT_EQ("tool", memory()->FileBytes("C:\\Program Files\\Tool\\tool.exe"));
}

TEST_F(WasherStepsTest, OnlyFixedDrivesAreWalked) {
  if (!memory()) GTEST_SKIP() << "needs drives of every kind";
  memory()->AddDrive("A:\\", kDriveRemovable);
  memory()->AddDrive("D:\\", kDriveFixed);
  memory()->AddDrive("E:\\", kDriveCdRom);
  memory()->AddDrive("N:\\", kDriveRemote);
  memory()->AddDrive("R:\\", kDriveRamDisk);
  // C: belongs to the memory system from the start; of the five drives added, only the fixed one
  // joins it.
  EXPECT_EQ((std::vector<std::string>{"C:\\", "D:\\"}), FixedDrives(program()));
}

TEST_F(WasherStepsTest, ShellFolderReadsTheCurrentUsersValue) {
  SetShellFolder("Recent", root() + "Recent");
  // Passing nothing removes the value. ShellFolder then gives an empty string, which callers have
  // to tell apart from a path.
  SetShellFolder("Cookies", std::nullopt);
  EXPECT_EQ(root() + "Recent", ShellFolder(program(), "Recent"));
  EXPECT_EQ("", ShellFolder(program(), "Cookies"));
}

}  // namespace
}  // namespace nimbra
