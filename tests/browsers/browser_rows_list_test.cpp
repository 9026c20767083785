// The rows of browser databases in the wash preview and its list: each profile's items with the
// rows they would delete, and a wash from the list that deletes exactly those rows and leaves
// whatever came or changed since.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "app/program.h"
#include "browsers/database_files.h"
#include "browsers/site_keep_list.h"
#include "tests/browsers/browser_schemas.h"
#include "tests/browsers/browser_wash_fixture.h"
#include "wash/preview_window.h"
#include "wash/wash_preview.h"

namespace nimbra {
namespace {

const char kChrome[] = "Local\\Google\\Chrome\\User Data\\";
const char kHistory[] = "Local\\Google\\Chrome\\User Data\\Default\\History";

class BrowserRowsListTest : public test::BrowserRunTest {
 protected:
  void SetUp() override {
    BrowserRunTest::SetUp();
    program().settings.BrowserOptions[0] = true;  // Chromium history
    PutFile(std::string(kChrome) + "Local State",
            R"({"profile":{"info_cache":{"Default":{"name":"Person 1"}}}})");
    PutDatabase(kHistory, std::string(test::kChromeHistory) +
                              "INSERT INTO urls VALUES(2,'https://two.example/','Two',1,0,2,0);"
                              "INSERT INTO visits(id, url, visit_time) VALUES(7, 2, 2);");
  }

  // Runs the statements on the database at the path below root(), as a browser would.
  void Change(const std::string& relativePath, const std::string& sql) {
    const std::string copy = disk_.Path("changed" + std::to_string(++changes_));
    test::WriteBytes(copy, ReadFile(relativePath));
    test::RunSql(copy, sql);
    PutFile(relativePath, test::ReadBytes(copy));
  }

  // The list a preview saves, read back as a wash from it reads it.
  WashPreview SavedList() { return Saved(PreviewWash(program())); }
  WashPreview Saved(WashPreview preview) {
    EXPECT_EQ(std::vector<std::string>(), GatherListedRows(program(), &preview));
    WashPreview list;
    std::string problem;
    EXPECT_TRUE(WashPreview::FromText(preview.ToText(), &list, &problem)) << problem;
    return list;
  }

  static const PreviewItem* ItemNamed(const WashPreview& preview, const std::string& name) {
    for (const PreviewItem& item : preview.Items()) {
      if (item.item == name) return &item;
    }
    return nullptr;
  }

 private:
  int changes_ = 0;
};

TEST_F(BrowserRowsListTest, ThePreviewCountsEachProfilesRowsByTableAndChangesNothing) {
  const std::string before = ReadFile(kHistory);
  const WashPreview preview = PreviewWash(program());
  const PreviewItem* item = ItemNamed(preview, "Google Chrome: Person 1 - History");
  ASSERT_NE(nullptr, item);
  const PreviewCounts counts = WashPreview::CountsOf(*item);
  // 2 visits, 2 urls, 1 search term, 1 download chain link.
  EXPECT_EQ(6u, counts.rows);
  EXPECT_EQ(4u, counts.tables);
  const std::vector<std::string> lines = preview.Describe();
  EXPECT_NE(lines.end(),
            std::find(lines.begin(), lines.end(),
                      "Web Browsers: Google Chrome: Person 1 - History: 6 database rows (4 tables)"));
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(),
                                   "  delete 2 rows of visits in " + root() + kHistory));
  EXPECT_EQ(before, ReadFile(kHistory));
}

TEST_F(BrowserRowsListTest, AListDeletesItsRowsAndLeavesRowsAddedOrChangedSince) {
  const WashPreview list = SavedList();
  // The browser visits a page again, retitles a listed one and clears its search terms.
  Change(kHistory,
         "INSERT INTO visits(id, url, visit_time) VALUES(8, 2, 3);"
         "UPDATE urls SET title = 'Two, retitled' WHERE id = 2;"
         "DELETE FROM keyword_search_terms;");
  // A table with no row left is still one the item deletes from.
  EXPECT_EQ(std::vector<std::string>(), ActionsBeyondPreview(list, PreviewWash(program())));
  const ListWashReport report = WashFromList(program(), list);
  EXPECT_EQ(0u, report.failed);
  EXPECT_EQ(2u, report.skipped);  // urls with its changed row, the search term gone
  EXPECT_EQ(8, Query(kHistory, "SELECT group_concat(id) FROM visits"));
  EXPECT_EQ(2, Query(kHistory, "SELECT group_concat(id) FROM urls"));
  EXPECT_EQ(0, Query(kHistory, "SELECT count(*) FROM keyword_search_terms"));
  // Rows the preview never saw are never deleted, even where the wash itself would delete them.
  EXPECT_EQ(1, Query(kHistory, "SELECT count(*) FROM meta"));
}

