// The Autorun Manager page and its add dialog without their windows: the layout at the heights
// users give the page, what the list's check marks, the detail fields' keys and the buttons do
// to the entries, and the add dialog's browse and OK.
#include "autorun/autorun_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/file_search.h"
#include "app/paths.h"
#include "autorun/autorun_add_dialog.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

constexpr int kF5 = 0x74;
constexpr int kReturn = 0x0D;

// Heights above the design's 295 go to the list, and the controls below it move down by the same
// amount: at 395 the extra 100 pixels make the list 86 + 100 = 186 high and put Apply at 262 + 100
// = 362. Smaller heights take nothing away from the list.
TEST(AutorunPageLayout, TallPagesGrowTheListAndKeepTheDetailsAtTheBottom) {
  EXPECT_EQ(std::vector<std::string>{}, ui::DesignFaults(AutorunPageDesign()));
  struct Case {
    int height;
    bool scrolling;
    int listHeight;  // the design's is 86
    int applyTop;    // the design's is 262
  };
  const Case cases[] = {
      {200, true, 86, 262},   // scrolls: every control at its design place
      {294, false, 86, 262},  // one pixel short of the design: still design places
      {295, false, 86, 262},
      {395, false, 186, 362},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    ui::PageMetrics metrics{600, c.height, 17, c.scrolling};
    // The arrangement starts with the design's places converted to pixels, and ArrangeAutorunPage
    // then moves its boxes in place, so it has to run before any box is read.
    ui::PageArrangement arrangement(AutorunPageDesign(), ui::kDesignTwipsPerPixel, metrics);
    ArrangeAutorunPage(arrangement);
    EXPECT_EQ(c.listHeight, arrangement.At("lbAutorun").height);
    EXPECT_EQ(c.applyTop, arrangement.At("fbAutApply").top);
    // The list ends 5 pixels above Select all, the buttons 5 from the right margin.
    const ui::Box list = arrangement.At("lbAutorun");
    EXPECT_EQ(list.top + list.height + 5, arrangement.At("fbAutSelAll").top);
    EXPECT_EQ(arrangement.At("fbAutSelAll").top, arrangement.At("fbAutDeselect").top);
    const ui::Box add = arrangement.At("fbAutAdd");
    // The right edge is taken from the metrics, so the expectation follows whatever margin they
    // give.
    EXPECT_EQ(600 - metrics.Margin(), add.left + add.width);
    EXPECT_EQ(add.left - 10, list.left + list.width);
    EXPECT_EQ(list.left + list.width,
              arrangement.At("flAutStat").left + arrangement.At("flAutStat").width);
    // The number picks one control out of several with the same name; here it is the command line
    // field, which must stop short of its own browse button.
    const ui::Box command = arrangement.At("txtAutDetVal", 1);
    EXPECT_EQ(arrangement.At("fbBrowse", 2).left - 5, command.left + command.width);
  }
}

// At 150 % the page's pixels are one and a half design pixels: the least height and the lower
// part that follows the bottom are the design's scaled, so a page shorter than that scrolls
// with every control at its scaled design place.
TEST(AutorunPageLayout, TheLeastHeightGrowsWithTheText) {
  constexpr int kTwipsAt150 = 10;
  struct Case {
    int height;
    int listHeight;  // 86 design pixels
  };
  for (const Case c :
       {Case{kAutorunPageHeight * 3 / 2 - 1, 129}, Case{kAutorunPageHeight * 3 / 2 + 100, 229}}) {
    SCOPED_TRACE(c.height);
    ui::PageArrangement arrangement(AutorunPageDesign(), kTwipsAt150,
                                    ui::PageMetrics{900, c.height, 24, false});
    ArrangeAutorunPage(arrangement);
    EXPECT_EQ(c.listHeight, arrangement.At("lbAutorun").height);
    const ui::Box list = arrangement.At("lbAutorun");
    EXPECT_LE(list.top + list.height, arrangement.At("fbAutSelAll").top);
  }
}

