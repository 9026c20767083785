// Today's browsers: where each keeps its profiles and caches, and the profiles found on this
// computer. Chromium browsers list their profiles in "User Data\Local State", Firefox browsers in
// profiles.ini; neither list is guessed from folder names.
#pragma once

#include <string>
#include <vector>

namespace nimbra {

class Program;

enum class BrowserFamily { kChromium, kFirefox };

// The items of a browser, one check box each; the values index the family's settings.
enum class BrowserItem { kHistory = 0, kCookies = 1, kCache = 2, kSession = 3, kForms = 4 };
constexpr int kBrowserItemCount = 5;

struct BrowserEntry {
  const char* name;  // as the wash lines show it
  BrowserFamily family;
  // Chromium: the User Data folder, below %LOCALAPPDATA% or (roamingData) %APPDATA%.
  // Firefox: the folder of profiles.ini below %APPDATA%; its local cache below %LOCALAPPDATA%.
  const char* dataFolder;
  bool roamingData = false;
  // Chromium browsers whose profile is the data folder itself, beside Local State; their caches
  // are under the same path below %LOCALAPPDATA%.
  bool singleProfile = false;
  // A mail program: only its cache and cookies are washed.
  bool cacheAndCookiesOnly = false;
};

// Every browser the wash knows, Chromium family first.
const std::vector<BrowserEntry>& BrowserCatalogue();
// True when the item applies to the browser.
bool BrowserHasItem(const BrowserEntry& browser, BrowserItem item);

struct BrowserProfile {
  const BrowserEntry* browser = nullptr;
  std::string name;         // the name the browser shows, else the folder name
  std::string folder;       // with trailing "\"
  std::string cacheFolder;  // the profile's local (cache) folder, with trailing "\"
  std::string dataFolder;   // Chromium: User Data, with trailing "\" (its shader caches)
};

// The profiles of one browser that exist on the disk, in the order its list names them. Nothing
// when the browser's list is missing or unreadable.
std::vector<BrowserProfile> FindBrowserProfiles(Program& program, const BrowserEntry& browser);
// The profiles of every browser of the catalogue.
std::vector<BrowserProfile> FindAllBrowserProfiles(Program& program);

}  // namespace nimbra
