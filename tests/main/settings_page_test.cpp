// The Settings page's model: what each control shows, what a change of it stores and where the
// settings file keeps it, and the enable rules between its controls.
#include "main/settings_page.h"
#include "main/shell_verbs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "app/hot_key_polling.h"
#include "app/memory_system.h"
#include "app/settings.h"
#include "app/startup.h"
#include "lang/realignment.h"

namespace nimbra {
namespace {

// Drives the Settings page without a window: the tests call the page's event methods, such as
// BoxClicked, EntryPicked and TextLeft, and look at what reaches the view, the settings, the
// settings file, the registry and the scheduled task. RecordingView stands in for the controls and
// MemorySystem for Windows, and the fixture ties both to one Program and one SettingsPage. Show
// has to come before the events, as it fills the controls from the present state. The last tests
// leave the fixture and check the page's design, its number texts and its layout on narrow pages.
constexpr const char* kSettingsFile = "C:\\Nimbra\\nimbra.ini";

// Keeps what the page shows, control by control.
class RecordingView : public SettingsPageView {
 public:
  // The defaults describe a control the page has not touched: enabled, unchecked, empty and with
  // nothing selected, which is -1.
  struct Shown {
    bool checked = false;
    bool enabled = true;
    std::string text;
    std::vector<std::string> entries;
    int selected = -1;
  };

  void SetChecked(const std::string& name, bool checked) override { At(name).checked = checked; }
  void SetEnabled(const std::string& name, bool enabled) override { At(name).enabled = enabled; }
  void SetText(const std::string& name, const std::string& text) override { At(name).text = text; }
  std::string Text(const std::string& name) override { return Find(name).text; }
  void FillList(const std::string& name, int index, const std::vector<std::string>& entries,
                int selected) override {
    // The selection is kept as given, without a check against the entries, so a test sees exactly
    // the position the page asked for.
    At(name, index).entries = entries;
    At(name, index).selected = selected;
  }
  void SelectEntry(const std::string& name, int index, int position) override {
    At(name, index).selected = position;
  }
  int EntryCount(const std::string& name, int index) override {
    return static_cast<int>(Find(name, index).entries.size());
  }

  // Creates the control's record on first use. An index of -1 stands for a control that is not one
  // of a numbered group.
  Shown& At(const std::string& name, int index = -1) {
    return controls_[ui::ControlKey(name, index)];
  }
  // Looks up without creating a record and returns a copy, so what a test holds does not follow
  // later changes. A name that was never set reads as an untouched control: a misspelt one would
  // still satisfy a check for an unchecked box.
  Shown Find(const std::string& name, int index = -1) const {
    const auto found = controls_.find(ui::ControlKey(name, index));
    return found == controls_.end() ? Shown{} : found->second;
  }

 private:
  std::map<std::string, Shown> controls_;
};

// Only remembers the interval it was given and never fires. The tests read 0 as polling stopped.
class FakeTimer : public PollingTimer {
 public:
  void SetInterval(int milliseconds) override { interval = milliseconds; }
  int Interval() const override { return interval; }
  int interval = 0;
};

// A program with its settings file and a Settings page shown on the recording view.
class SettingsPageTest : public ::testing::Test {
 protected:
  // Runs before each test body, but does not show the page: a test can still change settings,
  // tasks or registry entries that Show is to pick up. The major version 6 leaves the transparency
  // controls usable, which version 4 would not.
  SettingsPageTest() {
    system_.MakeFolders("C:\\Nimbra\\Data\\Lang");
    program_ = std::make_unique<Program>(system_);
    program_->values.SettingsFile = kSettingsFile;
    program_->values.LangFolder = "C:\\Nimbra\\Data\\Lang\\";
    program_->values.OsMajorVersion = 6;
    page_ = std::make_unique<SettingsPage>(*program_, view_);
    // The deletion-mode lists hold the language's entries before the page shows.
    for (int i = 0; i < 3; ++i) view_.FillList("cmbOptDel", i, DeleteModeDesignEntries(), -1);
  }

