// The script runner: log and alert lines, the Abort/Retry/Ignore report, the abort question,
// runtime failures, quiet runs from a wash and the details of a report.
#include "scripts/script_runner.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "app/settings.h"
#include "scripts/script_commands.h"
#include "scripts/script_file.h"
#include "tests/scripts/script_fixture.h"
#include "wash/wash_run.h"

namespace nimbra {
namespace {

// Runs whole scripts through RunScript and judges them by the outcome, the activity log, the boxes
// shown and the files left. A test puts its files and script in place, holds the files that must
// not be deletable, sets the answers and only then calls Run. AnswerWith replies to error boxes on
// either backend and collects their texts in boxes_, while answers queued in the memory backend
// serve the abort question. Quiet runs, as made by a wash, log their errors instead of asking.
class ScriptRunnerTest : public test::ScriptTest {
 protected:
  // The handles are closed before the base class tears down, since Windows does not delete a file
  // that is held open without delete sharing.
  void TearDown() override {
    held_.clear();
    ScriptTest::TearDown();
  }

  // Only for the memory backend: memory() is null on the other one, so callers test it or skip
  // first.
  const std::vector<MemorySystem::ShownMessage>& Boxes() { return memory()->ShownMessages(); }

  // Holds a file open without delete sharing, as a program using it would, until released.
  void Hold(const std::string& relative) {
    if (memory()) {
      memory()->LockFile(root() + relative);
      return;
    }
    std::unique_ptr<FileHandle> file;
    // A failed ASSERT leaves only this helper; the test that called it goes on, marked as failed.
    ASSERT_EQ(kOk, sys().OpenFile(root() + relative, FileMode::kRead, &file)) << relative;
    // The open handle is the lock, so it has to live until Release or TearDown.
    held_[relative] = std::move(file);
  }
  void Release(const std::string& relative) {
    if (memory()) {
      memory()->UnlockFile(root() + relative);
    } else {
      // Erasing the entry destroys the handle, which closes the file.
      held_.erase(relative);
    }
  }

  // Answers the error boxes in turn (Ignore once the list runs out) and keeps their texts;
  // `before` runs before each answer.
  void AnswerWith(std::vector<int> answers, std::function<void()> before = {}) {
    // The next answer is picked by the size of boxes_, not by a counter of its own. Calling this
    // again does not start the list over unless boxes_ is cleared as well. `before` runs ahead of
    // the answer, so a file released there is already free when a Retry takes effect.
    program().reporter.SetMessageAnswerer(
        [this, answers, before](const std::string& text, uint32_t flags, const std::string&) {
          // A box of another kind, such as the abort question, would fail the test here.
          EXPECT_EQ(kMbAbortRetryIgnore | kMbIconError, flags);
          if (before) before();
          const size_t index = boxes_.size();
          boxes_.push_back(text);
          return index < answers.size() ? answers[index] : static_cast<int>(kIdIgnore);
        });
  }

  std::vector<std::string> boxes_;

