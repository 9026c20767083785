// The readers of Local State and profiles.ini, on texts as the browsers write them and on texts
// no browser writes.
#include "browsers/profile_readers.h"

#include <gtest/gtest.h>

namespace nimbra {
namespace {

std::string Folders(const std::vector<ListedProfile>& profiles) {
  std::string text;
  for (const ListedProfile& profile : profiles) {
    text += (text.empty() ? "" : "|") + profile.folder + "=" + profile.name +
            (profile.relative ? "" : "(absolute)");
  }
  return text;
}

TEST(ProfileReadersTest, LocalStateListsTheInfoCacheMembers) {
  struct Case {
    const char* json;
    const char* folders;
  };
  const Case cases[] = {
      {R"({"browser":{"x":[1,2,{"a":null}]},"profile":{"info_cache":{"Default":{"name":"Person 1",)"
       R"("avatar_icon":"chrome://theme/IDR_PROFILE_AVATAR_26","is_ephemeral":false},)"
       R"("Profile 1":{"active_time":1.7e9,"name":"Work \u00e9 \"quoted\" \ud83d\ude00"}},)"
       R"("last_used":"Default"}})",
       "Default=Person 1|Profile 1=Work \xC3\xA9 \"quoted\" \xF0\x9F\x98\x80"},
      // The cache may sit after other members of profile, and a profile may lack its name.
      {R"( { "profile" : { "last_used" : "P", "info_cache" : { "P" : { } , "Q" : 3 } } } )",
       "P=|Q="},
      // Members that could reach outside User Data.
      {R"({"profile":{"info_cache":{"..":{},"a\\b":{},"C:x":{},"ok":{}}}})", "ok="},
      {R"({"profile":{"info_cache":[]}})", ""},
      {R"({"profiles":{"info_cache":{"Default":{}}}})", ""},
      {R"({"profile":{"info_cache":{"Default":{"name":"cut)", ""},
      {"not json", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.folders, Folders(ReadLocalStateProfiles(c.json))) << c.json;
  }
  // Nesting without end is refused, not followed down the stack.
  std::string deep = R"({"a":)" + std::string(100000, '[');
  EXPECT_EQ("", Folders(ReadLocalStateProfiles(deep)));
}

TEST(ProfileReadersTest, ProfilesIniGivesRelativeAndAbsoluteProfiles) {
  const char* ini =
      "[Install308046B0AF4A39CB]\r\nDefault=Profiles/abc.default-release\r\n\r\n"
      "[Profile1]\r\nName=default\r\nIsRelative=1\r\nPath=Profiles/xyz.default\r\nDefault=1\r\n\r\n"
      "[Profile0]\r\nName=default-release\r\nIsRelative=1\r\nPath=Profiles/abc.default-release\r\n"
      "\n[Profile2]\nName=On D\nIsRelative=0\nPath=D:\\Firefox\\work\n"
      "[Profile3]\nName=no flag\nPath=Profiles/ignored\n"
      "[Profile4]\nName=climbs\nIsRelative=1\nPath=../../elsewhere\n"
      "[Profile5]\nName=empty\nIsRelative=1\nPath=\n"
      "[General]\nStartWithLastProfile=1\nVersion=2\n";
  EXPECT_EQ(
      "Profiles\\xyz.default=default|Profiles\\abc.default-release=default-release|"
      "D:\\Firefox\\work=On D(absolute)",
      Folders(ReadProfilesIni(ini)));
  EXPECT_EQ("", Folders(ReadProfilesIni("\xFF\xFE[\0garbage")));
}

}  // namespace
}  // namespace nimbra
