// The console's names of the wash items and the choice of items by name.
#include "wash/wash_item_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

// An item added to the catalogue without a name, or a name left behind by an item that went,
// fails here: the names are what console users type.
TEST(WashItemNamesTest, EveryCatalogueItemHasExactlyOneWellFormedUniqueName) {
  size_t items = 0;
  for (const WashGroupEntry& group : WashCatalogue()) {
    for (const WashItemEntry& item : group.items) {
      ++items;
      size_t names = 0;
      for (const WashItemName& entry : WashItemNames()) {
        names += entry.options == group.options && entry.checkBox == item.checkBox;
      }
      EXPECT_EQ(1u, names) << item.captionKey;
    }
  }
  EXPECT_EQ(items, WashItemNames().size()) << "a name for no item of the catalogue";
  std::set<std::string> seen;
  for (const WashItemName& entry : WashItemNames()) {
    EXPECT_TRUE(IsWellFormedWashItemName(entry.name)) << entry.name;
    EXPECT_TRUE(seen.insert(entry.name).second) << "twice: " << entry.name;
    EXPECT_NE(0u, std::string(entry.name).find(kScriptItemPrefix)) << entry.name;
  }
}

TEST(WashItemNamesTest, WellFormedNamesAreDottedLowerCaseWords) {
  const struct {
    const char* name;
    bool wellFormed;
  } cases[] = {
      {"windows.temp", true},   {"office.photo-editor", true}, {"a.b.c2", true},
      {"windows", false},       {"Windows.temp", false},       {"windows..temp", false},
      {".temp", false},         {"windows.", false},           {"windows.temp-", false},
      {"windows.-temp", false}, {"windows.te mp", false},      {"windows.te_mp", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.wellFormed, IsWellFormedWashItemName(c.name)) << c.name;
}

class ChooseWashItemsTest : public test::MemoryTest {
 protected:
  void SetUp() override {
    program_.settings.WindowsOptions.fill(true);
    program_.settings.IEOptions.fill(true);
    program_.settings.OtherOptions.fill(false);
    program_.settings.BrowserOptions.fill(false);
  }
  Program program_{sys()};
  const std::vector<WashScriptChoice> scripts_ = {
      {"Alpha", true}, {"Beta", false}, {"Gamma", false}};
};

TEST_F(ChooseWashItemsTest, ChecksTheNamedItemsAloneAndTakesTheNamedScriptsInListOrder) {
  EXPECT_TRUE(ChooseWashItems(program_,
                              {"script.gamma", "IE.Cookies", "firefox.cache", "Script.Beta"},
                              scripts_)
                  .empty());
  const Settings& s = program_.settings;
  for (size_t i = 0; i < s.WindowsOptions.size(); ++i) EXPECT_FALSE(s.WindowsOptions[i]) << i;
  for (size_t i = 0; i < s.BrowserOptions.size(); ++i) EXPECT_EQ(i == 7, s.BrowserOptions[i]) << i;
  EXPECT_TRUE(s.IEOptions[3]);
  EXPECT_FALSE(s.IEOptions[0]);
  // "Fill locked files with zeroes" is how the IE items run, not an item: it keeps its value.
  EXPECT_TRUE(s.IEOptions[kFillLockedCheckBox]);
  ASSERT_TRUE(program_.wash.chosenScripts.has_value());
  EXPECT_EQ((std::vector<std::string>{"Beta", "Gamma"}), *program_.wash.chosenScripts);
}

// One name that names nothing leaves the choice as it was: the whole command is refused.
TEST_F(ChooseWashItemsTest, AnUnknownNameChangesNothingAndIsReturned) {
  EXPECT_EQ((std::vector<std::string>{"windows.tmp", "script.delta"}),
            ChooseWashItems(program_,
                            {"windows.run-history", "windows.tmp", "script.delta", "windows.tmp"},
                            scripts_));
  for (const bool checked : program_.settings.WindowsOptions) EXPECT_TRUE(checked);
  EXPECT_FALSE(program_.wash.chosenScripts.has_value());
}

}  // namespace
}  // namespace nimbra
