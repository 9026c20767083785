// The wash run: its lines, item order and conditions, abort and the line bookkeeping.
#include "wash/wash_run.h"

#include <gtest/gtest.h>

#include "app/hot_key_polling.h"
#include "app/program.h"
#include "app/startup.h"
#include "main/program_load.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

// The virtual-key code of F12. The abort tests hold this key down and use it as the abort
// combination.
constexpr int kF12 = 123;

// Stands in for the wash window and records what the run sends to it. Lines, stop hints and close
// states are appended, so a test can compare the whole sequence; the extent and the current
// operation are overwritten, so only the last value is seen.
class RecordingWashView : public WashView {
 public:
  void AddLine(const std::string& line) override { lines.push_back(line); }
  // Every byte counts as seven pixels, which lets a test compute the expected extent from a line's
  // length.
  int MeasureLine(const std::string& line) override { return 7 * static_cast<int>(line.size()); }
  void SetHorizontalExtent(int pixels) override { extent = pixels; }
  void SetCurrentOperation(const std::string& text) override { operation = text; }
  void SetStopHint(const std::string& text) override { stopHints.push_back(text); }
  void EnableClose(bool enabled) override { closeEnabled.push_back(enabled); }
  intptr_t Window() override { return 77; }

  std::vector<std::string> lines;
  int extent = 0;
  std::string operation;
  std::vector<std::string> stopHints;
  std::vector<bool> closeEnabled;
};

class WashRunTest : public test::MemoryTest {
 protected:
  void SetUp() override {
    InitProgram(program_);
    Settings& s = program_.settings;
    s.WindowsOptions.fill(false);
    s.IEOptions.fill(false);
    s.OtherOptions.fill(false);
    s.BrowserOptions.fill(false);
  }
  WashOutcome Run() { return RunWash(program_, &view_); }
  Program program_{sys()};
  RecordingWashView view_;
};

// The close button is disabled once at the start and enabled once at the end, even when no item
// runs between the two framing lines.
TEST_F(WashRunTest, NothingCheckedGivesTheTwoFramingLines) {
  EXPECT_EQ(WashOutcome::kFinished, Run());
  EXPECT_EQ((std::vector<std::string>{"[1] Washing...", "[2] Washing is finished"}), view_.lines);
  EXPECT_EQ("Washing is finished", view_.operation);
  EXPECT_EQ((std::vector<bool>{false, true}), view_.closeEnabled);
  // The counter behind the "[n]" prefixes is back at zero after the run, although two lines were
  // numbered.
  EXPECT_EQ(0, program_.wash.WashLineCount);
  EXPECT_FALSE(program_.wash.WashRunning);
  EXPECT_FALSE(program_.wash.WashBusy);
  EXPECT_EQ(StatusReady, program_.reporter.GetStatus().State());
  // The activity log has the same lines without their numbers.
  const std::vector<std::string>& log = program_.reporter.Log().Lines();
  ASSERT_EQ(2u, log.size());
  EXPECT_NE(std::string::npos, log[0].find("- Washing..."));
}

TEST_F(WashRunTest, ClipboardOnly) {
  program_.settings.WindowsOptions[5] = true;
  Run();
  EXPECT_EQ((std::vector<std::string>{"[1] Washing...", "[2] Windows: Purge Clipboard ... OK",
                                      "[3] Washing is finished"}),
            view_.lines);
  EXPECT_EQ(1, sys().ClipboardEmptied());
  // The clipboard line is the widest of the three: 35 characters give 245 pixels, and with the
  // margin of 2 the extent is 247.
  EXPECT_EQ(7 * static_cast<int>(view_.lines[1].size()) + 2, view_.extent);
}

TEST_F(WashRunTest, FailingItemIsReportedAndTheRunGoesOn) {
  program_.settings.WindowsOptions[3] = true;  // temporary files
  program_.settings.WindowsOptions[5] = true;
  sys().UnsetEnvironment("TMP");
  sys().UnsetEnvironment("TEMP");
  Run();
  EXPECT_EQ((std::vector<std::string>{
                "[1] Washing...", "[2] Windows: Temporary files ... Some errors occurred",
                "[3] Windows: Purge Clipboard ... OK", "[4] Washing is finished"}),
            view_.lines);
}

TEST_F(WashRunTest, FrequentProgramsRunOnlyOnXpAndLater) {
  struct Case {
    uint32_t packed;
    bool runs;
  };
  for (const Case c : {Case{0x08930005, false}, Case{0x0A280105, true}, Case{0x1DB10106, true}}) {
    MemorySystem system;
    system.SetPackedVersion(c.packed);
    Program program(system);
    InitProgram(program);
    program.settings.WindowsOptions.fill(false);
    program.settings.IEOptions.fill(false);
    program.settings.OtherOptions.fill(false);
    program.settings.BrowserOptions.fill(false);
    program.settings.WindowsOptions[9] = true;
    RecordingWashView view;
    RunWash(program, &view);
    EXPECT_EQ(c.runs ? 3u : 2u, view.lines.size()) << std::hex << c.packed;
  }
}

