// The browser items on profiles with the browsers' own schemas: what goes, what stays byte for
// byte or row for row, and browsers that run or keep damaged files.
#include "browsers/browser_washers.h"

#include <gtest/gtest.h>

#include "app/file_search.h"
#include "app/preview_system.h"
#include "browsers/site_keep_list.h"
#include "tests/browsers/browser_schemas.h"
#include "tests/browsers/browser_wash_fixture.h"

namespace nimbra {
namespace {

using test::kChromeCookies;
using test::kChromeHistory;
using test::kChromeLoginData;
using test::kChromeWebData;

// Lays browser files under root(), runs WashBrowserItem on them and judges the result by SQL
// counts, raw bytes and file existence as well as by the item's status. A test fills a profile
// folder with PutDatabase and PutFile, describes it with Profile and reads the outcome from Wash;
// sites to keep must be saved before the cookies are washed. Tests that need a link or a locked
// keep list run only where memory() is not null, and the preview test only where it is null. A
// name the catalogue lacks yields its first entry instead of an error, so a misspelt browser name
// tests another browser.
const BrowserEntry& Browser(const std::string& name) {
  for (const BrowserEntry& browser : BrowserCatalogue()) {
    if (name == browser.name) return browser;
  }
  return BrowserCatalogue().front();
}

class BrowserWashersTest : public test::BrowserWashTest {
 protected:
  // The base fixture has to be set up first, since program(), root() and sys() are used right
  // after it.
  void SetUp() override {
    BrowserWashTest::SetUp();
    // Folder and base name together place the keep list at Data\nimbra.sites.txt, the path one
    // test locks by name. Change either here and that lock hits nothing.
    program().values.DataFolder = root() + "Data\\";
    program().values.ProgramBaseName = "nimbra";
    program().settings.WashDeleteMode = 0;
    ASSERT_EQ(kOk, sys().CreateFolder(root() + "Data"));
  }

  BrowserProfile Profile(const std::string& browser, const std::string& folder) {
    return {&Browser(browser), folder, root() + folder + "\\", root() + folder + "\\",
            root() + "UserData\\"};
  }

  // Clears the status and text left by the previous item, so that an earlier failure or message
  // cannot pass for the result of this one.
  int Wash(const BrowserProfile& profile, BrowserItem item) {
    program().wash.ItemStatus = ItemOk;
    program().wash.ItemCustomText.clear();
    WashBrowserItem(program(), profile, item);
    return status();
  }

