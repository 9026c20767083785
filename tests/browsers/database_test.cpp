// The database interface on real SQLite files: schema checks, one transaction with deleted
// content overwritten, the log emptied, and files that must not be touched.
#include "browsers/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/browsers/sqlite_fixture.h"

namespace nimbra {
namespace {

using test::ReadBytes;
using test::RunSql;
using test::ScratchDisk;

// Runs Database's Open, Check, Run and Checkpoint on files of a scratch disk and judges them by
// the bytes left behind as well as by the status returned. MarkedTable supplies one row to keep
// and two that carry this marker, so finding the marker after a delete means that removed content
// survived. Tests close their Database before the final comparison, because closing can still
// write to the file or its log.
constexpr const char* kMarker = "SECRET-7f3a9c-MARKER";

// A table whose deleted rows hold the marker, in an indexed column and in a row long enough to
// spill onto an overflow page, beside a row that stays.
std::string MarkedTable(const std::string& journalMode) {
  // The journal mode is set before anything is written. The ids come out as 1 for the kept row and
  // 2 and 3 for the marked ones, which the tests' "id > 1" relies on. The last title has 6000 hex
  // digits after the marker, more than a page of SQLite's default 4096 bytes holds.
  return "PRAGMA journal_mode=" + journalMode +
         ";"
         "CREATE TABLE urls(id INTEGER PRIMARY KEY, url TEXT, title TEXT);"
         "CREATE INDEX urls_url ON urls(url);"
         "INSERT INTO urls(url, title) VALUES('https://kept.example/', 'kept');"
         "INSERT INTO urls(url, title) VALUES('https://" +
         kMarker +
         "/', 'short');"
         "INSERT INTO urls(url, title) VALUES('x', '" +
         kMarker + "' || hex(zeroblob(3000)));";
}

// Runs SQL as a browser that ended without copying its log into the database does.
void RunLeavingTheLog(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
  // Closing the last connection would normally copy the log into the database and delete it; this
  // switch leaves the -wal behind with its content.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
  sqlite3_close(db);
}

TEST(DatabaseTest, DeletedRowsLeaveNoBytesInTheFileOrItsLog) {
  for (const char* mode : {"DELETE", "TRUNCATE", "PERSIST", "WAL"}) {
    SCOPED_TRACE(mode);
    ScratchDisk disk;
    const std::string path = disk.Path("History");
    RunLeavingTheLog(path, MarkedTable(mode));
    // Proves that there is something to remove. In WAL mode the rows may so far exist in the log
    // alone, so both files are searched together.
    ASSERT_NE(std::string::npos, (ReadBytes(path) + ReadBytes(path + "-wal")).find(kMarker));

    DatabaseStatus status;
    auto db = Database::Open(path, &status);
    ASSERT_TRUE(db) << status.detail;
    int64_t changed = 0;
    ASSERT_TRUE(db->Run({"DELETE FROM urls WHERE id > 1"}, &changed).ok());
    EXPECT_EQ(2, changed);
    // In WAL mode the delete itself goes to the log, and older frames there still hold the marked
    // rows. Without this step both files could keep the marker.
    ASSERT_TRUE(db->Checkpoint().ok());
    // Read while the database is still open, as a running wash leaves it between items.
    for (const char* suffix : {"", "-wal", "-journal"}) {
      EXPECT_EQ(std::string::npos, ReadBytes(path + suffix).find(kMarker)) << suffix;
    }
    db.reset();
    for (const char* suffix : {"", "-wal", "-journal"}) {
      EXPECT_EQ(std::string::npos, ReadBytes(path + suffix).find(kMarker)) << suffix;
    }
    // The kept row must survive the overwriting of its neighbours.
    EXPECT_EQ(1, test::QueryNumber(path, "SELECT count(*) FROM urls WHERE url LIKE '%kept%'"));
  }
}

TEST(DatabaseTest, ADryRunCountsTheRowsAndChangesNoByte) {
  for (const char* mode : {"DELETE", "WAL"}) {
    SCOPED_TRACE(mode);
    ScratchDisk disk;
    const std::string path = disk.Path("History");
    RunSql(path, MarkedTable(mode));
    const std::string before = ReadBytes(path);
    DatabaseStatus status;
    // The third argument asks for a dry run.
    auto db = Database::Open(path, &status, true);
    ASSERT_TRUE(db) << status.detail;
    int64_t rows = 0;
    ASSERT_TRUE(db->Run({"DELETE FROM urls WHERE id > 1", "DELETE FROM urls"}, &rows).ok());
    // Each statement is counted against the unchanged table: 2 rows for the first and all 3 for
    // the second. Had the first delete taken effect, the second would find 1 row and the sum would
    // be 3.
    EXPECT_EQ(5, rows);
    EXPECT_TRUE(db->Checkpoint().ok());
    db.reset();
    EXPECT_EQ(before, ReadBytes(path));
    // A dry run on a WAL database must not leave a log beside it either.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    EXPECT_EQ(3, test::QueryNumber(path, "SELECT count(*) FROM urls"));
  }
}

TEST(DatabaseTest, SchemaCheckNamesWhatIsMissing) {
  ScratchDisk disk;
  const std::string path = disk.Path("Web Data");
  RunSql(path, "CREATE TABLE autofill(name TEXT, value TEXT, count INTEGER);");
  DatabaseStatus status;
  auto db = Database::Open(path, &status);
  ASSERT_TRUE(db);
  struct Case {
    std::vector<TableNeed> needs;
    DatabaseState state;
    std::string detail;
  };
  // An empty column list asks only that the table exists. A missing column is reported as
  // table.column and a missing table by its name, even when an earlier need in the list is met.
  const Case cases[] = {
      {{{"autofill", {"name", "value"}}}, DatabaseState::kOk, ""},
      {{{"autofill", {}}}, DatabaseState::kOk, ""},
      {{{"autofill", {"name", "date_created"}}},
       DatabaseState::kSchema,
       "column autofill.date_created"},
      {{{"autofill", {"name"}}, {"keywords", {"id"}}}, DatabaseState::kSchema, "table keywords"},
  };
  for (const Case& c : cases) {
    const DatabaseStatus checked = db->Check(c.needs);
    EXPECT_EQ(c.state, checked.state) << c.detail;
    EXPECT_EQ(c.detail, checked.detail);
  }
}

// A browser's database may hold a virtual table of a module this program lacks: the tables a
// plan needs are still checked.
TEST(DatabaseTest, AVirtualTableOfAnUnknownModuleLeavesTheOtherTablesCheckable) {
  ScratchDisk disk;
  const std::string path = disk.Path("History");
  // CREATE VIRTUAL TABLE would fail for a module that is not there, so the entry is written
  // straight into the schema table, which SQLite allows only with writable_schema on.
  RunSql(path,
         "CREATE TABLE urls(id INTEGER PRIMARY KEY, url TEXT);"
         "PRAGMA writable_schema=ON;"
         "INSERT INTO sqlite_master(type, name, tbl_name, rootpage, sql) VALUES('table', "
         "'search_index', 'search_index', 0, 'CREATE VIRTUAL TABLE search_index USING "
         "no_such_module(body)');");
  DatabaseStatus status;
  auto db = Database::Open(path, &status);
  ASSERT_TRUE(db) << status.detail;
  const DatabaseStatus checked = db->Check({{"urls", {"id", "url"}}});
  EXPECT_EQ(DatabaseState::kOk, checked.state) << checked.detail;
  // Needing the virtual table itself is a schema failure.
  EXPECT_EQ(DatabaseState::kSchema, db->Check({{"search_index", {}}}).state);
}

TEST(DatabaseTest, AFailingStatementRollsTheWholeTransactionBack) {
  ScratchDisk disk;
  const std::string path = disk.Path("History");
  RunSql(path, MarkedTable("DELETE"));
  const std::string before = ReadBytes(path);
  DatabaseStatus status;
  auto db = Database::Open(path, &status);
  ASSERT_TRUE(db);
  // The first statement is valid and would remove all three rows; the second fails, and the
  // deletes before it must be undone with it.
  const DatabaseStatus run = db->Run({"DELETE FROM urls", "DELETE FROM no_such_table"});
  EXPECT_EQ(DatabaseState::kFailed, run.state);
  EXPECT_NE(std::string::npos, run.detail.find("no_such_table"));
  db.reset();
  EXPECT_EQ(before, ReadBytes(path));
}

TEST(DatabaseTest, FilesThatAreNoUsableDatabaseAreLeftAsTheyAre) {
  ScratchDisk disk;
  const std::string healthy = disk.Path("healthy");
  RunSql(healthy, MarkedTable("DELETE"));
  std::string damagedHeader = ReadBytes(healthy);
  // Exactly 16 characters, so the header string is replaced without shifting the rest of the file.
  damagedHeader.replace(0, 16, "not a database!!");
  std::string damagedPages = ReadBytes(healthy);
  // The file header takes the first 100 bytes and stays intact; the damage starts where the schema
  // page's own header begins.
  damagedPages.replace(100, 200, std::string(200, '\xEE'));
  struct Case {
    const char* name;
    std::string bytes;
    DatabaseState state;
  };
  const Case cases[] = {
      {"text", "user_pref(\"a\", 1);\n", DatabaseState::kNotDatabase},
      {"damaged header", damagedHeader, DatabaseState::kNotDatabase},
      {"damaged schema page", damagedPages, DatabaseState::kNotDatabase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = disk.Path(c.name);
    test::WriteBytes(path, c.bytes);
    DatabaseStatus status;
    auto db = Database::Open(path, &status);
    // Damage may show on opening or only at the first statement, so status takes whichever answer
    // came last.
    if (db) status = db->Run({"DELETE FROM urls"});
    db.reset();
    EXPECT_EQ(c.state, status.state) << status.detail;
    EXPECT_EQ(c.bytes, ReadBytes(path));
  }
  DatabaseStatus missing;
  EXPECT_FALSE(Database::Open(disk.Path("absent"), &missing));
  EXPECT_NE(DatabaseState::kOk, missing.state);
  // SQLite creates a missing file by default; opening must not leave an empty database where the
  // browser had none.
  EXPECT_FALSE(std::filesystem::exists(disk.Path("absent")));
}

TEST(DatabaseTest, ADatabaseAnotherConnectionHoldsIsInUseAndUnchanged) {
  for (const char* mode : {"DELETE", "WAL"}) {
    SCOPED_TRACE(mode);
    ScratchDisk disk;
    const std::string path = disk.Path("Cookies");
    RunSql(path, MarkedTable(mode));
    // A running browser keeps its databases in exclusive locking mode.
    sqlite3* holder = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &holder));
    // BEGIN EXCLUSIVE takes the lock at once, and the locking mode keeps it until the connection
    // closes.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;",
                                      nullptr, nullptr, nullptr));
    DatabaseStatus status;
    auto db = Database::Open(path, &status);
    if (db) status = db->Run({"DELETE FROM urls"});
    EXPECT_EQ(DatabaseState::kInUse, status.state) << status.detail;
    db.reset();
    // The holder has to let go before the rows can be counted over a new connection.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(3, test::QueryNumber(path, "SELECT count(*) FROM urls"));
  }
}

}  // namespace
}  // namespace nimbra
