// The language list, the change of language and the re-alignment of the pages.
#include "lang/language_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/hot_key_lists.h"
#include "lang/realignment.h"
#include "tests/lang/language_fixture.h"

namespace nimbra {
namespace {

class LanguageListTest : public test::LanguageTest {
 protected:
  void PutLanguages() {
    PutData("Lang\\default.lng",
            "[Info]\nLanguage=English\n[frmMain]\nfbBar(0)=Windows\nfbBar(1)=Internet Explorer\n"
            "lblOpt(0)=- Language:\nflHeader.tooltip=Page title\n");
    PutData("Lang\\deutsch.lng",
            "[Info]\nLanguage=Deutsch\nCharset=ANSI_CHARSET\nTipsSubDir=Deutsch\n"
            "[Strings]\nPage_Windows=Windows-Spuren entfernen\nMinimize=Minimieren\n"
            "Key_None=[keine]\n"
            "[frmMain]\nfbBar(0)=Windows\nfbBar(1)=Internet Explorer\n"
            "lblOpt(0)=- Sprache der Oberfl\xE4"
            "che:\n");
    PutData("Lang\\plain.lng", "[Strings]\nReady=Ready\n");
    PutData("Lang\\notes.txt", "[Info]\nLanguage=Not a language\n");
    sys().CreateFolder(root() + "Data\\Lang\\folder.lng");
  }
  int IndexOf(const LanguageList& list, const std::string& name) {
    const auto found = std::find(list.names.begin(), list.names.end(), name);
    return found == list.names.end() ? -1 : static_cast<int>(found - list.names.begin());
  }
};

TEST_F(LanguageListTest, ListsLanguageFilesByTheirNames) {
  PutLanguages();
  program().settings.LanguageFile = LangPath("deutsch.lng");
  const LanguageList list = ListLanguages(program());
  const Localisation& state = program().localisation;
  std::vector<std::string> names = list.names;
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"Deutsch", "English", "plain"}), names);
  ASSERT_EQ(list.names.size(), state.LanguagePaths.size());
  EXPECT_EQ(LangPath("plain.lng"), state.LanguagePaths[IndexOf(list, "plain")]);
  EXPECT_EQ(IndexOf(list, "Deutsch"), list.selected);
  EXPECT_EQ(list.selected, state.CurrentLanguageIndex);
  EXPECT_FALSE(state.LanguageListFilling);
}

TEST_F(LanguageListTest, MissingLanguageFolderGivesAnEmptyList) {
  const LanguageList list = ListLanguages(program());
  EXPECT_TRUE(list.names.empty());
  EXPECT_EQ(-1, list.selected);
  EXPECT_TRUE(program().localisation.LanguagePaths.empty());
}

// The main window's controls that a language change touches.
struct MainWindow {
  MemoryControlTable table{"frmMain"};
  MainWindow() {
    // There are more buttons than pages with a description, so that the test can see that only
    // buttons 0 to 7 get a tooltip.
    for (int i = 0; i <= 10; ++i) table.AddElement("fbBar", i, ControlKind::kLabel);
    table.AddElement("lblOpt", 0, ControlKind::kLabel).Place(100, 900);
    table.Add("cmbLang", ControlKind::kListBox).Place(1100, 2000);
    table.Add("flHeader", ControlKind::kLabel);
    table.Add("flDescr", ControlKind::kLabel);
    table.Add("mnuTrayShow", ControlKind::kMenu);
  }
};

