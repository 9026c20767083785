// Links written by the program load in the shell's own link object with the same fields, and
// links the shell saved read the same in the program.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/file_io.h"
#include "app/win32_system_win32.h"
#include "autorun/shell_link.h"
#include "autorun/shell_link_shell_win32.h"
#include "tests/autorun/shell_link_expect.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

class ShellLinkInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_ = MakeWin32System();
    folder_ = system_->TempFolder() + "nimbra-links-" +
              std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "\\";
    test::RemoveTree(*system_, folder_);
    ASSERT_EQ(kOk, system_->CreateFolder(folder_.substr(0, folder_.size() - 1)));
    ASSERT_EQ(kOk, system_->CreateFolder(folder_ + "Tool \xC3\x9C"));
    ASSERT_EQ(kOk, WriteWholeFile(*system_, folder_ + "Tool \xC3\x9C\\run.exe", "MZ"));
  }
  void TearDown() override { test::RemoveTree(*system_, folder_); }

  // The fields to exchange: an ordinary link, and one with blanks and non-ASCII characters.
  std::vector<ShellLinkFields> Cases() const {
    return {
        {"C:\\windows\\notepad.exe", "C:\\windows", "Desc", "/a b",
         "C:\\windows\\system32\\shell32.dll", 3, 7, 0x0241},
        {folder_ + "Tool \xC3\x9C\\run.exe", folder_ + "Tool \xC3\x9C",
         "B\xC3\xBC"
         "cher \xE2\x9C\x93",
         "--x \"y z\"", folder_ + "Tool \xC3\x9C\\run.exe", 2, 3, 0x0370},
    };
  }

  std::unique_ptr<System> system_;
  std::string folder_;
};

TEST_F(ShellLinkInteropTest, OurLinksLoadInTheShellObject) {
  for (const ShellLinkFields& fields : Cases()) {
    SCOPED_TRACE(fields.path);
    ShellLink link(*system_);
    link.SetPath(fields.path);
    link.SetWorkingDirectory(fields.workingDirectory);
    link.SetDescription(fields.description);
    link.SetArguments(fields.arguments);
    link.SetIconLocation(fields.iconFile, fields.iconIndex);
    link.SetDisplayMode(fields.showCommand);
    link.SetHotKey(fields.hotKey);
    ASSERT_EQ(kOk, link.Save(folder_ + "ours.lnk"));
    ASSERT_EQ(0, win32::WriteLinkWithShell(folder_ + "shell.lnk", fields));

    ShellLinkFields fromOurs;
    ShellLinkFields fromShell;
    ASSERT_EQ(0, win32::ReadLinkWithShell(folder_ + "ours.lnk", &fromOurs));
    ASSERT_EQ(0, win32::ReadLinkWithShell(folder_ + "shell.lnk", &fromShell));
    test::ExpectSameLinkFields(fields, fromOurs, false);
    // The show command reads as the shell reads it from its own link.
    test::ExpectSameLinkFields(fromShell, fromOurs, true);
  }
}

TEST_F(ShellLinkInteropTest, LinksTheShellSavedReadTheSame) {
  for (const ShellLinkFields& fields : Cases()) {
    SCOPED_TRACE(fields.path);
    ASSERT_EQ(0, win32::WriteLinkWithShell(folder_ + "shell.lnk", fields));
    ShellLink link(*system_);
    ASSERT_EQ(kOk, link.Load(folder_ + "shell.lnk"));
    test::ExpectSameLinkFields(fields, link.Fields(), true);
  }
}

}  // namespace
}  // namespace nimbra
