// The Wiping tool: confirmation, passes, progress, abort and what stays on failure.
#include "protect/wiping.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/file_search.h"
#include "app/program.h"
#include "protect/deletion.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

// Drives WipeFile on the test backend and compares its result, the file left behind, the log and
// the progress shown. The fixture tests put files below root(), and where a box must be answered
// they arrange that before the call, through Answer() or the memory backend's queue.
// RecordingWipeView keeps what reaches the two bars, bar 0 for the current pass and bar 1 for all
// passes. Tests that need a held key, an injected failure or a link run on the memory backend
// only.
constexpr int kF12 = 123;

class RecordingWipeView : public WipeView {
 public:
  void SetBarMaximum(int bar, int64_t maximum) override { maximums[bar] = maximum; }
  void SetBarValue(int bar, int64_t value) override { values[bar] = value; }
  // Both bars keep their last text, but only bar 1 keeps its whole sequence, so that repeated
  // texts show up too.
  void SetPercentLabel(int bar, const std::string& text) override {
    labels[bar] = text;
    if (bar == 1) totals.push_back(text);
  }
  // Starting at -1 tells a bar that was never set from one set to 0, which is what an empty file
  // gives.
  int64_t maximums[2] = {-1, -1};
  int64_t values[2] = {-1, -1};
  std::string labels[2];
  std::vector<std::string> totals;
};

class WipeTest : public test::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    // Built anew for each test, after the base set-up, because the program works on the backend
    // that sys() returns.
    program_ = std::make_unique<Program>(sys());
  }
  Program& program() { return *program_; }
  // The real backend shows message boxes: answer them without a window.
  void Answer(int answer) {
    // Every box gets the same answer until the next call. The answer is captured by value because
    // the lambda outlives this function.
    program().reporter.SetMessageAnswerer(
        [answer](const std::string&, uint32_t, const std::string&) { return answer; });
  }
  // Drops the part of each line up to the first " - ", so tests compare texts only. Later
  // separators stay, as in "Error #A6 - File". A line without a separator would lose its first two
  // characters, since npos + 3 wraps round to 2.
  std::vector<std::string> LogTexts() {
    std::vector<std::string> texts;
    for (const std::string& line : program().reporter.Log().Lines()) {
      texts.push_back(line.substr(line.find(" - ") + 3));
    }
    return texts;
  }

 private:
  std::unique_ptr<Program> program_;
};

TEST_F(WipeTest, WipesEveryLengthAndDeletesTheFile) {
  // An empty file, one that ends exactly on a block boundary, and one with five bytes left over
  // for a short last block.
  const size_t lengths[] = {0, 2 * kOverwriteBlock, kOverwriteBlock + 5};
  for (const size_t length : lengths) {
    PutFile("secret.doc", std::string(length, 's'));
    // Neither attribute may stop the overwriting or the deletion.
    sys().SetAttributes(root() + "secret.doc", kAttrReadOnly | kAttrHidden);
    Answer(kIdYes);
    RecordingWipeView view;
    // The program and its log live through all three lengths, so the lines of the previous one
    // must go.
    program().reporter.Log().Clear();
    EXPECT_EQ(WipeResult::kWiped, WipeFile(program(), root() + "secret.doc", 3, &view)) << length;
    EXPECT_FALSE(FileExists(sys(), root() + "secret.doc"));
    const std::vector<std::string> log = LogTexts();
    // One opening line, one line for each of the three passes and one closing line.
    ASSERT_EQ(5u, log.size()) << length;
    EXPECT_EQ("Wiping file \"" + root() + "secret.doc\"...", log[0]);
    EXPECT_EQ(0u, log[3].find("Pass 3: ")) << log[3];
    // Finding the text at position 0 means the line begins with it; the time that follows differs
    // from run to run.
    EXPECT_EQ(0u, log[4].find("Wiping of \"" + root() + "secret.doc\" successful. Time: "));
    // A bar counts tenths of the length, rounded down before the passes are multiplied in: 25
    // bytes in three passes would give 2 and 6, not 7.
    EXPECT_EQ(static_cast<int64_t>(length / 10), view.maximums[0]);
    EXPECT_EQ(3 * static_cast<int64_t>(length / 10), view.maximums[1]);
    EXPECT_EQ(view.maximums[1], view.values[1]);
    // An empty file must reach 100% as well, although its maximum is 0.
    EXPECT_EQ("100%", view.labels[0]);
    EXPECT_EQ("100%", view.labels[1]);
  }
}

