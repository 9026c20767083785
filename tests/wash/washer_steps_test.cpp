// The washer steps: the folders no purge may touch, and the shell folders and fixed drives.
#include "wash/washer_steps.h"

#include <gtest/gtest.h>

#include "app/paths.h"
#include "app/text.h"
#include "tests/wash/washer_fixture.h"
#include "wash/windows_tracks.h"

namespace nimbra {
namespace {

class WasherStepsTest : public test::WasherTest {
 protected:
  void SetUp() override {
    WasherTest::SetUp();
    if (memory()) memory()->SetEnvironment("USERPROFILE", "C:\\Documents and Settings\\User");
    program().values.ProgramFolder = "C:\\Program Files\\Nimbra\\";
  }
  std::string Profile() {
    std::string profile;
    sys().GetEnvironment("USERPROFILE", &profile);
    return profile;
  }
};

TEST_F(WasherStepsTest, PurgesStayAwayFromTheSystemTheProgramAndTheProfile) {
  const std::string windows = sys().WindowsFolder();
  const std::string drive = windows.substr(0, 2);
  const std::string profile = Profile();
  ASSERT_FALSE(profile.empty());
  struct Case {
    std::string folder;
    bool refused;
  };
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
    memory()->PutFile(c.sentinel, "precious");
    memory()->SetEnvironment("TMP", c.folder);
    BeginWashItem(program(), "Temporary files");
    WashTempFolder(program(), WasherCall{});
    EXPECT_EQ(ItemFailed, status());
    EXPECT_EQ(1, PurgeFolderStep(program(), c.folder, Simple));

    SetShellFolder("Recent", c.folder);
    BeginWashItem(program(), "Recent documents list");
    WashRecentDocuments(program(), WasherCall{});
    EXPECT_EQ(ItemFailed, status());
    EXPECT_EQ("precious", memory()->FileBytes(c.sentinel));
  }
}

TEST_F(WasherStepsTest, OnlyFixedDrivesAreWalked) {
  if (!memory()) GTEST_SKIP() << "needs drives of every kind";
  memory()->AddDrive("A:\\", kDriveRemovable);
  memory()->AddDrive("D:\\", kDriveFixed);
  memory()->AddDrive("E:\\", kDriveCdRom);
  memory()->AddDrive("N:\\", kDriveRemote);
  memory()->AddDrive("R:\\", kDriveRamDisk);
  EXPECT_EQ((std::vector<std::string>{"C:\\", "D:\\"}), FixedDrives(program()));
}

TEST_F(WasherStepsTest, ShellFolderReadsTheCurrentUsersValue) {
  SetShellFolder("Recent", root() + "Recent");
  SetShellFolder("Cookies", std::nullopt);
  EXPECT_EQ(root() + "Recent", ShellFolder(program(), "Recent"));
  EXPECT_EQ("", ShellFolder(program(), "Cookies"));
}

}  // namespace
}  // namespace nimbra
