// The settings file: defaults, read rules, the order it is written in, and the list files.
#include "app/settings.h"

#include <gtest/gtest.h>

#include "app/file_io.h"
#include "app/file_search.h"
#include "app/program.h"
#include "app/startup.h"
#include "app/text.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

// Builds a Program by hand on top of SystemTest, filling in the values a start-up would compute.
// SettingsFile is root() + "nimbra.ini", the same file WriteSettings fills and the save tests read
// back, so the two names must stay in step.
class SettingsTest : public test::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    program_ = std::make_unique<Program>(sys());
    ProgramValues& v = program_->values;
    v.ProgramFolder = root();
    v.ProgramBaseName = "nimbra";
    v.DataFolder = root() + "Data\\";
    v.SettingsFile = root() + "nimbra.ini";
    // LangFolder is derived from DataFolder, so DataFolder has to be set first.
    v.LangFolder = v.DataFolder + "Lang\\";
    v.VersionText = "1.00.425";
    v.ProgramCommand = "\"" + root() + "nimbra.exe\"";
    // SaveScriptSelection writes its file into this folder, so it has to exist before the tests
    // run.
    sys().CreateFolder(root() + "Data");
  }
  // Cleans up while the base fixture is still set up. The result code is ignored because many
  // tests never create the value.
  void TearDown() override {
    // The program's own Run value is written to the real registry under Wine.
    sys().RegDeleteValue(kHkeyLocalMachine, kRunKey, kRunValueName);
    SystemTest::TearDown();
  }
  void WriteSettings(const std::string& text) { PutFile("nimbra.ini", text); }
  Program& program() { return *program_; }
  Settings& settings() { return program_->settings; }

 private:
  std::unique_ptr<Program> program_;
};

TEST_F(SettingsTest, MissingOrEmptyFileGivesTheDefaults) {
  for (const bool fileExists : {false, true}) {
    if (fileExists) WriteSettings("");
    program().settings = Settings();
    LoadSettings(program());
    LoadHotKeySettings(program());
    LoadDeleteModes(program(), 3);
    const Settings& s = settings();
    EXPECT_EQ(LowerCase(program().values.LangFolder) + "default.lng", s.LanguageFile);
    EXPECT_TRUE(s.Autorun);
    EXPECT_EQ(90, s.LogHeight);
    EXPECT_EQ(42, s.LogHeightPrev);
    EXPECT_FALSE(s.LogMinimize);
    EXPECT_EQ(0, s.PageIndex);
    EXPECT_EQ((std::vector<int>{100, 100, 640, 480}),
              (std::vector<int>{s.WindowX, s.WindowY, s.WindowW, s.WindowH}));
    EXPECT_TRUE(s.Tips);
    EXPECT_TRUE(s.Hide);
    EXPECT_FALSE(s.WashAutoClose);
    EXPECT_EQ("1000", s.WashAutoCloseDelay);
    // Explorer rebuilds its thumbnail cache slowly: only a user who checks it has it washed.
    for (size_t i = 0; i < s.WindowsOptions.size(); ++i) {
      EXPECT_EQ(i != kThumbnailCacheOption, s.WindowsOptions[i]) << i;
    }
    // Favorites are the user's bookmarks: only a user who checks them has them washed.
    for (size_t i = 0; i < s.IEOptions.size(); ++i) {
      EXPECT_EQ(i != kFavoritesOption, s.IEOptions[i]) << i;
    }
    for (bool option : s.OtherOptions) EXPECT_TRUE(option);
    EXPECT_TRUE(s.DeleteInput);
    EXPECT_EQ(2, s.EncryptionMethod);
    EXPECT_EQ("5", s.WipeTimes);
    EXPECT_TRUE(s.LockTransparency);
    EXPECT_EQ("25", s.LockAlpha);
    EXPECT_FALSE(s.LockScreensaver);
    EXPECT_EQ(1, s.WashDeleteMode);
    EXPECT_EQ(1, s.EncryptedDeleteMode);
    EXPECT_EQ(1, s.ScriptDeleteMode);
    EXPECT_EQ(17, s.AbortKey.position);
    EXPECT_EQ(18, s.LockKey.position);
    EXPECT_EQ(18, s.WashKey.position);
    EXPECT_FALSE(s.WashKey.shift || s.WashKey.ctrl || s.WashKey.alt);
    EXPECT_EQ("1024x768", ReadSavedResolution(program()));
    EXPECT_TRUE(ReadAutorunAddEnable(program()));
  }
}

