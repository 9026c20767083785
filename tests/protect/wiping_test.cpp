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

constexpr int kF12 = 123;

class RecordingWipeView : public WipeView {
 public:
  void SetBarMaximum(int bar, int64_t maximum) override { maximums[bar] = maximum; }
  void SetBarValue(int bar, int64_t value) override { values[bar] = value; }
  void SetPercentLabel(int bar, const std::string& text) override {
    labels[bar] = text;
    if (bar == 1) totals.push_back(text);
  }
  int64_t maximums[2] = {-1, -1};
  int64_t values[2] = {-1, -1};
  std::string labels[2];
  std::vector<std::string> totals;
};

class WipeTest : public test::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    program_ = std::make_unique<Program>(sys());
  }
  Program& program() { return *program_; }
  // The real backend shows message boxes: answer them without a window.
  void Answer(int answer) {
    program().reporter.SetMessageAnswerer(
        [answer](const std::string&, uint32_t, const std::string&) { return answer; });
  }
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
  const size_t lengths[] = {0, 2 * kOverwriteBlock, kOverwriteBlock + 5};
  for (const size_t length : lengths) {
    PutFile("secret.doc", std::string(length, 's'));
    sys().SetAttributes(root() + "secret.doc", kAttrReadOnly | kAttrHidden);
    Answer(kIdYes);
    RecordingWipeView view;
    program().reporter.Log().Clear();
    EXPECT_EQ(WipeResult::kWiped, WipeFile(program(), root() + "secret.doc", 3, &view)) << length;
    EXPECT_FALSE(FileExists(sys(), root() + "secret.doc"));
    const std::vector<std::string> log = LogTexts();
    ASSERT_EQ(5u, log.size()) << length;
    EXPECT_EQ("Wiping file \"" + root() + "secret.doc\"...", log[0]);
    EXPECT_EQ(0u, log[3].find("Pass 3: ")) << log[3];
    EXPECT_EQ(0u, log[4].find("Wiping of \"" + root() + "secret.doc\" successful. Time: "));
    EXPECT_EQ(static_cast<int64_t>(length / 10), view.maximums[0]);
    EXPECT_EQ(3 * static_cast<int64_t>(length / 10), view.maximums[1]);
    EXPECT_EQ(view.maximums[1], view.values[1]);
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
  EXPECT_EQ(1u, LogTexts().size());
}

TEST_F(WipeTest, TotalProgressAcrossPasses) {
  PutFile("two.bin", std::string(2 * kOverwriteBlock, 'x'));
  Answer(kIdYes);
  RecordingWipeView view;
  WipeFile(program(), root() + "two.bin", 2, &view);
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
  memory()->FailOn(FaultOp::kDeleteFile, root() + "stuck.bin", kAccessDenied);
  memory()->QueueMessageBoxAnswer(kIdYes);
  EXPECT_EQ(WipeResult::kFailed, WipeFile(program(), root() + "stuck.bin", 1, nullptr));
  EXPECT_EQ(std::string(kOverwriteBlock + 3, '\0'), ReadFile("stuck.bin"));
  EXPECT_EQ(0u, LogTexts().back().find("Error #5 - "));
}

TEST_F(WipeTest, ALinkedFileIsNeitherZeroedNorDeleted) {
  if (!memory()) GTEST_SKIP() << "links to files are built by the Wine end-to-end scenarios";
  PutFile("elsewhere\\photo.jpg", "precious");
  memory()->MakeFileLink(root() + "photo.jpg", root() + "elsewhere\\photo.jpg");
  memory()->MakeFolderLink(root() + "alias", root() + "elsewhere");
  for (const std::string& path : {root() + "photo.jpg", root() + "alias\\photo.jpg"}) {
    EXPECT_EQ(WipeResult::kFailed, WipeFile(program(), path, 3, nullptr)) << path;
    EXPECT_EQ("Error #A20 - File \"" + path + "\" is reached through a link and is left as it is",
              LogTexts().back());
  }
  EXPECT_EQ("precious", ReadFile("elsewhere\\photo.jpg"));
  EXPECT_TRUE(FileExists(sys(), root() + "photo.jpg"));
}

// No count deletes the file without overwriting it; none makes more than ten passes.
TEST_F(WipeTest, PassCountsOutsideOneToTenAreBroughtIntoRange) {
  const std::pair<int, size_t> cases[] = {{0, 1}, {-3, 1}, {INT_MIN, 1}, {11, 10}, {25, 10}};
  for (const auto& [requested, made] : cases) {
    SCOPED_TRACE(requested);
    PutFile("few.bin", "secret");
    Answer(kIdYes);
    program().reporter.Log().Clear();
    EXPECT_EQ(WipeResult::kWiped, WipeFile(program(), root() + "few.bin", requested, nullptr));
    EXPECT_FALSE(FileExists(sys(), root() + "few.bin"));
    const std::vector<std::string> log = LogTexts();
    ASSERT_EQ(made + 2, log.size());
    EXPECT_EQ(0u, log[made].find("Pass " + std::to_string(made) + ": ")) << log[made];
  }
}

TEST(WipePasses, NormalisedWhenTheBoxIsLeft) {
  const std::pair<const char*, const char*> cases[] = {{"", "1"},  {"0", "1"},   {"05", "5"},
                                                       {"7", "7"}, {"11", "10"}, {"99", "10"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(expected, NormalisedPasses(text)) << text;
}

}  // namespace
}  // namespace nimbra
