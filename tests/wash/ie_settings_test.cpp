// The Internet Explorer settings editor against both backends: where each field comes from and
// goes to, the window title's root by Windows family, and the page's Apply, Reset and Browse.
#include "wash/ie_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "app/program.h"
#include "app/text.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

// Checks the settings editor by comparing its fields with the registry values they stand for,
// which SettingPlace and PathPlace give by field index. The fixture notes a value before a test
// changes it and puts it back in TearDown, because on the real system these are the user's own
// settings. It is also the page's view, recording the fields and the Apply state it was shown. The
// page tests make changes, go on to Apply, Reset or Browse, and then look at both the registry and
// that record.
const std::string kIEKey = "Software\\Microsoft\\Internet Explorer";
const std::string kMain = kIEKey + "\\Main";
const std::string kShellFolders =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Root, key and value name together pick out one registry value.
struct Place {
  uint32_t root;
  std::string key;
  std::string name;
};

// Where each field lives, in field order (the title's root depends on the family).
Place SettingPlace(int index, uint32_t titleRoot) {
  // Just the title depends on the root passed in. An index other than the title's gives the home
  // page, which stays under the current user.
  return index == IESettingsFields::kWindowTitle ? Place{titleRoot, kMain, "Window Title"}
                                                 : Place{kHkeyCurrentUser, kMain, "Start Page"};
}
Place PathPlace(int index) {
  // The position is the field's path index, so this order has to match that of IESettingsFields.
  // The first four are shell folders; the last two lie under Internet Explorer's own keys. The
  // index is not checked and must be from 0 to 5.
  static const Place places[] = {
      {kHkeyCurrentUser, kShellFolders, "Cache"},
      {kHkeyCurrentUser, kShellFolders, "Cookies"},
      {kHkeyCurrentUser, kShellFolders, "History"},
      {kHkeyCurrentUser, kShellFolders, "Favorites"},
      {kHkeyCurrentUser, kMain, "Save Directory"},
      {kHkeyCurrentUser, kIEKey, "Download Directory"},
  };
  return places[index];
}

