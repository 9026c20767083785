// Places as Windows resolves them, and the link rule: where a path really leads.
#include "app/real_place.h"

#include <gtest/gtest.h>

#include "tests/backend.h"

namespace nimbra {
namespace {

// Each row compares two spellings, so a rule shows as a pair that must or must not meet: case and
// slash direction don't count, trailing dots and spaces drop off a name, and ".." above the drive
// root stays at the root.
TEST(PathPlaceTest, PlacesCompareAsWindowsResolvesThem) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"C:\\Windows\\", "c:/windows", true},
      {"C:\\Windows.\\Temp ", "C:\\windows\\temp", true},
      {"\\\\?\\C:\\Windows\\x\\..", "C:\\Windows", true},
      {"\\\\?\\UNC\\srv\\share\\a", "\\\\srv\\share\\a", true},
      {"C:\\..\\..\\Windows", "C:\\Windows", true},
      {"\\\\?\\unix\\tmp\\x", "C:\\tmp\\x", false},  // a place outside every drive
      {"Windows", "Windows", false},                 // relative: no place at all
      {"C:Windows", "C:Windows", false},
      {"C:\\Windows", "D:\\Windows", false},
  };
  for (const Case& c : cases) {
    // A path compared with itself still gives false when it is relative, as in the "Windows" and
    // "C:Windows" rows: without a full path there is no place to match.
    EXPECT_EQ(c.same, SamePlace(PlaceOf(c.a), PlaceOf(c.b))) << c.a << " | " << c.b;
  }
  EXPECT_TRUE(Encloses(PlaceOf("C:\\Users"), PlaceOf("c:\\users\\me\\Documents")));
  // Enclosing goes by whole folder names. "C:\Users Old" starts with the text "C:\Users" but is
  // its sibling.
  EXPECT_FALSE(Encloses(PlaceOf("C:\\Users"), PlaceOf("C:\\Users Old")));
  EXPECT_TRUE(PlaceOf("\\\\srv\\share\\").IsRoot());
}

class RealPlaceTest : public test::SystemTest {};

TEST_F(RealPlaceTest, PlainFilesAndFoldersLeadWhereTheySay) {
  PutFile("sub\\plain.txt", "x");
  for (const std::string& path : {root() + "sub\\plain.txt", root() + "sub", root() + "sub\\"}) {
    std::string reached;
    ASSERT_EQ(kOk, sys().FinalPath(path, &reached)) << path;
    // Compared as places, not text, so case, prefix or the trailing separator of the third path
    // can't fail the check.
    EXPECT_TRUE(SamePlace(PlaceOf(reached), PlaceOf(sys().LongPath(path))))
        << path << " " << reached;
    EXPECT_EQ(LinkState::kPlain, LinkStateOf(sys(), path, kAttrArchive)) << path;
  }
  std::string reached;
  const int missing = sys().FinalPath(root() + "sub\\missing.txt", &reached);
  // Either not-found code will do, so callers must not rely on one of them.
  EXPECT_TRUE(missing == kFileNotFound || missing == kPathNotFound) << missing;
  // A path that can't be resolved counts as plain, not as a link.
  EXPECT_EQ(LinkState::kPlain, LinkStateOf(sys(), root() + "sub\\missing.txt", 0));
}

TEST_F(RealPlaceTest, LinksAreToldByWhereTheyLead) {
  if (!memory()) GTEST_SKIP() << "links are built by the Wine end-to-end scenarios";
  PutFile("outside\\target.txt", "t");
  memory()->MakeFileLink(root() + "unix.lnk", root() + "outside\\target.txt");
  memory()->MakeFileLink(root() + "windows.lnk", root() + "outside\\target.txt", true);
  memory()->MakeFolderLink(root() + "junction", root() + "outside");
  struct Case {
    std::string path;
    uint32_t attributes;
    LinkState state;
    std::string reached;
  };
  // The reparse attribute marks a link itself, and its final path is its own. Without that
  // attribute, a final path elsewhere means a link was crossed: "junction\target.txt" is an
  // ordinary file, yet it ends up in "outside".
  const Case cases[] = {
      {root() + "unix.lnk", kAttrArchive, LinkState::kThroughLink, root() + "outside\\target.txt"},
      {root() + "windows.lnk", kAttrArchive | kAttrReparsePoint, LinkState::kOwnLink,
       root() + "windows.lnk"},
      {root() + "junction", kAttrDirectory | kAttrReparsePoint, LinkState::kOwnLink,
       root() + "junction"},
      {root() + "junction\\target.txt", kAttrArchive, LinkState::kThroughLink,
       root() + "outside\\target.txt"},
  };
  for (const Case& c : cases) {
    std::string reached;
    ASSERT_EQ(kOk, sys().FinalPath(c.path, &reached)) << c.path;
    EXPECT_EQ(c.reached, reached);
    EXPECT_EQ(c.state, LinkStateOf(sys(), c.path, c.attributes)) << c.path;
  }
}

}  // namespace
}  // namespace nimbra
