// The sites of the cookie stores.
#include "browsers/cookie_sites.h"

#include <algorithm>
#include <map>

#include "app/file_search.h"
#include "app/program.h"
#include "browsers/browser_catalogue.h"
#include "browsers/browser_washers.h"
#include "browsers/database_files.h"
#include "browsers/site_keep_list.h"

namespace nimbra {

std::vector<CookieSite> ListCookieSites(Program& program) {
  std::map<std::string, std::vector<std::string>> sites;
  for (const BrowserProfile& profile : FindAllBrowserProfiles(program)) {
    const BrowserItemPlan& plan = PlanOf(profile.browser->family, BrowserItem::kCookies);
    for (const DatabasePlan& database : plan.databases) {
      for (const std::string& file : database.files) {
        const std::string path = profile.folder + file;
        if (!FileExists(program.system, path)) continue;
        DatabaseStatus status;
        std::unique_ptr<DatabaseSession> session = DatabaseFilesOf(program).Open(path, &status);
        if (!session) break;
        const DatabaseStep& step = database.steps.front();
        std::vector<std::string> hosts;
        session->database().QueryTexts(
            "SELECT DISTINCT " + step.columns.front() + " FROM " + step.table, &hosts);
        for (const std::string& host : hosts) {
          const std::string site = NormalSite(host);
          if (site.empty()) continue;
          std::vector<std::string>& browsers = sites[site];
          if (std::find(browsers.begin(), browsers.end(), profile.browser->name) ==
              browsers.end()) {
            browsers.push_back(profile.browser->name);
          }
        }
        break;
      }
    }
  }
  std::vector<CookieSite> list;
  for (auto& [site, browsers] : sites) list.push_back({site, std::move(browsers)});
  return list;
}

}  // namespace nimbra