TEST_F(SettingsTest, ReadRulesClampWrapAndUnwrapPlaceholders) {
  WriteSettings(
      "[General]\r\nlang_file=  French.LNG  \r\nAUTORUN=0\r\n"
      "[interface]\r\nPage_Index=12\r\nWindow_W=70000\r\nWindow_X=-20\r\nwindow_y=abc\r\n"
      "Log_Minimize=7\r\nWash_AutoClose_Delay=-1\r\n"
      "[Windows]\r\nOption_3=0\r\n[IE]\r\nOption_5=1\r\n[Other]\r\nOption_18=0\r\n"
      "[Wipe]\r\nTimes=0\r\n[Options:Locking]\r\nAlpha=150\r\n"
      "[Encryption]\r\nInput={none}\r\nOutput=C:\\out.enc\r\n"
      "[Options:Delete]\r\nWash=7\r\nScripts=-3\r\n"
      "[Options:Keys]\r\nwash_key=3\r\nWASH_CTRL=1\r\n");
  LoadSettings(program());
  LoadHotKeySettings(program());
  LoadDeleteModes(program(), 3);
  const Settings& s = settings();
  EXPECT_EQ(LowerCase(program().values.LangFolder) + "french.lng", s.LanguageFile);
  EXPECT_FALSE(s.Autorun);
  EXPECT_EQ(kLastPageIndex, s.PageIndex);  // the "no page" index
  EXPECT_EQ(4464, s.WindowW);
  EXPECT_EQ(-20, s.WindowX);
  EXPECT_EQ(100, s.WindowY);  // a value that is no number is a failed read: the default
  EXPECT_TRUE(s.LogMinimize);
  EXPECT_EQ("-1", s.WashAutoCloseDelay);
  EXPECT_FALSE(s.WindowsOptions[3]);
  EXPECT_TRUE(s.WindowsOptions[4]);
  EXPECT_FALSE(s.OtherOptions[18]);
  EXPECT_TRUE(s.IEOptions[kFavoritesOption]);  // a file that checked Favorites keeps them checked
  EXPECT_EQ("1", s.WipeTimes);
  EXPECT_EQ("99", s.LockAlpha);
  EXPECT_EQ("", s.EncryptionInput);
  EXPECT_EQ("C:\\out.enc", s.EncryptionOutput);
  EXPECT_EQ(2, s.WashDeleteMode);
  EXPECT_EQ(0, s.ScriptDeleteMode);
  EXPECT_EQ(3, s.WashKey.position);
  EXPECT_TRUE(s.WashKey.ctrl);
  // Autorun 0 leaves the registry alone.
  RegValue value;
  EXPECT_NE(kOk, sys().RegQueryValue(kHkeyLocalMachine, kRunKey, kRunValueName, &value));
}

