// The scrolling page container's model against a scroll bar that clamps like the platform's.
#include "ui/container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace nimbra::ui {
namespace {

constexpr int kTwips = 15;

class FakeContainer : public ContainerView {
 public:
  struct Child {
    int top, height;
    ContainerChild id;
  };
  std::vector<Child> children;
  int height = 0;  // pixels
  int max = 0, page = 0, position = 0;
  bool shown = false;
  int updates = 0;
  Child missing{0, 0, 0};

  int OwnHeight() override { return height * kTwips; }
  std::vector<ContainerChild> Children() override {
    std::vector<ContainerChild> ids;
    for (const Child& child : children) ids.push_back(child.id);
    return ids;
  }
  // Asking for a child that is not there is a fault of the model.
  Child& Find(ContainerChild id) {
    const auto at = std::find_if(children.begin(), children.end(),
                                 [id](const Child& child) { return child.id == id; });
    EXPECT_NE(children.end(), at) << "child " << id;
    return at != children.end() ? *at : missing;
  }
  int ChildTop(ContainerChild id) override { return Find(id).top; }
  int ChildHeight(ContainerChild id) override { return Find(id).height; }
  void SetChildTop(ContainerChild id, int top) override { Find(id).top = top; }
  void SetScrollInfo(int newMax, int newPage, int newPosition) override {
    max = newMax;
    page = newPage;
    SetScrollPosition(newPosition);
  }
  void SetScrollPosition(int newPosition) override {
    position = std::clamp(newPosition, 0, std::max(0, max - std::max(page, 1) + 1));
  }
  int ScrollPosition() override { return position; }
  void ShowScrollBar(bool show) override { shown = show; }
  void UpdateNow() override { ++updates; }
};

class ContainerTest : public ::testing::Test {
 protected:
  ContainerTest() {
    // Children down to 150 pixels in a container 100 pixels high.
    view_.children = {
        {0, 20 * kTwips, 11}, {60 * kTwips, 30 * kTwips, 12}, {120 * kTwips, 30 * kTwips, 13}};
    view_.height = 100;
    model_.Attach(&view_);
  }
  int Top(size_t i) const { return view_.children[i].top / kTwips; }

