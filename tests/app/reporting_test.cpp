// Tests of the activity log, the status, the error reports and saving the log.
#include "app/reporting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/backend.h"

namespace nimbra {
namespace {

using test::MemoryTest;

// Records what the status bar is told, with the number of boxes shown at that moment.
class RecordingStatusView : public StatusView {
 public:
  // Keeps a reference to the system, which must outlive this view.
  explicit RecordingStatusView(const MemorySystem& system) : system_(system) {}
  void RedrawPanel(const std::string& key) override { redrawn.push_back(key); }
  void SetPanelText(const std::string& key, const std::string& text) override {
    // Text is expected in the text panel alone; the state panel is told to redraw through
    // RedrawPanel.
    EXPECT_EQ(kTextPanel, key);
    texts.push_back(text);
    // Runs parallel to texts: entry i is the number of boxes already shown when text i was set.
    // This lets a test tell whether a text came before or after a box.
    boxesShown.push_back(system_.ShownMessages().size());
  }
  std::vector<std::string> redrawn;
  std::vector<std::string> texts;
  std::vector<size_t> boxesShown;

 private:
  const MemorySystem& system_;
};

class ReportingTest : public MemoryTest {
 protected:
  // Freezes the clock at 14:03:09, so that log lines can be compared as whole strings, and
  // connects both views before a test logs anything.
  void SetUp() override {
    sys().SetNow(LocalTime{2004, 3, 5, 14, 3, 9, 0});
    reporter_.Log().SetView(&logView_);
    reporter_.GetStatus().SetView(&statusView_);
  }
  const std::vector<MemorySystem::ShownMessage>& Boxes() { return sys().ShownMessages(); }
  // Needs at least one line in the log, since back() on an empty list is undefined.
  const std::string& LastLogLine() { return reporter_.Log().Lines().back(); }

