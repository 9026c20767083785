// A computer with two browsers' cookie stores: Chrome's Default profile (the cookie fixture of
// browser_schemas.h: example.com, www.example.com, notexample.com, example.com.evil.net and
// tracker.test) and a Firefox profile holding .example.com and shop.test.
#pragma once

#include <memory>
#include <string>

#include "app/program.h"
#include "app/startup.h"
#include "main/program_load.h"
#include "tests/backend.h"
#include "tests/browsers/browser_schemas.h"
#include "tests/browsers/copied_database_files.h"

namespace nimbra::test {

class CookieStoresTest : public MemoryTest {
 protected:
  void SetUp() override {
    InitProgram(program_);
    program_.databaseFiles = std::make_shared<CopiedDatabaseFiles>(sys(), disk_);
    sys().SetEnvironment("LOCALAPPDATA", "C:\\Users\\u\\AppData\\Local");
    sys().SetEnvironment("APPDATA", "C:\\Users\\u\\AppData\\Roaming");
    const std::string chrome = "C:\\Users\\u\\AppData\\Local\\Google\\Chrome\\User Data\\";
    sys().PutFile(chrome + "Local State", R"({"profile":{"info_cache":{"Default":{}}}})");
    PutDatabase(chrome + "Default\\Network\\Cookies", kChromeCookies);
    const std::string firefox = "C:\\Users\\u\\AppData\\Roaming\\Mozilla\\Firefox\\";
    sys().PutFile(firefox + "profiles.ini", "[Profile0]\nIsRelative=1\nPath=Profiles/a\n");
    PutDatabase(
        firefox + "Profiles\\a\\cookies.sqlite",
        "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, name TEXT, host TEXT);"
        "INSERT INTO moz_cookies(name, host) VALUES('s', '.example.com'), ('t', 'shop.test');");
  }

  void PutDatabase(const std::string& path, const std::string& sql) {
    // The counter gives each database a fresh file, so CREATE TABLE never meets an older one.
    const std::string made = disk_.Path("made" + std::to_string(++made_));
    RunSql(made, sql);
    sys().PutFile(path, ReadBytes(made));
  }

  // Declared before program_ and so destroyed after it: the database files held there keep a
  // reference to this disk.
  ScratchDisk disk_;
  int made_ = 0;
  Program program_{sys()};
};

}  // namespace nimbra::test
