// Window entries applied to a table of named controls.
#include "lang/window_entries.h"

#include <gtest/gtest.h>

#include <functional>

namespace nimbra {
namespace {

// A small window: a control array of buttons and one of check boxes, single controls of each
// kind, and a menu entry.
struct SampleWindow {
  MemoryControlTable table{"frmMain"};
  // The names fbBar, chWindows and cmbOptDel are control arrays and need an index in an entry,
  // even cmbOptDel with its one element. The controls made with Add are single and are addressed
  // without one.
  SampleWindow() {
    for (int i = 0; i < 3; ++i) {
      table.AddElement("fbBar", i, ControlKind::kLabel);
      table.AddElement("chWindows", i, ControlKind::kLabel);
    }
    table.AddElement("cmbOptDel", 0, ControlKind::kListBox);
    table.Add("flHeader", ControlKind::kLabel);
    table.Add("txtName", ControlKind::kTextBox);
    table.Add("mnuTrayShow", ControlKind::kMenu);
  }
  // The language passed here supplies the placeholders: %lang becomes Deutsch and %charset becomes
  // 204. The same 204 is the character set that a caption brings along. Tooltips are handed back
  // only when a list is given.
  void Apply(const std::vector<std::string>& lines, std::vector<LanguageTooltip>* kept = nullptr) {
    ApplyWindowEntries(table, lines, LanguageInfo{"Deutsch", 204}, kept);
  }
};

TEST(WindowEntriesTest, EntriesReachTheirTargetsWithTheirPlaceholders) {
  using Check = std::function<void(SampleWindow&)>;
  struct Case {
    const char* entry;
    Check check;
  };
  // Both helpers return a check that runs later, so they capture their arguments by value. A
  // negative index selects a single control, any other one an element of an array.
  const auto caption = [](const char* name, int index, std::string expected) {
    return [=](SampleWindow& w) {
      MemoryControl& c = index < 0 ? w.table.At(name) : w.table.At(name, index);
      EXPECT_EQ(expected, c.caption());
    };
  };
  // Expects one value for each of the three elements. -1 is what a control reports while no entry
  // has set its character set.
  const auto charsets = [](const char* name, std::vector<int> expected) {
    return [=](SampleWindow& w) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(expected[i], w.table.At(name, i).charset()) << i;
    };
  };
  // Names and properties match without regard to case or surrounding blanks, and a missing
  // property means the caption. Fractional indexes are rounded with halves to even, so 1.6 gives 2
  // and 0.5 gives 0. The first equals sign ends the target, so "a=b" stays whole as a value.
  // %index is empty for a single control, and \n is not expanded here.
  const Case cases[] = {
      {"fbbar(0)=Windows", caption("fbBar", 0, "Windows")},
      {"FBBAR(1).Caption=Internet", caption("fbBar", 1, "Internet")},
      {" fbBar ( 2 ) . _default =Padded", caption("fbBar", 2, "Padded")},
      {"fbBar(1.6)=Rounded", caption("fbBar", 2, "Rounded")},
      {"fbBar(0.5)=Half to even", caption("fbBar", 0, "Half to even")},
      {"fbBar(2)=Button %index", caption("fbBar", 2, "Button 2")},
      {"flHeader=%lang (%charset)", caption("flHeader", -1, "Deutsch (204)")},
      {"flHeader=%index", caption("flHeader", -1, "")},
      {"flHeader=two\\nwords", caption("flHeader", -1, "two\\nwords")},
      {"flHeader=a=b", caption("flHeader", -1, "a=b")},
      {"chWindows(all).charset=161", charsets("chWindows", {161, 161, 161})},
      {"chWindows().charset=177", charsets("chWindows", {177, 177, 177})},
      {"chWindows(1).charset=186x", charsets("chWindows", {-1, 186, -1})},
      {"chWindows(all)=Box %index",
       [](SampleWindow& w) {
         // With "all" the placeholder is filled in for each element separately, so the captions
         // end in 0, 1 and 2.
         for (int i = 0; i < 3; ++i)
           EXPECT_EQ("Box " + std::to_string(i), w.table.At("chWindows", i).caption());
       }},
      // A caption brings the language's character set, except on a menu entry.
      {"fbBar(0)=x", charsets("fbBar", {204, -1, -1})},
      {"mnuTrayShow=Zeigen",
       [](SampleWindow& w) {
         EXPECT_EQ("Zeigen", w.table.At("mnuTrayShow").caption());
         EXPECT_EQ(-1, w.table.At("mnuTrayShow").charset());
       }},
      {".caption=Nimbra %lang",
       [](SampleWindow& w) { EXPECT_EQ("Nimbra Deutsch", w.table.Window().caption()); }},
      {"cmbOptDel(0).list=Simple;Wipe;To the Recycle Bin",
       [](SampleWindow& w) {
         EXPECT_EQ((std::vector<std::string>{"Simple", "Wipe", "To the Recycle Bin"}),
                   w.table.At("cmbOptDel", 0).list());
       }},
      {"cmbOptDel(0).list=a%scolonb;;c",
       [](SampleWindow& w) {
         // The list is split at the semicolons before %scolon is replaced. In the other order
         // "a%scolonb;;c" would give four items instead of "a;b", an empty one and "c".
         EXPECT_EQ((std::vector<std::string>{"a;b", "", "c"}), w.table.At("cmbOptDel", 0).list());
       }},
      {"cmbOptDel(0).list=",
       [](SampleWindow& w) { EXPECT_TRUE(w.table.At("cmbOptDel", 0).list().empty()); }},
      {"flHeader.tooltip=Hint for %lang",
       [](SampleWindow& w) {
         // A tooltip is registered against the control's tooltip window, so both that window and
         // the finished text are compared.
         ASSERT_EQ(1u, w.table.Tooltips().size());
         EXPECT_EQ(w.table.At("flHeader").TooltipWindow(), w.table.Tooltips()[0].first);
         EXPECT_EQ("Hint for Deutsch", w.table.Tooltips()[0].second);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Each entry gets a fresh window, so captions and character sets can't carry over from the row
    // before.
    SampleWindow window;
    // The list starts with an item, so that the row with an empty list value shows the old items
    // being cleared. On an empty list that row would prove nothing.
    window.table.At("cmbOptDel", 0).SetList({"design"});
    window.Apply({c.entry});
    c.check(window);
  }
}

// The entries before the last one each fail in a different way: a comment, no equals sign, an
// unknown name, a bad or misplaced index, or a property the control lacks. The last is valid and
// must still be applied, so a bad entry may not end the loop.
TEST(WindowEntriesTest, EntriesThatNameNothingAreSkippedAndTheRestApplies) {
  SampleWindow window;
  window.Apply({
      "; fbBar(0)=comment",
      "fbBar(0)",
      "unknown=x",
      "fbBar(9)=no such element",
      "fbBar=array without index",
      "flHeader(0)=single control with index",
      "(0).caption=no name",
      "fbBar(x)=not a number",
      "fbBar(1=unclosed",
      "txtName.caption=a text box has no caption",
      "txtName.list=nor a list",
      "flHeader.bogus=unknown property",
      "mnuTrayShow.charset=204",
      "mnuTrayShow.tooltip=a menu entry has no window",
      "fbBar(2).caption=applied",
  });
  // Only elements 0 and 1 must stay empty, because element 2 is the target of the valid last
  // entry.
  for (int i = 0; i < 2; ++i) EXPECT_EQ("", window.table.At("fbBar", i).caption()) << i;
  EXPECT_EQ("applied", window.table.At("fbBar", 2).caption());
  EXPECT_EQ("", window.table.At("flHeader").caption());
  // A refused caption must not bring the language's character set either, so the text box still
  // reports -1.
  EXPECT_EQ(-1, window.table.At("txtName").charset());
  EXPECT_EQ(-1, window.table.At("mnuTrayShow").charset());
  EXPECT_TRUE(window.table.Tooltips().empty());
}

TEST(WindowEntriesTest, TooltipsAreKeptOnlyWhenAsked) {
  SampleWindow window;
  std::vector<LanguageTooltip> kept;
  // The first entry adds one tooltip and the second adds one for each of the three elements, which
  // makes four. The last of them belongs to element 2, so its text is "#2".
  window.Apply({"fbBar(1).tooltip=one", "fbBar(all).tooltip=#%index"}, &kept);
  ASSERT_EQ(4u, kept.size());
  EXPECT_EQ(window.table.At("fbBar", 1).TooltipWindow(), kept[0].window);
  EXPECT_EQ("#2", kept[3].text);
  // Without a list the tooltip still reaches the control table, which now has five, while the list
  // from the earlier call stays at four.
  window.Apply({"flHeader.tooltip=not kept"});
  EXPECT_EQ(4u, kept.size());
  EXPECT_EQ(5u, window.table.Tooltips().size());
}

// A known name is matched without regard to case or outer blanks. Otherwise the leading digits
// count, so "12 apples" gives 12, and text with neither gives 0. "ANSI" without the _CHARSET
// ending is no known name and also ends up at 0.
TEST(WindowEntriesTest, CharsetNamesAndNumbers) {
  const std::pair<const char*, int> cases[] = {
      {"RUSSIAN_CHARSET", 204},
      {"russian_charset", 204},
      {"204", 204},
      {" Greek_Charset ", 161},
      {"DEFAULT_CHARSET", 1},
      {"SHIFTJIS_CHARSET", 128},
      {"OEM_CHARSET", 255},
      {"no such charset", 0},
      {"", 0},
      {"12 apples", 12},
      {"ANSI", 0},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(number, CharsetNumber(text)) << text;
}

}  // namespace
}  // namespace nimbra
