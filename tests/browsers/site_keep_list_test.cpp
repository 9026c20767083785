// The keep list of sites: which hosts it keeps and its file.
#include "browsers/site_keep_list.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

// Takes the keep list through its three stages: matching hosts against parsed entries, splitting
// raw text into entries, and a round trip through its file. The first two tests feed strings
// straight to ParseSiteKeepList. The last needs a system beneath it, because loading and saving
// work out the file's path from the Program's data folder and base name.
TEST(SiteKeepListTest, AKeptSiteKeepsItselfAndItsSubdomainsOnly) {
  const SiteKeepList list = ParseSiteKeepList("Example.COM\n. bank.example. \n");
  struct Case {
    const char* host;
    bool kept;
  };
  // A match must begin at a dot: notexample.com ends in the same letters as the entry but has no
  // dot before them, and com is only its parent.
  const Case cases[] = {
      {"example.com", true},
      {".example.com", true},
      {"www.example.com", true},
      {"a.b.example.com", true},
      {"EXAMPLE.com.", true},
      {"notexample.com", false},
      {"example.com.evil.net", false},
      {"com", false},
      {"", false},
      {". .", false},
      {"login.bank.example", true},
      {"bank.example", true},
      {"example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.kept, list.Keeps(c.host)) << c.host;
  EXPECT_FALSE(SiteKeepList{}.Keeps("example.com"));
}

TEST(SiteKeepListTest, TheFileIsReadLineByLine) {
  // A byte order mark is dropped after a line break as well as at the start, a lone \r ends a
  // line, and the second example.com adds nothing.
  const SiteKeepList list = ParseSiteKeepList(
      "\xEF\xBB\xBF"
      "example.com\r\n\xEF\xBB\xBF"
      "second.example\r\n# a comment\r\n..#.\r\n\r\n  B\xC3\x9C"
      "CHER.example  \rWWW.example.com\n"
      "example.com\nlast.example");
  // The literal is split because c is a hex digit and would be read into the \xBC escape.
  const std::vector<std::string> expected = {"example.com", "second.example",
                                             "b\xC3\xBC"
                                             "cher.example",
                                             "www.example.com", "last.example"};
  EXPECT_EQ(expected, list.sites);
}

class SiteKeepListFileTest : public test::SystemTest {};

TEST_F(SiteKeepListFileTest, SavedListsReadBackAndAnEmptyListRemovesTheFile) {
  Program program(sys());
  program.values.DataFolder = root();
  program.values.ProgramBaseName = "nimbra";
  SiteKeepList list;
  // No file exists yet, which counts as an empty list and not as an error.
  EXPECT_EQ(kOk, LoadSiteKeepList(program, &list));
  EXPECT_TRUE(list.sites.empty());
  EXPECT_TRUE(list.Add("Shop.Example"));
  EXPECT_FALSE(list.Add(".shop.example"));
  EXPECT_TRUE(list.Add("caf\xC3\xA9.example"));
  ASSERT_EQ(kOk, SaveSiteKeepList(program, list));
  EXPECT_EQ("shop.example\r\ncaf\xC3\xA9.example\r\n", ReadFile("nimbra.sites.txt"));
  SiteKeepList read;
  ASSERT_EQ(kOk, LoadSiteKeepList(program, &read));
  EXPECT_EQ(list.sites, read.sites);
  EXPECT_TRUE(read.Remove("SHOP.example"));
  EXPECT_TRUE(read.Remove("caf\xC3\xA9.example"));
  ASSERT_EQ(kOk, SaveSiteKeepList(program, read));
  uint32_t attributes = 0;
  EXPECT_NE(kOk, sys().GetAttributes(root() + "nimbra.sites.txt", &attributes));
}

}  // namespace
}  // namespace nimbra
