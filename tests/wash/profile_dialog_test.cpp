// The profile dialogs' logic: the stored list shown checked, dates and "Profile not found", the
// selection count, OK and Cancel, a search replacing the list; and the stored list driving a wash.
#include "wash/profile_dialog.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "app/settings.h"
#include "app/startup.h"
#include "main/program_load.h"
#include "tests/backend.h"
#include "wash/cookie_dialog.h"
#include "wash/wash_run.h"

namespace nimbra {
namespace {

// Checks ProfileDialog without a window: a recording view keeps what the dialog pushes to it, and
// an in-memory system holds the profile folders and the stored lists. A typical test saves a list,
// opens a dialog on it, acts on rows by index, then compares the view's rows and labels with what
// the load functions read back. Open has to come first, as it fills the rows the later calls refer
// to. The last test skips the dialog and feeds the same stored lists to RunWash, so both sides are
// held to one storage format.
constexpr int kF12 = 123;

class RecordingDialogView : public ProfileDialogView {
 public:
  void ClearList() override { items.clear(); }
  void AddItem(const std::string& folder, bool checked) override {
    items.push_back(folder + (checked ? " [x]" : " [ ]"));
  }
  // Counts calls instead of measuring. The first test expects 1 after three rows were added, so
  // the extent is fitted once per fill and not once per row.
  void FitListExtent() override { ++fits; }
  void SetSelectionText(const std::string& text) override { selection = text; }
  void SetCreatedText(const std::string& text) override { created = text; }
  void SetSearchedFolder(const std::string& text) override { searched = text; }
  void SetProgressText(const std::string& text) override { progress = text; }
  void CloseDialog() override { closed = true; }
  intptr_t Window() override { return 99; }