// A preview only counts the rows; their keys and digests are read when its list is saved, or when
// it is washed from at once (the Preview window's "Wash these"), as they are then.
TEST_F(BrowserRowsListTest, RowsAreListedAsTheyAreWhenTheListIsSavedOrWashedFrom) {
  const char kChange[] =
      "INSERT INTO visits(id, url, visit_time) VALUES(8, 2, 3);"
      "UPDATE urls SET title = 'Two, retitled' WHERE id = 2;";
  WashPreview preview = PreviewWash(program());
  Change(kHistory, kChange);
  const WashPreview list = Saved(preview);
  EXPECT_EQ(7u, WashPreview::CountsOf(*ItemNamed(list, "Google Chrome: Person 1 - History")).rows);
  ListWashReport report = WashFromList(program(), list);
  EXPECT_EQ(0u, report.skipped + report.failed);
  EXPECT_EQ(0, Query(kHistory, "SELECT count(*) FROM visits"));
  EXPECT_EQ(0, Query(kHistory, "SELECT count(*) FROM urls"));

  PutDatabase(kHistory, std::string(test::kChromeHistory));
  preview = PreviewWash(program());
  Change(kHistory, kChange);
  report = WashFromList(program(), preview);
  EXPECT_EQ(0u, report.skipped + report.failed);
  EXPECT_EQ(0, Query(kHistory, "SELECT count(*) FROM visits"));
  EXPECT_EQ(0, Query(kHistory, "SELECT count(*) FROM urls"));
}

// A database that cannot be read when the list is saved gives no rows to the list, and says so.
TEST_F(BrowserRowsListTest, ADatabaseUnreadableAtSavingIsLeftOutOfTheListAndNamed) {
  WashPreview preview = PreviewWash(program());
  ASSERT_EQ(kOk, sys().DeleteFile(root() + kHistory));
  const std::vector<std::string> unread = GatherListedRows(program(), &preview);
  ASSERT_EQ(4u, unread.size());
  EXPECT_EQ(0u, unread[0].find("visits in " + root() + kHistory)) << unread[0];
  EXPECT_EQ(std::string::npos, preview.ToText().find("rows\t"));
}

class QuietView : public PreviewWindowView {
 public:
  void ShowBusy(bool) override {}
  void ShowRows(const std::vector<PreviewRow>&) override {}
  void UpdateRows(const std::vector<PreviewRow>&, size_t, size_t) override {}
  void ShowTotals(const std::string&) override {}
  void EnableWash(bool) override {}
  intptr_t Window() override { return 0; }
  void Close() override {}
};

// The Preview window's Save reads the rows then too, and names a database it cannot read then.
TEST_F(BrowserRowsListTest, ThePreviewWindowSavesTheRowsAsTheyAreWhenSaving) {
  if (memory() == nullptr) GTEST_SKIP() << "the file chooser is answered on the substitute only";
  QuietView view;
  PreviewWindow window(program(), view);
  ASSERT_TRUE(window.Open());
  Change(kHistory, "INSERT INTO visits(id, url, visit_time) VALUES(8, 2, 3);");
  memory()->QueueChooseFileAnswer(root() + "list.txt");
  ASSERT_TRUE(window.Save());
  EXPECT_TRUE(std::regex_search(ReadFile("list.txt"),
                                std::regex("\tvisits\t1:[0-9A-F]{16},7:[0-9A-F]{16},8:")));
  ASSERT_EQ(kOk, sys().DeleteFile(root() + kHistory));
  memory()->QueueChooseFileAnswer(root() + "unread.txt");
  ASSERT_TRUE(window.Save());
  EXPECT_EQ(std::string::npos, ReadFile("unread.txt").find("rows\t"));
  ASSERT_FALSE(memory()->ShownMessages().empty());
  EXPECT_NE(std::string::npos,
            memory()->ShownMessages().back().text.find("visits in " + root() + kHistory));
  window.Close();
}

// The rows a Firefox history wash deletes only after others went (the origins of the places that
// go) and the cookie rows the keep list leaves to go are in the list too.
TEST_F(BrowserRowsListTest, AListHoldsTheOriginsOfPlacesThatGoAndOnlyTheCookiesNotKept) {
  const char kFirefox[] = "Roaming\\Mozilla\\Firefox\\Profiles\\a.default\\";
  const std::string places = std::string(kFirefox) + "places.sqlite";
  const std::string cookies = std::string(kFirefox) + "cookies.sqlite";
  PutFile("Roaming\\Mozilla\\Firefox\\profiles.ini",
          "[Profile0]\nName=default\nIsRelative=1\nPath=Profiles/a.default\n");
  // A visited place whose origin no other place has.
  PutDatabase(places, std::string(test::kFirefoxPlaces) +
                          "INSERT INTO moz_origins VALUES(4,'https://','gone.example',1,0,NULL,0);"
                          "INSERT INTO moz_places(id,url,title,visit_count,guid,foreign_count,"
                          "origin_id) VALUES(5,'https://gone.example/','Gone',1,'ffff',0,4);");
  PutDatabase(cookies, test::kFirefoxCookies);
  SiteKeepList keep;
  keep.Add("example.com");
  ASSERT_EQ(kOk, SaveSiteKeepList(program(), keep));
  Settings& s = program().settings;
  s.BrowserOptions[0] = false;
  s.BrowserOptions[5] = true;  // Firefox history
  s.BrowserOptions[6] = true;  // Firefox cookies
  const WashPreview list = SavedList();
  const ListWashReport report = WashFromList(program(), list);
  EXPECT_EQ(0u, report.skipped + report.failed);
  EXPECT_EQ(3, Query(places, "SELECT count(*) FROM moz_places WHERE id IN (1, 3, 4)"));
  EXPECT_EQ(3, Query(places, "SELECT count(*) FROM moz_places"));
  EXPECT_EQ(3, Query(places, "SELECT count(*) FROM moz_origins WHERE id IN (1, 2, 3)"));
  EXPECT_EQ(3, Query(places, "SELECT count(*) FROM moz_origins"));
  EXPECT_EQ(0, Query(places, "SELECT count(*) FROM moz_historyvisits"));
  EXPECT_EQ(2, Query(cookies,
                     "SELECT count(*) FROM moz_cookies WHERE host IN ('.example.com', "
                     "'www.example.com')"));
  EXPECT_EQ(2, Query(cookies, "SELECT count(*) FROM moz_cookies"));
}