 private:
  std::map<std::string, std::unique_ptr<FileHandle>> held_;
};

TEST_F(ScriptRunnerTest, LogAndAlertLines) {
  // One space ends the command word and the second belongs to the text, so two spaces show in the
  // log; %name becomes the script's name. In the alert, \n turns into a line break, a doubled
  // backslash into a single one, and \x stays as written. The author and comment lines log
  // nothing.
  PutScript("Tidy",
            "author Me\r\n"
            "// log a comment\r\n"
            "LOG  Started %name\r\n"
            "LOG\r\n"
            "log\r\n"
            "alert One\\nTwo \\\\n three\\x\r\n");
  std::vector<std::string> alerts;
  program().reporter.SetMessageAnswerer(
      [&](const std::string& text, uint32_t flags, const std::string& title) {
        alerts.push_back(title + "|" + text + "|" + std::to_string(flags));
        return kIdOk;
      });
  const ScriptOutcome outcome = Run("Tidy");
  EXPECT_TRUE(outcome.read);
  EXPECT_FALSE(outcome.aborted);
  EXPECT_EQ(
      (std::vector<std::string>{"[Tidy]:  Started Tidy", "[Tidy]: ", "Script \"Tidy\" executed"}),
      LogTexts());
  EXPECT_EQ((std::vector<std::string>{"Script: Tidy|One\r\nTwo \\n three\\x|64"}), alerts);
  // The run must leave the status at ready again when it ends.
  EXPECT_EQ(StatusReady, program().reporter.GetStatus().State());
}

// A word that is no command, and a deleting command without its argument, are errors that say
// what is wrong with the line; the lines after them run.
TEST_F(ScriptRunnerTest, LinesThatAreNoCommandsAreErrorsThatSayWhy) {
  PutScript("Odd",
            "blorp foo bar\r\n"
            "file\r\n"
            "log after\r\n");
  // An empty list answers Ignore to each box, so both bad lines are counted and the third line
  // still runs.
  AnswerWith({});
  const ScriptOutcome outcome = Run("Odd");
  EXPECT_EQ(2, outcome.errors);
  ASSERT_EQ(2u, boxes_.size());
  EXPECT_EQ(
      "Error #S1 in script \"Odd\" at line 1\r\n\r\nAdditional information on this error:\r\n"
      "Line 1: \"blorp\" is not a command (file, folder, regval, regkey, alert, log, or the header "
      "words author, version, description)",
      boxes_[0]);
  EXPECT_NE(std::string::npos,
            boxes_[1].find("Line 2: \"file\" needs its argument after a space (Deletes a single"))
      << boxes_[1];
  EXPECT_EQ((std::vector<std::string>{"Error #S1 in script \"Odd\" at line 1",
                                      "Error #S1 in script \"Odd\" at line 2", "[Odd]: after",
                                      "Script \"Odd\" executed"}),
            LogTexts());

  // In a wash the reason is logged, and Abort of a run ends the script there.
  program().reporter.Log().Clear();
  EXPECT_EQ(2, Run("Odd", true).errors);
  // Entry 0 is the "Error #S1" line and its reason follows as entry 1; find() giving 0 means that
  // the entry starts with this text.
  EXPECT_EQ(0u, LogTexts()[1].find("Line 1: \"blorp\" is not a command")) << LogTexts()[1];
  program().reporter.Log().Clear();
  // Needed for the Abort below: with the two old boxes still there the index would start at 2,
  // past the one answer, and the box would get Ignore.
  boxes_.clear();
  AnswerWith({kIdAbort});
  EXPECT_TRUE(Run("Odd").aborted);
  EXPECT_EQ((std::vector<std::string>{"Error #S1 in script \"Odd\" at line 1",
                                      "Script \"Odd\" executed"}),
            LogTexts());
}

TEST_F(ScriptRunnerTest, MissingFileIsReportedAndTheExecutedLineStillWritten) {
  const ScriptOutcome outcome = Run("Gone", true);
  EXPECT_FALSE(outcome.read);
  const std::vector<std::string> log = LogTexts();
  ASSERT_EQ(2u, log.size());
  // Only the start is compared, so the test does not depend on the wording after the dash.
  EXPECT_EQ(0u, log[0].find("Error #2 - ")) << log[0];
  EXPECT_EQ("Script \"Gone\" executed", log[1]);
}

TEST_F(ScriptRunnerTest, ALineBeyondTheLimitRefusesTheWholeScriptAndSaysWhy) {
  PutFile("a.tmp", "x");
  // The word and its space make the line four characters longer than the limit allows.
  const std::string longLine = "log " + std::string(kMaxScriptLineLength, 'a');
  PutScript("Long", "file $a.tmp\r\n" + longLine + "\r\n");
  const ScriptOutcome outcome = Run("Long", true);
  // A refused script still counts as read; the refusal shows as one error and not as a missing
  // file.
  EXPECT_TRUE(outcome.read);
  EXPECT_EQ(1, outcome.errors);
  // Nothing ran, not even the lines before it.
  EXPECT_TRUE(Exists("a.tmp"));
  EXPECT_EQ((std::vector<std::string>{std::string("Error #S1 in script \"Long\" at line 2"),
                                      "The line holds " + std::to_string(longLine.size()) +
                                          " characters, more than the " +
                                          std::to_string(kMaxScriptLineLength) +
                                          " a script line may hold: the script is not run",
                                      "Script \"Long\" executed"}),
            LogTexts());
  // At the limit, in characters rather than bytes, the line is run.
  std::string accented;
  // Each round adds one character of two bytes. Four rounds fewer than the limit leave room for
  // "log ", so the line has exactly the permitted number of characters but nearly twice as many
  // bytes.
  for (size_t i = 0; i + 4 < kMaxScriptLineLength; ++i) accented += "\xC3\xA9";
  PutScript("Long", "log " + accented + "\r\n");
  EXPECT_EQ(0, Run("Long", true).errors);
}

TEST_F(ScriptRunnerTest, RetryAfterTheFileIsReleasedDeletesIt) {
  PutFile("b\\busy.tmp", "x");
  PutFile("b\\other.tmp", "x");
  Hold("b\\busy.tmp");
  PutScript("s", "file $b\\*.tmp\r\nlog after\r\n");
  // The file is freed while the box is open, before Retry is returned, so the second attempt finds
  // it deletable.
  AnswerWith({kIdRetry}, [&] { Release("b\\busy.tmp"); });
  const ScriptOutcome outcome = Run("s");
  // The successful retry does not take back the error already counted.
  EXPECT_EQ(1, outcome.errors);
  ASSERT_EQ(1u, boxes_.size());
  EXPECT_EQ("Error #S2 in script \"s\" at line 1\r\n\r\nAdditional information on this error:\r\n" +
                root() + "b\\busy.tmp",
            boxes_[0]);
  EXPECT_FALSE(Exists("b\\busy.tmp"));
  EXPECT_FALSE(Exists("b\\other.tmp"));
  EXPECT_TRUE(Logged("[s]: after"));
}

TEST_F(ScriptRunnerTest, AbortAndIgnoreAnswers) {
  PutFile("b\\busy.tmp", "x");
  Hold("b\\busy.tmp");
  PutScript("s", "file $b\\busy.tmp\r\nlog next\r\n");

  // One list serves both runs that ask: the first box gets Ignore and the second, in the next run,
  // Abort.
  AnswerWith({kIdIgnore, kIdAbort});
  ScriptOutcome outcome = Run("s");
  EXPECT_FALSE(outcome.aborted);
  EXPECT_TRUE(Logged("[s]: next"));

  program().reporter.Log().Clear();
  outcome = Run("s");
  EXPECT_TRUE(outcome.aborted);
  // After Abort the log line of the script is missing, but the closing "executed" line is written
  // all the same.
  EXPECT_EQ(
      (std::vector<std::string>{"Error #S2 in script \"s\" at line 1", "Script \"s\" executed"}),
      LogTexts());

  // Quietly (from a wash): logged, never asked, and the script goes on.
  program().reporter.Log().Clear();
  outcome = Run("s", true);
  // Still the two boxes of the runs before; the quiet run added none.
  EXPECT_EQ(2u, boxes_.size());
  EXPECT_EQ((std::vector<std::string>{"Error #S2 in script \"s\" at line 1", "[s]: next",
                                      "Script \"s\" executed"}),
            LogTexts());
  EXPECT_TRUE(Exists("b\\busy.tmp"));
}

TEST_F(ScriptRunnerTest, AbortKeyAsksBeforeEachLineAndInsideAFolderCommand) {
  if (!memory()) GTEST_SKIP() << "needs the scripted keyboard";
  PutFile("f\\a\\b\\c.txt", "x");
  PutFile("f\\a\\d\\e.txt", "x");
  PutScript("s", "log one\r\nfolder $f\\a\r\nlog two\r\n");

  // No before the first line, then Yes to the question before a subfolder.
  constexpr intptr_t kMainWindow = 0x51;
  program().reporter.SetMainWindow(kMainWindow);
  AbortWith(kIdNo);
  memory()->QueueMessageBoxAnswer(kIdNo);
  memory()->QueueMessageBoxAnswer(kIdYes);
  const ScriptOutcome outcome = Run("s");
  EXPECT_TRUE(outcome.aborted);
  // Stopping at the user's wish is not an error.
  EXPECT_EQ(0, outcome.errors);
  ASSERT_EQ(3u, Boxes().size());
  EXPECT_EQ("Do you want to abort execution\r\nof the script \"s\"?", Boxes()[0].text);
  EXPECT_EQ(kMbYesNo | kMbIconQuestion, Boxes()[0].flags);
  EXPECT_EQ(Boxes()[0].text, Boxes()[2].text);
  // Run from the Scripts page, every question keeps the main window from taking input.
  for (const MemorySystem::ShownMessage& box : Boxes()) EXPECT_EQ(kMainWindow, box.owner);
  EXPECT_EQ((std::vector<std::string>{"[s]: one", "Script \"s\" executed"}), LogTexts());
  EXPECT_TRUE(Exists("f\\a"));

  // Yes before the first line: nothing runs, nothing is reported.
  program().reporter.Log().Clear();
  // The abort key still counts as pressed, so one more answer is all that this run needs.
  memory()->QueueMessageBoxAnswer(kIdYes);
  EXPECT_TRUE(Run("s").aborted);
  EXPECT_EQ((std::vector<std::string>{"Script \"s\" executed"}), LogTexts());
}

// Inside a wash the questions belong to the wash window, which is in front of the main window.
TEST_F(ScriptRunnerTest, InsideAWashTheQuestionsBelongToTheWashWindow) {
  if (!memory()) GTEST_SKIP() << "needs the scripted keyboard";
  // Only Window() matters here; the other overrides are empty because the interface requires them.
  struct WashWindow : WashView {
    void AddLine(const std::string&) override {}
    int MeasureLine(const std::string&) override { return 0; }
    void SetHorizontalExtent(int) override {}
    void SetCurrentOperation(const std::string&) override {}
    void SetStopHint(const std::string&) override {}
    void EnableClose(bool) override {}
    intptr_t Window() override { return 0x77; }
  } washWindow;
  PutFile("f\\a\\b\\c.txt", "x");
  PutScript("s", "folder $f\\a\r\n");
  // A different main window is set as well, so the owner check shows which of the two was chosen.
  program().reporter.SetMainWindow(0x51);
  program().wash.view = &washWindow;
  AbortWith(kIdNo);
  memory()->QueueMessageBoxAnswer(kIdNo);
  // Quiet silences the error boxes but not the abort question.
  Run("s", true);
  // The view is a local of this test and the program outlives it, so the pointer is taken back
  // before the test ends.
  program().wash.view = nullptr;
  ASSERT_EQ(2u, Boxes().size());  // before the line, then inside the folder command
  for (const MemorySystem::ShownMessage& box : Boxes()) EXPECT_EQ(0x77, box.owner);
}

TEST_F(ScriptRunnerTest, DetailsStopAtAbout512Characters) {
  std::vector<std::string> paths;
  // Numbers from 100 to 139 keep all paths equally long, so paths[0] can stand for any of them
  // below. Without the folder a path has 28 characters, and forty of them with line breaks come to
  // 1200, well past the limit.
  for (int i = 0; i < 40; ++i) {
    const std::string relative = "m\\locked-file-number-" + std::to_string(100 + i) + ".tmp";
    PutFile(relative, "x");
    Hold(relative);
    paths.push_back(root() + relative);
  }
  PutScript("s", "file $m\\*.tmp\r\n");
  AnswerWith({kIdIgnore});
  Run("s");
  ASSERT_EQ(1u, boxes_.size());
  const std::string& text = boxes_[0];
  // Skips the eight characters of "error:" and its line break.
  const std::string details = text.substr(text.find("error:\r\n") + 8);
  EXPECT_GE(details.size(), kScriptDetailsLimit);
  // Paths are added whole while the text is under the limit, so it may run over by less than one
  // path and its line break.
  EXPECT_LT(details.size(), kScriptDetailsLimit + paths[0].size() + 2);
  EXPECT_NE("\n", details.substr(details.size() - 1));  // the last line break is removed
  // Listed in full up to the limit, then no more.
  EXPECT_EQ(0u, details.find(paths[0] + "\r\n" + paths[1] + "\r\n"));
  EXPECT_EQ(std::string::npos, details.find(paths.back()));
}

TEST_F(ScriptRunnerTest, FolderFailuresAreListedUnderTheirCommand) {
  PutFile("g\\a\\busy.txt", "x");
  PutFile("g\\a\\free.txt", "x");
  Hold("g\\a\\busy.txt");
  PutScript("s", "folder $g\\a\\\r\n");
  AnswerWith({kIdIgnore});
  EXPECT_EQ(1, Run("s").errors);
  ASSERT_EQ(1u, boxes_.size());
  EXPECT_NE(std::string::npos, boxes_[0].find("Error #S3 in script \"s\" at line 1"));
  // The held file comes first and then its folder, which cannot be removed while the file is in
  // it. Both belong to one command and count as one error.
  EXPECT_NE(std::string::npos, boxes_[0].find(root() + "g\\a\\busy.txt\r\n" + root() + "g\\a\\"));
  EXPECT_FALSE(Exists("g\\a\\free.txt"));
  EXPECT_TRUE(Exists("g\\a\\busy.txt"));
}

TEST_F(ScriptRunnerTest, AWashRunsTheSelectedScriptsQuietlyAndGoesOnPastAMissingOne) {
  Settings& s = program().settings;
  // The other wash options are switched off, so that the scripts are what this wash has to do.
  s.WindowsOptions.fill(false);
  s.IEOptions.fill(false);
  s.OtherOptions.fill(false);
  s.BrowserOptions.fill(false);
  // Has to come before RunWash, which is not handed the scripts itself.
  InstallWashScripts(program());
  PutFile("w\\a.tmp", "x");
  PutFile("w\\keep.txt", "x");
  // The second line is wrong on purpose: a file name without a folder gives error S1, and the
  // third line shows that the script goes on.
  PutScript("First", "file $w\\*.tmp\r\nfile nobackslash\r\nlog first done\r\n");
  PutScript("Last", "log last\r\n");
  // "Deleted" never had a file; it stands in the middle so that "Last" proves the wash went on
  // past it.
  SaveScriptSelection(program(), {"First", "Deleted", "Last"});
  EXPECT_EQ(WashOutcome::kFinished, RunWash(program(), nullptr));
  EXPECT_FALSE(Exists("w\\a.tmp"));
  EXPECT_TRUE(Exists("w\\keep.txt"));
  if (memory()) {
    EXPECT_TRUE(Boxes().empty());
  }
  const std::vector<std::string> log = LogTexts();
  // Gives the index of the first log entry equal to `text`, or starting with it when it ends in
  // "*", and -1 when there is none. `text` must not be empty because of back().
  auto at = [&](const std::string& text) {
    for (size_t i = 0; i < log.size(); ++i) {
      if (log[i] == text ||
          (text.back() == '*' && log[i].rfind(text.substr(0, text.size() - 1), 0) == 0)) {
        return static_cast<int>(i);
      }
    }
    return -1;
  };
  const int order[] = {at("Scripts: First"),
                       at("Error #S1 in script \"First\" at line 2"),
                       at("[First]: first done"),
                       at("Script \"First\" executed"),
                       at("Scripts: Deleted"),
                       at("Error #2 - *"),
                       at("Script \"Deleted\" executed"),
                       at("[Last]: last"),
                       at("Washing is finished")};
  // Each entry must be present and come after the one before it; other entries may stand between
  // them.
  for (size_t i = 0; i < std::size(order); ++i) {
    EXPECT_GE(order[i], 0) << i;
    if (i > 0) {
      EXPECT_LT(order[i - 1], order[i]) << i;
    }
  }
}

}  // namespace
}  // namespace nimbra
