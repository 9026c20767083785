// The string table read from the language file in use.
#include "lang/language_file.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "lang/window_entries.h"
#include "tests/backend.h"
#include "tests/lang/language_fixture.h"

namespace nimbra {
namespace {

class LanguageFileTest : public test::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    program_ = std::make_unique<Program>(sys());
    program_->settings.LanguageFile = root() + "test.lng";
    DecodeLanguageFiles(*program_);
  }
  std::unique_ptr<Program> program_;
};

TEST_F(LanguageFileTest, EachFileIsReadInTheCodePageItsCharsetNames) {
  // "Russkij", "Gotovo" and "Sovet" in Windows-1251, which Windows-1252 reads as Latin letters.
  const std::string cyrillic =
      "Language=\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n[Strings]\r\nReady=\xC3\xEE\xF2\xEE\xE2\xEE\r\n"
      "[frmTip]\r\n.caption=\xD1\xEE\xE2\xE5\xF2\r\n";
  struct Case {
    const char* charset;
    std::string bytes;
    const char* name;
    const char* ready;
  };
  const Case cases[] = {
      {"RUSSIAN_CHARSET", cyrillic, "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9",
       "\xD0\x93\xD0\xBE\xD1\x82\xD0\xBE\xD0\xB2\xD0\xBE"},
      {"204", cyrillic, "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9",
       "\xD0\x93\xD0\xBE\xD1\x82\xD0\xBE\xD0\xB2\xD0\xBE"},
      // The default set is the system's code page, Windows-1252 on both backends here.
      {"DEFAULT_CHARSET", "Language=Fran\xE7\x61is\r\n[Strings]\r\nReady=Pr\xEAt\r\n", "Fran\xC3\xA7\x61is",
       "Pr\xC3\xAAt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charset);
    const std::string name = std::string(c.charset) + ".lng";
    PutFile(name, std::string("[Info]\r\nCharset=") + c.charset + "\r\n" + c.bytes);
    program_->settings.LanguageFile = root() + name;
    LoadStrings(*program_);
    LoadLanguageInfo(*program_);
    EXPECT_EQ(c.ready, program_->strings.Text("Ready"));
    EXPECT_EQ(c.name, program_->localisation.LanguageName);
  }
  MemoryControlTable tip("frmTip");
  program_->settings.LanguageFile = root() + "RUSSIAN_CHARSET.lng";
  ApplyLanguage(*program_, tip);
  EXPECT_EQ("\xD0\xA1\xD0\xBE\xD0\xB2\xD0\xB5\xD1\x82", tip.Window().caption());
}

TEST_F(LanguageFileTest, StringsComeFromTheFileWithDefaultsForTheRest) {
  PutFile("test.lng",
          "[Info]\r\nLanguage=Test\r\n[Strings]\r\nready = Bereit \r\nWorking=\r\n"
          "Start=Two\\nlines \\\\ and \\t\r\nWash_OK=Fine\r\n[frmMain]\r\nStart=not a string\r\n");
  LoadStrings(*program_);
  const StringTable& strings = program_->strings;
  EXPECT_EQ("Bereit", strings.Text("Ready"));        // names without case, values trimmed
  EXPECT_EQ("Working...", strings.Text("Working"));  // an empty value gives the default
  EXPECT_EQ("Two\r\nlines \\ and \\t", strings.Text("Start"));
  EXPECT_EQ("Fine", strings.Text("Wash_OK"));
  EXPECT_EQ("Minimize", strings.Text("Minimize"));
}

TEST_F(LanguageFileTest, MissingFileGivesTheDefaultsAndWashTextsReloadAlone) {
  LoadStrings(*program_);
  EXPECT_EQ("Program has started", program_->strings.Text("Start"));
  // Both values are new in the file, but LoadWashStrings takes over Wash_OK alone, so Start keeps
  // the default from the earlier LoadStrings.
  PutFile("test.lng", "[Strings]\r\nStart=Gestartet\r\nWash_OK=Gut\r\n");
  LoadWashStrings(*program_);
  EXPECT_EQ("Gut", program_->strings.Text("Wash_OK"));
  EXPECT_EQ("Program has started", program_->strings.Text("Start"));
}

using ApplyLanguageTest = test::LanguageTest;

TEST_F(ApplyLanguageTest, AppliesTheWindowSectionWithTheLanguageInfo) {
  // Only the first "=" of an entry separates name and value, so the caption keeps its own "=", and
  // %lang is replaced by the Language value. The charset name is matched without case and gives
  // 204. The subfolder reaches the file as de\\html and ends up as de\html.
  PutData("Lang\\default.lng",
          "[Info]\nLanguage=Deutsch\nCharset=russian_charset\nHelpSubDir=de\\\\html\n"
          "[frmTip]\n.caption=Tipp = Hinweis (%lang)\nchbShowTips=Tipps beim Start zeigen\n"
          "chbShowTips.tooltip=not kept\n[frmMain]\nflHeader.tooltip=kept\n");
  MemoryControlTable tip("frmTip");
  tip.Add("chbShowTips", ControlKind::kLabel);
  ApplyLanguage(program(), tip);
  EXPECT_EQ("Tipp = Hinweis (Deutsch)", tip.Window().caption());
  EXPECT_EQ(204, tip.At("chbShowTips").charset());
  EXPECT_EQ(204, program().localisation.LanguageCharset);
  EXPECT_FALSE(program().localisation.Localising);
  // Tooltips are kept for frmMain only: the one in the frmTip section leaves the list empty, while
  // the one applied to flHeader below is stored.
  EXPECT_TRUE(program().localisation.MainTooltips.empty());

  MemoryControlTable main("frmMain");
  main.Add("flHeader", ControlKind::kLabel);
  ApplyLanguage(program(), main);
  ASSERT_EQ(1u, program().localisation.MainTooltips.size());
  EXPECT_EQ("kept", program().localisation.MainTooltips[0].text);

  UpdateHelpFolders(program());
  EXPECT_EQ(program().values.DataFolder + "Help\\de\\html\\", program().localisation.HelpFolder);
  // Without a TipsSubDir entry the tips stay directly in the Help folder, whatever HelpSubDir
  // says.
  EXPECT_EQ(program().values.DataFolder + "Help\\", program().localisation.TipsFolder);
}

TEST_F(ApplyLanguageTest, MissingFileOrSectionLeavesTheDesignAndTheDefaults) {
  MemoryControlTable about("frmAbout");
  about.Window().SetCaption("About...");
  ApplyLanguage(program(), about);  // no file at all
  PutData("Lang\\default.lng", "[Strings]\nReady=Bereit\n[frmTip]\n.caption=Tipp\n");
  ApplyLanguage(program(), about);  // no section for this window
  EXPECT_EQ("About...", about.Window().caption());
  // A window without a section is not touched at all and still reports -1, whereas frmTip, which
  // has one, gets the default charset although the file names none.
  EXPECT_EQ(-1, about.Window().charset());

  MemoryControlTable tip("frmTip");
  ApplyLanguage(program(), tip);
  EXPECT_EQ("default", program().localisation.LanguageName);  // the file name without extension
  EXPECT_EQ(kDefaultCharset, tip.Window().charset());
}

TEST_F(ApplyLanguageTest, AnOverlongSectionIsAppliedUpToItsLastCompleteEntry) {
  // Entries of 99 characters plus their separator: 327 fit the buffer whole, the 328th is cut.
  std::string section = "[frmMain]\n";
  MemoryControlTable main("frmMain");
  for (int i = 0; i < 400; ++i) {
    char name[16];
    // "lbl(000)=" has 9 characters and the value 90. With separators, 327 entries take 32,700
    // characters and the 328th would end at 32,800, so index 326 is the last one applied and 327
    // the first one left out.
    std::snprintf(name, sizeof(name), "lbl(%03d)=", i);
    section += name + std::string(90, 'x') + "\n";
    main.AddElement("lbl", i, ControlKind::kLabel);
  }
  PutData("Lang\\default.lng", section);
  ApplyLanguage(program(), main);
  EXPECT_EQ(std::string(90, 'x'), main.At("lbl", 326).caption());
  EXPECT_EQ("", main.At("lbl", 327).caption());
  EXPECT_EQ("", main.At("lbl", 399).caption());
}

TEST(CompleteEntriesTest, OnlyACutLastEntryIsDropped) {
  const std::vector<std::string> whole = {"a=1", "b=22", "c=3"};
  EXPECT_EQ(whole, CompleteEntries(whole, whole));
  // The last entry read is "b=2" where the whole section has "b=22", so it was cut and goes. In
  // the next case "b=22" is complete and stays, although "c=3" is absent after it.
  EXPECT_EQ((std::vector<std::string>{"a=1"}), CompleteEntries({"a=1", "b=2"}, whole));
  EXPECT_EQ((std::vector<std::string>{"a=1", "b=22"}), CompleteEntries({"a=1", "b=22"}, whole));
  EXPECT_TRUE(CompleteEntries({}, whole).empty());
}

}  // namespace
}  // namespace nimbra