// A wash leaves the program its own way to the databases, which writes; a preview after it still
// only reads: a log that a browser left uncopied stays as it was, and so does the file.
TEST_F(BrowserRowsListTest, APreviewAfterAWashLeavesALogNotYetCopiedAsItWas) {
  if (memory() != nullptr) GTEST_SKIP() << "SQLite reaches only the real system's files";
  const std::string places = "Roaming\\Mozilla\\Firefox\\Profiles\\a.default\\places.sqlite";
  PutFile("Roaming\\Mozilla\\Firefox\\profiles.ini",
          "[Profile0]\nName=default\nIsRelative=1\nPath=Profiles/a.default\n");
  PutDatabase(places, test::kFirefoxPlaces);
  sqlite3* browser = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open((root() + places).c_str(), &browser));
  sqlite3_db_config(browser, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(SQLITE_OK,
            sqlite3_exec(browser,
                         "PRAGMA wal_autocheckpoint=0; INSERT INTO moz_historyvisits(place_id,"
                         " visit_date) VALUES(2, 5);",
                         nullptr, nullptr, nullptr));
  sqlite3_close(browser);
  const std::string file = ReadFile(places);
  const std::string log = ReadFile(places + "-wal");
  ASSERT_FALSE(log.empty());
  program().settings.BrowserOptions[5] = true;  // Firefox history
  DatabaseFilesOf(program());
  WashPreview preview = PreviewWash(program());
  EXPECT_LT(0u, WashPreview::CountsOf(*ItemNamed(preview, "Firefox: default - History")).rows);
  // Saving its list reads the rows, and only reads.
  EXPECT_EQ(std::vector<std::string>(), GatherListedRows(program(), &preview));
  EXPECT_NE(std::string::npos, preview.ToText().find("rows\t"));
  EXPECT_TRUE(file == ReadFile(places)) << "the database file changed";
  EXPECT_TRUE(log == ReadFile(places + "-wal")) << "the log changed";
}

TEST_F(BrowserRowsListTest, RowsOfATableTheItemDoesNotDeleteFromAreRefused) {
  const WashPreview list = SavedList();
  for (const char* table : {"meta", "urls"}) {
    WashPreview asked = list;
    PreviewItem& item = asked.Items().front();
    PreviewAction rows;
    rows.kind = PreviewActionKind::kDeleteRows;
    rows.path = root() + (std::string(table) == "urls" ? "Other\\History" : kHistory);
    rows.name = table;
    rows.rows = {{1, 0}};
    item.actions = {rows};
    EXPECT_EQ(1u, ActionsBeyondPreview(asked, PreviewWash(program())).size()) << table;
  }
}

TEST_F(BrowserRowsListTest, AListWithoutRowsStillLoadsAndDoesWhatItDid) {
  PutFile("Stale.tmp", "stale");
  uint64_t written = 0;
  uint64_t unused = 0;
  ASSERT_EQ(kOk, sys().GetFileTimes(root() + "Stale.tmp", &unused, &unused, &written));
  const std::string text = "Nimbra wash list 1\r\nitem\tWindows\tTemporary files\r\nfile\t" +
                           root() + "Stale.tmp\t5\t" + std::to_string(written) +
                           "\tdelete\t32\tplain\r\n";
  WashPreview list;
  std::string problem;
  ASSERT_TRUE(WashPreview::FromText(text, &list, &problem)) << problem;
  EXPECT_EQ(1u, WashFromList(program(), list).done);
  EXPECT_FALSE(FileExists(sys(), root() + "Stale.tmp"));
  EXPECT_EQ(6u, WashPreview::CountsOf(*ItemNamed(SavedList(), "Google Chrome: Person 1 - History"))
                    .rows);
}

}  // namespace
}  // namespace nimbra