TEST_F(WipeTest, MissingFileAndNoAnswerLeaveEverythingAlone) {
  Answer(kIdNo);
  EXPECT_EQ(WipeResult::kNotWiped, WipeFile(program(), root() + "missing.doc", 2, nullptr));
  EXPECT_EQ("Error #A6 - File \"" + root() + "missing.doc\" doesn't exist", LogTexts().back());
  PutFile("keep.doc", "keep");
  EXPECT_EQ(WipeResult::kNotWiped, WipeFile(program(), root() + "keep.doc", 2, nullptr));
  EXPECT_EQ("keep", ReadFile("keep.doc"));
  // The one line is still the error about the missing file: refusing the confirmation logs
  // nothing.
  EXPECT_EQ(1u, LogTexts().size());
}

TEST_F(WipeTest, TotalProgressAcrossPasses) {
  PutFile("two.bin", std::string(2 * kOverwriteBlock, 'x'));
  Answer(kIdYes);
  RecordingWipeView view;
  WipeFile(program(), root() + "two.bin", 2, &view);
  // Two blocks in two passes make four steps of 25% each; the final 100% is then set a second
  // time.
  EXPECT_EQ((std::vector<std::string>{"25%", "50%", "75%", "100%", "100%"}), view.totals);
}

TEST_F(WipeTest, AbortYesKeepsThePartlyZeroedFile) {
  if (!memory()) GTEST_SKIP() << "needs the scripted keyboard";
  PutFile("big.bin", std::string(3 * kOverwriteBlock, 'x'));
  program().hotKeys.AbortHotKey = HotKeyCombination{kF12, 0, 0, 0};
  memory()->QueueMessageBoxAnswer(kIdYes);  // wipe it
  memory()->QueueMessageBoxAnswer(kIdNo);   // go on after the first block
  memory()->QueueMessageBoxAnswer(kIdYes);  // stop after the second
  memory()->HoldKey(kF12, true);
  program().reporter.SetMainWindow(0x51);
  RecordingWipeView view;
  EXPECT_EQ(WipeResult::kAborted, WipeFile(program(), root() + "big.bin", 2, &view));
  // The abort questions belong to the main window, whose Wiping page is at work behind them.
  ASSERT_EQ(3u, memory()->ShownMessages().size());
  EXPECT_EQ(0x51, memory()->ShownMessages()[1].owner);
  EXPECT_EQ(0x51, memory()->ShownMessages()[2].owner);
  EXPECT_EQ(std::string(2 * kOverwriteBlock, '\0') + std::string(kOverwriteBlock, 'x'),
            ReadFile("big.bin"));
  EXPECT_EQ("0%", view.labels[0]);
  EXPECT_EQ(0, view.values[1]);
  EXPECT_EQ("Wiping of the file \"" + root() + "big.bin\" aborted", LogTexts().back());
  EXPECT_EQ(StatusReady, program().reporter.GetStatus().State());
}

TEST_F(WipeTest, AFailedDeleteIsReportedAndLeavesOnlyZeros) {
  if (!memory()) GTEST_SKIP() << "needs injected failures";
  PutFile("stuck.bin", std::string(kOverwriteBlock + 3, 'x'));
  // Only the deletion fails, so the overwriting before it runs to its end.
  memory()->FailOn(FaultOp::kDeleteFile, root() + "stuck.bin", kAccessDenied);
  memory()->QueueMessageBoxAnswer(kIdYes);
  EXPECT_EQ(WipeResult::kFailed, WipeFile(program(), root() + "stuck.bin", 1, nullptr));
  // The length is unchanged: the three bytes after the full block are zeroed without rounding up
  // to another block.
  EXPECT_EQ(std::string(kOverwriteBlock + 3, '\0'), ReadFile("stuck.bin"));
  EXPECT_EQ(0u, LogTexts().back().find("Error #5 - "));
}

TEST_F(WipeTest, ALinkedFileIsNeitherZeroedNorDeleted) {
  if (!memory()) GTEST_SKIP() << "links to files are built by the Wine end-to-end scenarios";
  PutFile("elsewhere\\photo.jpg", "precious");
  memory()->MakeFileLink(root() + "photo.jpg", root() + "elsewhere\\photo.jpg");
  // Two ways to reach the same file: the file name is itself a link, or an ordinary name lies
  // below a linked folder.
  memory()->MakeFolderLink(root() + "alias", root() + "elsewhere");
  for (const std::string& path : {root() + "photo.jpg", root() + "alias\\photo.jpg"}) {
    EXPECT_EQ(WipeResult::kFailed, WipeFile(program(), path, 3, nullptr)) << path;
    EXPECT_EQ("Error #A20 - File \"" + path + "\" is reached through a link and is left as it is",
              LogTexts().back());
  }
  EXPECT_EQ("precious", ReadFile("elsewhere\\photo.jpg"));
  // The link has to survive as well as the file it points to.
  EXPECT_TRUE(FileExists(sys(), root() + "photo.jpg"));
}