  StringTable strings_;
  // Declared after strings_ because members are initialised in declaration order and the reporter
  // is handed the table.
  Reporter reporter_{sys(), strings_};
  MemoryLogView logView_;
  RecordingStatusView statusView_{sys()};
};

// --- Activity log

TEST_F(ReportingTest, ActivityLogNumbersAndTimesLinesAndTracksTheWidestOne) {
  ActivityLog& log = reporter_.Log();
  log.AddLogLine("Program has started");
  // The clock moves between the lines to show that each line takes its time when it is added,
  // while the numbering runs on.
  sys().SetNow(LocalTime{2004, 3, 5, 7, 5, 3, 0});
  log.AddLogLine("x");
  log.AddLogLine("a somewhat longer line than the first");

  const std::vector<std::string> expected = {
      "[1] 14:03:09 - Program has started",
      "[2] 07:05:03 - x",
      "[3] 07:05:03 - a somewhat longer line than the first",
  };
  EXPECT_EQ(expected, log.Lines());
  EXPECT_EQ(expected, logView_.Lines());
  // The index counts from zero, so 2 is the third line: the newest line gets selected.
  EXPECT_EQ(2, logView_.SelectedIndex());
  EXPECT_EQ(3, log.LogLineCount());
  // The width covers the whole line including its number and time, and the view's scroll extent is
  // 2 more.
  EXPECT_EQ(logView_.MeasureText(expected[2]), log.LogWidth());
  EXPECT_EQ(log.LogWidth() + 2, logView_.HorizontalExtent());
}

TEST_F(ReportingTest, ActivityLogClearStartsNumberingAgain) {
  ActivityLog& log = reporter_.Log();
  log.AddLogLine("one");
  log.AddLogLine("two");
  log.Clear();
  EXPECT_TRUE(logView_.Lines().empty());
  EXPECT_EQ(0, logView_.HorizontalExtent());
  // The width must be reset along with the lines, or the scroll extent would go on following a
  // line that is gone.
  EXPECT_EQ(0, log.LogWidth());
  log.AddLogLine("three");
  EXPECT_EQ(std::vector<std::string>{"[1] 14:03:09 - three"}, logView_.Lines());
}

TEST_F(ReportingTest, ActivityLogRestartsAFullListWithTheNewLineAsNumberOne) {
  MemoryLogView small(2);
  ActivityLog& log = reporter_.Log();
  log.SetView(&small);
  log.AddLogLine("the first and widest line of all");
  log.AddLogLine("b");
  log.AddLogLine("c");
  const std::vector<std::string> expected = {"[1] 14:03:09 - c"};
  EXPECT_EQ(expected, small.Lines());
  EXPECT_EQ(expected, log.Lines());
  EXPECT_EQ(1, log.LogLineCount());
  // The width is that of the remaining line, not of the wider one dropped with the full list.
  EXPECT_EQ(small.MeasureText(expected[0]), log.LogWidth());
  EXPECT_EQ(log.LogWidth() + 2, small.HorizontalExtent());
}

TEST_F(ReportingTest, ActivityLogShowsEarlierLinesInALaterView) {
  // A log of its own, because the fixture's log already has a view and this one must start without
  // any.
  ActivityLog log(sys());
  log.AddLogLine("before the window");
  MemoryLogView view;
  // Connecting a view fills it with the lines logged so far, so later lines land at the same index
  // in both.
  log.SetView(&view);
  log.AddLogLine("after");
  EXPECT_EQ(log.Lines(), view.Lines());
  EXPECT_EQ(1, view.SelectedIndex());
}

// --- Status

TEST_F(ReportingTest, StatusShowsTheTextOfEachState) {
  Status& status = reporter_.GetStatus();
  std::string hint;
  // The hint is fetched through a callback each time a status is shown. The lambda captures the
  // variable by reference, so changing it in the loop is enough.
  status.SetStopHintSource([&hint] { return hint; });
  status.SetLastErrorText("Error #A3 - Password is empty");
  // The hint is added to the working text alone: the "Ready" row has one set and doesn't show it.
  // The error row shows the last error text, which was set beforehand.
  const struct {
    StatusState state;
    const char* hint;
    const char* text;
  } cases[] = {
      {StatusWorking, "", "Working..."},
      {StatusWorking, "Press F12 to stop", "Working... Press F12 to stop"},
      {StatusError, "", "Error #A3 - Password is empty"},
      {StatusReady, "Press F12 to stop", "Ready"},
  };
  for (const auto& c : cases) {
    hint = c.hint;
    status.SetStatus(c.state);
    EXPECT_EQ(c.text, statusView_.texts.back()) << c.text;
    EXPECT_EQ(StatusView::kStatePanel, statusView_.redrawn.back());
  }
  EXPECT_EQ(statusView_.texts.size(), statusView_.redrawn.size());

  // After a language change the same state is shown again in the new language.
  strings_.Load([](const std::string& key, std::string* value) {
    *value = "Bereit";
    // Just this key is reported as found, although the value is filled in for whichever key is
    // asked.
    return key == "Ready";
  });
  // Setting the state it already has must not be skipped as no change, since this is how the text
  // gets looked up again.
  status.SetStatus(status.State());
  EXPECT_EQ("Bereit", statusView_.texts.back());
}

TEST_F(ReportingTest, StatusRestoreGoesBackUnlessReady) {
  Status& status = reporter_.GetStatus();
  status.SetStatus(StatusWorking);
  status.SetStatus(StatusError);
  // Restoring swaps the two states: Working becomes current and Error becomes the previous one.
  status.RestoreStatus();
  EXPECT_EQ(StatusWorking, status.State());
  EXPECT_EQ(StatusError, status.PreviousStatusState());

  status.SetStatus(StatusReady);
  // Counting the texts proves that restoring from Ready does nothing at all, not even show "Ready"
  // again.
  const size_t shown = statusView_.texts.size();
  status.RestoreStatus();
  EXPECT_EQ(StatusReady, status.State());
  EXPECT_EQ(shown, statusView_.texts.size());
}

// --- Error reports

TEST_F(ReportingTest, ReportErrorComposesBoxAndLogTexts) {
  // Negative numbers are the program's own errors, shown as "A" and the number without its sign:
  // -6 becomes "#A6". The box ends the message with a full stop and the log drops it. The extra
  // text goes to the box alone, so "C:\secret.txt" doesn't reach the log.
  const struct {
    int number;
    const char* insert;
    const char* extra;
    const char* box;
    const char* error;
  } cases[] = {
      {-6, "C:\\a.txt", "", "Application-defined error:\r\n#A6 - File \"C:\\a.txt\" doesn't exist.",
       "Error #A6 - File \"C:\\a.txt\" doesn't exist"},
      {-18, "", "", "Application-defined error:\r\n#A18 - Tips not found.",
       "Error #A18 - Tips not found"},
      {-3, "", "C:\\secret.txt",
       "Application-defined error:\r\n#A3 - Password is empty.\r\n\r\nC:\\secret.txt",
       "Error #A3 - Password is empty"},
  };
  for (const auto& c : cases) {
    reporter_.ReportError(c.number, c.insert, c.extra);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(c.box, Boxes().back().text);
    EXPECT_EQ(kMbIconError, Boxes().back().flags);
    EXPECT_EQ("Nimbra 2004", Boxes().back().title);
    EXPECT_EQ(c.error, reporter_.GetStatus().LastErrorText());
    // The log isn't cleared between rows, so the expected line number comes from the current
    // count.
    EXPECT_EQ(std::string("[") + std::to_string(reporter_.Log().LogLineCount()) + "] 14:03:09 - " +
                  c.error,
              LastLogLine());
  }
}

TEST(ReportSystemError, ShowsThePlatformDescriptionWithOneFullStop) {
  // The Windows description of an error ends with a full stop and a line break.
  class DescribingSystem : public MemorySystem {
   public:
    // Gives the same text for every number, so the expected strings don't depend on the platform's
    // language.
    std::string ErrorDescription(int) override { return "The network path was not found.\r\n"; }
  } system;
  StringTable strings;
  Reporter reporter(system, strings);
  reporter.ReportError(53, "", "\\\\server\\share");
  ASSERT_EQ(1u, system.ShownMessages().size());
  // The description's own full stop and line break are cut off before the box adds its own;
  // otherwise there would be two stops or an extra empty line. System errors also have a space
  // before the "#", unlike the program's own.
  EXPECT_EQ("System error:\r\n #53 - The network path was not found.\r\n\r\n\\\\server\\share",
            system.ShownMessages()[0].text);
  EXPECT_EQ("Error #53 - The network path was not found", reporter.GetStatus().LastErrorText());
}

TEST_F(ReportingTest, ReportErrorDuringWorkShowsTheErrorWhileTheBoxIsOpen) {
  Status& status = reporter_.GetStatus();
  status.SetStatus(StatusWorking);
  reporter_.ReportError(-1);
  const std::vector<std::string> texts = {"Working...", "Error #A1 - Wrong file type",
                                          "Working..."};
  EXPECT_EQ(texts, statusView_.texts);
  // Read with the texts above: the error text is set while no box has been shown yet, and
  // "Working..." returns once the count is 1, that is, after the box was answered.
  EXPECT_EQ((std::vector<size_t>{0, 0, 1}), statusView_.boxesShown);
  EXPECT_EQ(StatusWorking, status.State());
}

TEST_F(ReportingTest, QuietReportErrorOnlyLogs) {
  // The last argument makes the report quiet: no box and no status change, but the log still gets
  // its line.
  reporter_.ReportError(-2, "x.enc", "", true);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(statusView_.texts.empty());
  EXPECT_EQ(StatusReady, reporter_.GetStatus().State());
  EXPECT_EQ("[1] 14:03:09 - Error #A2 - File \"x.enc\" is corrupt", LastLogLine());
}

TEST_F(ReportingTest, ReportScriptErrorReturnsTheButtonPressed) {
  for (const int answer : {kIdAbort, kIdRetry, kIdIgnore}) {
    // The answer has to be queued before the call, because the box is answered from the queue
    // while the report runs.
    sys().QueueMessageBoxAnswer(answer);
    EXPECT_EQ(answer, reporter_.ReportScriptError(7, "Clean", 12, "", false));
  }
  ASSERT_EQ(3u, Boxes().size());
  EXPECT_EQ("Error #S7 in script \"Clean\" at line 12", Boxes()[0].text);
  EXPECT_EQ(kMbIconError | kMbAbortRetryIgnore, Boxes()[0].flags);
  EXPECT_EQ("Error #S7 in script \"Clean\" at line 12", reporter_.GetStatus().LastErrorText());
  // The status doesn't stay on the error once the box is closed, although the last error text is
  // kept.
  EXPECT_EQ(StatusReady, reporter_.GetStatus().State());
}

TEST_F(ReportingTest, ReportScriptErrorTexts) {
  const struct {
    const char* script;
    const char* extra;
    bool quiet;
    const char* message;
    const char* box;  // null: no box
  } cases[] = {
      {"Clean", "C:\\x", false, "Error #S53 in script \"Clean\" at line 4",
       "Error #S53 in script \"Clean\" at line 4\r\n\r\nAdditional information on this "
       "error:\r\nC:\\x"},
      // A name holding an insert's mark keeps it: the line number is not spliced in.
      {"a%3%1", "", false, "Error #S53 in script \"a%3%1\" at line 4",
       "Error #S53 in script \"a%3%1\" at line 4"},
      {"Quiet", "C:\\x", true, "Error #S53 in script \"Quiet\" at line 4", nullptr},
  };
  for (const auto& c : cases) {
    const size_t boxes = Boxes().size();
    const int button = reporter_.ReportScriptError(53, c.script, 4, c.extra, c.quiet);
    EXPECT_EQ(std::string(c.message), LastLogLine().substr(LastLogLine().find(" - ") + 3));
    if (c.box) {
      ASSERT_EQ(boxes + 1, Boxes().size());
      EXPECT_EQ(c.box, Boxes().back().text);
    } else {
      EXPECT_EQ(boxes, Boxes().size());
      EXPECT_EQ(kIdIgnore, button);
      EXPECT_NE(c.message, reporter_.GetStatus().LastErrorText());
    }
  }
}

TEST_F(ReportingTest, ShowMessageGivesTheProductNameToUntitledBoxes) {
  sys().QueueMessageBoxAnswer(kIdNo);
  EXPECT_EQ(kIdNo, reporter_.ShowMessage("Sure?", kMbYesNo | kMbIconQuestion));
  reporter_.ShowMessage("Hi", kMbOk, "Script: x");
  ASSERT_EQ(2u, Boxes().size());
  EXPECT_EQ("Nimbra 2004", Boxes()[0].title);
  EXPECT_EQ(kMbYesNo | kMbIconQuestion, Boxes()[0].flags);
  EXPECT_EQ("Script: x", Boxes()[1].title);
}

// A box's own loop dispatches timer ticks: work a tick would start must see the box open, and
// a box inside another run must leave that run counted when it closes.
TEST_F(ReportingTest, AMessageBoxCountsAsABusyRunWhileItIsOpen) {
  std::vector<bool> busyWhileShown;
  reporter_.SetMessageAnswerer([&](const std::string&, uint32_t, const std::string&) {
    busyWhileShown.push_back(reporter_.BusyRunOpen());
    return static_cast<int>(kIdOk);
  });
  reporter_.ShowMessage("Hi", kMbOk);
  {
    BusyRun outer(reporter_);
    reporter_.ShowMessage("Again", kMbOk);
    EXPECT_TRUE(reporter_.BusyRunOpen());
  }
  EXPECT_EQ((std::vector<bool>{true, true}), busyWhileShown);
  EXPECT_FALSE(reporter_.BusyRunOpen());
}

// --- Saving the log

class SaveLogTest : public ReportingTest {
 protected:
  static constexpr const char* kPath = "C:\\logs\\nimbra.txt";

