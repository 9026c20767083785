// SQLite behind the washers' small database interface.
#include "browsers/database.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "app/text.h"

namespace nimbra {
namespace {

DatabaseState StateOf(int code) {
  switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return DatabaseState::kOk;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return DatabaseState::kInUse;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return DatabaseState::kNotDatabase;
    case SQLITE_CANTOPEN:
      // Windows refuses a file another program holds without sharing: SQLite sees it as one it
      // cannot open, while the file is there.
      return DatabaseState::kInUse;
    default:
      return DatabaseState::kFailed;
  }
}

// A prepared statement, finalised when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    code_ = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int code() const { return code_; }
  sqlite3_stmt* get() { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_OK;
};

// FNV-1a over a row's columns after the first (the key), each with its type and length, so that
// no two different rows of the same columns run together into one stream.
class RowDigest {
 public:
  uint64_t Of(sqlite3_stmt* row) {
    hash_ = 14695981039346656037ull;
    const int columns = sqlite3_column_count(row);
    for (int i = 1; i < columns; ++i) {
      const int type = sqlite3_column_type(row, i);
      Add(static_cast<uint64_t>(type));
      switch (type) {
        case SQLITE_INTEGER:
          Add(static_cast<uint64_t>(sqlite3_column_int64(row, i)));
          break;
        case SQLITE_FLOAT: {
          const double value = sqlite3_column_double(row, i);
          uint64_t bits = 0;
          std::memcpy(&bits, &value, sizeof bits);
          Add(bits);
          break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
          const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(row, i));
          const int size = sqlite3_column_bytes(row, i);
          Add(static_cast<uint64_t>(size));
          for (int b = 0; b < size; ++b) Byte(bytes[b]);
          break;
        }
        default:
          break;
      }
    }
    return hash_;
  }

 private:
  void Byte(unsigned char byte) {
    hash_ ^= byte;
    hash_ *= 1099511628211ull;
  }
  void Add(uint64_t value) {
    for (int b = 0; b < 8; ++b) Byte(static_cast<unsigned char>(value >> (8 * b)));
  }
  uint64_t hash_ = 0;
};

const char kDelete[] = "DELETE FROM ";

std::string QuotedName(const std::string& name) {
  std::string quoted = "\"";
  for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

Database::~Database() {
  sqlite3_close_v2(handle_);
  std::error_code ignored;
  for (const std::string& log : logsMade_)
    std::filesystem::remove(std::filesystem::u8path(log), ignored);
}

std::unique_ptr<Database> Database::Open(const std::string& path, DatabaseStatus* status,
                                         bool dryRun) {
  std::vector<std::string> logsMade;
  if (dryRun) {
    for (const char* suffix : {"-wal", "-shm"}) {
      std::error_code ignored;
      if (!std::filesystem::exists(std::filesystem::u8path(path + suffix), ignored)) {
        logsMade.push_back(path + suffix);
      }
    }
  }
  sqlite3* handle = nullptr;
  // Without SQLITE_OPEN_CREATE: a missing file stays missing.
  const int code = sqlite3_open_v2(
      path.c_str(), &handle,
      (dryRun ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX, nullptr);
  std::unique_ptr<Database> db(new Database(handle, dryRun));
  db->logsMade_ = std::move(logsMade);
  if (code != SQLITE_OK) {
    *status = db->StatusOf(code);
    return nullptr;
  }
  // A browser that runs holds its databases; waiting would not change that.
  sqlite3_busy_timeout(handle, 0);
  sqlite3_extended_result_codes(handle, 1);
  // Reading the schema is the first read of the file: it tells a database from anything else.
  *status = db->Exec("SELECT count(*) FROM sqlite_master");
  if (!status->ok()) return nullptr;
  return db;
}

DatabaseStatus Database::StatusOf(int code) const {
  DatabaseStatus status;
  status.state = StateOf(code);
  if (!status.ok()) {
    status.detail = handle_ != nullptr ? sqlite3_errmsg(handle_) : sqlite3_errstr(code);
  }
  return status;
}

DatabaseStatus Database::Exec(const std::string& sql) {
  return StatusOf(sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, nullptr));
}

DatabaseStatus Database::Check(const std::vector<TableNeed>& needs) {
  // The whole schema in one query, read at the first check: a plan checks a dozen tables, most
  // of them optional, and each query of its own would cost a preview as much as its counting.
  if (!schemaRead_) {
    // A virtual table needs its module even to list its columns, and a browser's module (full
    // text search, say) may not be built in here: such tables are no table a plan deletes from,
    // and must not fail the reading of the others.
    Statement columns(handle_,
                      "SELECT m.name, p.name FROM (SELECT name FROM sqlite_master WHERE type = "
                      "'table' AND coalesce(sql, '') NOT LIKE 'CREATE VIRTUAL%') AS m, "
                      "pragma_table_info(m.name) AS p");
    if (columns.code() != SQLITE_OK) return StatusOf(columns.code());
    int code = SQLITE_OK;
    while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
      schema_[LowerCase(reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0)))]
          .insert(reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1)));
    }
    if (code != SQLITE_DONE) return StatusOf(code);
    schemaRead_ = true;
  }
  for (const TableNeed& need : needs) {
    const auto table = schema_.find(LowerCase(need.table));
    if (table == schema_.end()) return {DatabaseState::kSchema, "table " + need.table};
    for (const std::string& column : need.columns) {
      if (table->second.count(column) == 0) {
        return {DatabaseState::kSchema, "column " + need.table + "." + column};
      }
    }
  }
  return {};
}