  // Saves through the program's own writer, so the wash reads the list back from its file as it
  // would in use.
  void KeepSites(const std::vector<std::string>& sites) {
    SiteKeepList list;
    for (const std::string& site : sites) list.Add(site);
    ASSERT_EQ(kOk, SaveSiteKeepList(program(), list));
  }
};

TEST_F(BrowserWashersTest, ChromiumItemsEmptyTheirTablesAndLeavePasswordsAndBookmarks) {
  PutDatabase("P\\History", kChromeHistory);
  PutDatabase("P\\Network\\Cookies", kChromeCookies);
  PutDatabase("P\\Web Data", kChromeWebData);
  PutDatabase("P\\Login Data", kChromeLoginData);
  PutFile("P\\Bookmarks", "{\"roots\":{\"bookmark_bar\":{\"children\":[]}}}");
  PutFile("P\\Visited Links", "links");
  PutFile("P\\Sessions\\Session_1", "tabs");
  PutFile("P\\Cache\\Cache_Data\\f_000001", "cached");
  PutFile("UserData\\ShaderCache\\data_0", "shader");
  // The whole file is taken as bytes before any item runs; a rewrite that kept the rows but moved
  // a page would still show.
  const std::string logins = ReadFile("P\\Login Data");
  KeepSites({"example.com"});
  const BrowserProfile profile = Profile("Google Chrome", "P");

  for (BrowserItem item : {BrowserItem::kHistory, BrowserItem::kCookies, BrowserItem::kCache,
                           BrowserItem::kSession, BrowserItem::kForms}) {
    EXPECT_EQ(ItemOk, Wash(profile, item)) << static_cast<int>(item);
  }
  EXPECT_EQ(0, Query("P\\History", "SELECT count(*) FROM urls"));
  EXPECT_EQ(0, Query("P\\History", "SELECT count(*) FROM visits"));
  EXPECT_EQ(0, Query("P\\History", "SELECT count(*) FROM keyword_search_terms"));
  // The meta table shares the file with the history, so its row proves that tables are emptied by
  // name and the database is not simply replaced.
  EXPECT_EQ(1, Query("P\\History", "SELECT count(*) FROM meta"));
  // A row count of 0 is not enough: SQLite can leave the content of deleted rows in free space, so
  // the raw bytes are searched as well.
  for (const char* gone : {"private.example", "Secret Term"}) {
    EXPECT_EQ(std::string::npos, RawBytes("P\\History").find(gone)) << gone;
  }
  // The cookies of example.com and its subdomains stay; look-alikes go.
  EXPECT_EQ(2, Query("P\\Network\\Cookies", "SELECT count(*) FROM cookies"));
  // Guards the end of the host name: example.com.evil.net contains the kept site but does not end
  // with it, so one such row left over would make this count 1.
  EXPECT_EQ(0, Query("P\\Network\\Cookies",
                     "SELECT count(*) FROM cookies WHERE host_key NOT LIKE '%example.com'"));
  EXPECT_EQ(0, Query("P\\Web Data", "SELECT count(*) FROM autofill"));
  // Autofill and keywords live in the same file; washing the forms must empty the first and leave
  // the second.
  EXPECT_EQ(1, Query("P\\Web Data", "SELECT count(*) FROM keywords"));
  EXPECT_EQ(logins, ReadFile("P\\Login Data"));
  EXPECT_TRUE(FileExists(sys(), root() + "P\\Bookmarks"));
  // Deleted as files, not as rows. ShaderCache lies in the user data folder, outside the profile
  // itself.
  for (const char* gone : {"P\\Visited Links", "P\\Sessions\\Session_1",
                           "P\\Cache\\Cache_Data\\f_000001", "UserData\\ShaderCache\\data_0"}) {
    EXPECT_FALSE(FileExists(sys(), root() + gone)) << gone;
  }
}

TEST_F(BrowserWashersTest, FirefoxHistoryKeepsThePlacesBookmarksKeywordsAndAnnotationsName) {
  PutDatabase("F\\places.sqlite", test::kFirefoxPlaces);
  PutDatabase("F\\cookies.sqlite", test::kFirefoxCookies);
  PutDatabase("F\\formhistory.sqlite", test::kFirefoxFormHistory);
  PutFile("F\\logins.json", "{\"logins\":[]}");
  PutFile("F\\key4.db", "key database");
  // Every column of every bookmark row, folded into one number.
  const std::string bookmarks =
      "SELECT count(*) * 1000003 + sum(id * 7 + type * 3 + ifnull(fk, 0) * 11 + parent * 13 +"
      " position * 17 + length(title) + dateAdded + lastModified + length(guid)) FROM "
      "moz_bookmarks";
  // Taken before the wash and compared after it. A NULL in any term would make sum() skip the row,
  // hence the ifnull around fk, and the large factor on count(*) makes a lost row move the number
  // far.
  const long long bookmarkRows = Query("F\\places.sqlite", bookmarks);
  const BrowserProfile profile = Profile("Firefox", "F");

  for (BrowserItem item : {BrowserItem::kHistory, BrowserItem::kCookies, BrowserItem::kForms}) {
    EXPECT_EQ(ItemOk, Wash(profile, item)) << static_cast<int>(item);
  }
  EXPECT_EQ(0, Query("F\\places.sqlite", "SELECT count(*) FROM moz_historyvisits"));
  EXPECT_EQ(0, Query("F\\places.sqlite", "SELECT count(*) FROM moz_inputhistory"));
  EXPECT_EQ(0, Query("F\\places.sqlite", "SELECT count(*) FROM moz_places_metadata"));
  // The ids left are joined without a separator: places 1, 3 and 4 give the text 134, read back as
  // a number. The inner ORDER BY fixes the sequence.
  EXPECT_EQ(134, Query("F\\places.sqlite",
                       "SELECT group_concat(id, '') FROM (SELECT id FROM moz_places ORDER BY id)"));
  // The places that stay must lose their visit counts too, or they would still tell how often they
  // were opened.
  EXPECT_EQ(0, Query("F\\places.sqlite", "SELECT sum(visit_count) FROM moz_places"));
  // Origin 2 stays for the annotated place; none is left without a place.
  EXPECT_EQ(123,
            Query("F\\places.sqlite",
                  "SELECT group_concat(id, '') FROM (SELECT id FROM moz_origins ORDER BY id)"));
  EXPECT_EQ(bookmarkRows, Query("F\\places.sqlite", bookmarks));
  EXPECT_EQ(std::string::npos, RawBytes("F\\places.sqlite").find("Private visit"));
  // No keep list was saved in this test, so no cookie is spared.
  EXPECT_EQ(0, Query("F\\cookies.sqlite", "SELECT count(*) FROM moz_cookies"));
  EXPECT_EQ(0, Query("F\\formhistory.sqlite", "SELECT count(*) FROM moz_formhistory"));
  EXPECT_EQ("{\"logins\":[]}", ReadFile("F\\logins.json"));
  EXPECT_EQ("key database", ReadFile("F\\key4.db"));
}

TEST_F(BrowserWashersTest, DatabasesThatCannotBeWashedStayAsTheyWere) {
  // Builds a genuine history database on the scratch disk and takes its bytes, so that the damage
  // below is the only thing wrong with it.
  std::string damaged = test::ReadBytes([&] {
    const std::string made = disk_.Path("damaged");
    test::RunSql(made, kChromeHistory);
    return made;
  }());
  // SQLite recognises its files by these first 16 bytes. Replacing them one for one keeps the
  // length and every page in place.
  damaged.replace(0, 16, std::string(16, 'x'));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"damaged", damaged},
      {"no database", "SQLite format 2\nplain text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutFile("P\\History", c.bytes);
    EXPECT_EQ(ItemFailed, Wash(Profile("Google Chrome", "P"), BrowserItem::kHistory));
    EXPECT_EQ(c.bytes, ReadFile("P\\History"));
  }
  // A schema without the columns the statements need.
  PutDatabase("Q\\Cookies",
              "CREATE TABLE cookies(host TEXT, name TEXT); INSERT INTO cookies VALUES('a','b');");
  // This table has host where the Chromium schema has host_key, so the item must fail before it
  // changes anything.
  const std::string before = ReadFile("Q\\Cookies");
  EXPECT_EQ(ItemFailed, Wash(Profile("Google Chrome", "Q"), BrowserItem::kCookies));
  EXPECT_EQ(before, ReadFile("Q\\Cookies"));
}

// A database that is a link to a file elsewhere is never written through; the item fails.
TEST_F(BrowserWashersTest, ADatabaseThatIsALinkIsNeverWrittenThrough) {
  if (memory() == nullptr) GTEST_SKIP() << "needs a link to a file";
  PutDatabase("Elsewhere\\History", kChromeHistory);
  const std::string before = ReadFile("Elsewhere\\History");
  // Nothing else creates P here, because the History in it is a link and not a file laid by
  // PutDatabase.
  ASSERT_EQ(kOk, sys().CreateFolder(root() + "P"));
  memory()->MakeFileLink(root() + "P\\History", root() + "Elsewhere\\History");
  EXPECT_EQ(ItemFailed, Wash(Profile("Google Chrome", "P"), BrowserItem::kHistory));
  EXPECT_EQ(before, ReadFile("Elsewhere\\History"));
}

TEST_F(BrowserWashersTest, AnUnreadableKeepListDeletesNoCookie) {
  if (memory() == nullptr) GTEST_SKIP() << "needs a keep list that cannot be read";
  PutDatabase("P\\Network\\Cookies", kChromeCookies);
  KeepSites({"example.com"});
  // Locked only after KeepSites has written it. The list exists but cannot be read, which must not
  // count as an empty list: that would keep nothing and delete all five cookies.
  memory()->LockFile(root() + "Data\\nimbra.sites.txt");
  EXPECT_EQ(ItemFailed, Wash(Profile("Google Chrome", "P"), BrowserItem::kCookies));
  EXPECT_EQ(5, Query("P\\Network\\Cookies", "SELECT count(*) FROM cookies"));
}

TEST_F(BrowserWashersTest, ARunningBrowserIsReportedOnceAndItsFilesAreLeft) {
  PutDatabase("P\\History", kChromeHistory);
  PutFile("P\\Visited Links", "links");
  const std::string before = ReadFile("P\\History");
  sqlite3* holder = nullptr;
  // Two ways to hold the file: the memory system locks it directly, while on real files a second
  // SQLite connection takes the exclusive lock a running browser would have.
  if (memory() != nullptr) {
    memory()->LockFile(root() + "P\\History");
  } else {
    ASSERT_EQ(SQLITE_OK, sqlite3_open((root() + "P\\History").c_str(), &holder));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;",
                                      nullptr, nullptr, nullptr));
  }
  PutFile("P\\Cache\\Cache_Data\\f_000001", "cached");
  // Counted before the items run, so the check below shows that neither of them added a line to
  // the wash's output.
  const int lines = program().wash.WashLineCount;
  // Its caches are the running browser's too: every item of the profile leaves its files.
  for (BrowserItem item : {BrowserItem::kHistory, BrowserItem::kCache}) {
    EXPECT_EQ(ItemCustom, Wash(Profile("Google Chrome", "P"), item));
    EXPECT_EQ("Google Chrome is running: close it and wash again", program().wash.ItemCustomText);
  }
  EXPECT_EQ(lines, program().wash.WashLineCount);
  EXPECT_TRUE(FileExists(sys(), root() + "P\\Visited Links"));
  EXPECT_TRUE(FileExists(sys(), root() + "P\\Cache\\Cache_Data\\f_000001"));
  // The lock has to go before the file is read for the comparison, or the read itself could be
  // refused.
  if (holder != nullptr) {
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
  } else {
    memory()->UnlockFile(root() + "P\\History");
  }
  EXPECT_EQ(before, ReadFile("P\\History"));
  // Another browser's profile is washed meanwhile.
  PutDatabase("E\\History", kChromeHistory);
  EXPECT_EQ(ItemOk, Wash(Profile("Microsoft Edge", "E"), BrowserItem::kHistory));
  EXPECT_EQ(0, Query("E\\History", "SELECT count(*) FROM urls"));
}