TEST_F(LanguageListTest, ChangingTheLanguageRelabelsTheMainWindowInOneCall) {
  PutLanguages();
  program().settings.WashKey = HotKeySetting{11, true, false, false};  // Shift+F12
  FillKeyLists(program(), false);
  SetHotKeyModifier(program(), HotKeyKind::kWash, Modifier::kCtrl, true);  // not saved yet
  const LanguageList list = ListLanguages(program());
  MainWindow main;
  std::array<KeyListState, 3> shown;
  bool deleteModesSelected = false;
  InterfaceHooks hooks;
  hooks.showKeyLists = [&](const std::array<KeyListState, 3>& lists) { shown = lists; };
  hooks.reselectDeleteModes = [&] { deleteModesSelected = true; };
  ReloadInterface(program(), main.table, hooks);
  EXPECT_EQ("Windows", main.table.At("flHeader").caption());
  EXPECT_EQ(1u, program().localisation.MainTooltips.size());
  const size_t tooltipsBefore = main.table.Tooltips().size();

  ChangeLanguage(program(), main.table, IndexOf(list, "Deutsch"), hooks);

  EXPECT_EQ("Windows", main.table.At("fbBar", 0).caption());
  EXPECT_EQ(0, main.table.At("fbBar", 0).charset());
  EXPECT_EQ("Windows", main.table.At("flHeader").caption());
  EXPECT_EQ("Windows-Spuren entfernen", main.table.At("flDescr").caption());
  EXPECT_EQ("Minimieren", main.table.At("mnuTrayShow").caption());
  // The language box sits 7 pixels (of 15 twips) right of its label.
  EXPECT_EQ(100 + 900 + 105, main.table.At("cmbLang").left());
  // Page buttons 0 to 7 got the new page descriptions as tooltips.
  const auto& tooltips = main.table.Tooltips();
  ASSERT_EQ(tooltipsBefore + 8, tooltips.size());
  EXPECT_EQ(main.table.At("fbBar", 0).TooltipWindow(), tooltips[tooltipsBefore].first);
  EXPECT_EQ("Windows-Spuren entfernen", tooltips[tooltipsBefore].second);

  const Localisation& state = program().localisation;
  EXPECT_EQ(LangPath("deutsch.lng"), program().settings.LanguageFile);
  EXPECT_EQ(IndexOf(list, "Deutsch"), state.CurrentLanguageIndex);
  EXPECT_EQ(program().values.DataFolder + "Help\\Deutsch\\", state.TipsFolder);
  EXPECT_TRUE(state.MainTooltips.empty());  // the old language's tooltips are gone
  EXPECT_EQ("Windows-Spuren entfernen", program().strings.Text("Page_Windows"));

  // The key lists were refilled in the new language and keep the session's combination.
  EXPECT_EQ("[keine]", shown[0].entries.back().text);
  EXPECT_EQ(11, shown[0].position);
  EXPECT_TRUE(shown[0].shift);
  EXPECT_TRUE(shown[0].ctrl);
  EXPECT_EQ((HotKeyCombination{123, 1, 1, 0}), program().hotKeys.WashHotKey);
  EXPECT_TRUE(deleteModesSelected);
}

// A settings file naming a language file that is gone: no entry is the language in use, so the
// first one can be picked like the others.
TEST_F(LanguageListTest, AMissingLanguageInUseLeavesEveryEntryPickable) {
  PutLanguages();
  program().settings.LanguageFile = LangPath("gone.lng");
  const LanguageList list = ListLanguages(program());
  EXPECT_EQ(-1, list.selected);
  MainWindow main;
  ChangeLanguage(program(), main.table, 0, {});
  EXPECT_EQ(program().localisation.LanguagePaths[0], program().settings.LanguageFile);
  EXPECT_EQ(0, program().localisation.CurrentLanguageIndex);
}

TEST_F(LanguageListTest, PickingTheLanguageInUseOrFillingTheListChangesNothing) {
  PutLanguages();
  const LanguageList list = ListLanguages(program());
  MainWindow main;
  const int english = IndexOf(list, "English");
  const int deutsch = IndexOf(list, "Deutsch");
  ASSERT_EQ(english, program().localisation.CurrentLanguageIndex);
  ChangeLanguage(program(), main.table, english, {});
  // No language has been applied to this table yet, so an empty caption shows that the call
  // returned before any relabelling.
  EXPECT_EQ("", main.table.At("fbBar", 0).caption());

  // While the list is being filled, a selection only moves the current index. The language file in
  // the settings and the captions stay as they were.
  program().localisation.LanguageListFilling = true;
  ChangeLanguage(program(), main.table, deutsch, {});
  EXPECT_EQ(deutsch, program().localisation.CurrentLanguageIndex);
  EXPECT_EQ(LangPath("default.lng"), program().settings.LanguageFile);
  EXPECT_EQ("", main.table.At("fbBar", 0).caption());
}

TEST_F(LanguageListTest, ReloadingShowsTheCurrentPageAndKeepsTheMainTooltips) {
  PutLanguages();
  MainWindow main;
  InterfaceHooks hooks;
  // Page 1 takes its header from the caption of fbBar(1). The English test file has no [Strings]
  // section, so the description is the built-in default.
  hooks.currentPage = 1;
  bool autorunRenamed = false;
  hooks.refreshAutorunNames = [&] { autorunRenamed = true; };
  ReloadInterface(program(), main.table, hooks);
  EXPECT_EQ("Internet Explorer", main.table.At("flHeader").caption());
  EXPECT_EQ("Erase Internet Explorer tracks and customize settings",
            main.table.At("flDescr").caption());
  ASSERT_EQ(1u, program().localisation.MainTooltips.size());
  EXPECT_EQ(main.table.At("flHeader").TooltipWindow(),
            program().localisation.MainTooltips[0].window);
  EXPECT_TRUE(autorunRenamed);

  // Page 8 names no page: the header and description keep what they show.
  hooks.currentPage = 8;
  // The language file gives flHeader only a tooltip and no caption, so this text could be replaced
  // only by the page header step.
  main.table.At("flHeader").SetCaption("kept");
  ReloadInterface(program(), main.table, hooks);
  EXPECT_EQ("kept", main.table.At("flHeader").caption());
}