  FakeContainer view_;
  ContainerModel model_;
};

TEST_F(ContainerTest, RangeAndPageForContentThatDoesNotFit) {
  model_.InitContainer(kTwips);
  EXPECT_TRUE(model_.bScroll());
  EXPECT_TRUE(view_.shown);
  EXPECT_EQ(154, view_.max);
  EXPECT_EQ(100, view_.page);
  ASSERT_EQ(3u, model_.tags().size());
  EXPECT_EQ(12, model_.tags()[1].child);
  EXPECT_EQ(900, model_.tags()[1].top);
  model_.OnVScroll(3, 0);  // page down
  EXPECT_EQ(50, model_.scrollPosition());
  EXPECT_EQ(70, Top(2));
  model_.OnVScroll(3, 0);  // clamped to the last position
  EXPECT_EQ(55, model_.scrollPosition());
  EXPECT_EQ(-55, Top(0));
  model_.OnVScroll(0, 0);  // line up
  EXPECT_EQ(40, model_.scrollPosition());
}

TEST_F(ContainerTest, WheelAndThumb) {
  model_.InitContainer(kTwips);
  model_.OnMouseWheel(-120);  // one notch down: 15 pixels
  EXPECT_EQ(15, model_.scrollPosition());
  model_.OnMouseWheel(-240 * 10);
  EXPECT_EQ(55, model_.scrollPosition());
  model_.OnMouseWheel(120 * 10);
  EXPECT_EQ(0, model_.scrollPosition());
  model_.OnVScroll(5, 33);  // thumb moving: the children follow without a read
  EXPECT_EQ(33, model_.appliedPosition());
  EXPECT_EQ(27, Top(1));
  EXPECT_EQ(0, view_.position);
  model_.OnVScroll(4, 40);  // end of the drag
  EXPECT_EQ(40, view_.position);
  EXPECT_EQ(20, Top(1));
  model_.OnVScroll(8, 0);  // other codes do nothing
  EXPECT_EQ(40, model_.scrollPosition());
  EXPECT_EQ(-1, WheelStep(-8));
  EXPECT_EQ(0, WheelStep(7));
}

TEST_F(ContainerTest, GrowingUntilEverythingFitsHidesTheBarAndRestoresTops) {
  model_.InitContainer(kTwips);
  model_.OnMouseWheel(-240);
  view_.height = 160;
  model_.UpdateScrollBar();
  EXPECT_FALSE(model_.bScroll());
  EXPECT_FALSE(view_.shown);
  EXPECT_EQ(0, model_.scrollPosition());
  EXPECT_EQ(60, Top(1));
}

TEST_F(ContainerTest, WheelWithoutBarOnlyRemembersThePosition) {
  view_.height = 200;
  model_.InitContainer(kTwips);
  EXPECT_FALSE(model_.bScroll());
  model_.OnMouseWheel(-120 * 3);
  EXPECT_EQ(45, model_.scrollPosition());
  EXPECT_EQ(60, Top(1));
  // Shown again: the position is read back from the (clamped) scroll bar.
  view_.height = 140;
  model_.UpdateScrollBar();
  EXPECT_EQ(15, model_.scrollPosition());  // range 0..154 with page 140
  EXPECT_EQ(45, Top(1));
}

TEST_F(ContainerTest, EnableScrollShowsAtOnceAndOffHidesTheBar) {
  view_.height = 200;
  model_.InitContainer(kTwips);
  model_.SetEnableScroll(true);
  EXPECT_TRUE(view_.shown);  // even while everything fits, until the next update
  model_.UpdateScrollBar();
  EXPECT_FALSE(view_.shown);
  view_.height = 100;
  model_.SetEnableScroll(false);
  model_.UpdateScrollBar();
  EXPECT_FALSE(view_.shown);
  EXPECT_FALSE(model_.bScroll());
}

TEST_F(ContainerTest, SetUpAgainWhileScrolledRecordsTheChildrensOwnTops) {
  model_.InitContainer(kTwips);
  model_.OnMouseWheel(-240);  // 30 pixels down
  model_.InitContainer(kTwips);
  EXPECT_EQ(60 * kTwips, model_.tags()[1].top);
  EXPECT_EQ(60 - 30, Top(1));
  model_.OnMouseWheel(120);
  EXPECT_EQ(60 - 15, Top(1));
  model_.OnMouseWheel(240);
  EXPECT_EQ(60, Top(1));
}

TEST_F(ContainerTest, ResetPutsChildrenBackButKeepsThePositions) {
  model_.InitContainer(kTwips);
  model_.OnMouseWheel(-120);
  model_.Reset();
  EXPECT_EQ(0, view_.position);
  EXPECT_EQ(120, Top(2));
  EXPECT_EQ(15, model_.scrollPosition());
  EXPECT_EQ(15, model_.appliedPosition());
}

// A layout that moves rows while the page is scrolled resets the container, places the rows at
// their new own tops and sets it up again: the new tops are kept and scrolled as before.
TEST_F(ContainerTest, RowsMovedAfterAResetKeepTheirNewTopsAndTheScrolling) {
  model_.InitContainer(kTwips);
  model_.OnMouseWheel(-240);  // 30 pixels down
  model_.Reset();
  view_.children[2].top = 130 * kTwips;
  model_.InitContainer(kTwips);
  EXPECT_EQ(130 * kTwips, model_.tags()[2].top);
  EXPECT_EQ(130 - 30, Top(2));
  EXPECT_EQ(60 - 30, Top(1));
  model_.OnMouseWheel(240);
  EXPECT_EQ(130, Top(2));
}

TEST_F(ContainerTest, EachChildKeepsItsOwnTopWhenChildrenChangeAfterSetUp) {
  model_.InitContainer(kTwips);
  // Re-ordered: the child that was last is now first, and still returns to its own top.
  std::swap(view_.children[0], view_.children[2]);
  model_.OnMouseWheel(-120);
  EXPECT_EQ(120 - 15, view_.Find(13).top / kTwips);
  EXPECT_EQ(0 - 15, view_.Find(11).top / kTwips);
  // Destroyed: the others move, and nothing is asked of the one that went.
  view_.children.erase(view_.children.begin() + 1);
  model_.OnMouseWheel(-120);
  EXPECT_EQ(120 - 30, view_.Find(13).top / kTwips);
  EXPECT_EQ(0 - 30, view_.Find(11).top / kTwips);
  model_.Reset();
  EXPECT_EQ(120, view_.Find(13).top / kTwips);
  EXPECT_EQ(0, view_.Find(11).top / kTwips);
  // A child added after set-up has no recorded top and stays where it was put.
  view_.children.push_back({70 * kTwips, 10 * kTwips, 14});
  model_.OnMouseWheel(-120);
  EXPECT_EQ(70, view_.Find(14).top / kTwips);
}

TEST(ContainerStore, OrderAndDefaults) {
  ContainerModel model;
  model.PaddingBottom = 0;
  model.SetEnableScroll(false);
  model.BackColor = 0x123456;
  PropertyBag bag;
  model.Save(bag);
  EXPECT_EQ((std::vector<std::string>{"BackColor", "PaddingBottom", "EnableScroll"}), bag.Names());
  ContainerModel read;
  read.Load(bag);
  EXPECT_EQ(0, read.PaddingBottom);
  EXPECT_FALSE(read.EnableScroll());
  EXPECT_EQ(154, ContainerScrollMax(150 * 15, 15, 5));
}

}  // namespace
}  // namespace nimbra::ui