  std::vector<std::string> items;
  int fits = 0;
  std::string selection;
  std::string created;
  std::string searched;
  std::string progress;
  // Stays true once set, so it tells of the first close only.
  bool closed = false;
};

class ProfileDialogTest : public test::MemoryTest {
 protected:
  void SetUp() override {
    sys().SetModuleFileName("C:\\Nimbra\\nimbra.exe");
    InitProgram(program_);
    // Find later reports both of these folders, a.slt before b.slt. The file's content plays no
    // part in the expectations.
    sys().PutFile("C:\\Profiles\\a.slt\\prefs.js", "x");
    sys().PutFile("C:\\Profiles\\b.slt\\prefs.js", "x");
  }
  Program program_{sys()};
  // Shared by the dialogs of one test and never reset between them; the framework builds a new
  // fixture, and so a new view, for the next test.
  RecordingDialogView view_;
};

TEST_F(ProfileDialogTest, OpenShowsTheStoredListCheckedAndOkSavesTheCheckedOnes) {
  // The second member is the list's "present" flag. One folder does not exist and the order is not
  // alphabetical: the dialog has to show the missing folder too and keep the stored order.
  SaveNSProfiles(program_,
                 {{"C:\\Profiles\\a.slt", "C:\\Gone\\c.slt", "C:\\Profiles\\b.slt"}, true});
  ProfileDialog dialog(program_, ProfileBrowser::kMozilla, view_);
  dialog.Open();
  EXPECT_TRUE(program_.ModalDialogOpen);
  EXPECT_EQ((std::vector<std::string>{"C:\\Profiles\\a.slt [x]", "C:\\Gone\\c.slt [x]",
                                      "C:\\Profiles\\b.slt [x]"}),
            view_.items);
  EXPECT_EQ("3 of 3 items selected", view_.selection);
  EXPECT_EQ("Ready", view_.progress);
  EXPECT_EQ(1, view_.fits);
  EXPECT_EQ("OTHER_NS", std::string(dialog.HelpTopic()));

  // Unchecking leaves the row in the list, so only the first number falls: 3 of 3 becomes 2 of 3.
  dialog.SetChecked(0, false);
  EXPECT_EQ("2 of 3 items selected", view_.selection);
  dialog.Ok();
  EXPECT_TRUE(view_.closed);
  const ProfileList saved = LoadNSProfiles(program_);
  EXPECT_TRUE(saved.present);
  // OK stores the checked rows in list order. The missing folder is kept, since a folder's
  // existence does not decide what is saved.
  EXPECT_EQ((std::vector<std::string>{"C:\\Gone\\c.slt", "C:\\Profiles\\b.slt"}), saved.folders);
  // Ok only asks the view to close; the window side reports the actual closing through Closed,
  // after which the modal flag must be down.
  dialog.Closed();
  EXPECT_FALSE(program_.ModalDialogOpen);
  // The Opera list is a list of its own.
  EXPECT_FALSE(LoadOperaProfiles(program_).present);
}

TEST_F(ProfileDialogTest, CancelAndEmptyOk) {
  SaveOperaProfiles(program_, {{"C:\\Profiles\\a.slt"}, true});
  ProfileDialog dialog(program_, ProfileBrowser::kOpera, view_);
  dialog.Open();
  EXPECT_EQ("OTHER_OPERA", std::string(dialog.HelpTopic()));
  dialog.SetChecked(0, false);
  EXPECT_EQ("0 of 1 items selected", view_.selection);
  dialog.Cancel();
  EXPECT_TRUE(view_.closed);
  // Cancel discards the unchecking made above: the stored list is still there.
  EXPECT_TRUE(LoadOperaProfiles(program_).present);
  // OK with nothing checked empties the section.
  dialog.Ok();
  // The same dialog still holds its single row unchecked, so OK saves no folder. An emptied list
  // then reads back as not present, just like one that was never saved.
  EXPECT_FALSE(LoadOperaProfiles(program_).present);
  EXPECT_TRUE(LoadOperaProfiles(program_).folders.empty());
}

TEST_F(ProfileDialogTest, CurrentItemShowsItsFolderDate) {
  // The clock is set before the folder is made, because the folder takes its creation time from
  // it.
  sys().SetNow(LocalTime{2004, 3, 5, 14, 3, 9, 0});
  sys().MakeFolders("C:\\Profiles\\dated.slt");
  SaveNSProfiles(program_, {{"C:\\Profiles\\dated.slt", "C:\\Gone\\c.slt", "C:\\Profiles"}, true});
  ProfileDialog dialog(program_, ProfileBrowser::kMozilla, view_);
  dialog.Open();
  // Open selects no row, so the date stays empty until SelectItem is called.
  EXPECT_EQ("", view_.created);
  dialog.SelectItem(0);
  EXPECT_EQ("05.03.2004 14:03:09", view_.created);
  dialog.SelectItem(1);
  EXPECT_EQ("Profile not found", view_.created);
  // Brings the date back first, so that the check after the out-of-range row compares with a date
  // and not with "Profile not found".
  dialog.SelectItem(0);
  sys().FailOn(FaultOp::kOpenRead, "", kAccessDenied);
  dialog.SelectItem(7);  // no such item: nothing changes
  EXPECT_EQ("05.03.2004 14:03:09", view_.created);

  // Lifts the injected read failure before the second dialog looks up a folder.
  sys().ClearFailures();
  // The window hands over the conversion to the computer's time zone.
  ProfileDialog zoned(program_, ProfileBrowser::kMozilla, view_, [](uint64_t fileTime) {
    LocalTime time = CalendarTimeOf(fileTime);
    // One hour ahead is enough to tell the two conversions apart: 14 becomes 15, with no carry
    // into the next day at this hour.
    time.hour += 1;
    return time;
  });
  zoned.Open();
  zoned.SelectItem(0);
  EXPECT_EQ("05.03.2004 15:03:09", view_.created);
}

TEST_F(ProfileDialogTest, DatesAreWrittenDayFirstWithTwoDigitsEach) {
  struct Case {
    // Counted in steps of 100 nanoseconds from 1 January 1601: 10,000,000 steps make a second and
    // 864,000,000,000 a day, which is the distance between the neighbouring cases around 29
    // February 2000.
    uint64_t fileTime;
    const char* text;
  };
  // The century cases guard the leap year rule: 2000 has a 29 February, 1900 and 2100 have none.
  // The 2038 case lies one second past the largest signed 32-bit Unix time, so a narrowing to 32
  // bits would show here.
  const Case cases[] = {
      {0, "01.01.1601 00:00:00"},
      {116444736000000000ull, "01.01.1970 00:00:00"},
      {127227240000000000ull, "02.03.2004 18:00:00"},
      {127227240009999999ull, "02.03.2004 18:00:00"},  // parts of a second are cut
      {125908992000000000ull, "29.12.1999 00:00:00"},
      {125961696000000000ull, "28.02.2000 00:00:00"},
      {125962560000000000ull, "29.02.2000 00:00:00"},
      {125963424000000000ull, "01.03.2000 00:00:00"},
      {94404960000000000ull, "28.02.1900 00:00:00"},
      {157520160000000000ull, "01.03.2100 00:00:00"},
      {137919572480000000ull, "19.01.2038 03:14:08"},
      {2650467743990000000ull, "31.12.9999 23:59:59"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, FormatProfileDate(CalendarTimeOf(c.fileTime))) << c.fileTime;
  }
}

TEST_F(ProfileDialogTest, FindReplacesTheListAndAbortKeepsWhatWasFound) {
  SaveNSProfiles(program_, {{"C:\\Old\\x.slt"}, true});
  ProfileDialog dialog(program_, ProfileBrowser::kMozilla, view_);
  dialog.Open();
  // Unchecked before the search, to show that found rows arrive checked and take over no state
  // from the row they replace.
  dialog.SetChecked(0, false);
  EXPECT_EQ(ProfileSearchOutcome::kFinished, dialog.Find());
  EXPECT_EQ((std::vector<std::string>{"C:\\Profiles\\a.slt [x]", "C:\\Profiles\\b.slt [x]"}),
            view_.items);
  ASSERT_EQ(2u, dialog.Items().size());
  EXPECT_EQ("Ready", view_.progress);
  EXPECT_EQ("", view_.searched);

  // Yes after the first folder searched (the first profile, listed first): the profiles found so
  // far stay, checked; OK stores them.
  sys().PutFile("C:\\A\\first.slt\\prefs.js", "x");
  program_.hotKeys.AbortHotKey = HotKeyCombination{kF12, 0, 0, 0};
  sys().HoldKey(kF12, true);
  // A single answer is queued because Yes ends the search at the first question, although the key
  // stays held.
  sys().QueueMessageBoxAnswer(kIdYes);
  EXPECT_EQ(ProfileSearchOutcome::kAborted, dialog.Find());
  // The two rows of the first search are gone: an aborted search also replaces the list instead of
  // adding to it.
  EXPECT_EQ((std::vector<std::string>{"C:\\A\\first.slt [x]"}), view_.items);
  EXPECT_EQ("1 of 1 items selected", view_.selection);
  dialog.Ok();
  EXPECT_EQ((std::vector<std::string>{"C:\\A\\first.slt"}), LoadNSProfiles(program_).folders);
}

class LinesView : public WashView {
 public:
  void AddLine(const std::string& line) override { lines.push_back(line); }
  // One unit per character stands in for a font's measure.
  int MeasureLine(const std::string& line) override { return static_cast<int>(line.size()); }
  void SetHorizontalExtent(int) override {}
  void SetCurrentOperation(const std::string&) override {}
  void SetStopHint(const std::string&) override {}
  void EnableClose(bool) override {}
  intptr_t Window() override { return 0; }
  std::vector<std::string> lines;
};

TEST_F(ProfileDialogTest, TheStoredListsDriveTheBrowserGroupsOfAWash) {
  Settings& s = program_.settings;
  s.WindowsOptions.fill(false);
  s.IEOptions.fill(false);
  s.OtherOptions.fill(false);
  s.BrowserOptions.fill(false);
  // Boxes 0 to 4 give the five Netscape/Mozilla lines below and 5 to 9 the five Opera lines of the
  // second wash.
  for (int i = 0; i <= 9; ++i) s.OtherOptions[static_cast<size_t>(i)] = true;
  const std::string longProfile =
      "C:\\Documents and Settings\\u\\Application Data\\Mozilla\\Profiles\\default\\abc.slt";
  sys().PutFile(longProfile + "\\cookies.txt", "cookies");
  sys().PutFile(longProfile + "\\Cache\\page", "page");
  sys().PutFile("C:\\Opera\\profile\\cookies4.dat", "cookies");
  // A folder named without a drive would be found from the current folder: it is not washed.
  SaveNSProfiles(program_, {{longProfile, "C:\\Gone\\x.slt", "Mozilla\\Profiles\\y.slt"}, true});
  LinesView view;
  RunWash(program_, &view);
  // The existing profile takes a heading and five item lines, [2] to [7], with its long path
  // shortened in the heading only. A profile that is not found takes one line and does not stop
  // the wash; Opera has no stored list yet and gets one line for its whole group.
  EXPECT_EQ((std::vector<std::string>{
                "[1] Washing...",
                "[2] Netscape/Mozilla: Current profile is \"C:\\...\\default\\abc.slt\"",
                "[3] Netscape/Mozilla: Cache ... OK",
                "[4] Netscape/Mozilla: Cookies ... OK",
                "[5] Netscape/Mozilla: Browse history ... OK",
                "[6] Netscape/Mozilla: Forms ... OK",
                "[7] Netscape/Mozilla: Mail trash ... No mail found",
                "[8] Netscape/Mozilla: Profile \"C:\\Gone\\x.slt\" not found",
                "[9] Netscape/Mozilla: Profile \"Mozilla\\Profiles\\y.slt\" not found",
                "[10] Opera: No profiles selected",
                "[11] Washing is finished",
            }),
            view.lines);
  EXPECT_FALSE(sys().Exists(longProfile + "\\cookies.txt"));
  EXPECT_FALSE(sys().Exists(longProfile + "\\Cache\\page"));

  SaveOperaProfiles(program_, {{"C:\\Opera\\profile"}, true});
  // The Netscape/Mozilla list is still stored, so it is the cleared boxes alone that keep its
  // lines out of the second wash.
  s.OtherOptions.fill(false);
  s.BrowserOptions.fill(false);
  for (int i = 5; i <= 9; ++i) s.OtherOptions[static_cast<size_t>(i)] = true;
  // The view is used again and only ever appends; the line numbers themselves start at [1] with
  // each wash.
  view.lines.clear();
  RunWash(program_, &view);
  EXPECT_EQ((std::vector<std::string>{
                "[1] Washing...",
                "[2] Opera: Current profile is \"C:\\Opera\\profile\"",
                "[3] Opera: Cache ... OK",
                "[4] Opera: Cookies ... OK",
                "[5] Opera: Browse history ... OK",
                "[6] Opera: Last sessions ... OK",
                "[7] Opera: Mail trash ... No mail found",
                "[8] Washing is finished",
            }),
            view.lines);
  EXPECT_FALSE(sys().Exists("C:\\Opera\\profile\\cookies4.dat"));
}

}  // namespace
}  // namespace nimbra
