// Existence tests, folder creation and wildcard searches, against both backends.
#include "app/file_search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/backend.h"

namespace nimbra {
namespace {

using test::MemoryTest;
using test::SystemTest;

// Covers wildcard matching, existence tests, the creation of nested folders and searches that walk
// a folder's names. Matching is tested on names alone, the rest on folders and files that each
// test puts in place first. A search hands out one name per call and an empty name at its end; it
// runs either on the handle shared by FileSearches or on one the caller owns.
TEST(Wildcards, WindowsRules) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"readme", "*.*", true},
      {"a.txt", "*.TXT", true},
      {"a.txt", "*.tx", false},
      {"a.txt.bak", "*.txt", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"a.txt", "a?.txt", true},
      {"ab.txt", "a??.txt", true},
      {"index.dat", "index.*", true},
      {"index", "index.*", true},
      {"noext", "*.", true},
      {"has.ext", "*.", false},
      {".", "*", true},
      {"..", "*.*", true},
      {"MiXeD.Dat", "mixed.dat", true},
      {"x", "", false},
      {"~df1.tmp", "~*.tmp", true},
      {"f\xC3\x89.txt", "F\xC3\xA9.TXT", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.matches, MatchesWildcard(c.name, c.pattern)) << c.name << " ~ " << c.pattern;
  }
}

class FileSearchTest : public SystemTest {};

TEST_F(FileSearchTest, ExistenceAndFolderCreation) {
  PutFile("file.txt", "x");
  EXPECT_TRUE(FileExists(sys(), root() + "file.txt"));
  EXPECT_FALSE(FolderExists(sys(), root() + "file.txt"));
  EXPECT_TRUE(FolderExists(sys(), root()));
  EXPECT_FALSE(FileExists(sys(), root() + "missing"));
  EXPECT_FALSE(FileExists(sys(), ""));

  EXPECT_EQ(kOk, MakeFolderPath(sys(), root() + "A\\B"));
  EXPECT_TRUE(FolderExists(sys(), root() + "A\\B"));
  // A folder that already exists is no error, and neither is a trailing backslash.
  EXPECT_EQ(kOk, MakeFolderPath(sys(), root() + "A\\B\\"));
  EXPECT_EQ(kFileNotFound, MakeFolderPath(sys(), ""));
  // The path is worked through from left to right, and the empty component is met only after C has
  // been created.
  EXPECT_EQ(kFileNotFound, MakeFolderPath(sys(), root() + "C\\\\D"));
  EXPECT_TRUE(FolderExists(sys(), root() + "C"));  // folders before the empty component stay
  // A file stands where a folder is needed, which gives a different code from the malformed paths
  // above.
  EXPECT_EQ(kPathNotFound, MakeFolderPath(sys(), root() + "file.txt\\sub"));
}

TEST_F(FileSearchTest, SharedAndOwnedSearches) {
  PutFile("a.txt", "1");
  PutFile("b.TXT", "2");
  PutFile("c.dat", "3");
  sys().CreateFolder(root() + "sub");
  FileSearches searches(sys());

  std::vector<std::string> names;
  for (std::string n = searches.FindFirstName(root() + "*"); !n.empty();
       n = searches.FindNextName()) {
    names.push_back(n);
  }
  // The order in which names are found is not part of the test, so they are sorted before
  // comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{".", "..", "a.txt", "b.TXT", "c.dat", "sub"}), names);
  // Reading up to the empty name ends the shared search.
  EXPECT_FALSE(searches.SharedSearch().Active());

  // A nested search with its own handle does not disturb the shared one.
  std::string first = searches.FindFirstName(root() + "*.txt");
  FileSearch own;
  EXPECT_EQ("c.dat", searches.FindFirstIn(root() + "*.dat", &own));
  EXPECT_EQ("", searches.FindNextIn(&own));
  // This has to continue the "*.txt" search, although the "*.dat" search was started and exhausted
  // in between.
  std::string second = searches.FindNextName();
  names = {first, second};
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"a.txt", "b.TXT"}), names);
  EXPECT_EQ("", searches.FindNextName());
  EXPECT_EQ("", searches.FindFirstName(root() + "missing\\*"));
  EXPECT_EQ("", searches.FindFirstName(root() + "*.none"));
}

TEST_F(MemoryTest, MakeFolderPathReportsAFailedCreation) {
  // The failure hits the outer folder, so Inner is not reached. The caller sees kPathNotFound
  // rather than the access error behind it.
  sys().FailOn(FaultOp::kCreateFolder, "C:\\Locked", kAccessDenied);
  EXPECT_EQ(kPathNotFound, MakeFolderPath(sys(), "C:\\Locked\\Inner"));
  EXPECT_FALSE(FolderExists(sys(), "C:\\Locked"));
}

}  // namespace
}  // namespace nimbra
