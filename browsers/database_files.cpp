// Databases opened where the system path says.
#include "browsers/database_files.h"

#include "app/file_search.h"
#include "app/preview_system.h"
#include "app/program.h"

namespace nimbra {
namespace {

class DirectSession : public DatabaseSession {
 public:
  explicit DirectSession(std::unique_ptr<Database> db) : db_(std::move(db)) {}
  Database& database() override { return *db_; }

 private:
  std::unique_ptr<Database> db_;
};

class DirectFiles : public DatabaseFiles {
 public:
  DirectFiles(System& system, bool dryRun) : system_(system), dryRun_(dryRun) {}
  std::unique_ptr<DatabaseSession> Open(const std::string& path, DatabaseStatus* status) override {
    if (!FileExists(system_, path)) {
      *status = {DatabaseState::kMissing, path};
      return nullptr;
    }
    std::unique_ptr<Database> db = Database::Open(path, status, dryRun_);
    if (!db) return nullptr;
    return std::make_unique<DirectSession>(std::move(db));
  }

 private:
  System& system_;
  bool dryRun_;
};

// Whether a test set the program's way to its databases (rather than the paths themselves).
bool SetByTest(const Program& program) {
  return program.databaseFiles &&
         dynamic_cast<const DirectFiles*>(program.databaseFiles.get()) == nullptr;
}

}  // namespace

DatabaseFiles& DatabaseFilesOf(Program& program) {
  if (!program.databaseFiles) {
    // A preview's system records changes instead of making them; SQLite, which writes past the
    // seam, must then only read.
    const bool dryRun = dynamic_cast<PreviewSystem*>(&program.system) != nullptr;
    program.databaseFiles = std::make_shared<DirectFiles>(program.system, dryRun);
  }
  return *program.databaseFiles;
}

std::shared_ptr<DatabaseFiles> ReadingDatabaseFiles(Program& program) {
  if (SetByTest(program)) return program.databaseFiles;
  return std::make_shared<DirectFiles>(program.system, true);
}

void ShareDatabaseFiles(const Program& program, Program& preview) {
  if (SetByTest(program)) preview.databaseFiles = program.databaseFiles;
}

}  // namespace nimbra
