// Help topics resolved through the help index, and the browser command that opens them.
#include "lang/help.h"

#include <gtest/gtest.h>

#include "lang/language_file.h"
#include "tests/lang/language_fixture.h"

namespace nimbra {
namespace {

// Checks the way from a help topic to a page and on to the browser's command line. The index below
// is shared: a topic gives a file key and optional suffixes, and the key gives the page's file
// name. HelpTest puts the index into the scratch data folder and looks at lookups and messages,
// while HelpLaunchTest works on the in-memory system and registers a browser step by step to see
// which commands are started.
constexpr const char* kHelpIndex =
    "[Topics]\nINDEX=1\nWINDOWS=3,#intro\nIE=2,#a,#b\nQUOTED=2,#x\" --evil \"\n[Files]\n"
    "0=start.htm\n1=contents.htm\n2=ie.htm\n3=windows.htm\n";

class HelpTest : public test::LanguageTest {
 protected:
  void SetUp() override {
    // The base class creates the program and its data folder path, so it has to run before the
    // help folders are worked out.
    LanguageTest::SetUp();
    UpdateHelpFolders(program());
  }
};

// "WINDOWS=3,#intro" leads to file key 3, so to windows.htm with "#intro". Topics match without
// case, an empty topic gives the same page as INDEX, only the first suffix of IE is used, and an
// unknown topic falls back to file key 0.
TEST_F(HelpTest, TopicsNameAFileKeyAndASuffix) {
  PutData("Help\\help.ini", kHelpIndex);
  struct Case {
    const char* topic;
    const char* fileName;
    const char* suffix;
  };
  const Case cases[] = {
      {"", "contents.htm", ""},
      {"INDEX", "contents.htm", ""},
      {"WINDOWS", "windows.htm", "#intro"},
      {"windows", "windows.htm", "#intro"},
      {"IE", "ie.htm", "#a"},
      {"NOT_THERE", "start.htm", ""},
  };
  for (const Case& c : cases) {
    const HelpPage page = ResolveHelpTopic(program(), c.topic);
    EXPECT_EQ(c.fileName, page.fileName) << c.topic;
    EXPECT_EQ(c.suffix, page.suffix) << c.topic;
  }
}

TEST_F(HelpTest, AMissingPageIsReportedWithItsFileName) {
  PutData("Help\\help.ini", "[Topics]\nWIPE=9\n[Files]\n9=wipe.htm\n");
  const std::pair<const char*, const char*> cases[] = {
      {"WIPE", "Help file \"wipe.htm\" not found"},  // named, but not there
      {"SCRIPTS", "Help file \"\" not found"},       // neither the topic nor file key "0"
  };
  for (const auto& [topic, message] : cases) {
    EXPECT_FALSE(ShowHelp(program(), topic));
    // The fixture's answerer records each message box, so the last text belongs to the topic just
    // shown. The assertion has to stop the test here, as back() on an empty vector is undefined.
    ASSERT_FALSE(messages().empty());
    EXPECT_NE(std::string::npos, messages().back().find(message)) << messages().back();
  }
}

// A language's help folder holds some pages and no index: each page it lacks, and the index,
// come from the main help folder.
TEST_F(HelpTest, ALanguageFolderLackingAPageTakesItFromTheMainFolder) {
  PutData("Lang\\default.lng", "[Info]\nHelpSubDir=Deutsch\n");
  UpdateHelpFolders(program());
  PutData("Help\\help.ini", kHelpIndex);
  PutData("Help\\Deutsch\\windows.htm", "<html>de</html>");
  PutData("Help\\windows.htm", "<html>en</html>");
  PutData("Help\\ie.htm", "<html>en</html>");
  const std::string help = program().values.DataFolder + "Help\\";
  const std::pair<const char*, std::string> cases[] = {
      {"WINDOWS", help + "Deutsch\\"},  // in the language's folder
      {"IE", help},                     // only in the main one
      {"INDEX", ""},                    // in neither
  };
  for (const auto& [topic, folder] : cases) {
    EXPECT_EQ(folder, ResolveHelpTopic(program(), topic).folder) << topic;
  }
  EXPECT_FALSE(ShowHelp(program(), "INDEX"));
  ASSERT_EQ(1u, messages().size());
  EXPECT_NE(std::string::npos, messages()[0].find("Help file \"contents.htm\" not found"));
}

// Starting the browser is checked on the substitute only: the real one would open a window.
class HelpLaunchTest : public test::MemoryTest {
 protected:
  void SetUp() override {
    program_ = std::make_unique<Program>(sys());
    // This fixture does not build on LanguageTest, so it sets the help folder itself and turns the
    // line ends into CR LF as PutData does.
    program_->localisation.HelpFolder = "C:\\Nimbra\\Data\\Help\\";
    sys().PutFile("C:\\Nimbra\\Data\\Help\\help.ini", ReplaceAll(kHelpIndex, "\n", "\r\n"));
    for (const char* page : {"ie.htm", "windows.htm"}) {
      sys().PutFile(std::string("C:\\Nimbra\\Data\\Help\\") + page, "<html></html>");
    }
  }
  std::unique_ptr<Program> program_;
};

// A quoted path runs to its closing quote and keeps its space, while an unquoted one ends at the
// first blank. The arguments after it are dropped in both cases.
TEST_F(HelpLaunchTest, TheBrowserIsTheProgramOfTheHtmlClassOpenCommand) {
  EXPECT_EQ("", HelpBrowser(*program_));  // no ".htm" class
  const std::pair<const char*, const char*> cases[] = {
      {"\"C:\\Web Browser\\browse.exe\" -nohome \"%1\"", "C:\\Web Browser\\browse.exe"},
      {"C:\\Browser\\web.exe %1", "C:\\Browser\\web.exe"},
  };
  sys().RegCreateKey(kHkeyClassesRoot, ".htm");
  sys().RegSetValue(kHkeyClassesRoot, ".htm", "", RegValue{kRegSz, "htmlfile"});
  sys().RegCreateKey(kHkeyClassesRoot, "htmlfile\\shell\\open\\command");
  for (const auto& [command, browser] : cases) {
    sys().RegSetValue(kHkeyClassesRoot, "htmlfile\\shell\\open\\command", "",
                      RegValue{kRegSz, command});
    EXPECT_EQ(browser, HelpBrowser(*program_));
  }
}

TEST_F(HelpLaunchTest, StartsTheBrowserWithThePageInQuotes) {
  // No browser registered: nothing to start, and the user is told where the page is.
  EXPECT_FALSE(ShowHelp(*program_, "WINDOWS"));
  EXPECT_TRUE(sys().StartedCommands().empty());
  ASSERT_EQ(1u, sys().ShownMessages().size());
  EXPECT_EQ(
      "No program opens help pages (.htm files), or it could not be started. The help page "
      "is:\r\nC:\\Nimbra\\Data\\Help\\windows.htm",
      sys().ShownMessages().back().text);

  sys().RegCreateKey(kHkeyClassesRoot, ".htm");
  sys().RegSetValue(kHkeyClassesRoot, ".htm", "", RegValue{kRegSz, "htmlfile"});
  sys().RegCreateKey(kHkeyClassesRoot, "htmlfile\\shell\\open\\command");
  sys().RegSetValue(kHkeyClassesRoot, "htmlfile\\shell\\open\\command", "",
                    RegValue{kRegSz, "C:\\Browser\\web.exe %1"});
  EXPECT_TRUE(ShowHelp(*program_, "WINDOWS"));
  EXPECT_TRUE(ShowHelp(*program_, "QUOTED"));
  EXPECT_EQ((std::vector<std::string>{
                "\"C:\\Browser\\web.exe\" \"C:\\Nimbra\\Data\\Help\\windows.htm#intro\"",
                // A quote in the index cannot end the page argument early.
                "\"C:\\Browser\\web.exe\" \"C:\\Nimbra\\Data\\Help\\ie.htm#x --evil \"",
            }),
            sys().StartedCommands());
}

}  // namespace
}  // namespace nimbra