// A counter too narrow for its caption on one line takes two, level with the buttons' tops.
TEST(AutorunPageLayout, ANarrowCounterTakesTwoLines) {
  ui::PageArrangement arrangement(AutorunPageDesign(), ui::kDesignTwipsPerPixel,
                                  ui::PageMetrics{420, 250, 17, true});
  arrangement.FitCaptions([](const ui::ControlDesign& control, int wrap, ui::CaptionNeed* need) {
    if (control.name != "flAutStat") return false;
    need->width = wrap > 0 ? std::min(160, wrap) : 160;
    need->height = 14 * (wrap > 0 ? (160 + wrap - 1) / wrap : 1);
    return true;
  });
  ArrangeAutorunPage(arrangement);
  const ui::Box counter = arrangement.At("flAutStat");
  EXPECT_EQ(28, counter.height);
  EXPECT_EQ(arrangement.At("fbAutDeselect").top, counter.top);
  EXPECT_LE(counter.top + counter.height, arrangement.At("fhAutorun", 1).top);
}

// The counter keeps its right edge in line with the list and gives up width on the left, so it
// cannot cover the button beside it.
TEST(AutorunPageLayout, TheCounterGivesWayToDeselectAllOnANarrowPage) {
  ui::PageArrangement arrangement(AutorunPageDesign(), ui::kDesignTwipsPerPixel,
                                  ui::PageMetrics{420, 250, 17, true});
  ArrangeAutorunPage(arrangement);
  const ui::Box deselect = arrangement.At("fbAutDeselect");
  const ui::Box counter = arrangement.At("flAutStat");
  const ui::Box list = arrangement.At("lbAutorun");
  EXPECT_LT(deselect.left + deselect.width, counter.left);
  EXPECT_EQ(list.left + list.width, counter.left + counter.width);
}

// The same key depends on the focus: F5 reloads from the list but resets from a field, and Enter
// applies from a field but does nothing in the list. 0x2E removes an entry from the list but is
// left alone in a field, where it edits text.
TEST(AutorunPageKeys, ListAndFieldKeys) {
  EXPECT_EQ(AutorunKey::kRemove, AutorunListKeyAction(0x2E));
  EXPECT_EQ(AutorunKey::kAdd, AutorunListKeyAction(0x6B));
  EXPECT_EQ(AutorunKey::kReload, AutorunListKeyAction(kF5));
  EXPECT_EQ(AutorunKey::kNone, AutorunListKeyAction(kReturn));
  EXPECT_EQ(AutorunKey::kApply, AutorunFieldKeyAction(kReturn));
  EXPECT_EQ(AutorunKey::kReset, AutorunFieldKeyAction(kF5));
  EXPECT_EQ(AutorunKey::kNone, AutorunFieldKeyAction(0x2E));
}

// Stands in for the window and keeps copies of what the page last showed. The tests compare these
// with the registry, so they notice when the page changes an entry without refreshing its display.
class RecordingView : public AutorunPageView {
 public:
  void ShowList(const AutorunListModel& list) override {
    items = list.Items();
    current = list.ListIndex();
  }
  void ShowDetails(const AutorunDetails& shown) override { details = shown; }
  void EnableApply(bool enabled) override { applyEnabled = enabled; }
  void FitExtent() override { ++fits; }
  intptr_t OwnerWindow() override { return 0; }

  std::vector<AutorunItem> items;
  int current = -1;
  AutorunDetails details;
  bool applyEnabled = false;
  int fits = 0;
};

