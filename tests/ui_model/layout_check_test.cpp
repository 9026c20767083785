// The check of laid-out windows: cut captions, overlaps and controls outside their parent are
// found, what a design means (a frame holding its parts, a page that scrolls) is not.
#include "ui/layout_check.h"

#include <gtest/gtest.h>

namespace nimbra::ui {
namespace {

// Runs LayoutFaults over small made-up windows and counts the faults it returns, then sends one
// dump through its text form and back. Item builds the entries: an empty parent stands for the
// window itself, and a caption width of 0 means no caption, so height and text stay empty too. A
// caption with a width is 13 pixels high unless a test changes it. The cases become a LayoutDump
// with a client area of 200 by 200, and a parent's key ties an item to the frame it lies in.
LayoutItem Item(const char* key, const char* parent, Box box, int captionWidth = 0,
                const char* kind = "label") {
  LayoutItem item;
  item.key = key;
  item.kind = kind;
  item.parent = parent;
  item.box = box;
  item.captionWidth = captionWidth;
  item.captionHeight = captionWidth > 0 ? 13 : 0;
  item.caption = captionWidth > 0 ? "Text" : "";
  return item;
}

TEST(LayoutCheck, FindsWhatAReaderSeesWrong) {
  struct Case {
    const char* what;
    // A Box is left, top, width and height, so Box{180, 0, 30, 20} ends at 210 and passes the
    // window's edge at 200.
    std::vector<LayoutItem> items;
    bool scrollsDown;
    size_t faults;
  };
  // If it were read, this label would give two faults: its caption is 200 wide in a box of 50, and
  // it overlaps the other control of its case.
  LayoutItem hidden = Item("lblHidden", "", Box{0, 0, 50, 20}, 200);
  hidden.visible = false;
  LayoutItem scrollingFrame = Item("picFrame", "", Box{0, 0, 100, 100}, 0, "picturebox");
  scrollingFrame.scrollsDown = true;
  const Case cases[] = {
      {"a caption that fits", {Item("lblA", "", Box{0, 0, 60, 20}, 60)}, false, 0},
      {"a caption wider than its label", {Item("lblA", "", Box{0, 0, 60, 20}, 61)}, false, 1},
      {"a caption taller than its label",
       {[] {
         // Item gives captions a height of 13, which fits the box of 20, so the height is raised
         // afterwards.
         LayoutItem tall = Item("lblA", "", Box{0, 0, 60, 20}, 40);
         tall.captionHeight = 26;
         return tall;
       }()},
       false,
       1},
      {"side by side, touching",
       {Item("a", "", Box{0, 0, 50, 20}), Item("b", "", Box{50, 0, 50, 20})},
       false,
       0},
      {"one running into the next",
       {Item("a", "", Box{0, 0, 51, 20}), Item("b", "", Box{50, 0, 50, 20})},
       false,
       1},
      {"a frame holding a picture",
       {Item("fl", "", Box{0, 0, 100, 50}), Item("pic", "", Box{10, 10, 20, 20})},
       false,
       0},
      {"siblings of different parents",
       {Item("pic", "", Box{0, 0, 100, 100}, 0, "picturebox"), Item("a", "pic", Box{0, 0, 50, 20}),
        Item("b", "", Box{150, 0, 50, 20})},
       false,
       0},
      {"a hidden control is not read", {hidden, Item("b", "", Box{10, 0, 50, 20})}, false, 0},
      {"past the window's right edge", {Item("a", "", Box{180, 0, 30, 20})}, false, 1},
      {"below the window's bottom", {Item("a", "", Box{0, 190, 30, 20})}, false, 1},
      {"below the bottom of a window that scrolls", {Item("a", "", Box{0, 190, 30, 20})}, true, 0},
      {"past the right edge of a window that scrolls down only",
       {Item("a", "", Box{180, 0, 30, 20})},
       true,
       1},
      {"past the right edge of its frame",
       {scrollingFrame, Item("a", "picFrame", Box{90, 0, 20, 20})},
       false,
       1},
      {"below the bottom of a frame that scrolls",
       {scrollingFrame, Item("a", "picFrame", Box{0, 90, 20, 20})},
       false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayoutDump dump;
    dump.window = "frmTest";
    dump.clientWidth = 200;
    dump.clientHeight = 200;
    dump.scrollsDown = c.scrollsDown;
    dump.items = c.items;
    const std::vector<std::string> faults = LayoutFaults(dump);
    // The first fault is printed to explain a wrong count; front() must not be called on an empty
    // list.
    EXPECT_EQ(c.faults, faults.size()) << (faults.empty() ? "" : faults.front());
  }
}

TEST(LayoutCheck, ReadsWhatItWrote) {
  LayoutDump dump;
  dump.window = "page3";
  dump.clientWidth = 470;
  dump.clientHeight = 220;
  dump.scrollsDown = true;
  LayoutItem item = Item("lblGen(15)", "picFrame", Box{-3, 40, 120, 18}, 131, "label");
  item.caption = "(56 symbols\tmaximum)";
  item.scrollsAcross = true;
  dump.items = {item};
  // The foreign line at the end must be skipped without adding an item or spoiling those already
  // read.
  const LayoutDump read = ParseLayoutDump(FormatLayoutDump(dump) + "a line of something else\n");
  EXPECT_EQ("page3", read.window);
  EXPECT_EQ(470, read.clientWidth);
  EXPECT_TRUE(read.scrollsDown);
  EXPECT_FALSE(read.scrollsAcross);
  // Stops the test when nothing was read, since front() below needs an item.
  ASSERT_EQ(1u, read.items.size());
  const LayoutItem& back = read.items.front();
  EXPECT_EQ("lblGen(15)", back.key);
  EXPECT_EQ("picFrame", back.parent);
  EXPECT_EQ((Box{-3, 40, 120, 18}), back.box);
  EXPECT_EQ(131, back.captionWidth);
  EXPECT_TRUE(back.scrollsAcross);
  EXPECT_FALSE(back.scrollsDown);
  // A tab inside a caption cannot split its line.
  EXPECT_EQ("(56 symbols maximum)", back.caption);
  // The one fault is the caption, 131 wide in a box of 120. The left edge of -3 adds none here,
  // where the parent picFrame is not in the dump.
  EXPECT_EQ(1u, LayoutFaults(read).size());
}

}  // namespace
}  // namespace nimbra::ui