DatabaseStatus Database::CountDeletions(const std::vector<std::string>& statements,
                                        std::vector<TableDeletions>* tables) {
  tables->clear();
  for (const std::string& sql : statements) {
    if (sql.compare(0, sizeof kDelete - 1, kDelete) != 0) continue;
    const std::string rest = sql.substr(sizeof kDelete - 1);
    const std::string table = rest.substr(0, rest.find(' '));
    int64_t count = 0;
    const DatabaseStatus status = QueryInteger("SELECT count(*) FROM " + rest, &count);
    if (!status.ok()) return status;
    TableDeletions* deletions = nullptr;
    for (TableDeletions& entry : *tables) {
      if (entry.table == table) deletions = &entry;
    }
    if (deletions == nullptr) {
      tables->push_back({table, {}, 0});
      deletions = &tables->back();
    }
    deletions->statements.push_back(sql);
    deletions->rows += count;
  }
  return {};
}

DatabaseStatus Database::InWriteTransaction(const std::function<DatabaseStatus()>& work) {
  DatabaseStatus status = Exec("PRAGMA secure_delete=ON");
  if (!status.ok()) return status;
  // IMMEDIATE takes the write lock first, so a database another program writes to fails before
  // any statement ran.
  status = Exec("BEGIN IMMEDIATE");
  if (!status.ok()) return status;
  status = work();
  if (status.ok()) status = Exec("COMMIT");
  if (!status.ok()) sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
  return status;
}

DatabaseStatus Database::Run(const std::vector<std::string>& statements, int64_t* changed) {
  if (dryRun_) {
    std::vector<TableDeletions> tables;
    const DatabaseStatus counted = CountDeletions(statements, &tables);
    int64_t rows = 0;
    for (const TableDeletions& table : tables) rows += table.rows;
    if (changed != nullptr) *changed = rows;
    return counted;
  }
  const int64_t before = sqlite3_total_changes64(handle_);
  const DatabaseStatus status = InWriteTransaction([&] {
    for (const std::string& sql : statements) {
      const DatabaseStatus done = Exec(sql);
      if (!done.ok()) return done;
    }
    return DatabaseStatus{};
  });
  if (status.ok() && changed != nullptr) *changed = sqlite3_total_changes64(handle_) - before;
  return status;
}

DatabaseStatus Database::MarkDeletions(const std::vector<std::string>& statements,
                                       std::vector<RowMark>* rows) {
  rows->clear();
  RowDigest digest;
  for (const std::string& sql : statements) {
    if (sql.compare(0, sizeof kDelete - 1, kDelete) != 0) continue;
    Statement selected(handle_, "SELECT rowid, * FROM " + sql.substr(sizeof kDelete - 1));
    if (selected.code() != SQLITE_OK) return StatusOf(selected.code());
    int code = SQLITE_OK;
    while ((code = sqlite3_step(selected.get())) == SQLITE_ROW) {
      rows->push_back({sqlite3_column_int64(selected.get(), 0), digest.Of(selected.get())});
    }
    if (code != SQLITE_DONE) return StatusOf(code);
  }
  return {};
}

DatabaseStatus Database::DeleteRows(const std::string& table, const std::vector<RowMark>& rows,
                                    size_t* deleted) {
  *deleted = 0;
  size_t gone = 0;
  const DatabaseStatus status = InWriteTransaction([&] {
    Statement find(handle_, "SELECT rowid, * FROM " + QuotedName(table) + " WHERE rowid = ?1");
    if (find.code() != SQLITE_OK) return StatusOf(find.code());
    Statement remove(handle_, "DELETE FROM " + QuotedName(table) + " WHERE rowid = ?1");
    if (remove.code() != SQLITE_OK) return StatusOf(remove.code());
    RowDigest digest;
    for (const RowMark& row : rows) {
      sqlite3_reset(find.get());
      sqlite3_bind_int64(find.get(), 1, row.key);
      const int code = sqlite3_step(find.get());
      if (code == SQLITE_DONE) continue;
      if (code != SQLITE_ROW) return StatusOf(code);
      if (digest.Of(find.get()) != row.digest) continue;
      sqlite3_reset(remove.get());
      sqlite3_bind_int64(remove.get(), 1, row.key);
      const int removed = sqlite3_step(remove.get());
      if (removed != SQLITE_DONE) return StatusOf(removed);
      gone += 1;
    }
    return DatabaseStatus{};
  });
  if (status.ok()) *deleted = gone;
  return status;
}

DatabaseStatus Database::QueryInteger(const std::string& query, int64_t* value) {
  Statement statement(handle_, query);
  if (statement.code() != SQLITE_OK) return StatusOf(statement.code());
  const int code = sqlite3_step(statement.get());
  if (code != SQLITE_ROW) return StatusOf(code == SQLITE_DONE ? SQLITE_ERROR : code);
  *value = sqlite3_column_int64(statement.get(), 0);
  return {};
}

DatabaseStatus Database::QueryTexts(const std::string& query, std::vector<std::string>* texts) {
  texts->clear();
  Statement statement(handle_, query);
  if (statement.code() != SQLITE_OK) return StatusOf(statement.code());
  int code = SQLITE_OK;
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    texts->push_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
  }
  return StatusOf(code);
}

DatabaseStatus Database::Checkpoint() {
  if (dryRun_) return {};
  int logFrames = 0;
  int copied = 0;
  const int code =
      sqlite3_wal_checkpoint_v2(handle_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copied);
  return StatusOf(code);
}

}  // namespace nimbra