class IESettingsTest : public test::SystemTest, public IESettingsView {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    // Needs the system that the base SetUp provides, so it comes second.
    program_ = std::make_unique<Program>(sys());
  }
  void TearDown() override {
    // Goes backwards because a test may note the same value several times. The first note holds
    // the original, so it has to be restored last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->value) {
        sys().RegSetValue(it->place.root, it->place.key, it->place.name, *it->value);
      } else {
        sys().RegDeleteValue(it->place.root, it->place.key, it->place.name);
      }
    }
    // Comes after the values, since restoring one needs its key. What is noted is the topmost key
    // that did not exist, so removing its tree takes the keys below it along.
    for (auto it = createdKeys_.rbegin(); it != createdKeys_.rend(); ++it) {
      test::RemoveRegTree(sys(), it->first, it->second);
    }
    // The program was built on sys(), so it goes before the base class takes that down.
    program_.reset();
    SystemTest::TearDown();
  }

  Program& program() { return *program_; }

  // Notes a value (and the keys on its way) to be put back after the test.
  void Remember(const Place& place) {
    std::string missing;
    // Climbs from the full key towards the root until a key opens. If "Software\Microsoft" exists
    // but "Internet Explorer" below it does not, a call for its Main key leaves missing at the
    // Internet Explorer key, and removing that one clears both.
    for (std::string at = place.key; !at.empty(); at = at.substr(0, at.rfind('\\'))) {
      if (sys().RegOpenKey(place.root, at, false) == kOk) break;
      missing = at;
      // Needed to end the loop: with no backslash left, rfind finds nothing and substr would
      // return the same text again and again.
      if (at.find('\\') == std::string::npos) break;
    }
    if (!missing.empty()) createdKeys_.emplace_back(place.root, missing);
    RegValue old;
    std::optional<RegValue> value;
    // A key that did not exist cannot have held a value, so the query is skipped and TearDown will
    // delete whatever the test put there.
    if (missing.empty() && sys().RegQueryValue(place.root, place.key, place.name, &old) == kOk) {
      value = old;
    }
    saved_.push_back({place, value});
  }
  void Put(const Place& place, const std::optional<std::string>& text) {
    // Has to run before the key is created below, or the key would look as if it had been there
    // all along.
    Remember(place);
    if (!text) {
      // The result is ignored because the value may not be there in the first place.
      sys().RegDeleteValue(place.root, place.key, place.name);
      return;
    }
    ASSERT_EQ(kOk, sys().RegCreateKey(place.root, place.key));
    ASSERT_EQ(kOk, sys().RegSetValue(place.root, place.key, place.name, RegValue{kRegSz, *text}));
  }
  // No value means that it could not be read, while an empty string is a value stored empty. The
  // tests rely on that difference. The type is checked here too, so it must be plain text.
  std::optional<std::string> Get(const Place& place) {
    RegValue value;
    if (sys().RegQueryValue(place.root, place.key, place.name, &value) != kOk) return std::nullopt;
    EXPECT_EQ(static_cast<uint32_t>(kRegSz), value.type) << place.name;
    return value.data;
  }
  // For tests in which the editor itself writes, past Put and its note. The title is noted under
  // both roots, as the family decides which one is written.
  void RememberAll() {
    for (uint32_t root : {kHkeyCurrentUser, kHkeyLocalMachine}) {
      Remember(SettingPlace(IESettingsFields::kWindowTitle, root));
    }
    Remember(SettingPlace(IESettingsFields::kHomePage, kHkeyCurrentUser));
    for (int i = 0; i < IESettingsFields::kPathCount; ++i) Remember(PathPlace(i));
  }

  // The view.
  void ShowFields(const IESettingsFields& fields) override {
    shown_ = fields;
    ++shownCount_;
    // A window's text boxes report the texts set into them as changes.
    if (page_) page_->SettingChanged(0, fields.settings[0]);
  }
  void EnableApply(bool enabled) override { applyShown_ = enabled; }
  intptr_t Window() override { return 0; }

  std::unique_ptr<Program> program_;
  std::vector<std::pair<uint32_t, std::string>> createdKeys_;
  struct Saved {
    Place place;
    // No value means there was none before the test, so TearDown deletes instead of setting.
    std::optional<RegValue> value;
  };
  std::vector<Saved> saved_;
  // Not owned, and null unless a test wants the text box reports.
  IESettingsPage* page_ = nullptr;
  IESettingsFields shown_;
  int shownCount_ = 0;
  // Starts as true so that a page which forgot to disable Apply after loading is caught.
  bool applyShown_ = true;
};

