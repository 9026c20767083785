// The console companion's "cookies" verb.
#include "browsers/cookies_cli.h"

#include "app/program.h"
#include "app/text.h"
#include "browsers/cookie_sites.h"
#include "browsers/site_keep_list.h"

namespace nimbra {
namespace {

constexpr const char* kUsage =
    "nimbra-cli cookies: use \"cookies list\", \"cookies keep SITE...\" or "
    "\"cookies unkeep SITE...\"";

// "example.com: Google Chrome, Firefox (kept)"; a kept site without cookies shows no browser.
void PrintSites(Program& program, const SiteKeepList& keep, Console& console) {
  std::vector<CookieSite> sites = ListCookieSites(program);
  for (const std::string& kept : keep.sites) {
    bool listed = false;
    for (const CookieSite& site : sites) listed = listed || site.site == kept;
    if (!listed) sites.push_back({kept, {}});
  }
  for (const CookieSite& site : sites) {
    std::string line = site.site + ":";
    for (size_t i = 0; i < site.browsers.size(); ++i) {
      line += (i == 0 ? " " : ", ") + site.browsers[i];
    }
    if (keep.Keeps(site.site)) line += " (kept)";
    console.Print(line);
  }
}

int RunCookiesVerb(Program& program, const std::vector<std::string>& rawArgs, Console& console) {
  const CliArgs args(rawArgs);
  const std::string problem = args.Problem({});
  const std::vector<std::string>& words = args.Positional();
  const std::string action = words.empty() ? "" : LowerCase(words[0]);
  const bool listing = action == "list" && words.size() == 1;
  const bool editing = (action == "keep" || action == "unkeep") && words.size() > 1;
  if (!problem.empty() || !(listing || editing)) {
    console.PrintError(problem.empty() ? kUsage : "nimbra-cli cookies: " + problem);
    return kExitUsage;
  }
  SiteKeepList keep;
  const int loaded = LoadSiteKeepList(program, &keep);
  if (loaded != kOk) {
    console.PrintError("nimbra-cli cookies: " + SiteKeepListFile(program) + ": " +
                       program.system.ErrorDescription(loaded));
    return kExitFailed;
  }
  if (listing) {
    PrintSites(program, keep, console);
    return kExitOk;
  }
  for (size_t i = 1; i < words.size(); ++i) {
    if (NormalSite(words[i]).empty()) {
      console.PrintError("nimbra-cli cookies: \"" + words[i] + "\" is no site");
      return kExitUsage;
    }
    if (action == "keep") {
      keep.Add(words[i]);
    } else {
      keep.Remove(words[i]);
    }
  }
  const int saved = SaveSiteKeepList(program, keep);
  if (saved != kOk) {
    console.PrintError("nimbra-cli cookies: " + SiteKeepListFile(program) + ": " +
                       program.system.ErrorDescription(saved));
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

CliVerb CookiesVerb() {
  return {"cookies", "list | keep SITE... | unkeep SITE...",
          "Lists every site that has cookies in a browser, with the browsers that hold them and "
          "whether the keep list keeps them; keep and unkeep add sites to the keep list of sites "
          "or take them off. A kept site keeps its subdomains' cookies too.",
          RunCookiesVerb};
}

}  // namespace nimbra