// The user's Run key and Startup folder stand in below the scratch places.
class AutorunPageTest : public test::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    if (HasFatalFailure()) return;
    program_ = std::make_unique<Program>(sys());
    program_->values.SettingsFile = root() + "nimbra.ini";
    program_->values.AutorunUsersFolder = root() + "Parked\\";
    program_->values.AutorunCommonFolder = root() + "CommonParked\\";
    places_ = {kHkeyCurrentUser, regBase() + "\\User\\", kHkeyCurrentUser,
               regBase() + "\\Machine\\"};
    for (const char* folder : {"Startup\\", "Parked\\", "Tools\\"}) {
      ASSERT_EQ(kOk, MakeFolderPath(sys(), root() + folder));
    }
    PutFile("Tools\\run.exe", "MZ");
    // Written before InitAutorunLocations below, which reads the Startup folder from this value.
    program_->registry.WriteRegString(kHkeyCurrentUser,
                                      places_.userBase + "Explorer\\Shell Folders", "Startup",
                                      root() + "Startup");
    // Each question is answered with yes. Questions and error reports both end up in messages_, so
    // its size also counts the reported failures.
    program_->reporter.SetMessageAnswerer(
        [this](const std::string& text, uint32_t, const std::string&) {
          messages_.push_back(text);
          return kIdYes;
        });
    manager_ = std::make_unique<AutorunManager>(*program_);
    manager_->InitAutorunLocations(places_);
    page_ = std::make_unique<AutorunPage>(*program_, *manager_, view_);
  }

  // Disabled entries live in a sibling key whose name has a dash added.
  std::string RunKey(bool enabled) { return places_.userBase + (enabled ? "Run" : "Run-"); }
  void PutValue(bool enabled, const std::string& name, const std::string& data) {
    program_->registry.WriteRegString(kHkeyCurrentUser, RunKey(enabled), name, data);
  }
  std::string Value(bool enabled, const std::string& name) {
    RegValue value;
    if (sys().RegQueryValue(kHkeyCurrentUser, RunKey(enabled), name, &value) != kOk) {
      return "<none>";
    }
    return value.data;
  }
  // Goes by name alone and takes the first match, so for a name that is both enabled and disabled
  // the result depends on the list order.
  int Index(const std::string& name) {
    const std::vector<int> found = page_->List().Find(name);
    return found.empty() ? -1 : found.front();
  }

  std::unique_ptr<Program> program_;
  std::unique_ptr<AutorunManager> manager_;
  std::unique_ptr<AutorunPage> page_;
  RecordingView view_;
  AutorunPlaces places_;
  std::vector<std::string> messages_;
};

TEST_F(AutorunPageTest, CheckMarksMoveEntriesUnlessALanguageIsApplied) {
  PutValue(true, "Alpha", "alpha.exe /q");
  PutValue(true, "Beta", "beta.exe");
  page_->Load();
  ASSERT_EQ(2u, view_.items.size());
  EXPECT_EQ("2 of 2 items selected", view_.details.counter);

  // Applying a language can change the controls without the user having done anything, so check
  // mark events must not move entries while this flag is set.
  program_->localisation.Localising = true;
  page_->CheckChanged(Index("Alpha"), false);
  EXPECT_EQ("alpha.exe /q", Value(true, "Alpha"));
  program_->localisation.Localising = false;

  page_->CheckChanged(Index("Alpha"), false);
  EXPECT_EQ("<none>", Value(true, "Alpha"));
  EXPECT_EQ("alpha.exe /q", Value(false, "Alpha"));
  // The item becomes current and the counter follows.
  EXPECT_EQ("Alpha", view_.details.name);
  EXPECT_EQ("1 of 2 items selected", view_.details.counter);

  // A parked entry of the same name blocks the move: reported, and the list shows Beta checked.
  PutValue(false, "Beta", "older.exe");
  page_->CheckChanged(Index("Beta"), false);
  EXPECT_EQ(1u, messages_.size());
  EXPECT_EQ("beta.exe", Value(true, "Beta"));
  const int beta = Index("Beta");
  ASSERT_GE(beta, 0);
  EXPECT_TRUE(view_.items[static_cast<size_t>(beta)].checked);
  // Two items are now called Beta. Location 0 confirms that the one found is the enabled entry and
  // not its parked namesake.
  EXPECT_EQ(0, view_.items[static_cast<size_t>(beta)].location);
}

TEST_F(AutorunPageTest, ALanguageChangeNamesThePlacesInTheNewLanguage) {
  PutFile("Startup\\notes.txt", "x");
  page_->Load();
  page_->ItemClicked(Index("notes.txt"));
  const std::string english = view_.details.location;
  program_->strings.Load([](const std::string& key, std::string* value) {
    if (key == "Autorun_Current_Folder") *value = "Autostart-Ordner";
    return key == "Autorun_Current_Folder";
  });
  page_->Relabel();
  EXPECT_NE(english, view_.details.location);
  EXPECT_EQ("Autostart-Ordner", view_.details.location);
}

