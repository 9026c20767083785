// Profile discovery: the profiles each browser's own list names, where they are on the disk.
#include "browsers/browser_catalogue.h"

#include <gtest/gtest.h>

#include "tests/wash/washer_fixture.h"

namespace nimbra {
namespace {

class BrowserCatalogueTest : public test::WasherTest {};

TEST_F(BrowserCatalogueTest, ProfilesComeFromLocalStateAndProfilesIni) {
  const std::string local = root() + "Local\\";
  const std::string roaming = root() + "Roaming\\";
  SetEnvironment("LOCALAPPDATA", local.substr(0, local.size() - 1));
  SetEnvironment("APPDATA", roaming.substr(0, roaming.size() - 1));
  PutFile("Local\\Google\\Chrome\\User Data\\Local State",
          R"({"profile":{"info_cache":{"Default":{"name":"Person 1"},"Profile 1":{"name":"Work"},)"
          R"("Profile 9":{"name":"Deleted"}}}})");
  PutFile("Local\\Google\\Chrome\\User Data\\Default\\History", "");
  PutFile("Local\\Google\\Chrome\\User Data\\Profile 1\\History", "");
  // A folder no list names is no profile.
  PutFile("Local\\Google\\Chrome\\User Data\\Profile 2\\History", "");
  PutFile("Local\\Microsoft\\Edge\\User Data\\Local State",
          R"({"profile":{"info_cache":{"Default":{"name":"Profile 1"}}}})");
  PutFile("Local\\Microsoft\\Edge\\User Data\\Default\\History", "");
  PutFile("Roaming\\Opera Software\\Opera Stable\\Local State", "{}");
  PutFile(
      "Roaming\\Mozilla\\Firefox\\profiles.ini",
      "[Profile0]\r\nName=default-release\r\nIsRelative=1\r\nPath=Profiles/abc.default-release\r\n"
      "[Profile1]\r\nName=work\r\nIsRelative=0\r\nPath=" +
          root() + "Other Drive\\ff work\r\n");
  PutFile("Roaming\\Mozilla\\Firefox\\Profiles\\abc.default-release\\places.sqlite", "");
  PutFile("Other Drive\\ff work\\places.sqlite", "");

  std::string found;
  for (const BrowserProfile& profile : FindAllBrowserProfiles(program())) {
    found += profile.browser->name + std::string(" / ") + profile.name + " / " +
             profile.folder.substr(root().size()) + " / " +
             profile.cacheFolder.substr(root().size()) + "\n";
  }
  EXPECT_EQ(
      "Google Chrome / Person 1 / Local\\Google\\Chrome\\User Data\\Default\\ / "
      "Local\\Google\\Chrome\\User Data\\Default\\\n"
      "Google Chrome / Work / Local\\Google\\Chrome\\User Data\\Profile 1\\ / "
      "Local\\Google\\Chrome\\User Data\\Profile 1\\\n"
      "Microsoft Edge / Profile 1 / Local\\Microsoft\\Edge\\User Data\\Default\\ / "
      "Local\\Microsoft\\Edge\\User Data\\Default\\\n"
      "Opera / Default / Roaming\\Opera Software\\Opera Stable\\ / "
      "Local\\Opera Software\\Opera Stable\\\n"
      "Firefox / default-release / Roaming\\Mozilla\\Firefox\\Profiles\\abc.default-release\\ / "
      "Local\\Mozilla\\Firefox\\Profiles\\abc.default-release\\\n"
      "Firefox / work / Other Drive\\ff work\\ / Other Drive\\ff work\\\n",
      found);
}

}  // namespace
}  // namespace nimbra
