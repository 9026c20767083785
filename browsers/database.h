// A browser's SQLite database as the washers use it: opened without creating anything, its schema
// checked against what the statements need, statements run in one transaction with deleted
// content overwritten, and the write-ahead log emptied afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/preview_system.h"

struct sqlite3;

namespace nimbra {

enum class DatabaseState {
  kOk,
  kMissing,      // no file at the path
  kInUse,        // locked or held open by another program: never forced
  kNotDatabase,  // damaged, or no database at all
  kSchema,       // a table or column the statements need is missing
  kFailed,       // any other failure (disk full, read only, ...)
};

struct DatabaseStatus {
  DatabaseState state = DatabaseState::kOk;
  std::string detail;  // SQLite's message, or the missing table or column

  bool ok() const { return state == DatabaseState::kOk; }
};

// A table and the columns of it that a statement reads or writes.
struct TableNeed {
  std::string table;
  std::vector<std::string> columns;
};

// The rows the DELETE statements of one table would remove.
struct TableDeletions {
  std::string table;
  std::vector<std::string> statements;  // the table's DELETE statements, in their order
  int64_t rows = 0;
};

class Database {
 public:
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens an existing database file (a real path, UTF-8) for reading and writing; nothing is
  // created where no file is. The first read happens here, so a file that is no database or one
  // another program holds exclusively fails at once.
  // A dry run opens the file for reading only: Run then changes nothing and counts the rows its
  // DELETE statements would remove, and Checkpoint does nothing.
  static std::unique_ptr<Database> Open(const std::string& path, DatabaseStatus* status,
                                        bool dryRun = false);

  // kOk when every table holds every column named; kSchema names the first one missing.
  DatabaseStatus Check(const std::vector<TableNeed>& needs);
  // Runs the statements in one write transaction with secure deletion on; on any failure the
  // transaction is rolled back and the file stays as it was. *changed receives the rows changed.
  DatabaseStatus Run(const std::vector<std::string>& statements, int64_t* changed = nullptr);
  // The single integer a query gives (a count); reads only.
  DatabaseStatus QueryInteger(const std::string& query, int64_t* value);
  // The first column of every row a query gives, as text; reads only.
  DatabaseStatus QueryTexts(const std::string& query, std::vector<std::string>* texts);
  // How many rows the DELETE statements would remove, by table; reads only. Tables come in the
  // statements' order, each once.
  DatabaseStatus CountDeletions(const std::vector<std::string>& statements,
                                std::vector<TableDeletions>* tables);
  // The key and content digest of every row the DELETE statements would remove, in their order;
  // reads only.
  DatabaseStatus MarkDeletions(const std::vector<std::string>& statements,
                               std::vector<RowMark>* rows);
  // Deletes the rows of the table whose key is there with the content the mark recorded, in one
  // write transaction with secure deletion on; any other row stays. *deleted: the rows gone.
  DatabaseStatus DeleteRows(const std::string& table, const std::vector<RowMark>& rows,
                            size_t* deleted);
  // Copies the write-ahead log into the database and cuts the log to nothing.
  DatabaseStatus Checkpoint();

 private:
  Database(sqlite3* handle, bool dryRun) : handle_(handle), dryRun_(dryRun) {}
  // The logs SQLite makes to read a database in write-ahead mode, when they were not there
  // before: a dry run leaves the folder as it found it.
  std::vector<std::string> logsMade_;
  DatabaseStatus InWriteTransaction(const std::function<DatabaseStatus()>& work);
  DatabaseStatus StatusOf(int code) const;
  DatabaseStatus Exec(const std::string& sql);

  sqlite3* handle_;
  bool dryRun_;
  // Each table's columns by the table's case-folded name, once read.
  bool schemaRead_ = false;
  std::map<std::string, std::set<std::string>> schema_;
};

}  // namespace nimbra