TEST(ReAlignmentTest, ControlsMoveRightOfTheWidestLabel) {
  MemoryControlTable main("frmMain");
  // An index below zero adds a single control, any other an element of a control array.
  const auto place = [&](const char* name, int index, int left, int width) {
    (index < 0 ? main.Add(name, ControlKind::kLabel)
               : main.AddElement(name, index, ControlKind::kLabel))
        .Place(left, width);
  };
  place("lblOpt", 9, 2000, 1000);
  place("txtAutClDelay", -1, 0, 500);
  place("lblOpt", 0, 100, 600);
  // The label before it ends at 100 + 600 = 700, so the box moves to 700 + 105 = 805 and then ends
  // at 2805. The password label ends at 2100, so both buttons go to 2805 + 105 = 2910. This works
  // only if the language box is moved before the buttons.
  place("cmbLang", -1, 0, 2000);
  place("lblOpt", 1, 100, 2000);
  place("fbRefreshLang", -1, 0, 300);
  place("fbPassw", -1, 0, 300);
  // The widths are 1000, 2000 and 3000, so the widest label ends at 3100 and the boxes share the
  // left edge 3205.
  for (int i = 6; i <= 8; ++i) place("lblOpt", i, 100, 1000 * (i - 5));
  for (int i = 0; i <= 2; ++i) place("cmbOptDel", i, 0, 900);
  // The two labels end at 1600 and 2600, so both password boxes move to 2600 + 105 = 2705. The
  // note beside them then goes to 2705 + 3000 + 105 = 5810.
  place("lblGen", 13, 100, 1500);
  place("lblGen", 14, 100, 2500);
  place("txtCrPass", 0, 0, 3000);
  place("txtCrPass", 1, 0, 3000);
  place("lblGen", 15, 0, 1200);
  place("txtWipe", 0, 0, 100);  // its labels are missing: it stays
  // The second argument is the number of twips in a pixel. The gaps are counted in pixels, so 7
  // pixels make 105 twips and 5 make 75.
  ReAlignPages(main, 15);

  const std::pair<MemoryControl*, int> expected[] = {
      {&main.At("txtAutClDelay"), 2000 + 1000 + 5 * 15},
      {&main.At("cmbLang"), 100 + 600 + 7 * 15},
      // The larger of the moved language box's and the password label's right edges.
      {&main.At("fbRefreshLang"), 805 + 2000 + 7 * 15},
      {&main.At("fbPassw"), 805 + 2000 + 7 * 15},
      {&main.At("cmbOptDel", 1), 100 + 3000 + 7 * 15},
      {&main.At("txtCrPass", 0), 100 + 2500 + 7 * 15},
      // The note follows the password box it was moved beside.
      {&main.At("lblGen", 15), 2705 + 3000 + 7 * 15},
      {&main.At("txtWipe", 0), 0},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(expected[i].second, expected[i].first->left()) << i;
  }
}

// A translated label longer than its design width: the label grows to its caption and the
// field beside it moves past the caption's end; a caption that fits leaves the width alone.
TEST(ReAlignmentTest, LabelsTakeTheWidthTheirCaptionNeeds) {
  struct Case {
    int captionWidth;  // twips
    int labelWidth;
    int fieldLeft;
  };
  const Case cases[] = {
      {1800, 1800, 100 + 1800 + 7 * 15},  // "Passwortbest\xC3\xA4tigung:" needs more than designed
      {900, 1400, 100 + 1400 + 7 * 15},   // "Password:" fits
      {-1, 1400, 100 + 1400 + 7 * 15},    // nothing measured
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.captionWidth);
    MemoryControlTable main("frmMain");
    MemoryControl& label = main.AddElement("lblGen", 13, ControlKind::kLabel);
    label.Place(100, 1400);
    if (c.captionWidth >= 0) label.SetCaptionWidth(c.captionWidth);
    main.AddElement("txtCrPass", 0, ControlKind::kTextBox).Place(0, 3000);
    ReAlignPages(main, 15);
    EXPECT_EQ(c.labelWidth, label.width());
    EXPECT_EQ(c.fieldLeft, main.At("txtCrPass", 0).left());
  }
  // The bar's buttons grow to "Verschl\xC3\xBCsseln" too; the layout puts them side by side.
  MemoryControlTable main("frmMain");
  MemoryControl& encrypt = main.Add("fbEncrypt", ControlKind::kLabel);
  encrypt.Place(5565, 1125);
  encrypt.SetCaptionWidth(1400);
  MemoryControl& decrypt = main.Add("fbDecrypt", ControlKind::kLabel);
  decrypt.Place(6765, 1125);
  decrypt.SetCaptionWidth(1000);
  ReAlignPages(main, 15);
  EXPECT_EQ(1400, encrypt.width());
  EXPECT_EQ(1125, decrypt.width());
}

}  // namespace
}  // namespace nimbra
