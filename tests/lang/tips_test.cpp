// Tips of the day: the file and tip chosen, the dialog's stepping and the number written back.
#include "lang/tips.h"

#include <gtest/gtest.h>

#include "lang/language_file.h"
#include "tests/lang/language_fixture.h"

namespace nimbra {
namespace {

class TipsTest : public test::LanguageTest {
 protected:
  // The base class is set up first because the steps after it use its program. The language file
  // has to be in place before UpdateHelpFolders runs, since its TipsSubDir entry is what points
  // the tips at Help\Deutsch.
  void SetUp() override {
    LanguageTest::SetUp();
    PutData("Lang\\default.lng", "[Info]\nTipsSubDir=Deutsch\n");
    UpdateHelpFolders(program());
  }
  // The sub-folder must carry its own trailing backslash. An empty one gives the tips.ini directly
  // under Help.
  std::string TipsFile(const std::string& subFolder) {
    return program().values.DataFolder + "Help\\" + subFolder + "tips.ini";
  }
};

TEST_F(TipsTest, TheTipAfterTheLastOneWrappingToTheFirst) {
  struct Case {
    const char* info;
    int number;
  };
  // The choice is Last + 1 when that lies between 1 and Total, otherwise 1. With Total=5, Last=2
  // gives 3, Last=5 gives 6 and so wraps to 1, and Last=-3 gives -2 and also starts at 1. A
  // missing Last starts at 1 too.
  const Case cases[] = {
      {"Total=5\nLast=2", 3}, {"Total=5\nLast=5", 1}, {"Total=5\nLast=9", 1},
      {"Total=5", 1},         {"Total=1\nLast=1", 1}, {"Total=5\nLast=-3", 1},
  };
  for (const Case& c : cases) {
    PutData("Help\\Deutsch\\tips.ini", std::string("[Info]\n") + c.info + "\n");
    TipSelection selection;
    ASSERT_TRUE(ChooseTip(program(), &selection)) << c.info;
    EXPECT_EQ(TipsFile("Deutsch\\"), selection.file);
    EXPECT_EQ(c.number, selection.number) << c.info;
  }
}

// Total=0 makes the language's own file count as having no tips, so the one under Help is used,
// and its Last=1 leads to tip 2. Falling back is not an error, so no message appears.
TEST_F(TipsTest, FallsBackToTheDataFolderTipsAndReportsWhenThereAreNone) {
  PutData("Help\\Deutsch\\tips.ini", "[Info]\nTotal=0\n");
  PutData("Help\\tips.ini", "[Info]\nTotal=2\nLast=1\n");
  TipSelection selection;
  ASSERT_TRUE(ChooseTip(program(), &selection));
  EXPECT_EQ(TipsFile(""), selection.file);
  EXPECT_EQ(2, selection.number);
  EXPECT_EQ(2, selection.total);
  EXPECT_TRUE(messages().empty());

  // A negative Total is treated like zero, even though the [Tips] section has an entry. Now
  // neither file offers a tip, so the call returns false and reports it once.
  PutData("Help\\tips.ini", "[Info]\nTotal=-1\n[Tips]\n1=orphan\n");
  EXPECT_FALSE(ChooseTip(program(), &selection));
  ASSERT_EQ(1u, messages().size());
  EXPECT_NE(std::string::npos, messages()[0].find("Tips not found"));
}

TEST_F(TipsTest, TheDialogStepsRoundAndTheTipOnScreenIsWrittenBack) {
  PutData("Help\\Deutsch\\tips.ini",
          "[Info]\nTotal=3\nLast=2\n[Tips]\n1=First\n2=Second\n3=Two\\nlines\n");
  std::vector<std::string> seen;
  bool stepsEnabled = false;
  // The callback stands in for the modal dialog. Last=2 makes tip 3 the opening one, and the steps
  // 0, +1, -1, -1 visit 3, 1, 3 and 2. Escapes in a tip are expanded when it is shown.
  ASSERT_TRUE(ShowTips(program(), [&](const TipSelection& selection) {
    TipDialog dialog(program(), selection);
    stepsEnabled = dialog.StepsEnabled();
    seen.push_back(dialog.Show(0));   // tip 3
    seen.push_back(dialog.Show(+1));  // wraps to 1
    seen.push_back(dialog.Show(-1));  // wraps back to 3
    seen.push_back(dialog.Show(-1));  // 2
    return dialog.Number();
  }));
  EXPECT_TRUE(stepsEnabled);
  EXPECT_EQ((std::vector<std::string>{"Two\r\nlines", "First", "Two\r\nlines", "Second"}), seen);
  program().profile.SelectProfile(TipsFile("Deutsch\\"), "Info");
  EXPECT_EQ(2, program().profile.ReadInt("Last", 0));
}

TEST(TipStepTest, StepsWrapAtBothEnds) {
  const int cases[][4] = {
      // number, total, step, result
      {1, 5, -1, 5}, {5, 5, 1, 1}, {3, 5, 1, 4}, {2, 5, 0, 2}, {1, 1, 1, 1}, {1, 1, -1, 1},
  };
  // Stepping back from 1 gives the total and stepping on from the total gives 1. A step of 0 keeps
  // the number, which is how the dialog shows its opening tip.
  for (const auto& c : cases) EXPECT_EQ(c[3], StepTip(c[0], c[1], c[2])) << c[0] << " " << c[2];
}

// With a total of 1 both directions would land on the same tip, so the steps are switched off.
TEST_F(TipsTest, ASingleTipDisablesTheSteps) {
  PutData("Help\\Deutsch\\tips.ini", "[Info]\nTotal=1\n[Tips]\n1=Only\n");
  TipSelection selection;
  ASSERT_TRUE(ChooseTip(program(), &selection));
  EXPECT_FALSE(TipDialog(program(), selection).StepsEnabled());
}

}  // namespace
}  // namespace nimbra