TEST_F(SettingsTest, DamagedFilesGiveDefaultsOrTheFirstMatch) {
  struct Case {
    const char* what;
    std::string bytes;
    int pageIndex;
    int logHeight;
  };
  std::string garbage;
  // A fixed sequence, so a failure can be repeated. The factor is odd, so the bytes run through
  // all 256 values, 16 times each, starting 0, 239.
  for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 7919) % 256));
  // The NUL row passes an explicit length because a string built from a plain literal would stop
  // at the first NUL; the NUL splits the key name, so the page index stays at its default. In the
  // duplicates row the first Page_Index, 2, wins, and the second [interface] section is not
  // consulted, so the log height stays 90 instead of 7. In the code-page row the value does not
  // start as a number, which again gives the default.
  const Case cases[] = {
      {"binary garbage", garbage, 0, 90},
      {"NUL bytes", std::string("[Interface]\r\nPage_\0Index=3\r\nLog_Height=5\0\r\n", 40), 0, 5},
      {"duplicates",
       "[Interface]\r\nPage_Index=2\r\nPage_Index=5\r\n[interface]\r\nLog_Height=7\r\n", 2, 90},
      {"lines without =", "[Interface]\r\nPage_Index\r\nnonsense\r\nLog_Height=33", 0, 33},
      {"invalid code-page bytes", "[Interface]\r\n\x81\x8d\xff=1\r\nPage_Index=\x90 4\r\n", 0, 90},
      {"huge", "[Interface]\r\n" + std::string(1 << 20, 'x') + "\r\nPage_Index=6\r\n", 6, 90},
  };
  for (const Case& c : cases) {
    WriteSettings(c.bytes);
    // The same Program reads a file that was rewritten without its knowledge, so its profileFiles
    // are flushed before each load.
    program().profileFiles.Flush();
    // Clears the previous row's results, so that a value which is not read cannot look as if it
    // had been.
    program().settings = Settings();
    LoadSettings(program());
    EXPECT_EQ(c.pageIndex, settings().PageIndex) << c.what;
    EXPECT_EQ(c.logHeight, settings().LogHeight) << c.what;
  }
}

TEST_F(SettingsTest, LoadingTheOptionOnWritesTheRunValueWithoutRefreshingTheList) {
  int refreshes = 0;
  program().refreshAutorunList = [&] { ++refreshes; };
  LoadSettings(program());
  RegValue value;
  ASSERT_EQ(kOk, sys().RegQueryValue(kHkeyCurrentUser, kRunKey, kRunValueName, &value));
  EXPECT_EQ(program().values.ProgramCommand + " /min", value.data);
  EXPECT_EQ(0, refreshes);
  EXPECT_FALSE(program().SettingsLoading);
}

TEST_F(SettingsTest, SaveWritesEverySectionInOrder) {
  settings().LanguageFile = "c:\\x\\data\\lang\\french.lng";
  settings().EncryptionOutput = "";
  settings().WipeFile = "C:\\secret.doc";
  settings().WashKey.alt = true;
  settings().PageIndex = 5;
  settings().IEOptions[6] = false;
  SaveSettings(program());
  const std::string text = ReadFile("nimbra.ini");
  const char* expectedInOrder[] = {
      "[General]\r\nVersion=1.00.425\r\nLang_File=french.lng\r\nAutorun=0\r\n",
      "[Interface]\r\nLog_Height=90\r\nLog_Height_Prev=42\r\nLog_Minimize=0\r\nPage_Index=5\r\n"
      "Resolution=",
      "Window_X=100\r\nWindow_Y=100\r\nWindow_W=640\r\nWindow_H=480\r\nTips=1\r\nHide=1\r\n"
      "Wash_AutoClose=0\r\nWash_AutoClose_Delay=1000\r\n",
      "[Options:Keys]\r\nAbort_Shift=0\r\nAbort_Ctrl=0\r\nAbort_Alt=0\r\nLock_Shift=0\r\n"
      "Lock_Ctrl=0\r\nLock_Alt=0\r\nWash_Shift=0\r\nWash_Ctrl=0\r\nWash_Alt=1\r\n",
      "[Options:Locking]\r\nTransparency=1\r\nAlpha=25\r\nScreensaver=0\r\n",
      "[Windows]\r\nOption_0=1\r\n",
      "Option_14=1\r\nOption_15=0\r\n[IE]\r\nOption_0=1\r\n",
      "Option_6=0\r\n[Other]\r\n",
      "Option_19=1\r\n[Browsers]\r\nOption_0=1\r\n",
      "Option_4=0\r\nOption_5=1\r\n",
      "Option_9=0\r\n[Encryption]\r\nInput={none}\r\nOutput={none}\r\nDel_Input=1\r\nMethod=2\r\n",
      "[Wipe]\r\nFile=C:\\secret.doc\r\nTimes=5\r\n",
      "[Options:Delete]\r\nWash=1\r\nEncrypted=1\r\nScripts=1\r\n",
  };
  size_t at = 0;
  for (const char* part : expectedInOrder) {
    const size_t found = text.find(part, at);
    ASSERT_NE(std::string::npos, found) << "missing or out of order:\n"
                                        << part << "\nin:\n"
                                        << text;
    at = found;
  }

  // What was saved loads back.
  Program reloaded(sys());
  reloaded.values = program().values;
  LoadSettings(reloaded);
  LoadHotKeySettings(reloaded);
  EXPECT_EQ(5, reloaded.settings.PageIndex);
  EXPECT_EQ("C:\\secret.doc", reloaded.settings.WipeFile);
  EXPECT_TRUE(reloaded.settings.WashKey.alt);
  EXPECT_FALSE(reloaded.settings.IEOptions[6]);
}

