// The "Preview" window's model: the rows grouped by item, their check marks and the counts that
// follow them, and a wash of exactly the checked entries on a machine seeded with traces.
#include "wash/preview_window.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/file_io.h"
#include "app/memory_system.h"
#include "app/program.h"
#include "app/settings.h"
#include "main/program_load.h"

namespace nimbra {
namespace {

// Keeps the latest value from each call, so a test compares what the window would be showing. The
// rows are held as a copy, which lets UpdateRows compare the model's new rows with the ones shown
// before.
class RecordingView : public PreviewWindowView {
 public:
  // Counts the calls with true, so busyShown tells how often the busy state was entered, not
  // whether it was left again.
  void ShowBusy(bool busy) override { busyShown += busy ? 1 : 0; }
  void ShowRows(const std::vector<PreviewRow>& shown) override { rows = shown; }
  // Checks the model's promise about the range: a list window repaints only the rows it is told
  // about, so a changed row outside first and count would stay stale on screen. The checks must
  // come before the copy is replaced. A failed ASSERT returns from this method, which keeps the
  // loop from reading past the end of shown when the row counts differ.
  void UpdateRows(const std::vector<PreviewRow>& shown, size_t first, size_t count) override {
    ASSERT_EQ(rows.size(), shown.size());
    ASSERT_LE(first + count, shown.size());
    // Rows outside the range are as shown before.
    for (size_t i = 0; i < rows.size(); ++i) {
      if (i < first || i >= first + count) {
        EXPECT_EQ(rows[i].checked, shown[i].checked) << i;
        EXPECT_EQ(rows[i].detail, shown[i].detail) << i;
      }
    }
    rows = shown;
    updated = {first, count};
  }
  void ShowTotals(const std::string& text) override { totals = text; }
  void EnableWash(bool enabled) override { washEnabled = enabled; }
  intptr_t Window() override { return 0; }
  void Close() override { closed = true; }

  std::vector<PreviewRow> rows;
  std::string totals;
  bool washEnabled = false;
  bool closed = false;
  int busyShown = 0;
  // The first row and the number of rows of the last UpdateRows call: {4, 3} means rows 4, 5 and
  // 6.
  std::pair<size_t, size_t> updated{0, 0};
};

// Kind and check mark stay at PreviewAction's defaults. The tests rely on these being a checked
// file deletion, shown as "delete".
PreviewAction FileAction(const std::string& path, uint64_t size) {
  PreviewAction action;
  action.path = path;
  action.size = size;
  return action;
}

// Two items: three files, then a folder and a registry value; and one item with nothing to do.
WashPreview SmallPreview() {
  // The five actions and two headers make seven rows: header 0 with files 1 to 3, then header 4
  // with the folder in row 5 and the value in row 6. The row numbers in the tests depend on this
  // order. The file sizes differ so that a sum tells which files are in it: 100 + 20 + 3 = 123.
  WashPreview preview;
  preview.Items().push_back({"Windows",
                             "Temporary files",
                             {FileAction("C:\\Temp\\a.tmp", 100), FileAction("C:\\Temp\\b.tmp", 20),
                              FileAction("C:\\Temp\\c.tmp", 3)}});
  PreviewAction folder;
  folder.kind = PreviewActionKind::kRemoveFolder;
  folder.path = "C:\\Temp\\sub";
  PreviewAction value;
  value.kind = PreviewActionKind::kDeleteValue;
  value.path = "HKEY_CURRENT_USER\\Software\\X";
  preview.Items().push_back({"Scripts", "Mine", {folder, value}});
  preview.Items().push_back({"Windows", "Run history", {}});
  return preview;
}

class PreviewWindowTest : public ::testing::Test {
 protected:
  PreviewWindowTest() { InitProgram(program); }