  // Reads a key from the settings file itself and not from the settings in memory, so it tells
  // whether a change has been written yet. The default text tells a key that is absent from one
  // that is empty.
  std::string Saved(const std::string& section, const std::string& key) {
    program_->profile.SelectProfile(kSettingsFile, section);
    return program_->profile.ReadText(key, "<missing>", 64);
  }

  // The order of these members matters: the page is built on the program and the view, so it comes
  // last and is destroyed first, and the system outlives them all.
  MemorySystem system_;
  std::unique_ptr<Program> program_;
  RecordingView view_;
  std::unique_ptr<SettingsPage> page_;
};

TEST_F(SettingsPageTest, EachControlReachesItsKeyInTheSettingsFile) {
  struct Case {
    const char* what;
    std::function<void(SettingsPage&, RecordingView&)> change;
    const char* section;
    const char* key;
    const char* value;
  };
  // The helpers return the action for the loop to run later, on the page of its own case. They
  // capture the name as a pointer, which is fine for string literals as these live as long as the
  // program.
  const auto click = [](const char* name, bool checked) {
    return [name, checked](SettingsPage& page, RecordingView&) { page.BoxClicked(name, checked); };
  };
  const auto pick = [](const char* name, int index, int position) {
    return [=](SettingsPage& page, RecordingView&) { page.EntryPicked(name, index, position); };
  };
  // Plays a whole edit: the text stands in the field, the page hears of the change, then the field
  // loses the focus. The view has to be set first because TextLeft passes only the name, so the
  // page must fetch the text from the view.
  const auto type = [](const char* name, const char* text) {
    return [=](SettingsPage& page, RecordingView& view) {
      view.SetText(name, text);
      page.TextChanged(name, text);
      page.TextLeft(name);
    };
  };
  // The key lists store a position and not a key code: 11 for F12, 14 for Esc, 17 for the mouse.
  // The three deletion lists share one name and differ by index: 0 for washing, 1 for encrypted
  // sources, 2 for scripts.
  const Case cases[] = {
      {"start with Windows off", click("chbOptAutorun", false), "General", "Autorun", "0"},
      {"no tips", click("chbOptTips", false), "Interface", "Tips", "0"},
      {"stay in the task bar", click("chbOptHide", false), "Interface", "Hide", "0"},
      {"auto-close on", click("chbOptAutoclose", true), "Interface", "Wash_AutoClose", "1"},
      {"delay typed with a leading zero", type("txtAutClDelay", "0250"), "Interface",
       "Wash_AutoClose_Delay", "250"},
      {"transparency off", click("chbLockAlpha", false), "Options:Locking", "Transparency", "0"},
      {"degree 05", type("txtLockAlpha", "05"), "Options:Locking", "Alpha", "5"},
      {"degree emptied", type("txtLockAlpha", ""), "Options:Locking", "Alpha", "0"},
      {"screensaver", click("chbLockScrnsaver", true), "Options:Locking", "Screensaver", "1"},
      {"wash with Shift", click("chbWashShift", true), "Options:Keys", "Wash_Shift", "1"},
      {"lock with Ctrl", click("chbLockCtrl", true), "Options:Keys", "Lock_Ctrl", "1"},
      {"abort with Alt", click("chbAbortAlt", true), "Options:Keys", "Abort_Alt", "1"},
      {"wash key F12", pick("cmbKeysWash", -1, 11), "Options:Keys", "Wash_Key", "11"},
      {"lock by the mouse", pick("cmbKeysLock", -1, 17), "Options:Keys", "Lock_Key", "17"},
      {"abort key Esc", pick("cmbKeysAbort", -1, 14), "Options:Keys", "Abort_Key", "14"},
      {"simple deleting when washing", pick("cmbOptDel", 0, 0), "Options:Delete", "Wash", "0"},
      {"recycle encrypted sources", pick("cmbOptDel", 1, 2), "Options:Delete", "Encrypted", "2"},
      {"simple deleting from scripts", pick("cmbOptDel", 2, 0), "Options:Delete", "Scripts", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the old file and with a new Program, no case can pass on a value that an earlier one
    // stored. The page must be rebuilt as well, since the old one was built on the Program
    // replaced here.
    system_.DeleteFile(kSettingsFile);
    program_ = std::make_unique<Program>(system_);
    program_->values.SettingsFile = kSettingsFile;
    page_ = std::make_unique<SettingsPage>(*program_, view_);
    page_->Show();
    c.change(*page_, view_);
    // Some changes wait in memory until the settings are saved, so the file is read only after
    // this call. The delay typed as 0250 is then found as 250.
    SaveSettings(*program_);
    EXPECT_EQ(c.value, Saved(c.section, c.key));
  }
}

TEST_F(SettingsPageTest, KeyPositionsAreWrittenAtOnceAndModifiersOnlyAtExit) {
  page_->Show();
  page_->EntryPicked("cmbKeysWash", -1, 11);
  page_->BoxClicked("chbWashCtrl", true);
  EXPECT_EQ("11", Saved("Options:Keys", "Wash_Key"));
  // SaveSettings has not run here, so the Ctrl box has changed only the settings in memory.
  EXPECT_EQ("<missing>", Saved("Options:Keys", "Wash_Ctrl"));
  // The running combination already holds both choices. For the function keys the code is 112 plus
  // the position, so position 11 gives 123, the virtual key of F12; the 1 is Ctrl.
  EXPECT_EQ((HotKeyCombination{123, 0, 1, 0}), program_->hotKeys.WashHotKey);
}

TEST_F(SettingsPageTest, ShowsTheSettingsAndTheDefaultKeyLists) {
  program_->settings.Tips = false;
  program_->settings.WashAutoCloseDelay = "3000";
  program_->settings.ScriptDeleteMode = 2;
  // The fields are the list position, then Shift, Ctrl and Alt, as the box checks at the end of
  // this test show.
  program_->settings.AbortKey = HotKeySetting{11, true, false, true};
  page_->Show();
  EXPECT_FALSE(view_.Find("chbOptTips").checked);
  EXPECT_TRUE(view_.Find("chbOptHide").checked);
  EXPECT_EQ("3000", view_.Find("txtAutClDelay").text);
  EXPECT_EQ("25", view_.Find("txtLockAlpha").text);
  EXPECT_EQ(2, view_.Find("cmbOptDel", 2).selected);
  EXPECT_EQ(1, view_.Find("cmbOptDel", 0).selected);
  // Until a combination is chosen, the wash and lock lists show "[none]".
  EXPECT_EQ(19u, view_.Find("cmbKeysWash").entries.size());
  // With 19 entries the positions run from 0 to 18, so this is the last one.
  EXPECT_EQ(18, view_.Find("cmbKeysWash").selected);
  EXPECT_EQ("F12", view_.Find("cmbKeysAbort").entries[11]);
  EXPECT_EQ(11, view_.Find("cmbKeysAbort").selected);
  EXPECT_TRUE(view_.Find("chbAbortShift").checked && view_.Find("chbAbortAlt").checked);
  EXPECT_FALSE(view_.Find("chbAbortCtrl").checked);
}

// The tip of the day offers "Show tips on startup" too: its choice shows in the page's box.
TEST_F(SettingsPageTest, AnOptionChangedByAnotherWindowShowsInItsBox) {
  program_->settings.Tips = true;
  page_->Show();
  // Must change both the stored option and the box. Tips starts as true, so neither check can pass
  // by default.
  page_->ShowOption("chbOptTips", false);
  EXPECT_FALSE(program_->settings.Tips);
  EXPECT_FALSE(view_.Find("chbOptTips").checked);
}

TEST_F(SettingsPageTest, SavedCombinationsShowInTheirOwnRows) {
  system_.PutFile(kSettingsFile,
                  "[Options:Keys]\r\nWash_Key=8\r\nWash_Ctrl=1\r\nLock_Key=17\r\nAbort_Alt=1\r\n");
  FillKeyLists(*program_, true);
  page_->Show();
  EXPECT_EQ(8, view_.Find("cmbKeysWash").selected);
  EXPECT_TRUE(view_.Find("chbWashCtrl").checked);
  EXPECT_EQ(17, view_.Find("cmbKeysLock").selected);
  EXPECT_FALSE(view_.Find("chbLockCtrl").checked);
  // The file holds no Abort_Key, so the abort list stands at its default position 17, while the
  // stored Alt still counts.
  EXPECT_EQ(17, view_.Find("cmbKeysAbort").selected);
  EXPECT_TRUE(view_.Find("chbAbortAlt").checked);
  // Position 8 is F9: 112 + 8 = 120. Only Ctrl was stored with it.
  EXPECT_EQ((HotKeyCombination{120, 0, 1, 0}), program_->hotKeys.WashHotKey);
}

TEST_F(SettingsPageTest, TheDelayAndTheDegreeAreEnabledByTheirBoxes) {
  // The first three fields are what the case sets up, the last three which controls must be
  // enabled afterwards.
  struct Case {
    int osMajor;
    bool autoClose;
    bool transparency;
    bool delay;
    bool alphaBox;
    bool degree;
  };
  const Case cases[] = {
      {6, false, true, false, true, true},
      {6, true, false, true, true, false},
      // Windows before 2000 cannot draw the lock screen translucent.
      {4, true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.osMajor);
    program_->values.OsMajorVersion = c.osMajor;
    // Both settings start as the opposite of the case, so each click is a real change and the
    // result has to come from the click, not from Show.
    program_->settings.WashAutoClose = !c.autoClose;
    program_->settings.LockTransparency = !c.transparency;
    page_->Show();
    page_->BoxClicked("chbOptAutoclose", c.autoClose);
    page_->BoxClicked("chbLockAlpha", c.transparency);
    EXPECT_EQ(c.delay, view_.Find("txtAutClDelay").enabled);
    EXPECT_EQ(c.alphaBox, view_.Find("chbLockAlpha").enabled);
    // The degree needs both its box and a Windows that can draw it: in the version 4 case the box
    // is clicked on, yet the field stays disabled.
    EXPECT_EQ(c.degree, view_.Find("txtLockAlpha").enabled);
  }
}

TEST_F(SettingsPageTest, StartWithWindowsWritesAndRemovesTheUsersRunEntry) {
  program_->values.ProgramCommand = "\"C:\\Nimbra\\nimbra.exe\"";
  page_->Show();
  // ProgramCommand brings its own quotes, so the entry is that text with /min added behind the
  // closing quote.
  page_->BoxClicked("chbOptAutorun", true);
  Registry& registry = program_->registry;
  ASSERT_EQ(kOk, registry.OpenCurrentKey(kHkeyCurrentUser, kRunKey, false));
  EXPECT_EQ("\"C:\\Nimbra\\nimbra.exe\" /min", registry.ReadCurrentValue(kRunValueName));
  // The test reads through the program's own Registry object, which holds one current key. It is
  // closed before the page gets its next click.
  registry.CloseCurrentKey();
  page_->BoxClicked("chbOptAutorun", false);
  // The key itself must still open: switching the option off takes away this program's value, not
  // the Run key.
  ASSERT_EQ(kOk, registry.OpenCurrentKey(kHkeyCurrentUser, kRunKey, false));
  EXPECT_FALSE(registry.CurrentValueExists(kRunValueName));
  registry.CloseCurrentKey();
}

TEST_F(SettingsPageTest, AFailedStartWithWindowsWriteClearsTheBox) {
  system_.FailOn(FaultOp::kRegSetValue, "", kAccessDenied);
  page_->Show();
  // The setting and the box must both fall back to off when the registry refuses the value;
  // otherwise the page would show a start with Windows that is not registered.
  page_->BoxClicked("chbOptAutorun", true);
  EXPECT_FALSE(program_->settings.Autorun);
  EXPECT_FALSE(view_.Find("chbOptAutorun").checked);
}

TEST_F(SettingsPageTest, TheScheduledWashBoxShowsAndChangesTheTaskAsItIs) {
  const std::string program = "C:\\Nimbra\\nimbra.exe";
  program_->values.ProgramCommand = "\"" + program + "\"";
  // Another copy's task is not this program's.
  system_.RegisterScheduledTask(kScheduledWashTask,
                                WashTaskXml({true, WashTrigger::kDaily, 6, 45}, "C:\\Old\\nimbra.exe", "S"));
  // A task of the right name is not enough: its command must be this program's path. Otherwise the
  // box stays clear and the list disabled.
  page_->Show();
  EXPECT_FALSE(view_.Find(kScheduleBox).checked);
  EXPECT_FALSE(view_.Find(kScheduleList).enabled);

  system_.RegisterScheduledTask(kScheduledWashTask,
                                WashTaskXml({true, WashTrigger::kDaily, 6, 45}, program, "S"));
  // Showing the page again reads the task afresh. Entry 1 of the list is the daily wash, entry 0
  // the one at logon.
  page_->Show();
  EXPECT_TRUE(view_.Find(kScheduleBox).checked);
  EXPECT_EQ(view_.Find(kScheduleList).selected, 1);
  EXPECT_EQ(view_.Find(kScheduleTime).text, "06:45");
  EXPECT_TRUE(view_.Find(kScheduleTime).enabled);

  view_.SetText(kScheduleTime, "21:10");
  // Leaving the time field is what changes the task; there is no separate step to apply it. The
  // new time is read back from the scheduler and not from the page.
  page_->TextLeft(kScheduleTime);
  EXPECT_EQ(TimeText(ReadWashSchedule(system_, program).hour, ReadWashSchedule(system_, program).minute),
            "21:10");
  page_->EntryPicked(kScheduleList, -1, 0);
  EXPECT_EQ(ReadWashSchedule(system_, program).trigger, WashTrigger::kAtLogon);
  // A wash at logon has no time to set, so its field is disabled, though its text stays.
  EXPECT_FALSE(view_.Find(kScheduleTime).enabled);
  view_.SetText(kScheduleTime, "25:00");
  page_->TextLeft(kScheduleTime);
  // 25:00 is no time of day, so the field returns to the last valid one, which the change to logon
  // had not lost.
  EXPECT_EQ(view_.Find(kScheduleTime).text, "21:10");

  // Clearing the box removes the task itself, and the list goes back to its first entry. Checking
  // it again has to register a new task.
  page_->BoxClicked(kScheduleBox, false);
  EXPECT_TRUE(system_.ScheduledTasks().empty());
  EXPECT_FALSE(view_.Find(kScheduleBox).checked);
  EXPECT_EQ(view_.Find(kScheduleList).selected, 0);
  page_->BoxClicked(kScheduleBox, true);
  EXPECT_TRUE(ReadWashSchedule(system_, program).on);
  EXPECT_TRUE(view_.Find(kScheduleBox).checked);
}

TEST_F(SettingsPageTest, TheContextMenuBoxShowsAndChangesTheUsersEntries) {
  const std::string program = "C:\\Nimbra\\nimbra.exe";
  program_->values.ProgramCommand = "\"" + program + "\"";
  Registry& registry = program_->registry;
  // Another copy's entries are not this program's.
  ASSERT_EQ(kOk, RegisterShellMenu(*program_, kUserClassesKey, "C:\\Old\\nimbra.exe"));
  // The entries exist, but their commands name another path, so the box must not claim them.
  page_->Show();
  EXPECT_FALSE(view_.Find(kShellMenuBox).checked);
  // The installer's entries for this copy show when the page shows.
  ASSERT_EQ(kOk, RegisterShellMenu(*program_, kUserClassesKey, program));
  page_->Show();
  EXPECT_TRUE(view_.Find(kShellMenuBox).checked);
  // The click takes effect in the registry at once, without a save of the settings.
  page_->BoxClicked(kShellMenuBox, false);
  EXPECT_FALSE(registry.RegKeyExists(kHkeyCurrentUser, "Software\\Classes\\*\\shell\\NimbraWipe"));
  EXPECT_FALSE(view_.Find(kShellMenuBox).checked);
  page_->BoxClicked(kShellMenuBox, true);
  EXPECT_TRUE(ShellMenuRegistered(registry, kUserClassesKey, program));
  EXPECT_TRUE(view_.Find(kShellMenuBox).checked);
  // The entries are removed first, so that the refused write leaves a registry without a menu and
  // the box has to come out clear although it was clicked on.
  ASSERT_EQ(kOk, RemoveShellMenu(registry, kUserClassesKey));
  // A refused write shows the box as the registry has it.
  system_.FailOn(FaultOp::kRegSetValue, "", kAccessDenied);
  page_->BoxClicked(kShellMenuBox, true);
  EXPECT_FALSE(view_.Find(kShellMenuBox).checked);
}

// The window reads the scheduler on another thread: until its answer the page shows the
// schedule's controls disabled and reads nothing itself.
TEST_F(SettingsPageTest, AScheduleReadAsideIsShownWhenItsAnswerComes) {
  const std::string program = "C:\\Nimbra\\nimbra.exe";
  program_->values.ProgramCommand = "\"" + program + "\"";
  system_.RegisterScheduledTask(kScheduledWashTask,
                                WashTaskXml({true, WashTrigger::kDaily, 6, 45}, program, "S"));
  int asked = 0;
  // With this hook set, Show asks for the reading exactly once and leaves the answer to
  // ShowSchedule.
  page_->readScheduleAside = [&asked] { ++asked; };
  page_->Show();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(view_.Find(kScheduleBox).checked);
  for (const char* control : {kScheduleBox, kScheduleList, kScheduleTime}) {
    EXPECT_FALSE(view_.Find(control).enabled) << control;
  }

  // Reading and showing are separate calls, so the first can run on another thread and the second
  // where the controls live. Here they simply follow each other.
  page_->ShowSchedule(page_->ReadSchedule());
  EXPECT_TRUE(view_.Find(kScheduleBox).checked);
  EXPECT_EQ(view_.Find(kScheduleTime).text, "06:45");
  // The time field is enabled as well because the task is a daily one.
  for (const char* control : {kScheduleBox, kScheduleList, kScheduleTime}) {
    EXPECT_TRUE(view_.Find(control).enabled) << control;
  }
}

TEST_F(SettingsPageTest, ChoosingAWashOrLockCombinationRunsThePolling) {
  FakeTimer timer;
  // The program keeps the timer until ReleaseKeysTimer. The timer is a local and the program a
  // member of the fixture, so the release at the end has to come before the test returns.
  CreateKeysTimer(*program_, timer);
  UpdatePolling(*program_, false);
  EXPECT_EQ(0, timer.interval);
  page_->Show();
  page_->EntryPicked("cmbKeysLock", -1, 11);
  EXPECT_EQ(kPollingInterval, timer.interval);
  // Position 18 is the entry for no key. With the wash combination empty too, nothing is left to
  // poll for.
  page_->EntryPicked("cmbKeysLock", -1, 18);
  EXPECT_EQ(0, timer.interval);
  // A modifier alone, with no key chosen, already makes a combination that needs polling.
  page_->BoxClicked("chbWashCtrl", true);
  EXPECT_EQ(kPollingInterval, timer.interval);
  // The abort combination needs no polling: the long operations test it themselves.
  page_->BoxClicked("chbWashCtrl", false);
  page_->EntryPicked("cmbKeysAbort", -1, 11);
  EXPECT_EQ(0, timer.interval);
  EXPECT_EQ("Press F12 to stop", program_->hotKeys.StopHint);
  ReleaseKeysTimer(*program_);
}

TEST_F(SettingsPageTest, ALanguagePickedKeepsTheChosenDeleteModesInItsLists) {
  page_->Show();
  // The modes now stand at 2, 1 and 0, the middle one being the default, so the lists must come
  // back with different selections.
  page_->EntryPicked("cmbOptDel", 0, 2);
  page_->EntryPicked("cmbOptDel", 2, 0);
  int chosen = -1;
  page_->changeLanguage = [&](int index, const InterfaceHooks& hooks) {
    chosen = index;
    // The language's list replaced the entries and lost the selection.
    for (int i = 0; i < 3; ++i) view_.FillList("cmbOptDel", i, {"Einfach", "Sicher"}, -1);
    // Has to come after the lists are refilled, since their new length sets the limit for the
    // selection.
    hooks.reselectDeleteModes();
  };
  page_->EntryPicked("cmbLang", -1, 1);
  EXPECT_EQ(1, chosen);
  // Clamped to the two entries the language offers.
  EXPECT_EQ(1, view_.Find("cmbOptDel", 0).selected);
  EXPECT_EQ(1, view_.Find("cmbOptDel", 1).selected);
  EXPECT_EQ(0, view_.Find("cmbOptDel", 2).selected);
  // The setting follows its list: the stored mode goes from 2 to 1 too, so that it names an entry
  // that exists.
  EXPECT_EQ(1, program_->settings.WashDeleteMode);
}

TEST_F(SettingsPageTest, RefreshListsTheLanguageFiles) {
  system_.PutFile("C:\\Nimbra\\Data\\Lang\\default.lng", "[Info]\r\nLanguage=English\r\n");
  // Written in another case than the file's own path, and still the same language file.
  program_->settings.LanguageFile = "c:\\nimbra\\data\\lang\\default.lng";
  page_->Show();
  EXPECT_EQ((std::vector<std::string>{"English"}), view_.Find("cmbLang").entries);
  system_.PutFile("C:\\Nimbra\\Data\\Lang\\deutsch.lng", "[Info]\r\nLanguage=Deutsch\r\n");
  page_->ListLanguages();
  const RecordingView::Shown list = view_.Find("cmbLang");
  ASSERT_EQ(2u, list.entries.size());
  // The selection is compared by its text, since the new file may be listed before the old one and
  // shift its position.
  EXPECT_EQ("English", list.entries[static_cast<size_t>(list.selected)]);
}

// A control beside a label stands where the language's re-alignment would put it, so the page
// looks the same before and after a language is applied.
TEST(SettingsPageDesign, ControlsStandWhereTheReAlignmentPutsThem) {
  const ui::WindowDesign& design = SettingsPageDesign();
  EXPECT_EQ((std::vector<std::string>{}), ui::DesignFaults(design));
  int rulesOfThePage = 0;
  for (const AlignmentRule& rule : ReAlignmentRules()) {
    // Collects where the rule's reference controls stand, as far as this page has them. A rule
    // that belongs to other pages finds none of its controls here.
    std::vector<Span> spans;
    for (const ControlId& id : rule.references) {
      if (const ui::ControlDesign* control = design.Find(id.name, id.index)) {
        spans.push_back(Span{control->left, control->width});
      }
    }
    int left = 0;
    if (!AlignedLeft(spans, rule.gapPixels, ui::kDesignTwipsPerPixel, &left)) continue;
    ++rulesOfThePage;
    for (const ControlId& id : rule.aligned) {
      const ui::ControlDesign* control = design.Find(id.name, id.index);
      ASSERT_NE(nullptr, control) << id.name;
      EXPECT_EQ(left, control->left) << ui::ControlKey(id.name, id.index);
    }
  }
  // Without this count the test would also pass if the loop had skipped every rule. It has to
  // change when the page gains or loses an aligned group.
  EXPECT_EQ(6, rulesOfThePage);
}

TEST(SettingsPageNumbers, ALeftFieldShowsItsNumber) {
  // The number at the start of the text counts and the rest is dropped: 7ms gives 7. Text without
  // a number gives 0, leading zeros go, and a fraction stays.
  const std::pair<const char*, const char*> cases[] = {
      {"1000", "1000"}, {"0012", "12"}, {"", "0"},     {"abc", "0"},
      {"1.5", "1.5"},   {"7ms", "7"},   {" 42", "42"}, {"-0", "0"},
  };
  for (const auto& [typed, shown] : cases) EXPECT_EQ(shown, NumberText(typed)) << typed;
}

// On a page as narrow as the least window gives, the hot-key rows and the deletion modes' lists
// end at the margin, and a row's boxes follow each other however wide a language made them.
TEST(SettingsPageLayout, NarrowPagesKeepTheRowsInside) {
  struct Case {
    const char* what;
    int width;
    int boxWidths[3];  // Shift, Ctrl and Alt, as the fit to their captions gave them
  };
  // The German Shift box is wider than designed, 74 against 54, while its row's boxes together
  // take 155 against 162, so fixed positions from the design would let Shift run into Ctrl.
  const Case cases[] = {
      {"design width, design captions", 531, {54, 54, 54}},
      {"least window, English", 450, {50, 43, 36}},
      {"least window with a wider navigation, German", 417, {74, 45, 36}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ui::PageMetrics metrics{c.width, 157, 16, true};
    ui::PageArrangement arrangement(SettingsPageDesign(), ui::kDesignTwipsPerPixel, metrics);
    for (const char* const row : {"Wash", "Lock", "Abort"}) {
      const char* const modifiers[] = {"Shift", "Ctrl", "Alt"};
      for (int m = 0; m < 3; ++m) {
        // The widths must be in place before ArrangeSettingsPage, which has to position the rows
        // by them.
        arrangement.At(std::string("chb") + row + modifiers[m]).width = c.boxWidths[m];
      }
    }
    ArrangeSettingsPage(arrangement);
    const int right = c.width - metrics.Margin();
    const ui::Box panel = arrangement.At("picOptkeys");
    EXPECT_LE(panel.left + panel.width, right);
    const char* const rows[][4] = {
        {"cmbKeysWash", "chbWashShift", "chbWashCtrl", "chbWashAlt"},
        {"cmbKeysLock", "chbLockShift", "chbLockCtrl", "chbLockAlt"},
        {"cmbKeysAbort", "chbAbortShift", "chbAbortCtrl", "chbAbortAlt"}};
    for (const auto& row : rows) {
      // Carries the right edge of the control before: one that starts left of it would overlap.
      // These positions count from the panel, so the limit is the panel's width and not the
      // page's.
      int left = 0;
      for (const char* name : row) {
        const ui::Box box = arrangement.At(name);
        EXPECT_GE(box.left, left) << name;
        EXPECT_LE(box.left + box.width, panel.width) << name;
        left = box.left + box.width;
      }
    }
    for (int i = 0; i < 3; ++i) {
      // The deletion lists are measured against the page's own right margin, unlike the hot-key
      // rows.
      const ui::Box modes = arrangement.At("cmbOptDel", i);
      EXPECT_LE(modes.left + modes.width, right) << i;
    }
  }
}

}  // namespace
}  // namespace nimbra
