// The items of today's browsers, washed once per profile: which databases, tables, files and
// folders each item touches. Passwords and bookmarks are never among them.
#pragma once

#include <string>
#include <vector>

#include "browsers/browser_catalogue.h"
#include "browsers/database.h"

namespace nimbra {

class Program;
struct SiteKeepList;

// Rows of one table an item deletes, and what a statement needs to run.
struct DatabaseStep {
  std::string table;
  std::vector<std::string> columns;  // checked before anything runs
  std::string statement;
  bool optional = false;  // skipped where the table does not exist (older browsers)
};

struct DatabasePlan {
  std::vector<std::string> files;  // below the profile folder; the first one present is washed
  std::vector<DatabaseStep> steps;
  bool cookies = false;  // the keep list decides which rows go
};

struct BrowserItemPlan {
  std::vector<DatabasePlan> databases;
  std::vector<std::string> files;           // below the profile folder
  std::vector<std::string> cacheFolders;    // below the profile's cache folder, emptied
  std::vector<std::string> profileFolders;  // below the profile folder, emptied
  std::vector<std::string> sharedFolders;   // below the browser's data folder, emptied
};

// What the item is made of in the family.
const BrowserItemPlan& PlanOf(BrowserFamily family, BrowserItem item);

// The outcome of one database: what the wash line says about it.
struct DatabaseOutcome {
  std::string path;
  DatabaseStatus status;
  int64_t rows = 0;
};

// Washes the plan's database at `path`: schema check, the steps in one transaction (the cookie
// rows of sites not kept), the log emptied. A missing file is kMissing and changes nothing.
DatabaseOutcome WashDatabase(Program& program, const std::string& path, const DatabasePlan& plan,
                             const SiteKeepList* keep);

// The washer of one item of one profile: raises ItemStatus; a database in use makes the item
// say "<browser> is running: close it and wash again" once, a damaged one fails it with a wash
// line naming the file.
void WashBrowserItem(Program& program, const BrowserProfile& profile, BrowserItem item);

}  // namespace nimbra