TEST_F(IESettingsTest, FieldsComeFromTheirValuesAndTheTitleFromTheFamilysRoot) {
  struct Case {
    bool isNT;
    uint32_t titleRoot;
    uint32_t otherRoot;
  };
  const Case cases[] = {
      {true, kHkeyCurrentUser, kHkeyLocalMachine},
      {false, kHkeyLocalMachine, kHkeyCurrentUser},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isNT ? "NT" : "9x");
    program().values.IsNT = c.isNT;
    EXPECT_EQ(c.titleRoot, IESettingsRoot(program()));
    Put(SettingPlace(0, c.titleRoot), "My Browser");
    // A different text under the other root, so reading from the wrong place shows up as a wrong
    // title.
    Put(SettingPlace(0, c.otherRoot), "Not this one");
    Put(SettingPlace(1, kHkeyCurrentUser), "http://home.invalid/");
    const std::string paths[] = {"C:\\IE\\Cache",     "C:\\IE\\Cookies", "C:\\IE\\History",
                                 "C:\\IE\\Favorites", "C:\\Saved",       "C:\\Downloads"};
    for (int i = 0; i < 6; ++i) Put(PathPlace(i), paths[i]);
    IESettingsFields fields = LoadIESettings(program());
    EXPECT_EQ("My Browser", fields.settings[0]);
    EXPECT_EQ("http://home.invalid/", fields.settings[1]);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(paths[i], fields.paths[static_cast<size_t>(i)]) << i;

    // Missing values: the default title, empty fields. A title set empty stays empty.
    Put(SettingPlace(0, c.titleRoot), std::nullopt);
    Put(SettingPlace(1, kHkeyCurrentUser), std::nullopt);
    Put(PathPlace(IESettingsFields::kDownload), std::nullopt);
    Put(PathPlace(IESettingsFields::kCache), std::nullopt);
    fields = LoadIESettings(program());
    EXPECT_EQ(kDefaultWindowTitle, fields.settings[0]);
    EXPECT_EQ("", fields.settings[1]);
    EXPECT_EQ("", fields.paths[IESettingsFields::kDownload]);
    EXPECT_EQ("", fields.paths[IESettingsFields::kCache]);
    Put(SettingPlace(0, c.titleRoot), "");
    EXPECT_EQ("", LoadIESettings(program()).settings[0]);
    // A long title is read whole.
    Put(SettingPlace(0, c.titleRoot), std::string(300, 't'));
    EXPECT_EQ(std::string(300, 't'), LoadIESettings(program()).settings[0]);
    // Loading must leave no registry key current, also when some of the values were not there.
    EXPECT_FALSE(program().registry.HasCurrentKey());
  }
}

TEST_F(IESettingsTest, ApplyWritesEveryFieldAndEmptyFieldsAsEmptyValues) {
  for (bool isNT : {true, false}) {
    SCOPED_TRACE(isNT ? "NT" : "9x");
    program().values.IsNT = isNT;
    RememberAll();
    // Applying does not create this key, so without it the four shell folder paths would not be
    // written. It comes after RememberAll, which has to see whether the key was there before.
    ASSERT_EQ(kOk, sys().RegCreateKey(kHkeyCurrentUser, kShellFolders));
    Put(SettingPlace(0, kHkeyCurrentUser), "old");
    Put(SettingPlace(0, kHkeyLocalMachine), "old");
    IESettingsFields fields;
    // The number makes the title "Title 1" for NT and "Title 0" for 9x, so the second round cannot
    // pass on what the first one left.
    fields.settings = {"Title " + std::to_string(isNT), ""};
    fields.paths = {"C:\\C", "C:\\K", "C:\\H", "", "C:\\S", "C:\\D"};
    ApplyIESettings(program(), fields);
    const uint32_t titleRoot = isNT ? kHkeyCurrentUser : kHkeyLocalMachine;
    const uint32_t otherRoot = isNT ? kHkeyLocalMachine : kHkeyCurrentUser;
    EXPECT_EQ(fields.settings[0], Get(SettingPlace(0, titleRoot)));
    EXPECT_EQ("old", Get(SettingPlace(0, otherRoot)));
    EXPECT_EQ("", Get(SettingPlace(1, kHkeyCurrentUser)));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(fields.paths[static_cast<size_t>(i)], Get(PathPlace(i)));
    EXPECT_FALSE(program().registry.HasCurrentKey());
    // What was applied loads again unchanged.
    const IESettingsFields loaded = LoadIESettings(program());
    EXPECT_EQ(fields.settings, loaded.settings);
    EXPECT_EQ(fields.paths, loaded.paths);
  }
}

TEST_F(IESettingsTest, ApplyCreatesNoShellFolderKey) {
  if (!memory()) GTEST_SKIP() << "the real shell folder key always exists";
  program().values.IsNT = true;
  IESettingsFields fields;
  fields.paths = {"C:\\C", "C:\\K", "C:\\H", "C:\\F", "C:\\S", "C:\\D"};
  ApplyIESettings(program(), fields);
  // With no such key the first four paths are dropped, while the save and download folders are
  // still written, as their keys are created when needed.
  EXPECT_EQ(kFileNotFound, sys().RegOpenKey(kHkeyCurrentUser, kShellFolders, false));
  EXPECT_EQ("C:\\S", Get(PathPlace(IESettingsFields::kSave)));
  EXPECT_EQ("C:\\D", Get(PathPlace(IESettingsFields::kDownload)));
  // The title was left empty in the fields, and it is written as an empty value, not as the
  // default title.
  EXPECT_EQ("", Get(SettingPlace(0, kHkeyCurrentUser)));
}

