// Benchmark: the history wash of a History database with 100,000 visits against the same DELETE
// statements run by the sqlite3 command-line program on a copy, the wash's preview (a read-only
// count of the rows it would delete) against plain count queries, and the saving of its list (the
// key and digest of every row) against plain queries of those rows, natively on real files. Each
// figure is the best of several rounds, every round on a fresh copy.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/memory_system.h"
#include "app/preview_system.h"
#include "app/program.h"
#include "browsers/browser_washers.h"
#include "browsers/database_files.h"
#include "wash/wash_preview.h"

namespace {

namespace fs = std::filesystem;
using nimbra::Database;
using nimbra::DatabaseStatus;

constexpr int kVisits = 100000;
constexpr int kUrls = 20000;
constexpr int kRounds = 5;

// The databases of this machine's own disk, opened where the path says.
class DiskFiles : public nimbra::DatabaseFiles {
 public:
  explicit DiskFiles(bool dryRun) : dryRun_(dryRun) {}
  std::unique_ptr<nimbra::DatabaseSession> Open(const std::string& path,
                                                DatabaseStatus* status) override {
    std::unique_ptr<Database> db = Database::Open(path, status, dryRun_);
    if (!db) return nullptr;
    return std::make_unique<Session>(std::move(db));
  }

 private:
  class Session : public nimbra::DatabaseSession {
   public:
    explicit Session(std::unique_ptr<Database> db) : db_(std::move(db)) {}
    Database& database() override { return *db_; }

   private:
    std::unique_ptr<Database> db_;
  };
  bool dryRun_;
};

void Exec(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
}

// A History file as Chromium makes it, with kVisits visits of kUrls pages.
void MakeHistory(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  Exec(db,
       "CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);"
       "CREATE TABLE urls(id INTEGER PRIMARY KEY AUTOINCREMENT,url LONGVARCHAR,title "
       "LONGVARCHAR,visit_count INTEGER DEFAULT 0 NOT NULL,typed_count INTEGER DEFAULT 0 NOT "
       "NULL,last_visit_time INTEGER NOT NULL,hidden INTEGER DEFAULT 0 NOT NULL);"
       "CREATE TABLE visits(id INTEGER PRIMARY KEY AUTOINCREMENT,url INTEGER NOT NULL,visit_time "
       "INTEGER NOT NULL,from_visit INTEGER,external_referrer_url TEXT,transition INTEGER DEFAULT "
       "0 NOT NULL,segment_id INTEGER,visit_duration INTEGER DEFAULT 0 NOT NULL);"
       "CREATE TABLE visit_source(id INTEGER PRIMARY KEY,source INTEGER NOT NULL);"
       "CREATE TABLE keyword_search_terms (keyword_id INTEGER NOT NULL,url_id INTEGER NOT "
       "NULL,term LONGVARCHAR NOT NULL,normalized_term LONGVARCHAR NOT NULL);"
       "CREATE INDEX visits_url_index ON visits (url);"
       "CREATE INDEX visits_time_index ON visits (visit_time);"
       "CREATE INDEX urls_url_index ON urls (url);"
       "BEGIN;");
  Exec(db,
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(kUrls) +
           ") INSERT INTO urls(url, title, visit_count, last_visit_time) SELECT "
           "'https://site' || (i % 997) || '.example/page/' || i || '?q=' || hex(randomblob(8)), "
           "'Title of page ' || i, 5, 13300000000000000 + i FROM n;");
  Exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(kVisits) +
               ") INSERT INTO visits(url, visit_time, transition, visit_duration) SELECT "
               "1 + i % " +
               std::to_string(kUrls) + ", 13300000000000000 + i * 1000, 805306368, i FROM n;");
  Exec(db,
       "INSERT INTO keyword_search_terms SELECT 2, id, 'term ' || id, 'term ' || id FROM urls "
       "WHERE id % 10 = 0; COMMIT;");
  sqlite3_close(db);
}