// SQLite writes past the seam, so a preview's system could not hold its changes back: under a
// preview the databases are only read.
TEST_F(BrowserWashersTest, APreviewLeavesTheDatabasesAsTheyWere) {
  if (memory() != nullptr) GTEST_SKIP() << "SQLite reaches only the real system's files";
  PutDatabase("P\\History", kChromeHistory);
  PutDatabase("P\\Network\\Cookies", kChromeCookies);
  const std::string history = ReadFile("P\\History");
  const std::string cookies = ReadFile("P\\Network\\Cookies");
  PreviewSystem preview(sys());
  Program shadow(preview);
  // The shadow program gets the same values, data folder included, but its own wash state. Wash()
  // is not used below because it works on program() and not on the shadow.
  shadow.values = program().values;
  shadow.wash.WashGroup = "Browsers";
  BeginWashItem(shadow, "Item");
  for (BrowserItem item : {BrowserItem::kHistory, BrowserItem::kCookies}) {
    WashBrowserItem(shadow, Profile("Google Chrome", "P"), item);
  }
  // Read once after both items, with no reset between them.
  EXPECT_EQ(ItemOk, shadow.wash.ItemStatus);
  EXPECT_EQ(history, ReadFile("P\\History"));
  EXPECT_EQ(cookies, ReadFile("P\\Network\\Cookies"));
  EXPECT_FALSE(FileExists(sys(), root() + "P\\Visited Links"));
}

}  // namespace
}  // namespace nimbra