  // The base SetUp goes first because it sets the clock that FillLog's lines are stamped with. The
  // folder must exist before a log can be saved into it.
  void SetUp() override {
    ReportingTest::SetUp();
    sys().MakeFolders("C:\\logs");
    FillLog();
  }
  // Clears first, so the log holds the same two lines, numbered 1 and 2, however often it is
  // called. Written() depends on that.
  void FillLog() {
    reporter_.Log().Clear();
    reporter_.AddLogLine("Program has started");
    // The literal is split before the "e", which would otherwise be read as one more hex digit of
    // the escape.
    reporter_.AddLogLine(
        "Gr\xC3\xBC\xC3\x9F"
        "e");  // "Grüße": written in the 8-bit code page
  }
  bool Save() {
    sys().QueueChooseFileAnswer(kPath);
    return reporter_.SaveLog("1.00.425");
  }
  // The exact bytes of a saved log: a title line with the version, a date line, then the log
  // lines, each ended by CR LF. The two umlaut-word letters take one byte each here, against two
  // each in the UTF-8 text that was logged.
  static std::string Written() {
    return "[Nimbra 2004 / 1.00.425]\r\n"
           "[05 March 2004 14:03:09]\r\n"
           "[1] 14:03:09 - Program has started\r\n"
           "[2] 14:03:09 - Gr\xFC\xDF"
           "e\r\n";
  }
};

TEST_F(SaveLogTest, WritesANewFileAndLogsIt) {
  EXPECT_TRUE(Save());
  // Asked for with the dialog that saves, not the one that opens a file.
  EXPECT_EQ(std::vector<uint32_t>{System::kChooseForSaving}, sys().ChooseFileFlags());
  EXPECT_EQ(Written(), sys().FileBytes(kPath));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ("[3] 14:03:09 - Log saved to: \"C:\\logs\\nimbra.txt\"", LastLogLine());
}

TEST_F(SaveLogTest, AsksBeforeTouchingAnExistingFile) {
  const std::string separator =
      "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\r\n";
  const struct {
    int answer;
    const char* name;
    std::string content;
  } cases[] = {
      {kIdYes, "append", "old\r\n" + separator + Written()},
      {kIdNo, "overwrite", Written()},
      {kIdCancel, "cancel", "old\r\n"},
  };
  for (const auto& c : cases) {
    // A successful save adds a line to the log. Without refilling, the next round would write
    // three lines and no longer match Written().
    FillLog();
    sys().PutFile(kPath, "old\r\n");
    const size_t logLines = reporter_.Log().Lines().size();
    const size_t boxes = Boxes().size();
    sys().QueueMessageBoxAnswer(c.answer);
    EXPECT_EQ(c.answer != kIdCancel, Save()) << c.name;
    EXPECT_EQ(c.content, sys().FileBytes(kPath)) << c.name;
    ASSERT_EQ(boxes + 1, Boxes().size()) << c.name;
    EXPECT_EQ(
        "File \"C:\\logs\\nimbra.txt\" already exists.\r\nDo you want to append log to it "
        "(No - overwrite)?",
        Boxes().back().text);
    EXPECT_EQ(kMbYesNoCancel | kMbIconQuestion, Boxes().back().flags);
    // Two lines before the save, three after a successful one, and still two after Cancel.
    EXPECT_EQ(logLines + (c.answer == kIdCancel ? 0 : 1), reporter_.Log().Lines().size()) << c.name;
  }
}

TEST_F(SaveLogTest, CancelledChooserDoesNothing) {
  // No chooser answer is queued, which counts as cancelling. The log keeps its two lines, so a
  // cancelled save isn't logged.
  EXPECT_FALSE(reporter_.SaveLog("1.00.425"));
  EXPECT_FALSE(sys().Exists(kPath));
  EXPECT_EQ(2, reporter_.Log().LogLineCount());
}

TEST_F(SaveLogTest, WriteFailureReportsTheErrorAndKeepsTheOldFileWhole) {
  sys().PutFile(kPath, "old\r\n");
  sys().QueueMessageBoxAnswer(kIdNo);
  // The title line with its line break already takes 26 bytes, so the disk fills up before the log
  // is complete.
  sys().SetDiskFullAfter(20);
  EXPECT_FALSE(Save());
  // The user chose to overwrite, yet the old content must survive a failed write. The old file may
  // therefore not be emptied before the new content is complete.
  EXPECT_EQ("old\r\n", sys().FileBytes(kPath));
  // The first box is the question about the existing file, the second the error.
  ASSERT_EQ(2u, Boxes().size());
  EXPECT_EQ(0u, Boxes()[1].text.find("System error:\r\n #112 - ")) << Boxes()[1].text;
  EXPECT_NE(std::string::npos, Boxes()[1].text.find(".\r\n\r\nC:\\logs\\nimbra.txt"));
  EXPECT_EQ(0u, LastLogLine().find("[3] 14:03:09 - Error #112 - "));
}

TEST_F(SaveLogTest, OpenFailureOnAppendReportsTheError) {
  sys().PutFile(kPath, "old\r\n");
  sys().QueueMessageBoxAnswer(kIdYes);
  // The fault hits the opening of the file, before anything is appended. The error code is
  // positive, so it is reported as system error #5 and not with an "A".
  sys().FailOn(FaultOp::kOpenWrite, kPath, kAccessDenied);
  EXPECT_FALSE(Save());
  EXPECT_EQ("old\r\n", sys().FileBytes(kPath));
  ASSERT_EQ(2u, Boxes().size());
  EXPECT_EQ(0u, Boxes()[1].text.find("System error:\r\n #5 - "));
  EXPECT_EQ(StatusReady, reporter_.GetStatus().State());
}

}  // namespace
}  // namespace nimbra
