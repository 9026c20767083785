// The browser items and their washer.
#include "browsers/browser_washers.h"

#include <array>

#include "app/file_search.h"
#include "app/preview_system.h"
#include "app/program.h"
#include "app/real_place.h"
#include "app/text.h"
#include "browsers/database_files.h"
#include "browsers/site_keep_list.h"
#include "wash/wash_run.h"
#include "wash/washer_steps.h"

namespace nimbra {
namespace {

DatabaseStep Delete(const std::string& table, std::vector<std::string> columns = {}) {
  return {table, std::move(columns), "DELETE FROM " + table};
}
DatabaseStep DeleteIfThere(const std::string& table) {
  return {table, {}, "DELETE FROM " + table, true};
}

// The plan of the item among a family's plans, given in the items' order.
const BrowserItemPlan& ItemOf(const std::array<const BrowserItemPlan*, kBrowserItemCount>& plans,
                              BrowserItem item) {
  return *plans[static_cast<size_t>(item)];
}

const BrowserItemPlan& ChromiumPlan(BrowserItem item) {
  static const BrowserItemPlan history = {
      {{{"History"},
        {Delete("visits", {"id", "url", "visit_time"}), Delete("urls", {"id", "url", "title"}),
         DeleteIfThere("visit_source"), DeleteIfThere("keyword_search_terms"),
         DeleteIfThere("segments"), DeleteIfThere("segment_usage"), DeleteIfThere("downloads"),
         DeleteIfThere("downloads_url_chains"), DeleteIfThere("downloads_slices"),
         DeleteIfThere("visited_links"), DeleteIfThere("content_annotations"),
         DeleteIfThere("context_annotations"), DeleteIfThere("clusters"),
         DeleteIfThere("clusters_and_visits"), DeleteIfThere("cluster_keywords"),
         DeleteIfThere("cluster_visit_duplicates")}},
       {{"Shortcuts"}, {Delete("omni_box_shortcuts", {"text", "url"})}}},
      {"Visited Links", "Top Sites", "Top Sites-journal", "History Provider Cache"}};
  static const BrowserItemPlan cookies = {
      {{{"Network\\Cookies", "Cookies"}, {Delete("cookies", {"host_key", "name"})}, true}}};
  static const BrowserItemPlan cache = {
      {},
      {},
      {"Cache", "Code Cache", "GPUCache", "DawnCache", "DawnWebGPUCache", "DawnGraphiteCache"},
      {},
      {"ShaderCache", "GrShaderCache", "GraphiteDawnCache"}};
  static const BrowserItemPlan session = {
      {}, {"Current Session", "Current Tabs", "Last Session", "Last Tabs"}, {}, {"Sessions"}};
  static const BrowserItemPlan forms = {{{{"Web Data"}, {Delete("autofill", {"name", "value"})}}}};
  return ItemOf({&history, &cookies, &cache, &session, &forms}, item);
}

// places.sqlite holds the bookmarks beside the history: a place stays while a bookmark, a keyword
// or an annotation names it, and so does its origin; the file itself is never replaced.
const std::string kPlaceReferenced =
    "(id IN (SELECT fk FROM moz_bookmarks WHERE fk IS NOT NULL)"
    " OR id IN (SELECT place_id FROM moz_keywords WHERE place_id IS NOT NULL)"
    " OR id IN (SELECT place_id FROM moz_annos WHERE place_id IS NOT NULL))";
const std::string kUnreferencedPlaces = "DELETE FROM moz_places WHERE NOT " + kPlaceReferenced;
// Asked of the places that stay rather than of those left after the places' own statement, so a
// preview, which deletes nothing, lists the origins that go with them too.
const std::string kUnreferencedOrigins =
    "DELETE FROM moz_origins WHERE id NOT IN (SELECT origin_id FROM moz_places"
    " WHERE origin_id IS NOT NULL AND " +
    kPlaceReferenced + ")";

const BrowserItemPlan& FirefoxPlan(BrowserItem item) {
  static const BrowserItemPlan history = {
      {{{"places.sqlite"},
        {Delete("moz_historyvisits", {"place_id", "visit_date"}),
         Delete("moz_inputhistory", {"place_id", "input"}),
         DeleteIfThere("moz_places_metadata"),
         DeleteIfThere("moz_places_metadata_search_queries"),
         {"moz_bookmarks", {"fk"}, ""},
         {"moz_keywords", {"place_id"}, ""},
         {"moz_annos", {"place_id"}, ""},
         {"moz_places",
          {"id", "origin_id", "visit_count", "last_visit_date", "typed"},
          kUnreferencedPlaces},
         {"moz_places",
          {},
          "UPDATE moz_places SET visit_count = 0, last_visit_date = NULL, typed = 0"},
         {"moz_origins", {"id"}, kUnreferencedOrigins}}}}};
  static const BrowserItemPlan cookies = {
      {{{"cookies.sqlite"}, {Delete("moz_cookies", {"host", "name"})}, true}}};
  static const BrowserItemPlan cache = {
      {}, {}, {"cache2", "startupCache", "shader-cache", "thumbnails", "jumpListCache"}};
  static const BrowserItemPlan session = {
      {}, {"sessionstore.jsonlz4", "sessionstore.js"}, {}, {"sessionstore-backups"}};
  static const BrowserItemPlan forms = {
      {{{"formhistory.sqlite"},
        {Delete("moz_formhistory", {"fieldname", "value"}), DeleteIfThere("moz_history_to_sources"),
         DeleteIfThere("moz_sources"), DeleteIfThere("moz_deleted_formhistory")}}}};
  return ItemOf({&history, &cookies, &cache, &session, &forms}, item);
}

std::string Quoted(const std::string& text) { return "'" + ReplaceAll(text, "'", "''") + "'"; }

// The statements of the plan for this database: optional tables left out where missing, the
// cookie rows of kept sites left alone.
DatabaseStatus Statements(Database& db, const DatabasePlan& plan, const SiteKeepList* keep,
                          std::vector<std::string>* statements) {
  std::vector<TableNeed> needs;
  for (const DatabaseStep& step : plan.steps) {
    if (step.optional) {
      if (!db.Check({{step.table, {}}}).ok()) continue;
    } else {
      needs.push_back({step.table, step.columns});
    }
    if (!step.statement.empty()) statements->push_back(step.statement);
  }
  DatabaseStatus status = db.Check(needs);
  if (!status.ok() || !plan.cookies || keep == nullptr || keep->sites.empty()) return status;
  // One table, one host column: its distinct hosts decide the rows that go.
  const DatabaseStep& step = plan.steps.front();
  const std::string& column = step.columns.front();
  std::vector<std::string> hosts;
  status = db.QueryTexts("SELECT DISTINCT " + column + " FROM " + step.table, &hosts);
  if (!status.ok()) return status;
  statements->clear();
  std::string gone;
  for (const std::string& host : hosts) {
    if (keep->Keeps(host)) continue;
    gone += (gone.empty() ? "" : ",") + Quoted(host);
  }
  if (!gone.empty()) {
    statements->push_back("DELETE FROM " + step.table + " WHERE " + column + " IN (" + gone + ")");
  }
  return status;
}

// The first of the database's names that is a file of the profile; empty when none is.
std::string PresentDatabase(Program& program, const BrowserProfile& profile,
                            const DatabasePlan& database) {
  for (const std::string& file : database.files) {
    if (FileExists(program.system, profile.folder + file)) return profile.folder + file;
  }
  return std::string();
}

// A running browser holds its history and cookie databases from start to end: while it does, its
// caches and session files are in use too, so no item of the profile touches anything.
bool BrowserHoldsProfile(Program& program, const BrowserProfile& profile) {
  for (BrowserItem item : {BrowserItem::kHistory, BrowserItem::kCookies}) {
    for (const DatabasePlan& database : PlanOf(profile.browser->family, item).databases) {
      const std::string path = PresentDatabase(program, profile, database);
      if (path.empty()) continue;
      DatabaseStatus status;
      if (!DatabaseFilesOf(program).Open(path, &status) && status.state == DatabaseState::kInUse) {
        return true;
      }
    }
  }
  return false;
}

void ReportRunning(Program& program, const BrowserEntry& browser) {
  program.wash.ItemCustomText =
      FillInserts(program.strings.Text("Browsers_Running"), {browser.name});
  RaiseItemStatus(program, ItemCustom);
}

}  // namespace

const BrowserItemPlan& PlanOf(BrowserFamily family, BrowserItem item) {
  return family == BrowserFamily::kChromium ? ChromiumPlan(item) : FirefoxPlan(item);
}

DatabaseOutcome WashDatabase(Program& program, const std::string& path, const DatabasePlan& plan,
                             const SiteKeepList* keep) {
  DatabaseOutcome outcome;
  outcome.path = path;
  // SQLite writes where the path leads: a database that is a link (or reached through one) is
  // somebody else's file and is never opened for writing.
  if (IsLinkedFile(program.system, path)) {
    outcome.status = {DatabaseState::kFailed, "reached through a link"};
    return outcome;
  }
  std::unique_ptr<DatabaseSession> session = DatabaseFilesOf(program).Open(path, &outcome.status);
  if (!session) return outcome;
  Database& db = session->database();
  std::vector<std::string> statements;
  outcome.status = Statements(db, plan, keep, &statements);
  if (!outcome.status.ok()) return outcome;
  if (statements.empty()) return outcome;
  // A preview counts the rows each table would lose and keeps the statements that select them:
  // their keys and digests are read only when a list is saved or washed from.
  if (auto* preview = dynamic_cast<PreviewSystem*>(&program.system)) {
    std::vector<TableDeletions> tables;
    outcome.status = db.CountDeletions(statements, &tables);
    if (!outcome.status.ok()) return outcome;
    for (TableDeletions& table : tables) {
      outcome.rows += table.rows;
      preview->RecordRowDeletions(path, table.table, static_cast<uint64_t>(table.rows),
                                  std::move(table.statements));
    }
    return outcome;
  }
  outcome.status = db.Run(statements, &outcome.rows);
  if (outcome.status.ok()) outcome.status = db.Checkpoint();
  return outcome;
}

void WashBrowserItem(Program& program, const BrowserProfile& profile, BrowserItem item) {
  const BrowserEntry& browser = *profile.browser;
  if (BrowserHoldsProfile(program, profile)) {
    ReportRunning(program, browser);
    return;
  }
  const BrowserItemPlan& plan = PlanOf(browser.family, item);
  SiteKeepList keep;
  bool keepReadable = true;
  if (item == BrowserItem::kCookies) keepReadable = LoadSiteKeepList(program, &keep) == kOk;
  bool inUse = false;
  for (const DatabasePlan& database : plan.databases) {
    const std::string path = PresentDatabase(program, profile, database);
    if (path.empty()) continue;
    // An unreadable keep list could keep anything: no cookie goes.
    if (database.cookies && !keepReadable) {
      RaiseItemStatus(program, ItemFailed);
      AddWashLine(program, program.strings.Text("Browsers_KeepUnreadable"), false);
      continue;
    }
    const DatabaseOutcome outcome = WashDatabase(program, path, database, &keep);
    switch (outcome.status.state) {
      case DatabaseState::kOk:
      case DatabaseState::kMissing:
        break;
      case DatabaseState::kInUse:
        inUse = true;
        break;
      default:
        RaiseItemStatus(program, ItemFailed);
        AddWashLine(program,
                    FillInserts(program.strings.Text("Browsers_DatabaseFailed"),
                                {ShortenPath(path), outcome.status.detail}),
                    false);
        break;
    }
  }
  // A running browser holds its files as well: they are left for the next wash, not failed one
  // by one.
  if (inUse) {
    ReportRunning(program, browser);
    return;
  }
  for (const std::string& file : plan.files) DeleteFileStep(program, profile.folder + file);
  const int mode = program.settings.WashDeleteMode;
  auto purge = [&](const std::string& folder) {
    if (FolderExists(program.system, folder)) PurgeFolderStep(program, folder, mode);
  };
  for (const std::string& folder : plan.profileFolders) purge(profile.folder + folder);
  for (const std::string& folder : plan.cacheFolders) purge(profile.cacheFolder + folder);
  for (const std::string& folder : plan.sharedFolders) purge(profile.dataFolder + folder);
}

}  // namespace nimbra