double Seconds(const std::function<void()>& prepare, const std::function<void()>& run) {
  double best = 1e300;
  for (int i = 0; i < kRounds; ++i) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

// The plan's statements for the tables this History holds, as the washer runs them.
std::vector<std::string> Statements(const nimbra::DatabasePlan& plan, const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<std::string> statements;
  for (const nimbra::DatabaseStep& step : plan.steps) {
    const std::string probe = "SELECT 1 FROM " + step.table + " LIMIT 0";
    if (sqlite3_exec(db, probe.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
        !step.statement.empty()) {
      statements.push_back(step.statement);
    }
  }
  sqlite3_close(db);
  return statements;
}

}  // namespace

int main() {
  const fs::path folder =
      fs::temp_directory_path() / ("nimbra-history-bench-" + std::to_string(std::rand()));
  fs::create_directories(folder);
  const std::string original = (folder / "History.original").string();
  const std::string copy = (folder / "History").string();
  MakeHistory(original);
  const auto fresh = [&] {
    fs::remove(copy);
    fs::copy_file(original, copy);
  };

  const nimbra::DatabasePlan& plan =
      nimbra::PlanOf(nimbra::BrowserFamily::kChromium, nimbra::BrowserItem::kHistory)
          .databases.front();
  const std::vector<std::string> statements = Statements(plan, original);

  nimbra::MemorySystem system;
  nimbra::Program program(system);
  program.databaseFiles = std::make_shared<DiskFiles>(false);
  int64_t washed = 0;
  const double wash = Seconds(fresh, [&] {
    const nimbra::DatabaseOutcome outcome = nimbra::WashDatabase(program, copy, plan, nullptr);
    if (!outcome.status.ok()) std::exit(1);
    washed = outcome.rows;
  });

  std::string script = "PRAGMA secure_delete=ON;\nBEGIN IMMEDIATE;\n";
  for (const std::string& statement : statements) script += statement + ";\n";
  script += "COMMIT;\nPRAGMA wal_checkpoint(TRUNCATE);\n";
  const std::string scriptFile = (folder / "delete.sql").string();
  std::FILE* out = std::fopen(scriptFile.c_str(), "wb");
  std::fwrite(script.data(), 1, script.size(), out);
  std::fclose(out);
  const std::string command = "sqlite3 '" + copy + "' < '" + scriptFile + "' > /dev/null";
  const double cli = Seconds(fresh, [&] {
    if (std::system(command.c_str()) != 0) std::exit(1);
  });

  // The preview: the washer over a preview system, which counts the rows each table would lose.
  nimbra::PreviewSystem previewSystem(system);
  nimbra::Program previewing(previewSystem);
  previewing.databaseFiles = std::make_shared<DiskFiles>(true);
  int64_t counted = 0;
  const double preview =
      Seconds(fresh, [&] { counted = nimbra::WashDatabase(previewing, copy, plan, nullptr).rows; });
  // Saving the list of one such preview: every row's key and digest, read from the statements
  // that counted them.
  nimbra::PreviewSystem onceSystem(system);
  nimbra::Program once(onceSystem);
  once.databaseFiles = previewing.databaseFiles;
  fresh();
  nimbra::WashDatabase(once, copy, plan, nullptr);
  const nimbra::WashPreview counts = nimbra::WashPreview::FromChanges(onceSystem.Changes());
  uint64_t listed = 0;
  const double saving = Seconds(fresh, [&] {
    nimbra::WashPreview list = counts;
    if (!nimbra::GatherListedRows(once, &list).empty()) std::exit(1);
    listed = list.Total().rows;
  });
  const double rowQuery = Seconds(fresh, [&] {
    sqlite3* db = nullptr;
    sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (const std::string& statement : statements) {
      sqlite3_stmt* rows = nullptr;
      const std::string sql =
          "SELECT rowid, * FROM " + statement.substr(std::string("DELETE FROM ").size());
      sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr);
      while (sqlite3_step(rows) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(rows); ++i) sqlite3_column_blob(rows, i);
      }
      sqlite3_finalize(rows);
    }
    sqlite3_close(db);
  });
  const double count = Seconds(fresh, [&] {
    sqlite3* db = nullptr;
    sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (const std::string& statement : statements) {
      Exec(db, "SELECT count(*) FROM " + statement.substr(std::string("DELETE FROM ").size()));
    }
    sqlite3_close(db);
  });

  std::printf("history wash of %d visits, %d urls (%lld rows): %.1f ms\n", kVisits, kUrls,
              static_cast<long long>(washed), wash * 1000);
  std::printf("  the same statements through the sqlite3 program: %.1f ms\n", cli * 1000);
  std::printf("  ratio %.2f (at most 1.5)\n", wash / cli);
  std::printf("preview (%lld rows counted): %.2f ms\n", static_cast<long long>(counted),
              preview * 1000);
  std::printf("  plain count queries: %.2f ms\n", count * 1000);
  std::printf("  ratio %.2f (at most 1.2)\n", preview / count);
  std::printf("the list saved from the preview (%llu rows by key and digest): %.2f ms\n",
              static_cast<unsigned long long>(listed), saving * 1000);
  std::printf("  plain queries of the same rows and columns: %.2f ms, ratio %.2f\n",
              rowQuery * 1000, saving / rowQuery);
  fs::remove_all(folder);
  return 0;
}