TEST_F(SettingsTest, HotKeyPositionIsWrittenAtOnce) {
  // The name passed in is the key in the file, and it also selects which hot key in the settings
  // changes. No SaveSettings call is needed.
  SaveHotKeyPosition(program(), "Abort_Key", 11);
  EXPECT_EQ(11, settings().AbortKey.position);
  EXPECT_NE(std::string::npos, ReadFile("nimbra.ini").find("[Options:Keys]\r\nAbort_Key=11\r\n"));
  WriteAutorunAddEnable(program(), false);
  EXPECT_FALSE(ReadAutorunAddEnable(program()));
}

TEST_F(SettingsTest, ScriptSelectionFile) {
  // Starts as true, so the false below can only have been set by the call.
  bool present = true;
  EXPECT_TRUE(LoadScriptSelection(program(), &present).empty());
  EXPECT_FALSE(present);

  SaveScriptSelection(program(), {"Clean temp", "a=b=c", "Caf\xC3\xA9"});
  // One name per line, without keys, so "=" needs no special care. The text is converted to the
  // ANSI code page: the UTF-8 bytes C3 A9 become the single byte E9.
  EXPECT_EQ("Clean temp\r\na=b=c\r\nCaf\xE9\r\n", ReadFile("Data\\nimbra.scripts.ini"));
  EXPECT_EQ((std::vector<std::string>{"Clean temp", "a=b=c", "Caf\xC3\xA9"}),
            LoadScriptSelection(program(), &present));
  EXPECT_TRUE(present);

  // Saving an empty selection deletes the file instead of leaving an empty one, so the next load
  // reports it as not present.
  SaveScriptSelection(program(), {});
  EXPECT_FALSE(FileExists(sys(), root() + "Data\\nimbra.scripts.ini"));
}

TEST_F(SettingsTest, ProfileListSections) {
  // As earlier versions wrote it: a folder holding "=" after the key's own "=".
  WriteSettings(
      "[Other:NSProfiles]\r\n0=C:\\a\r\n1=C:\\Data=1\\p.slt\r\n[General]\r\nAutorun=0\r\n");
  ProfileList ns = LoadNSProfiles(program());
  EXPECT_TRUE(ns.present);
  // Only the first "=" separates key and value: 1=C:\Data=1\p.slt gives C:\Data=1\p.slt.
  EXPECT_EQ((std::vector<std::string>{"C:\\a", "C:\\Data=1\\p.slt"}), ns.folders);
  EXPECT_FALSE(LoadOperaProfiles(program()).present);

  // Entries are numbered from 0 in list order, and a trailing "=" in a folder must survive both
  // ways.
  SaveOperaProfiles(program(), ProfileList{{"D:\\opera", "D:\\a=b\\=c="}, true});
  EXPECT_NE(
      std::string::npos,
      ReadFile("nimbra.ini").find("[Other:OperaProfiles]\r\n0=D:\\opera\r\n1=D:\\a=b\\=c=\r\n"));
  EXPECT_EQ((std::vector<std::string>{"D:\\opera", "D:\\a=b\\=c="}),
            LoadOperaProfiles(program()).folders);

  ns.present = false;  // saving a list that is not present empties the section
  SaveNSProfiles(program(), ns);
  EXPECT_FALSE(LoadNSProfiles(program()).present);
  // Emptying the profile section must leave the other sections alone.
  EXPECT_NE(std::string::npos, ReadFile("nimbra.ini").find("Autorun=0"));
}

}  // namespace
}  // namespace nimbra
