// Today's browsers in the wash run: each profile found is a line of its own, followed by its
// family's checked items, and a running browser costs one line, not the rest of the wash.
#include <gtest/gtest.h>

#include "app/program.h"
#include "tests/browsers/browser_schemas.h"
#include "tests/browsers/browser_wash_fixture.h"
#include "wash/wash_run.h"

namespace nimbra {
namespace {

using BrowserWashRunTest = test::BrowserRunTest;

TEST_F(BrowserWashRunTest, EachProfileIsALineAndARunningBrowserOneMore) {
  const std::string chrome = "Local\\Google\\Chrome\\User Data\\";
  // The keys are the profile folders and the names are what the log shows, so the folder "Profile
  // 1" appears as "Work".
  PutFile(
      chrome + "Local State",
      R"({"profile":{"info_cache":{"Default":{"name":"Person 1"},"Profile 1":{"name":"Work"}}}})");
  PutDatabase(chrome + "Default\\History", test::kChromeHistory);
  PutDatabase(chrome + "Profile 1\\History", test::kChromeHistory);
  PutFile("Roaming\\Mozilla\\Firefox\\profiles.ini",
          "[Profile0]\nName=default\nIsRelative=1\nPath=Profiles/a.default\n");
  PutDatabase("Roaming\\Mozilla\\Firefox\\Profiles\\a.default\\places.sqlite",
              test::kFirefoxPlaces);
  Settings& s = program().settings;
  s.BrowserOptions[0] = true;  // Chromium history
  s.BrowserOptions[5] = true;  // Firefox history
  s.BrowserOptions[7] = true;  // Firefox cache

  // Stays null on the substitute system, where no connection is opened; the clean-up below goes by
  // that.
  sqlite3* holder = nullptr;
  const std::string held = root() + chrome + "Default\\History";
  if (memory() != nullptr) {
    memory()->LockFile(held);
  } else {
    ASSERT_EQ(SQLITE_OK, sqlite3_open(held.c_str(), &holder));
    // The locking mode alone takes no lock until the database is next used; BEGIN EXCLUSIVE takes
    // it at once, so the file is held before the wash starts.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;",
                                      nullptr, nullptr, nullptr));
  }
  // The held profile still gets its own line, and the profiles after it are washed as usual. The
  // Firefox cache reports OK although the test puts no cache there.
  const std::vector<std::string> expected = {
      "Washing...",
      "Web Browsers: Current profile is Google Chrome \"Person 1\"",
      "Web Browsers: History ... Google Chrome is running: close it and wash again",
      "Web Browsers: Current profile is Google Chrome \"Work\"",
      "Web Browsers: History ... OK",
      "Web Browsers: Current profile is Firefox \"default\"",
      "Web Browsers: History ... OK",
      "Web Browsers: Cache ... OK",
      "Washing is finished",
  };
  EXPECT_EQ(expected, RunLogTexts());
  // The lock has to last until the log above has been gathered.
  if (holder != nullptr) {
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
  }
  // The second Chrome profile is really emptied, so the lock on the first cost only that one.
  EXPECT_EQ(0, Query(chrome + "Profile 1\\History", "SELECT count(*) FROM urls"));
  EXPECT_EQ(0, Query("Roaming\\Mozilla\\Firefox\\Profiles\\a.default\\places.sqlite",
                     "SELECT count(*) FROM moz_historyvisits"));
}

// An item is checked, but no profile files are put below the Local and Roaming folders the fixture
// points to.
TEST_F(BrowserWashRunTest, NoBrowserFoundIsOneLine) {
  program().settings.BrowserOptions[0] = true;
  const std::vector<std::string> expected = {"Washing...", "Web Browsers: No web browser found",
                                             "Washing is finished"};
  EXPECT_EQ(expected, RunLogTexts());
}

}  // namespace
}  // namespace nimbra