// The key stays down for the whole run, so the question returns after a No. Run history is asked
// about and goes on, the clipboard is washed unasked, and the Yes at dialog history puts the abort
// line where its result would stand.
TEST_F(WashRunTest, AbortYesEndsTheRunNoGoesOn) {
  program_.settings.WindowsOptions[1] = true;  // run history
  program_.settings.WindowsOptions[5] = true;  // clipboard: never preceded by the question
  program_.settings.WindowsOptions[7] = true;  // dialog history
  program_.hotKeys.AbortHotKey = HotKeyCombination{kF12, 0, 0, 0};
  sys().HoldKey(kF12, true);
  sys().QueueMessageBoxAnswer(kIdNo);
  sys().QueueMessageBoxAnswer(kIdYes);
  EXPECT_EQ(WashOutcome::kAborted, Run());
  EXPECT_EQ((std::vector<std::string>{"[1] Washing...", "[2] Windows: Run history ... OK",
                                      "[3] Windows: Purge Clipboard ... OK",
                                      "[4] Windows: Washing aborted", "[5] Washing is finished"}),
            view_.lines);
  ASSERT_EQ(2u, sys().ShownMessages().size());
  EXPECT_EQ("Do you want to abort washing?\r\n\r\nCurrent operation is:\r\nWindows: Run history",
            sys().ShownMessages()[0].text);
}

TEST_F(WashRunTest, AWashWindowIsBusyUntilItHasClosed) {
  // The wash combination held while a finished run's window still shows, then a Wash Now.
  program_.hotKeys.WashHotKey = HotKeyCombination{kF12, 0, 0, 0};
  HotKeyActions keys;
  keys.washBusy = [this] { return program_.wash.WashBusy; };
  int windowsShown = 0;
  bool busyAfterTheRun = false;
  bool secondStarted = true;
  std::function<void()> showWindow;
  showWindow = [&] {
    if (++windowsShown > 1) return;  // a second window: the fault, shown once
    Run();
    busyAfterTheRun = program_.wash.WashBusy;
    sys().HoldKey(kF12, true);
    OnKeysTimer(program_, keys);
    sys().HoldKey(kF12, false);
    secondStarted = StartWash(program_, showWindow);
  };
  keys.startWash = [&] { StartWash(program_, showWindow); };
  EXPECT_TRUE(StartWash(program_, showWindow));
  EXPECT_TRUE(busyAfterTheRun);
  EXPECT_FALSE(secondStarted);
  EXPECT_EQ(1, windowsShown);
  EXPECT_FALSE(program_.wash.WashBusy);
}

TEST_F(WashRunTest, TheSavedAbortCombinationIsArmedBeforeAnyWindow) {
  // As with /wash: the program's load, then the run, with no Options page and no hot-key timer.
  sys().PutFile(program_.values.SettingsFile, "[Options:Keys]\r\nAbort_Key=11\r\nAbort_Ctrl=1\r\n");
  LoadProgramState(program_, LoadFor::kWindow);
  program_.settings.WindowsOptions.fill(false);
  program_.settings.IEOptions.fill(false);
  program_.settings.OtherOptions.fill(false);
  program_.settings.BrowserOptions.fill(false);
  program_.settings.WindowsOptions[1] = true;  // run history
  sys().HoldKey(kF12, true);
  sys().HoldKey(kVkControl, true);
  sys().QueueMessageBoxAnswer(kIdYes);
  EXPECT_EQ(WashOutcome::kAborted, Run());
  EXPECT_EQ(1u, sys().ShownMessages().size());
  // The hint comes from the status, which knows it without the timer.
  EXPECT_EQ((std::vector<std::string>{"Press [F12 + Ctrl] to stop", ""}), view_.stopHints);
}

TEST_F(WashRunTest, ScriptsRunInSelectionOrderAfterTheItems) {
  std::vector<std::string> ran;
  // Replaces the real script runner with one that only notes the names, so the test needs no
  // script files.
  program_.wash.runScript = [&](Program&, const std::string& name) { ran.push_back(name); };
  SaveScriptSelection(program_, {"Clean", "Tidy"});
  Run();
  EXPECT_EQ((std::vector<std::string>{"Clean", "Tidy"}), ran);
  EXPECT_EQ((std::vector<std::string>{"[1] Washing...", "[2] Scripts: Clean", "[3] Scripts: Tidy",
                                      "[4] Washing is finished"}),
            view_.lines);
}

// A long path keeps its drive and its last two parts, with "..." for what lies between. Having
// many parts is not enough to be shortened; the path must be long as well.
TEST(WashLines, ShortenPath) {
  EXPECT_EQ("C:\\...\\default\\abc.slt",
            ShortenPath("C:\\Documents and Settings\\u\\Application Data\\Mozilla\\Profiles\\"
                        "default\\abc.slt"));
  EXPECT_EQ("C:\\Mozilla\\abc", ShortenPath("C:\\Mozilla\\abc"));
  EXPECT_EQ("C:\\a\\b\\c", ShortenPath("C:\\a\\b\\c"));  // four parts but short
  EXPECT_EQ("", ShortenPath(""));
  // Characters count, not bytes: 16 accented letters are 32 bytes but no long path.
  const std::string accented =
      "C:\\\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\\\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
      "\\\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\\\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
  // The path is 22 characters but 38 bytes, so a length taken in bytes could shorten it by
  // mistake.
  EXPECT_EQ(accented, ShortenPath(accented));
}

}  // namespace
}  // namespace nimbra