// "Three" is already disabled, so the first call has to leave it alone and move the other two; the
// second call then moves all three back.
TEST_F(AutorunPageTest, SelectAndDeselectAllMoveEveryEntryOfTheOtherState) {
  PutValue(true, "One", "one.exe");
  PutValue(true, "Two", "two.exe");
  PutValue(false, "Three", "three.exe");
  page_->Load();
  page_->SetEveryCheck(false);
  for (const char* name : {"One", "Two", "Three"}) EXPECT_NE("<none>", Value(false, name)) << name;
  ASSERT_EQ(3u, view_.items.size());
  for (const AutorunItem& item : view_.items) EXPECT_FALSE(item.checked) << item.text;
  page_->SetEveryCheck(true);
  for (const char* name : {"One", "Two", "Three"}) EXPECT_NE("<none>", Value(true, name)) << name;
}

// A move that fails reads the list again in another order: the walk goes by the entries, so
// each other one still moves.
TEST_F(AutorunPageTest, DeselectAllMovesTheOtherEntriesWhenOneMoveFails) {
  PutValue(true, "One", "one.exe");
  PutValue(true, "Two", "two.exe");
  PutValue(true, "Three", "three.exe");
  PutValue(false, "Two", "older.exe");  // blocks Two's move
  page_->Load();
  page_->SetEveryCheck(false);
  EXPECT_EQ(1u, messages_.size());
  EXPECT_EQ("two.exe", Value(true, "Two"));
  EXPECT_EQ("one.exe", Value(false, "One"));
  EXPECT_EQ("three.exe", Value(false, "Three"));
}

// Every change of an entry is a line of the activity log with its name and place.
TEST_F(AutorunPageTest, AddDisableEnableEditAndRemoveAreLogged) {
  const std::string run = manager_->Locations()[0].displayText;
  const std::string startup = manager_->Locations()[kUserStartupLinks].displayText;
  ASSERT_TRUE(manager_->AddAutorunItem("Alpha", 0, "alpha.exe", true));
  ASSERT_TRUE(manager_->AddAutorunItem("Beta", 0, "beta.exe", false));
  ASSERT_TRUE(manager_->AddAutorunItem("Tool", kUserStartupLinks, root() + "Tools\\run.exe", true));
  page_->Load();
  page_->CheckChanged(Index("Alpha"), false);
  page_->CheckChanged(Index("Alpha"), true);
  page_->CheckChanged(Index("Tool"), false);
  page_->ItemClicked(Index("Beta"));
  ASSERT_TRUE(manager_->ApplyAutorunEdit("Beta", page_->List().Item(Index("Beta")).location,
                                         "Gamma", "gamma.exe /q"));
  ASSERT_EQ(kOk, manager_->RemoveAutorunItem(Index("Alpha"), "Alpha"));
  std::vector<std::string> logged;
  for (const std::string& line : program_->reporter.Log().Lines()) {
    logged.push_back(line.substr(line.find(" - ") + 3));
  }
  EXPECT_EQ((std::vector<std::string>{
                "Autorun item \"Alpha\" added to " + run,
                "Autorun item \"Beta\" added to " + run + ", disabled",
                "Autorun item \"Tool\" added to " + startup,
                "Autorun item \"Alpha\" in " + run + " disabled",
                "Autorun item \"Alpha\" in " + run + " enabled",
                "Autorun item \"Tool\" in " + startup + " disabled",
                "Autorun item \"Beta\" in " + run + " changed: \"Gamma\", gamma.exe /q",
                "Autorun item \"Alpha\" removed from " + run,
            }),
            logged);
}

