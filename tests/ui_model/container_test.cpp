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
  };
  std::vector<Child> children;
  int height = 0;  // pixels
  int max = 0, page = 0, position = 0;
  bool shown = false;
  int updates = 0;

  int OwnHeight() override { return height * kTwips; }
  int ChildCount() override { return static_cast<int>(children.size()); }
  int ChildTop(int i) override { return children[static_cast<size_t>(i)].top; }
  int ChildHeight(int i) override { return children[static_cast<size_t>(i)].height; }
  void SetChildTop(int i, int top) override { children[static_cast<size_t>(i)].top = top; }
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
    view_.children = {{0, 20 * kTwips}, {60 * kTwips, 30 * kTwips}, {120 * kTwips, 30 * kTwips}};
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
  EXPECT_EQ((std::vector<int>{0, 900, 1800}), model_.tags());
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

TEST_F(ContainerTest, ResetPutsChildrenBackButKeepsThePositions) {
  model_.InitContainer(kTwips);
  model_.OnMouseWheel(-120);
  model_.Reset();
  EXPECT_EQ(0, view_.position);
  EXPECT_EQ(120, Top(2));
  EXPECT_EQ(15, model_.scrollPosition());
  EXPECT_EQ(15, model_.appliedPosition());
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
