// The substitute system's databases for SQLite: each is copied with its -wal and -journal to a
// real scratch folder, and what changed there is written back when the session ends. A file the
// substitute holds locked cannot be copied and is in use, as on Windows.
#pragma once

#include <memory>
#include <string>

#include "app/file_io.h"
#include "app/file_search.h"
#include "app/system.h"
#include "browsers/database_files.h"
#include "tests/browsers/sqlite_fixture.h"

namespace nimbra::test {

class CopiedDatabaseFiles : public DatabaseFiles {
 public:
  CopiedDatabaseFiles(System& system, ScratchDisk& disk) : system_(system), disk_(disk) {}

  std::unique_ptr<DatabaseSession> Open(const std::string& path, DatabaseStatus* status) override {
    if (!FileExists(system_, path)) {
      *status = {DatabaseState::kMissing, path};
      return nullptr;
    }
    const std::string copy = disk_.Path("copy" + std::to_string(++count_));
    for (const char* suffix : kSuffixes) {
      std::string bytes;
      const int read = ReadWholeFile(system_, path + suffix, &bytes);
      if (read == kSharingViolation || read == kLockViolation) {
        *status = {DatabaseState::kInUse, path};
        return nullptr;
      }
      if (read == kOk) WriteBytes(copy + suffix, bytes);
    }
    std::unique_ptr<Database> db = Database::Open(copy, status);
    if (!db) return nullptr;
    return std::make_unique<Session>(system_, path, copy, std::move(db));
  }

 private:
  static constexpr const char* kSuffixes[] = {"", "-wal", "-journal"};

  class Session : public DatabaseSession {
   public:
    Session(System& system, std::string path, std::string copy, std::unique_ptr<Database> db)
        : system_(system), path_(std::move(path)), copy_(std::move(copy)), db_(std::move(db)) {}
    ~Session() override {
      db_.reset();
      for (const char* suffix : kSuffixes) {
        const bool onDisk = std::filesystem::exists(copy_ + suffix);
        std::string before;
        const bool onSystem = ReadWholeFile(system_, path_ + suffix, &before) == kOk;
        if (!onDisk) {
          if (onSystem) system_.DeleteFile(path_ + suffix);
          continue;
        }
        const std::string after = ReadBytes(copy_ + suffix);
        if (!onSystem || after != before) WriteWholeFile(system_, path_ + suffix, after);
      }
    }
    Database& database() override { return *db_; }

   private:
    System& system_;
    std::string path_;
    std::string copy_;
    std::unique_ptr<Database> db_;
  };

  System& system_;
  ScratchDisk& disk_;
  int count_ = 0;
};

}  // namespace nimbra::test