// Showing an entry also fills the fields, so a click must not count as an edit. Apply is switched
// on by DetailChanged, and switched off again by a reset or a successful apply.
TEST_F(AutorunPageTest, OnlyTheUsersEditsEnableApplyAndItsKeys) {
  PutValue(true, "Alpha", "alpha.exe");
  page_->Load();
  page_->ItemClicked(Index("Alpha"));
  EXPECT_FALSE(view_.applyEnabled);
  // Enter with Apply disabled changes nothing.
  EXPECT_FALSE(page_->FieldKey(kReturn, "Renamed", "alpha.exe"));
  EXPECT_EQ("alpha.exe", Value(true, "Alpha"));

  page_->DetailChanged();
  EXPECT_TRUE(view_.applyEnabled);
  // F5 shows the stored details again.
  EXPECT_TRUE(page_->FieldKey(kF5, "Typed", "typed.exe"));
  EXPECT_FALSE(view_.applyEnabled);
  EXPECT_EQ("Alpha", view_.details.name);

  page_->DetailChanged();
  EXPECT_TRUE(page_->FieldKey(kReturn, "Renamed", "new.exe /x"));
  EXPECT_EQ("<none>", Value(true, "Alpha"));
  EXPECT_EQ("new.exe /x", Value(true, "Renamed"));
  // The rename may change the item's place in the list, so the current index is read again from
  // the view.
  EXPECT_EQ("Renamed", view_.items[static_cast<size_t>(view_.current)].text);
  EXPECT_FALSE(view_.applyEnabled);
}

// After the removal the remaining entry becomes current and its details replace those of the
// removed one, so the fields do not go on showing an entry that is gone.
TEST_F(AutorunPageTest, RemoveAsksAndTakesTheCurrentEntry) {
  PutValue(true, "Alpha", "alpha.exe");
  PutValue(true, "Beta", "beta.exe");
  page_->Load();
  page_->ItemClicked(Index("Alpha"));
  page_->RemoveCurrent();
  ASSERT_EQ(1u, messages_.size());
  EXPECT_NE(std::string::npos, messages_[0].find("\"Alpha\""));
  EXPECT_EQ("<none>", Value(true, "Alpha"));
  ASSERT_EQ(1u, view_.items.size());
  EXPECT_EQ("Beta", view_.details.name);
}

TEST_F(AutorunPageTest, AddDialogBrowsesAddsAndKeepsTheEnableChoice) {
  if (!memory()) GTEST_SKIP() << "the file chooser is scripted on the substitute only";
  AutorunAddDialog dialog(*program_, *manager_);
  EXPECT_TRUE(dialog.InitiallyEnabled());
  const std::vector<AutorunPlaceChoice> places = dialog.Places();
  ASSERT_EQ(8u, places.size());
  EXPECT_EQ("Registry: HKEY_CURRENT_USER\\...\\Run", places[0].text);
  // A choice's position is not its location number, so the location has to be taken from the
  // choice itself.
  EXPECT_EQ(kUserStartupLinks, places[6].location);

  // The blank in the folder name makes the quotes around the browsed command line necessary.
  const std::string program = root() + "Program Files\\Tool\\run.exe";
  PutFile("Program Files\\Tool\\run.exe", "MZ");
  memory()->QueueChooseFileAnswer(program);
  std::string name = "typed";
  std::string commandLine;
  ASSERT_TRUE(dialog.Browse(0, &name, &commandLine));
  EXPECT_EQ("run", name);
  EXPECT_EQ("\"" + program + "\"", commandLine);
  // An empty answer is a cancelled chooser: Browse returns false and leaves both texts alone.
  memory()->QueueChooseFileAnswer("");
  EXPECT_FALSE(dialog.Browse(0, &name, &commandLine));
  EXPECT_EQ("run", name);

  // A link, parked because the box is cleared; the choice is kept for the next dialog.
  ASSERT_TRUE(dialog.Ok({name, commandLine + " /min", kUserStartupLinks, false}));
  EXPECT_TRUE(FileExists(sys(), root() + "Parked\\run.lnk"));
  EXPECT_FALSE(dialog.InitiallyEnabled());
  // The same name again fails, reported, and the choice stays as it was.
  EXPECT_FALSE(dialog.Ok({name, commandLine, kUserStartupLinks, true}));
  EXPECT_EQ(1u, messages_.size());
  EXPECT_FALSE(dialog.InitiallyEnabled());
  ASSERT_TRUE(dialog.Ok({"Tool", commandLine, 0, true}));
  EXPECT_EQ(commandLine, Value(true, "Tool"));
  EXPECT_TRUE(dialog.InitiallyEnabled());
}

}  // namespace
}  // namespace nimbra
