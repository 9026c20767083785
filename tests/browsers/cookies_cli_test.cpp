// The console companion's "cookies" verb over two browsers' cookie stores.
#include "browsers/cookies_cli.h"

#include <gtest/gtest.h>

#include "app/cli.h"
#include "app/program.h"
#include "app/startup.h"
#include "browsers/site_keep_list.h"
#include "main/program_load.h"
#include "tests/backend.h"
#include "tests/browsers/browser_schemas.h"
#include "tests/browsers/copied_database_files.h"

namespace nimbra {
namespace {

class CookiesCliTest : public test::MemoryTest {
 protected:
  void SetUp() override {
    InitProgram(program_);
    program_.databaseFiles = std::make_shared<test::CopiedDatabaseFiles>(sys(), disk_);
    sys().SetEnvironment("LOCALAPPDATA", "C:\\Users\\u\\AppData\\Local");
    sys().SetEnvironment("APPDATA", "C:\\Users\\u\\AppData\\Roaming");
    const std::string chrome = "C:\\Users\\u\\AppData\\Local\\Google\\Chrome\\User Data\\";
    sys().PutFile(chrome + "Local State", R"({"profile":{"info_cache":{"Default":{}}}})");
    PutDatabase(chrome + "Default\\Network\\Cookies", test::kChromeCookies);
    const std::string firefox = "C:\\Users\\u\\AppData\\Roaming\\Mozilla\\Firefox\\";
    sys().PutFile(firefox + "profiles.ini", "[Profile0]\nIsRelative=1\nPath=Profiles/a\n");
    PutDatabase(
        firefox + "Profiles\\a\\cookies.sqlite",
        "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, name TEXT, host TEXT);"
        "INSERT INTO moz_cookies(name, host) VALUES('s', '.example.com'), ('t', 'shop.test');");
  }

  void PutDatabase(const std::string& path, const std::string& sql) {
    const std::string made = disk_.Path("made" + std::to_string(++made_));
    test::RunSql(made, sql);
    sys().PutFile(path, test::ReadBytes(made));
  }

  int Run(const std::vector<std::string>& args) {
    console_.out.clear();
    console_.err.clear();
    return RunCli(program_, args, console_);
  }

  test::ScratchDisk disk_;
  int made_ = 0;
  Program program_{sys()};
  MemoryConsole console_;
};

TEST_F(CookiesCliTest, ListsEverySiteWithItsBrowsersAndKeepsAndUnkeepsSites) {
  ASSERT_EQ(kExitOk, Run({"cookies", "keep", "Example.COM", "kept-without-cookies.example"}));
  ASSERT_EQ(kExitOk, Run({"cookies", "list"}));
  const std::vector<std::string> listed = {
      "example.com: Google Chrome, Firefox (kept)",
      "example.com.evil.net: Google Chrome",
      "notexample.com: Google Chrome",
      "shop.test: Firefox",
      "tracker.test: Google Chrome",
      "www.example.com: Google Chrome (kept)",
      "kept-without-cookies.example: (kept)",
  };
  EXPECT_EQ(listed, console_.out);
  ASSERT_EQ(kExitOk, Run({"cookies", "unkeep", "example.com"}));
  SiteKeepList keep;
  ASSERT_EQ(kOk, LoadSiteKeepList(program_, &keep));
  EXPECT_EQ(std::vector<std::string>{"kept-without-cookies.example"}, keep.sites);
  for (const std::vector<std::string>& wrong : {std::vector<std::string>{"cookies"},
                                                {"cookies", "keep"},
                                                {"cookies", "list", "x"},
                                                {"cookies", "keep", ".."},
                                                {"cookies", "forget", "a"}}) {
    EXPECT_EQ(kExitUsage, Run(wrong)) << wrong.size();
  }
}

}  // namespace
}  // namespace nimbra