// No count deletes the file without overwriting it; none makes more than ten passes.
TEST_F(WipeTest, ANameOfAFileWithOtherNamesIsRemovedWithoutAnyOverwrite) {
  if (!memory()) GTEST_SKIP() << "hard links are built by the Wine end-to-end scenario";
  PutFile("docs\\thesis.doc", "chapter one");
  memory()->MakeHardLink(root() + "copy.doc", root() + "docs\\thesis.doc");
  Answer(kIdYes);
  EXPECT_EQ(WipeResult::kOtherNames, WipeFile(program(), root() + "copy.doc", 3, nullptr));
  EXPECT_FALSE(FileExists(sys(), root() + "copy.doc"));
  EXPECT_EQ("chapter one", ReadFile("docs\\thesis.doc"));
  EXPECT_EQ((std::vector<std::string>{"\"" + root() +
                                      "copy.doc\": other names of this file exist: only this "
                                      "name was removed"}),
            LogTexts());
}

TEST_F(WipeTest, FilesThatCannotBeOverwrittenInPlaceAreNeverCalledWiped) {
  if (!memory()) GTEST_SKIP() << "compressed, sparse and encrypted files are the substitute's";
  Answer(kIdYes);
  for (const uint32_t kind : {0x800u, 0x200u, 0x4000u}) {
    program().reporter.Log().Clear();
    memory()->PutFile(root() + "packed.bin", "data", kAttrArchive | kind);
    EXPECT_EQ(WipeResult::kNotInPlace, WipeFile(program(), root() + "packed.bin", 2, nullptr));
    EXPECT_FALSE(FileExists(sys(), root() + "packed.bin"));
    EXPECT_EQ((std::vector<std::string>{
                  "\"" + root() + "packed.bin\": deleted, could not be overwritten in place"}),
              LogTexts());
  }
}

TEST_F(WipeTest, EveryStreamIsZeroedAndTheFileDeletedUnderAnotherName) {
  if (!memory()) GTEST_SKIP() << "named streams and the names deleted under are the substitute's";
  PutFile("plans.txt", "visible");
  memory()->PutStream(root() + "plans.txt", ":Zone.Identifier", "where it came from");
  memory()->PutStream(root() + "plans.txt", ":notes", "the real plans");
  Answer(kIdYes);
  memory()->FailOn(FaultOp::kDeleteFile, root() + "plans.txt", kAccessDenied);
  EXPECT_EQ(WipeResult::kFailed, WipeFile(program(), root() + "plans.txt", 2, nullptr));
  EXPECT_EQ(std::string(14, '\0'), memory()->StreamBytes(root() + "plans.txt", ":notes"));
  EXPECT_EQ(std::string(18, '\0'), memory()->StreamBytes(root() + "plans.txt", ":zone.identifier"));
  for (const std::string& line : LogTexts()) {
    EXPECT_EQ(std::string::npos, line.find("successful")) << line;  // nothing was wiped
  }

  memory()->ClearFailures();
  EXPECT_EQ(WipeResult::kWiped, WipeFile(program(), root() + "plans.txt", 1, nullptr));
  ASSERT_EQ(1u, memory()->DeletedNames().size());
  const std::string deletedAs = memory()->DeletedNames()[0];
  EXPECT_EQ(root().size() + std::string("plans.txt").size(), deletedAs.size());
  EXPECT_EQ(0u, deletedAs.find(root()));
  EXPECT_NE(root() + "plans.txt", deletedAs);
  EXPECT_EQ(0u, LogTexts().back().find("Wiping of \"" + root() + "plans.txt\" successful."));
}

