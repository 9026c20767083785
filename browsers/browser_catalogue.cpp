// The browser catalogue and profile discovery.
#include "browsers/browser_catalogue.h"

#include "app/file_io.h"
#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "browsers/profile_readers.h"
#include "wash/washer_steps.h"

namespace nimbra {
namespace {

// A Local State or profiles.ini larger than this is no such file.
constexpr uint64_t kLargestProfileList = 16u << 20;

bool ReadListFile(Program& program, const std::string& path, std::string* text) {
  std::unique_ptr<FileHandle> file;
  if (program.system.OpenFile(path, FileMode::kRead, &file) != kOk) return false;
  uint64_t size = 0;
  if (file->Size(&size) != kOk || size > kLargestProfileList) return false;
  file.reset();
  return ReadWholeFile(program.system, path, text) == kOk;
}

std::vector<BrowserProfile> ChromiumProfiles(Program& program, const BrowserEntry& browser) {
  std::vector<BrowserProfile> profiles;
  const std::string root = UserDataFolder(program, browser.roamingData);
  const std::string local = UserDataFolder(program, false);
  if (root.empty()) return profiles;
  const std::string userData = root + browser.dataFolder + "\\";
  std::string json;
  if (!ReadListFile(program, userData + "Local State", &json)) return profiles;
  if (browser.singleProfile) {
    BrowserProfile profile{&browser, "Default", userData,
                           local.empty() ? userData : local + browser.dataFolder + "\\", userData};
    profiles.push_back(profile);
    return profiles;
  }
  for (const ListedProfile& listed : ReadLocalStateProfiles(json)) {
    const std::string folder = userData + listed.folder + "\\";
    if (!FolderExists(program.system, folder)) continue;
    const std::string cache = browser.roamingData && !local.empty()
                                  ? local + browser.dataFolder + "\\" + listed.folder + "\\"
                                  : folder;
    profiles.push_back(BrowserProfile{&browser, listed.name.empty() ? listed.folder : listed.name,
                                      folder, cache, userData});
  }
  return profiles;
}

std::vector<BrowserProfile> FirefoxProfiles(Program& program, const BrowserEntry& browser) {
  std::vector<BrowserProfile> profiles;
  const std::string roaming = UserDataFolder(program, true);
  const std::string local = UserDataFolder(program, false);
  if (roaming.empty()) return profiles;
  const std::string iniFolder = roaming + browser.dataFolder + "\\";
  std::string text;
  if (!ReadListFile(program, iniFolder + "profiles.ini", &text)) return profiles;
  for (const ListedProfile& listed : ReadProfilesIni(text)) {
    if (!listed.relative && !IsAbsolutePath(listed.folder)) continue;
    const std::string folder =
        WithTrailingSlash(listed.relative ? iniFolder + listed.folder : listed.folder);
    if (!FolderExists(program.system, folder)) continue;
    // The browser keeps a relative profile's cache at the same relative place below the local
    // application data; an absolute profile keeps it in the profile itself.
    const std::string cache =
        listed.relative && !local.empty()
            ? WithTrailingSlash(local + browser.dataFolder + "\\" + listed.folder)
            : folder;
    profiles.push_back(BrowserProfile{
        &browser, listed.name.empty() ? FileNameOf(WithoutTrailingSlash(folder)) : listed.name,
        folder, cache, iniFolder});
  }
  return profiles;
}

}  // namespace

const std::vector<BrowserEntry>& BrowserCatalogue() {
  static const std::vector<BrowserEntry> browsers = {
      {"Google Chrome", BrowserFamily::kChromium, "Google\\Chrome\\User Data"},
      {"Microsoft Edge", BrowserFamily::kChromium, "Microsoft\\Edge\\User Data"},
      {"Brave", BrowserFamily::kChromium, "BraveSoftware\\Brave-Browser\\User Data"},
      {"Vivaldi", BrowserFamily::kChromium, "Vivaldi\\User Data"},
      {"Opera", BrowserFamily::kChromium, "Opera Software\\Opera Stable", true, true},
      {"Opera GX", BrowserFamily::kChromium, "Opera Software\\Opera GX Stable", true, true},
      {"Chromium", BrowserFamily::kChromium, "Chromium\\User Data"},
      {"Firefox", BrowserFamily::kFirefox, "Mozilla\\Firefox", true},
      {"LibreWolf", BrowserFamily::kFirefox, "librewolf", true},
      {"Waterfox", BrowserFamily::kFirefox, "Waterfox", true},
      {"Thunderbird", BrowserFamily::kFirefox, "Thunderbird", true, false, true},
  };
  return browsers;
}

bool BrowserHasItem(const BrowserEntry& browser, BrowserItem item) {
  return !browser.cacheAndCookiesOnly || item == BrowserItem::kCache ||
         item == BrowserItem::kCookies;
}

std::vector<BrowserProfile> FindBrowserProfiles(Program& program, const BrowserEntry& browser) {
  return browser.family == BrowserFamily::kChromium ? ChromiumProfiles(program, browser)
                                                    : FirefoxProfiles(program, browser);
}

std::vector<BrowserProfile> FindAllBrowserProfiles(Program& program) {
  std::vector<BrowserProfile> all;
  for (const BrowserEntry& browser : BrowserCatalogue()) {
    for (BrowserProfile& profile : FindBrowserProfiles(program, browser)) {
      all.push_back(std::move(profile));
    }
  }
  return all;
}

}  // namespace nimbra
