// Registry operations built on the seam, against both backends.
#include "app/registry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/backend.h"

namespace nimbra {
namespace {

using test::MemoryTest;
using test::SystemTest;

// Takes the list by value, so the sort works on its own copy and the caller can pass a call's
// result directly.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

class RegistryTest : public SystemTest {
 protected:
  // Builds the Registry on first use and then returns the same one. The current key is state
  // inside it, so a key opened through one call is still open for the next.
  Registry& reg() {
    if (!registry_) registry_ = std::make_unique<Registry>(sys());
    return *registry_;
  }
  // Puts a test's keys below the base key, so the tests that use it stay inside one subtree.
  std::string Key(const std::string& relative) { return regBase() + "\\" + relative; }

 private:
  std::unique_ptr<Registry> registry_;
};

TEST(RegistryRoots, ParseRootKeyNames) {
  struct Case {
    const char* path;
    uint32_t root;
    const char* rest;
  };
  // Root names match in any case, in short or long form. A name without a backslash leaves an
  // empty rest, and an unknown root such as "HKXX" gives kNoRoot but still has its rest split off.
  const Case cases[] = {
      {"hklm\\Software", kHkeyLocalMachine, "Software"},
      {"HKEY_USERS\\.DEFAULT", kHkeyUsers, ".DEFAULT"},
      {"hcu\\a\\b", kHkeyCurrentUser, "a\\b"},
      {"HKCR", kHkeyClassesRoot, ""},
      {"HKDD\\x", kHkeyDynData, "x"},
      {"HPD\\x", kHkeyPerformanceData, "x"},
      {"hkcc\\x", kHkeyCurrentConfig, "x"},
      {"HKXX\\Software", kNoRoot, "Software"},
  };
  for (const Case& c : cases) {
    const ParsedRegPath parsed = ParseRootKey(c.path);
    EXPECT_EQ(c.root, parsed.root) << c.path;
    EXPECT_EQ(c.rest, parsed.rest) << c.path;
  }
}

TEST_F(RegistryTest, StringValuesRoundTripAndCreateTheirKey) {
  // Neither "New" nor "Deeper" exists yet, so the write has to create both levels.
  EXPECT_EQ(kOk, reg().WriteRegString(regRoot(), Key("New\\Deeper"), "name", "caf\xC3\xA9"));
  EXPECT_EQ("caf\xC3\xA9", reg().ReadRegString(regRoot(), Key("New\\Deeper"), "name"));
  // An empty name addresses the key's default value. Reading it gives "", the same as reading from
  // a missing key below, so a caller can't tell the two apart by the text.
  EXPECT_EQ(kOk, reg().WriteRegString(regRoot(), Key("New"), "", ""));
  EXPECT_EQ("", reg().ReadRegString(regRoot(), Key("New"), ""));
  EXPECT_EQ("", reg().ReadRegString(regRoot(), Key("Missing"), "name"));
  EXPECT_TRUE(reg().RegKeyExists(regRoot(), Key("New\\Deeper")));
  EXPECT_FALSE(reg().RegKeyExists(regRoot(), Key("Missing")));
  // A long value is read whole.
  const std::string longText(3000, 'x');
  reg().WriteRegString(regRoot(), Key("New"), "long", longText);
  // The last argument, 10, doesn't cap the result: all 3000 characters come back.
  EXPECT_EQ(longText, reg().ReadRegString(regRoot(), Key("New"), "long", 10));
}

TEST_F(RegistryTest, DeleteRegTreeRemovesDeepestFirst) {
  for (const char* key : {"T\\A\\A1\\A2", "T\\A\\B1", "T\\C"}) {
    // Creating "T\A\A1\A2" also creates the levels above it, so the later rows only add branches
    // to an existing tree.
    ASSERT_EQ(kOk, sys().RegCreateKey(regRoot(), Key(key)));
  }
  reg().WriteRegString(regRoot(), Key("T\\A\\A1"), "v", "1");
  // A key with subkeys is not removed directly.
  EXPECT_NE(kOk, reg().DeleteRegKey(regRoot(), Key("T\\A")));
  EXPECT_EQ(kOk, reg().DeleteRegTree(regRoot(), Key("T")));
  EXPECT_FALSE(reg().RegKeyExists(regRoot(), Key("T")));
  EXPECT_EQ(kFileNotFound, reg().DeleteRegKey(regRoot(), Key("Missing\\Child")));
}

TEST_F(RegistryTest, CurrentKeyOperations) {
  // With false as the last argument a missing key isn't created. The failed open leaves no current
  // key, which is why the following write must fail too.
  EXPECT_EQ(kFileNotFound, reg().OpenCurrentKey(regRoot(), Key("Cur"), false));
  EXPECT_FALSE(reg().HasCurrentKey());
  EXPECT_NE(kOk, reg().SetCurrentValue("a", "1"));
  ASSERT_EQ(kOk, reg().OpenCurrentKey(regRoot(), Key("Cur"), true));
  EXPECT_EQ(kOk, reg().SetCurrentValue("", "default"));
  EXPECT_EQ(kOk, reg().SetCurrentValue("b", "2"));
  EXPECT_EQ(kOk, reg().SetCurrentValue("a", "1"));
  sys().RegCreateKey(regRoot(), Key("Cur\\Sub"));
  EXPECT_EQ("2", reg().ReadCurrentValue("b"));
  EXPECT_TRUE(reg().CurrentValueExists("a"));
  EXPECT_FALSE(reg().CurrentValueExists("zz"));
  // Enumeration order is the registry's own (Wine sorts by name, Windows mostly keeps creation
  // order), so compare as sets.
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), Sorted(reg().ListCurrentValueNames()));
  // The default value, whose name is empty, is left out by ListCurrentValueNames and included
  // here.
  EXPECT_EQ((std::vector<std::string>{"", "a", "b"}), Sorted(reg().ListAllCurrentValueNames()));
  EXPECT_EQ((std::vector<std::string>{"Sub"}), reg().ListCurrentSubkeys());
  EXPECT_EQ(kOk, reg().DeleteCurrentValue("b"));
  EXPECT_EQ(kFileNotFound, reg().DeleteCurrentValue("b"));
  EXPECT_EQ(kOk, reg().DeleteCurrentSubkey("Sub"));
  // Listing by path instead of through the current key shows that the changes reached the registry
  // itself.
  EXPECT_EQ((std::vector<std::string>{"", "a"}),
            Sorted(reg().ListRegValueNames(regRoot(), Key("Cur"))));
  reg().CloseCurrentKey();
  // Without a current key the list is empty.
  EXPECT_TRUE(reg().ListAllCurrentValueNames().empty());
}

TEST_F(MemoryTest, DeleteRegTreeStopsAtAProtectedSubkey) {
  Registry reg(sys());
  for (const char* key : {"Software\\T\\A\\A1", "Software\\T\\B"}) {
    sys().RegCreateKey(kHkeyCurrentUser, key);
  }
  sys().ProtectKey(kHkeyCurrentUser, "Software\\T\\B");
  // The subkey's error becomes the result of the whole call. "A" goes first together with "A1",
  // then "B" refuses, and "T" has to stay because it still holds "B". What was deleted before the
  // failure isn't put back.
  EXPECT_EQ(kAccessDenied, reg.DeleteRegTree(kHkeyCurrentUser, "Software\\T"));
  EXPECT_TRUE(reg.RegKeyExists(kHkeyCurrentUser, "Software\\T"));
  EXPECT_TRUE(reg.RegKeyExists(kHkeyCurrentUser, "Software\\T\\B"));
  // A key that denies full access still counts as existing.
  EXPECT_TRUE(reg.RegKeyExists(kHkeyCurrentUser, "Software\\T\\B"));
  EXPECT_FALSE(reg.RegKeyExists(kHkeyCurrentUser, "Software\\T\\A"));
}

}  // namespace
}  // namespace nimbra
