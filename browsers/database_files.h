// Where SQLite reaches a database the program knows by its path on the system seam. On Windows
// that is the path itself; a substitute system puts its files on the disk for SQLite and takes
// the changes back when the work is done.
#pragma once

#include <memory>
#include <string>

#include "browsers/database.h"

namespace nimbra {

class Program;

// One open database; whatever the session changed is on the system once it is gone.
class DatabaseSession {
 public:
  virtual ~DatabaseSession() = default;
  virtual Database& database() = 0;
};

class DatabaseFiles {
 public:
  virtual ~DatabaseFiles() = default;
  // Null with *status saying why (kMissing when no file is at the path).
  virtual std::unique_ptr<DatabaseSession> Open(const std::string& path,
                                                DatabaseStatus* status) = 0;
};

// The program's way to its databases: Program::databaseFiles when a test set one, else the path
// itself.
DatabaseFiles& DatabaseFilesOf(Program& program);

// A way to the program's databases that only reads: the way a test set for the program, else
// the paths themselves opened for reading, as a preview's.
std::shared_ptr<DatabaseFiles> ReadingDatabaseFiles(Program& program);

// Hands a preview's program the way a test set for the program; the program's own way, which
// opens the files for writing, is never handed on, so the preview makes its own that only reads.
void ShareDatabaseFiles(const Program& program, Program& preview);

}  // namespace nimbra