TEST_F(IESettingsTest, PageEnablesApplyOnChangesAndResetBringsTheRegistryBack) {
  program().values.IsNT = true;
  // Apply writes all the fields and not just the changed ones, so all their places are noted
  // first.
  RememberAll();
  Put(SettingPlace(0, kHkeyCurrentUser), std::nullopt);
  Put(SettingPlace(1, kHkeyCurrentUser), "http://home.invalid/");
  Put(PathPlace(IESettingsFields::kSave), "C:\\Saved");
  IESettingsPage page(program(), *this);
  page_ = &page;
  // ShowFields reports the title back as a change during this call, and Apply must be disabled
  // afterwards all the same.
  page.Load();
  EXPECT_FALSE(page.ApplyEnabled());
  EXPECT_FALSE(applyShown_);
  EXPECT_EQ(kDefaultWindowTitle, shown_.settings[0]);

  // Changes the page but not the registry, so Reset has something to undo and the old path to read
  // again.
  page.PathChanged(IESettingsFields::kSave, "C:\\Elsewhere");
  EXPECT_TRUE(applyShown_);
  page.Reset();
  EXPECT_FALSE(applyShown_);
  EXPECT_EQ("C:\\Saved", page.Fields().paths[IESettingsFields::kSave]);

  // Applying writes the default title the field shows, and logs the success.
  page.SettingChanged(IESettingsFields::kHomePage, "http://new.invalid/");
  page.Apply();
  EXPECT_FALSE(applyShown_);
  EXPECT_EQ(kDefaultWindowTitle, Get(SettingPlace(0, kHkeyCurrentUser)));
  EXPECT_EQ("http://new.invalid/", Get(SettingPlace(1, kHkeyCurrentUser)));
  const std::vector<std::string>& log = program().reporter.Log().Lines();
  ASSERT_FALSE(log.empty());
  // Compares just the end of the line, because other text stands before the dash.
  EXPECT_TRUE(
      EndsWithNoCase(log.back(), " - Internet Explorer settings have been saved successfully"))
      << log.back();
  // The page ends with this test, so the view must stop pointing at it.
  page_ = nullptr;
}

TEST_F(IESettingsTest, BrowseReplacesAPathUnlessCancelled) {
  if (!memory()) GTEST_SKIP() << "needs scripted choosers";
  IESettingsPage page(program(), *this);
  page.PathChanged(IESettingsFields::kDownload, "C:\\Old");
  // Turns Apply off again, so that finding it enabled further down is due to Browse alone.
  page.Apply();
  // The answer is queued before Browse, which takes it in place of a real folder chooser.
  memory()->QueueChooseFolderAnswer("D:\\Downloads");
  page.Browse(IESettingsFields::kDownload);
  EXPECT_EQ("D:\\Downloads", page.Fields().paths[IESettingsFields::kDownload]);
  EXPECT_EQ("D:\\Downloads", shown_.paths[IESettingsFields::kDownload]);
  EXPECT_TRUE(page.ApplyEnabled());

  page.Apply();
  // An empty answer counts as cancelled, so the path stays as it was and Apply stays disabled.
  memory()->QueueChooseFolderAnswer("");  // cancelled
  page.Browse(IESettingsFields::kCache);
  // The paths run from 0 to 5, so 6 is one past the end. No answer is queued for it, and it has to
  // change nothing.
  page.Browse(6);  // no button
  EXPECT_EQ("", page.Fields().paths[IESettingsFields::kCache]);
  EXPECT_FALSE(page.ApplyEnabled());
}

}  // namespace
}  // namespace nimbra