  // The order of the members matters: program is built from system, so system must be declared
  // before it.
  MemorySystem system;
  Program program{system};
  RecordingView view;
};

// A browser profile's item shows the rows each table of a database would lose beside its files.
TEST_F(PreviewWindowTest, DatabaseRowsAreCountedByTableBesideTheFiles) {
  WashPreview preview;
  PreviewAction rows;
  rows.kind = PreviewActionKind::kDeleteRows;
  rows.path = "C:\\P\\History";
  rows.name = "visits";
  rows.rowCount = 2;
  preview.Items().push_back({"Web Browsers",
                             "Google Chrome: Person 1 - History",
                             {rows, FileAction("C:\\P\\Visited Links", 2000)}});
  PreviewWindow window(program, view, [&preview](Program&) { return preview; });
  ASSERT_TRUE(window.Open());
  ASSERT_EQ(3u, view.rows.size());
  EXPECT_EQ("Web Browsers: Google Chrome: Person 1 - History", view.rows[0].what);
  EXPECT_EQ("files: 1 (2000 bytes), database rows: 2 (1 tables)", view.rows[0].detail);
  EXPECT_EQ("delete rows", view.rows[1].what);
  EXPECT_EQ("2 rows of visits in C:\\P\\History", view.rows[1].detail);
  EXPECT_EQ("2 of 2 entries checked: files: 1 (2000 bytes), database rows: 2 (1 tables)",
            view.totals);
  window.Toggle(1);
  EXPECT_EQ("1 of 2 entries checked: files: 1 (2000 bytes)", view.totals);
}

TEST_F(PreviewWindowTest, RowsGroupTheActionsAndTheCountsFollowTheCheckMarks) {
  PreviewWindow window(program, view, [](Program&) { return SmallPreview(); });
  ASSERT_TRUE(window.Open());
  ASSERT_EQ(7u, view.rows.size());  // the item without actions has no header
  const PreviewRow& temp = view.rows[0];
  EXPECT_TRUE(temp.header);
  EXPECT_EQ("Windows: Temporary files", temp.what);
  EXPECT_EQ("files: 3 (123 bytes)", temp.detail);
  EXPECT_EQ("123 bytes", temp.size);
  EXPECT_TRUE(temp.checked);
  EXPECT_EQ("delete", view.rows[1].what);
  EXPECT_EQ("C:\\Temp\\a.tmp", view.rows[1].detail);
  EXPECT_EQ("100 bytes", view.rows[1].size);
  EXPECT_EQ("folders: 1, registry entries: 1", view.rows[4].detail);
  EXPECT_EQ("HKEY_CURRENT_USER\\Software\\X : (default)", view.rows[6].detail);
  EXPECT_EQ("", view.rows[5].size);  // a folder has no size of its own
  EXPECT_EQ("5 of 5 entries checked: files: 3 (123 bytes), folders: 1, registry entries: 1",
            view.totals);

  struct Step {
    const char* what;
    size_t row;
    const char* header;  // the first item's counts afterwards
    bool headerChecked;
    bool headerMixed;
    const char* totals;
  };
  const Step steps[] = {
      {"one file unchecked", 2, "files: 2 (103 bytes)", false, true,
       "4 of 5 entries checked: files: 2 (103 bytes), folders: 1, registry entries: 1"},
      {"a partly checked item's header checks all", 0, "files: 3 (123 bytes)", true, false,
       "5 of 5 entries checked: files: 3 (123 bytes), folders: 1, registry entries: 1"},
      {"a checked item's header unchecks all", 0, "nothing checked", false, false,
       "2 of 5 entries checked: folders: 1, registry entries: 1"},
      {"one file of an unchecked item checked", 3, "files: 1 (3 bytes)", false, true,
       "3 of 5 entries checked: files: 1 (3 bytes), folders: 1, registry entries: 1"},
      {"the mixed header checks all again", 0, "files: 3 (123 bytes)", true, false,
       "5 of 5 entries checked: files: 3 (123 bytes), folders: 1, registry entries: 1"},
      {"and unchecks all", 0, "nothing checked", false, false,
       "2 of 5 entries checked: folders: 1, registry entries: 1"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    window.Toggle(step.row);
    EXPECT_EQ(step.header, view.rows[0].detail);
    EXPECT_EQ(step.headerChecked, view.rows[0].checked);
    EXPECT_EQ(step.headerMixed, view.rows[0].mixed);
    EXPECT_EQ(step.totals, view.totals);
    EXPECT_TRUE(view.washEnabled);
  }
  EXPECT_EQ((std::pair<size_t, size_t>{0, 4}), view.updated);  // the first item's rows only
  window.SetChecked(4, false);
  EXPECT_EQ((std::pair<size_t, size_t>{4, 3}), view.updated);
  EXPECT_EQ("0 of 5 entries checked: nothing checked", view.totals);
  EXPECT_FALSE(view.washEnabled);
}

TEST_F(PreviewWindowTest, TheFlagsHoldWhileOpenAndABusyProgramOpensNothing) {
  PreviewWindow window(program, view, [](Program&) { return WashPreview(); });
  ASSERT_TRUE(window.Open());
  EXPECT_TRUE(program.ModalDialogOpen);
  EXPECT_TRUE(program.wash.WashBusy);
  EXPECT_TRUE(view.rows.empty());
  EXPECT_EQ("Nothing to wash: the checked items find no traces", view.totals);
  EXPECT_FALSE(view.washEnabled);
  EXPECT_EQ(1, view.busyShown);

  // The second window has a view of its own and shares the program, whose flags the first window
  // still holds. The computed flag shows that Open refuses before it runs the preview function,
  // not after.
  RecordingView second;
  bool computed = false;
  PreviewWindow refused(program, second, [&computed](Program&) {
    computed = true;
    return WashPreview();
  });
  EXPECT_FALSE(refused.Open());
  EXPECT_FALSE(computed);

  window.Close();
  EXPECT_TRUE(view.closed);
  EXPECT_FALSE(program.ModalDialogOpen);
  EXPECT_FALSE(program.wash.WashBusy);
}

// A script's traces previewed, one file unchecked, then "Wash these": exactly the checked files
// go, the unchecked one stays, and the preview found again lists only what is left.
TEST_F(PreviewWindowTest, WashTheseWashesExactlyTheCheckedEntries) {
  program.settings.WindowsOptions.fill(false);
  program.settings.IEOptions.fill(false);
  program.settings.OtherOptions.fill(false);
  program.settings.BrowserOptions.fill(false);
  program.settings.WashDeleteMode = Simple;
  WriteWholeFile(system, program.values.ScriptsFolder + "junk.txt", "file C:\\Junk\\*.tmp");
  SaveScriptSelection(program, {"junk"});
  for (const char* name : {"a", "b", "c"}) {
    system.PutFile(std::string("C:\\Junk\\") + name + ".tmp", name);
  }
  system.PutFile("C:\\Junk\\keep.txt", "k");

  std::vector<std::string> handed;
  PreviewWindow window(program, view, PreviewWash, [&](Program& p, const WashPreview& list) {
    for (const PreviewItem& item : list.Items()) {
      for (const PreviewAction& action : item.actions) {
        if (action.checked) handed.push_back(action.path);
      }
    }
    const ListWashReport report = WashFromList(p, list);
    // A trace that comes while the list is washed: the preview found again lists it too.
    system.PutFile("C:\\Junk\\new.tmp", "n");
    return report;
  });
  ASSERT_TRUE(window.Open());
  ASSERT_EQ(4u, view.rows.size());
  EXPECT_EQ("Scripts: junk", view.rows[0].what);
  size_t row = 0;
  while (row < view.rows.size() && view.rows[row].detail != "C:\\Junk\\b.tmp") ++row;
  ASSERT_LT(row, view.rows.size());
  window.Toggle(row);

  window.WashThese();
  EXPECT_EQ((std::vector<std::string>{"C:\\Junk\\a.tmp", "C:\\Junk\\c.tmp"}), handed);
  EXPECT_FALSE(system.Exists("C:\\Junk\\a.tmp"));
  EXPECT_FALSE(system.Exists("C:\\Junk\\c.tmp"));
  EXPECT_TRUE(system.Exists("C:\\Junk\\b.tmp"));
  EXPECT_TRUE(system.Exists("C:\\Junk\\keep.txt"));
  EXPECT_EQ("Washed: 2 done, 0 skipped, 0 failed (see the activity log)", window.ReportText());
  // The entry the user unchecked stays unchecked in the preview found again, beside the new one
  // checked as every entry of a preview starts; a second "Wash these" leaves it. The outcome and
  // the totals each have a line of their own.
  ASSERT_EQ(3u, view.rows.size());
  EXPECT_TRUE(view.rows[0].mixed);
  EXPECT_EQ("C:\\Junk\\b.tmp", view.rows[1].detail);
  EXPECT_FALSE(view.rows[1].checked);
  EXPECT_EQ("C:\\Junk\\new.tmp", view.rows[2].detail);
  EXPECT_TRUE(view.rows[2].checked);
  EXPECT_EQ(window.ReportText() + "\n1 of 2 entries checked: files: 1 (1 bytes)", view.totals);
  handed.clear();
  window.WashThese();
  EXPECT_EQ((std::vector<std::string>{"C:\\Junk\\new.tmp"}), handed);
  EXPECT_TRUE(system.Exists("C:\\Junk\\b.tmp"));
  ASSERT_EQ(3u, view.rows.size());
  EXPECT_FALSE(view.rows[1].checked);
  window.Close();
}

// The window answers while a wash from the list runs: what it asks meanwhile changes nothing.
TEST_F(PreviewWindowTest, WhileTheListIsWashedTheWindowsRequestsAreIgnored) {
  int washes = 0;
  // The wash function is passed to the constructor and has to call the same window, so it goes
  // through this pointer, which must be set before WashThese runs.
  PreviewWindow* self = nullptr;
  PreviewWindow window(
      program, view, [](Program&) { return SmallPreview(); },
      [&](Program&, const WashPreview& list) {
        ++washes;
        // These calls come from inside WashThese. A nested WashThese that was not ignored would
        // enter this function again and push washes past 1; a Toggle that got through would clear
        // the first file's mark in the list checked below.
        self->Close();
        self->Toggle(1);
        self->WashThese();
        EXPECT_TRUE(list.Items()[0].actions[0].checked);
        return ListWashReport{};
      });
  self = &window;
  ASSERT_TRUE(window.Open());
  window.WashThese();
  EXPECT_EQ(1, washes);
  EXPECT_FALSE(view.closed);
  EXPECT_TRUE(program.ModalDialogOpen);
  EXPECT_TRUE(program.wash.WashBusy);
  // Once the wash has returned, the same request works again, so the refusal lasts no longer than
  // the wash.
  window.Close();
  EXPECT_TRUE(view.closed);
}

TEST_F(PreviewWindowTest, SaveWritesTheCheckedListWhereTheUserChose) {
  PreviewWindow window(program, view, [](Program&) { return SmallPreview(); });
  ASSERT_TRUE(window.Open());
  window.Toggle(1);
  system.QueueChooseFileAnswer("C:\\list.txt");
  ASSERT_TRUE(window.Save());
  EXPECT_EQ(std::vector<uint32_t>{System::kChooseForSaving}, system.ChooseFileFlags());
  std::string text;
  ASSERT_EQ(kOk, ReadWholeFile(system, "C:\\list.txt", &text));
  WashPreview back;
  std::string problem;
  ASSERT_TRUE(WashPreview::FromText(text, &back, &problem)) << problem;
  EXPECT_EQ(4u, back.Total().Actions());
  EXPECT_EQ(std::string::npos, text.find("a.tmp"));
  // Cancelled: nothing written.
  system.QueueChooseFileAnswer("");
  EXPECT_FALSE(window.Save());
  window.Close();
}

// Grown, the list takes the room and the row under it keeps to the bottom, the three buttons to
// the right; below the designed size nothing moves.
TEST(PreviewWindowLayout, TheListGrowsAndTheButtonsKeepToTheLowerRight) {
  const ui::WindowDesign& design = PreviewWindowDesign();
  const auto place = [&design](const char* name, int width, int height) {
    return PreviewControlPlace(*design.Find(name), width, height);
  };
  // Builds the expected box from the designed one: dx and dy move it, dw and dh make it larger. A
  // control that stretches gets dw or dh, and one that follows an edge gets dx or dy.
  const auto at = [&design](const char* name, int dx, int dy, int dw, int dh) {
    const ui::ControlDesign& c = *design.Find(name);
    return ui::Box{c.left + dx, c.top + dy, c.width + dw, c.height + dh};
  };
  const int w = design.width + 100;
  const int h = design.height + 60;
  EXPECT_EQ(at("lbPreview", 0, 0, 100, 60), place("lbPreview", w, h));
  EXPECT_EQ(at("flTotals", 0, 60, 100, 0), place("flTotals", w, h));
  EXPECT_EQ(at("fbHelp", 0, 60, 0, 0), place("fbHelp", w, h));
  for (const char* button : {"fbSave", "fbWash", "fbClose"}) {
    EXPECT_EQ(at(button, 100, 60, 0, 0), place(button, w, h)) << button;
  }
  EXPECT_EQ(at("flHdr", 0, 0, 100, 0), place("flHdr", w, h));
  // A window 50 smaller each way must give the designed boxes, so a negative difference is not
  // applied and controls can't shrink or slide over each other.
  for (const ui::ControlDesign& control : design.controls) {
    EXPECT_EQ(at(control.name.c_str(), 0, 0, 0, 0),
              PreviewControlPlace(control, design.width - 50, design.height - 50))
        << control.name;
  }
  // Ties the design to the dialog margin: at the designed size the right edge of fbClose lies
  // exactly kDialogMargin inside the window.
  EXPECT_EQ(design.width - ui::kDialogMargin,
            place("fbClose", design.width, design.height).left +
                place("fbClose", design.width, design.height).width);
}

}  // namespace
}  // namespace nimbra
