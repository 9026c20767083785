// A washer fixture with browser databases: made from SQL on the disk, put where the system keeps
// its files, and queried back from there.
#pragma once

#include <memory>
#include <string>

#include "tests/browsers/copied_database_files.h"
#include "tests/browsers/sqlite_fixture.h"
#include "tests/wash/washer_fixture.h"

namespace nimbra::test {

class BrowserWashTest : public WasherTest {
 protected:
  void SetUp() override {
    WasherTest::SetUp();
    if (memory() != nullptr) {
      program().databaseFiles = std::make_shared<CopiedDatabaseFiles>(sys(), disk_);
    }
  }

  // A database made from the SQL at the path below root().
  void PutDatabase(const std::string& relativePath, const std::string& sql) {
    const std::string made = disk_.Path("made" + std::to_string(++count_));
    RunSql(made, sql);
    PutFile(relativePath, ReadBytes(made));
  }

  // The number a query gives on the database at the path below root(), with its log.
  long long Query(const std::string& relativePath, const std::string& query) {
    const std::string copy = disk_.Path("read" + std::to_string(++count_));
    WriteBytes(copy, ReadFile(relativePath));
    std::string log;
    if (ReadWholeFile(sys(), root() + relativePath + "-wal", &log) == kOk) {
      WriteBytes(copy + "-wal", log);
    }
    return QueryNumber(copy, query);
  }

  // The raw bytes of a file and its logs below root().
  std::string RawBytes(const std::string& relativePath) {
    std::string all;
    for (const char* suffix : {"", "-wal", "-journal"}) {
      std::string bytes;
      if (ReadWholeFile(sys(), root() + relativePath + suffix, &bytes) == kOk) all += bytes;
    }
    return all;
  }

  ScratchDisk disk_;

 private:
  int count_ = 0;
};

// The whole wash run with only today's browsers' items to check, their profiles found below
// root()'s Local and Roaming folders.
class BrowserRunTest : public BrowserWashTest {
 protected:
  void SetUp() override {
    BrowserWashTest::SetUp();
    SetEnvironment("LOCALAPPDATA", root() + "Local");
    SetEnvironment("APPDATA", root() + "Roaming");
    program().values.DataFolder = root();
    program().values.ProgramBaseName = "nimbra";
    program().settings.WashDeleteMode = 0;
    Settings& s = program().settings;
    s.WindowsOptions.fill(false);
    s.IEOptions.fill(false);
    s.OtherOptions.fill(false);
    s.BrowserOptions.fill(false);
  }
};

}  // namespace nimbra::test