TEST_F(WipeTest, AttributesClearedForTheWipeComeBackWhenItDoesNotEndInTheDelete) {
  if (!memory()) GTEST_SKIP() << "needs the scripted keyboard and injected failures";
  const uint32_t kept = kAttrReadOnly | kAttrHidden | kAttrSystem;
  const auto attributesOf = [&](const std::string& relative) {
    uint32_t attributes = 0;
    sys().GetAttributes(root() + relative, &attributes);
    return attributes & kept;
  };
  PutFile("aborted.bin", std::string(2 * kOverwriteBlock, 'x'));
  sys().SetAttributes(root() + "aborted.bin", kept);
  program().hotKeys.AbortHotKey = HotKeyCombination{kF12, 0, 0, 0};
  memory()->QueueMessageBoxAnswer(kIdYes);  // wipe it
  memory()->QueueMessageBoxAnswer(kIdYes);  // and stop after the first block
  memory()->HoldKey(kF12, true);
  EXPECT_EQ(WipeResult::kAborted, WipeFile(program(), root() + "aborted.bin", 1, nullptr));
  EXPECT_EQ(kept, attributesOf("aborted.bin"));
  memory()->HoldKey(kF12, false);

  PutFile("full.bin", std::string(kOverwriteBlock, 'x'));
  sys().SetAttributes(root() + "full.bin", kAttrHidden);
  memory()->SetDiskFullAfter(100);
  memory()->QueueMessageBoxAnswer(kIdYes);
  EXPECT_EQ(WipeResult::kFailed, WipeFile(program(), root() + "full.bin", 1, nullptr));
  EXPECT_EQ(kAttrHidden, attributesOf("full.bin"));
}

TEST_F(WipeTest, AFailedLengthQueryWipesAndDeletesNothing) {
  if (!memory()) GTEST_SKIP() << "needs injected failures";
  PutFile("sized.bin", "keep all of me");
  memory()->FailOn(FaultOp::kFileSize, root() + "sized.bin", kAccessDenied);
  memory()->QueueMessageBoxAnswer(kIdYes);
  EXPECT_EQ(WipeResult::kFailed, WipeFile(program(), root() + "sized.bin", 3, nullptr));
  EXPECT_EQ("keep all of me", memory()->FileBytes(root() + "sized.bin"));
  EXPECT_EQ(0u, LogTexts().back().find("Error #5 - "));
}

// No count deletes the file without overwriting it; none makes more than ten passes.
TEST_F(WipeTest, PassCountsOutsideOneToTenAreBroughtIntoRange) {
  // Pairs of requested and made passes. INT_MIN is the extreme case, having no positive
  // counterpart in an int.
  const std::pair<int, size_t> cases[] = {{0, 1}, {-3, 1}, {INT_MIN, 1}, {11, 10}, {25, 10}};
  for (const auto& [requested, made] : cases) {
    SCOPED_TRACE(requested);
    PutFile("few.bin", "secret");
    Answer(kIdYes);
    program().reporter.Log().Clear();
    EXPECT_EQ(WipeResult::kWiped, WipeFile(program(), root() + "few.bin", requested, nullptr));
    EXPECT_FALSE(FileExists(sys(), root() + "few.bin"));
    const std::vector<std::string> log = LogTexts();
    // The opening and closing lines add two: a request for 25 makes 10 passes and 12 lines, and
    // log[10] begins with "Pass 10: ".
    ASSERT_EQ(made + 2, log.size());
    EXPECT_EQ(0u, log[made].find("Pass " + std::to_string(made) + ": ")) << log[made];
  }
}

// The page's box gives the passes only as a whole number from 1 to 10; anything else is refused
// with the allowed range, and the setting keeps the last number taken.
TEST_F(WipeTest, PassesOutOfTheRangeAreRefusedWithIt) {
  std::vector<std::string> told;
  program().reporter.SetMessageAnswerer(
      [&told](const std::string& text, uint32_t, const std::string&) {
        told.push_back(text);
        return kIdOk;
      });
  const std::pair<const char*, int> cases[] = {{"0", 0},  {"11", 0}, {"", 0},   {"abc", 0},
                                               {"-3", 0}, {"2x", 0}, {" 7 ", 7}, {"05", 5}};
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    program().settings.WipeTimes = "9";
    told.clear();
    EXPECT_EQ(expected, TakeWipePasses(program(), text).value_or(0));
    EXPECT_EQ(expected == 0 ? "9" : std::to_string(expected), program().settings.WipeTimes);
    const std::vector<std::string> refusal = {
        "Times to repeat must be a whole number from 1 to 10, not \"" + std::string(text) +
        "\": nothing was wiped"};
    EXPECT_EQ(expected == 0 ? refusal : std::vector<std::string>{}, told);
  }
}

// The box's text comes back as a number from 1 to 10: empty or zero becomes "1", a leading zero is
// dropped, and larger numbers become "10".
TEST(WipePasses, NormalisedWhenTheBoxIsLeft) {
  const std::pair<const char*, const char*> cases[] = {{"", "1"},  {"0", "1"},   {"05", "5"},
                                                       {"7", "7"}, {"11", "10"}, {"99", "10"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(expected, NormalisedPasses(text)) << text;
}

}  // namespace
}  // namespace nimbra
