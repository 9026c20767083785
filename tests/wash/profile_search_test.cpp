// The profile searches: which folders are offered, in which trees, the labels around a search,
// the abort question, links and unreadable folders; and the console verb.
#include "wash/profile_search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/cli.h"
#include "app/program.h"
#include "app/startup.h"
#include "app/text.h"
#include "main/program_load.h"
#include "tests/backend.h"
#include "wash/profiles_cli.h"

namespace nimbra {
namespace {

constexpr int kF12 = 123;

// Records each kind of call in its own list. The order of clear, fit and count among themselves
// can be checked, but not their order relative to the folders or the progress texts.
class RecordingSearchView : public ProfileSearchView {
 public:
  void ClearList() override { events.push_back("clear"); }
  void AddFound(const std::string& folder) override { found.push_back(folder); }
  void FitListExtent() override { events.push_back("fit"); }
  void UpdateSelectionCount() override { events.push_back("count"); }
  void ShowSearchedFolder(const std::string& folder) override { searched.push_back(folder); }
  void ShowProgress(const std::string& text) override { progress.push_back(text); }
  intptr_t Window() override { return 55; }

  // For tests that must not depend on the order in which a system lists its folders. The
  // comparison is by character code, so capitals come before small letters: "Opera\Sub" sorts
  // ahead of "Opera\profile", and expected lists must be written that way.
  std::vector<std::string> Sorted() const {
    std::vector<std::string> sorted = found;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }

  std::vector<std::string> events;
  std::vector<std::string> found;
  std::vector<std::string> searched;
  std::vector<std::string> progress;
};

class ProfileSearchTest : public test::SystemTest {
 protected:
  // The program is made here and not as a plain member, so that sys() is first used after the base
  // class has finished its own SetUp.
  void SetUp() override {
    SystemTest::SetUp();
    program_ = std::make_unique<Program>(sys());
  }
  Program& program() { return *program_; }
  // Searches the folder "tree" under the test's root with a fresh view, and returns the folders
  // found in sorted order. Files put beside "tree" are reached only if the search follows a link.
  std::vector<std::string> Search(ProfileBrowser browser, const std::string& installFolder = "") {
    RecordingSearchView view;
    EXPECT_EQ(ProfileSearchOutcome::kFinished,
              SearchProfileTree(program(), browser, root() + "tree", installFolder, view));
    return view.Sorted();
  }

  std::unique_ptr<Program> program_;
};

TEST_F(ProfileSearchTest, MozillaProfilesAreFoldersNamedSlt) {
  // The rule is a folder name ending in ".slt" in any letter case. A profile inside another is
  // offered too, and so is a folder named just ".slt". A file with that ending, "slt" without the
  // dot and "a.slt.bak" are not.
  PutFile("tree\\Mozilla\\Profiles\\default\\ab12cd34.slt\\prefs.js", "x");
  PutFile("tree\\Mozilla\\Profiles\\default\\ab12cd34.slt\\nested.SLT\\prefs.js", "x");
  PutFile("tree\\Netscape\\Users\\u\\x.Slt\\cookies.txt", "x");
  PutFile("tree\\Other\\file.slt", "a file is never offered");
  PutFile("tree\\Other\\.slt\\x", "x");
  PutFile("tree\\Other\\slt\\x", "x");
  PutFile("tree\\Other\\a.slt.bak\\x", "x");
  const std::string t = root() + "tree\\";
  EXPECT_EQ((std::vector<std::string>{t + "Mozilla\\Profiles\\default\\ab12cd34.slt",
                                      t + "Mozilla\\Profiles\\default\\ab12cd34.slt\\nested.SLT",
                                      t + "Netscape\\Users\\u\\x.Slt", t + "Other\\.slt"}),
            Search(ProfileBrowser::kMozilla));
}

TEST_F(ProfileSearchTest, OperaProfilesAreFoldersHoldingOpera6Ini) {
  // What counts is an entry named opera6.ini, in any letter case, and the folder offered is the
  // one holding it. Hence "Odd" is offered although its opera6.ini is a folder, and
  // "Odd\opera6.ini\inner" for the file inside. The start folder itself can be offered as well.
  PutFile("tree\\Opera\\profile\\opera6.ini", "[User Prefs]");
  PutFile("tree\\Opera\\opera6.ini", "installation defaults");
  PutFile("tree\\Opera\\Sub\\Deeper\\OPERA6.INI", "x");
  PutFile("tree\\Odd\\opera6.ini\\inner\\opera6.ini", "a folder of that name counts too");
  PutFile("tree\\Other\\opera6.ini.bak", "x");
  PutFile("tree\\Other\\opera.ini", "x");
  PutFile("tree\\opera6.ini", "x");
  const std::string t = root() + "tree";
  const std::vector<std::string> all = {t,
                                        t + "\\Odd",
                                        t + "\\Odd\\opera6.ini\\inner",
                                        t + "\\Opera",
                                        t + "\\Opera\\Sub\\Deeper",
                                        t + "\\Opera\\profile"};
  EXPECT_EQ(all, Search(ProfileBrowser::kOpera));
  // The installation folder itself is not offered; a folder below it is.
  std::vector<std::string> withoutInstall = all;
  // Index 3 is the "Opera" folder in the list above; adding or reordering entries there means
  // changing this number.
  withoutInstall.erase(withoutInstall.begin() + 3);
  // The installation folder is passed in lower case to show that it is compared without regard to
  // case. Its subfolders "profile" and "Sub\Deeper" stay in the result.
  EXPECT_EQ(withoutInstall, Search(ProfileBrowser::kOpera, LowerCase(t + "\\Opera")));
}

TEST_F(ProfileSearchTest, EveryFolderIsShownWhileSearched) {
  PutFile("tree\\a\\b\\x.slt\\f", "x");
  PutFile("tree\\c\\f", "x");
  RecordingSearchView view;
  // The start folder is searched but not shown; the folders below it are shown whether or not they
  // hold a profile, such as "c".
  SearchProfileTree(program(), ProfileBrowser::kMozilla, root() + "tree", "", view);
  std::sort(view.searched.begin(), view.searched.end());
  const std::string t = root() + "tree\\";
  EXPECT_EQ((std::vector<std::string>{t + "a", t + "a\\b", t + "a\\b\\x.slt", t + "c"}),
            view.searched);
}

TEST_F(ProfileSearchTest, LinksAreNeitherEnteredNorOffered) {
  if (!memory()) GTEST_SKIP() << "links are built by the Wine end-to-end scenario";
  PutFile("tree\\real\\p.slt\\prefs.js", "x");
  PutFile("outside\\q.slt\\prefs.js", "x");
  PutFile("outside\\opera6.ini", "x");
  // The first link leads back to the top of the tree, so a search that entered it would go round
  // without end. The other two lead outside: entering "away" would find q.slt, and "linked.slt"
  // would be offered for its name alone if links were not passed over.
  memory()->MakeFolderLink(root() + "tree\\real\\loop", root() + "tree");
  memory()->MakeFolderLink(root() + "tree\\away", root() + "outside");
  memory()->MakeFolderLink(root() + "tree\\linked.slt", root() + "outside");
  EXPECT_EQ((std::vector<std::string>{root() + "tree\\real\\p.slt"}),
            Search(ProfileBrowser::kMozilla));
  // The only opera6.ini lies outside the tree and can be reached just through the links, so the
  // result is empty.
  EXPECT_EQ(std::vector<std::string>{}, Search(ProfileBrowser::kOpera));
}

// A substitute in which some folders cannot be listed.
class UnlistableSystem : public MemorySystem {
 public:
  // Answers like a folder without read access: no entries and an error code. The whole path is
  // compared, so deniedFolders must be written the way the search asks for folders, with the
  // closing backslash.
  int ListFolder(const std::string& folder, std::vector<DirEntry>* entries) override {
    for (const std::string& denied : deniedFolders) {
      if (EqualsNoCase(folder, denied)) {
        entries->clear();
        return kAccessDenied;
      }
    }
    return MemorySystem::ListFolder(folder, entries);
  }
  std::vector<std::string> deniedFolders;
};

TEST(ProfileSearchFaultsTest, FoldersThatCannotBeListedArePassedOver) {
  UnlistableSystem system;
  Program program(system);
  system.PutFile("C:\\a\\locked\\inner.slt\\prefs.js", "x");
  system.PutFile("C:\\a\\open.slt\\prefs.js", "x");
  system.PutFile("C:\\b\\c.slt\\prefs.js", "x");
  // The denied "locked" hides inner.slt, since that name appears in its listing alone. The denied
  // c.slt is named in the listing of C:\b, which can be read.
  system.deniedFolders = {"C:\\a\\locked\\", "C:\\b\\c.slt\\"};
  RecordingSearchView view;
  EXPECT_EQ(ProfileSearchOutcome::kFinished, FindNSProfiles(program, view));
  // A profile that cannot be listed is still offered: its name is all that counts.
  EXPECT_EQ((std::vector<std::string>{"C:\\a\\open.slt", "C:\\b\\c.slt"}), view.Sorted());
}

class ProfileDrivesTest : public test::MemoryTest {
 protected:
  // The removable drive E and the network drive N hold profiles of both browsers, so a search that
  // went beyond the fixed drives C and D would show up in the lists found.
  void SetUp() override {
    InitProgram(program_);
    sys().AddDrive("D:\\", kDriveFixed);
    sys().AddDrive("E:\\", kDriveRemovable);
    sys().AddDrive("N:\\", kDriveRemote);
    sys().PutFile("C:\\Documents\\u\\Mozilla\\a.slt\\prefs.js", "x");
    sys().PutFile("D:\\b.slt\\prefs.js", "x");
    sys().PutFile("D:\\Opera\\opera6.ini", "x");
    sys().PutFile("D:\\Opera\\profile\\opera6.ini", "x");
    sys().PutFile("E:\\c.slt\\prefs.js", "x");
    sys().PutFile("E:\\opera6.ini", "x");
    sys().PutFile("N:\\d.slt\\prefs.js", "x");
    sys().PutFile("N:\\Opera\\opera6.ini", "x");
  }
  Program program_{sys()};
  RecordingSearchView view_;
};

TEST_F(ProfileDrivesTest, EveryFixedDriveIsSearchedWithItsLabels) {
  program_.hotKeys.AbortHotKey = HotKeyCombination{kF12, 0, 0, 0};
  program_.hotKeys.StopHint = "Press F12 to stop";
  // The hint is read through a function at the time it is needed, so clearing StopHint further
  // down takes effect without setting the source again.
  program_.reporter.GetStatus().SetStopHintSource([this] { return program_.hotKeys.StopHint; });
  EXPECT_EQ(ProfileSearchOutcome::kFinished, FindNSProfiles(program_, view_));
  // Compared unsorted: the drives are searched in order, C before D.
  EXPECT_EQ((std::vector<std::string>{"C:\\Documents\\u\\Mozilla\\a.slt", "D:\\b.slt"}),
            view_.found);
  // The count is updated twice: once for the list just cleared and once at the end, after the
  // list's extent has been fitted.
  EXPECT_EQ((std::vector<std::string>{"clear", "count", "fit", "count"}), view_.events);
  EXPECT_EQ((std::vector<std::string>{"Searching... Press F12 to stop", "Ready"}), view_.progress);
  EXPECT_EQ("", view_.searched.back());
  EXPECT_EQ(StatusReady, program_.reporter.GetStatus().State());
  // The abort key is set but not held down, so no question may appear.
  EXPECT_TRUE(sys().ShownMessages().empty());

  // Without a stop hint the progress text is the word alone.
  program_.hotKeys.StopHint.clear();
  RecordingSearchView opera;
  FindOperaProfiles(program_, opera);
  EXPECT_EQ((std::vector<std::string>{"D:\\Opera", "D:\\Opera\\profile"}), opera.found);
  EXPECT_EQ("Searching...", opera.progress.front());
}

TEST_F(ProfileDrivesTest, OperaInstallationNamedByAppPathsIsNotOffered) {
  const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\opera.exe";
  sys().RegCreateKey(kHkeyLocalMachine, key);
  // The default value under App Paths holds the program's full path. Its folder "D:\OPERA" matches
  // D:\Opera despite the different case, so that folder is left out, while the profile below it is
  // still found.
  sys().RegSetValue(kHkeyLocalMachine, key, "", RegValue{kRegSz, "D:\\OPERA\\Opera.exe"});
  FindOperaProfiles(program_, view_);
  EXPECT_EQ((std::vector<std::string>{"D:\\Opera\\profile"}), view_.found);
}

TEST_F(ProfileDrivesTest, AbortYesEndsTheWholeSearchNoGoesOn) {
  program_.hotKeys.AbortHotKey = HotKeyCombination{kF12, 0, 0, 0};
  // The key stays down for the whole test, so the question comes up after each folder finished,
  // and the queued answers are used in order.
  sys().HoldKey(kF12, true);
  // No after the first searched folder, Yes after the second.
  sys().QueueMessageBoxAnswer(kIdNo);
  sys().QueueMessageBoxAnswer(kIdYes);
  EXPECT_EQ(ProfileSearchOutcome::kAborted, FindNSProfiles(program_, view_));
  ASSERT_EQ(2u, sys().ShownMessages().size());
  EXPECT_EQ("Searching Netscape / Mozilla profiles\r\n\r\nAbort the current operation?",
            sys().ShownMessages()[0].text);
  // The deepest folder is the first one finished; its parent the second.
  EXPECT_EQ((std::vector<std::string>{"C:\\Documents\\u\\Mozilla\\a.slt"}), view_.found);
  // Documents, u, Mozilla and a.slt are shown on the way down, which makes four, and the closing
  // blank text is the fifth entry. Yes ends the search for all drives, so D:\b.slt is never
  // reached.
  EXPECT_EQ(4u, view_.searched.size() - 1);  // nothing listed after Yes; then flDir is cleared
  // An aborted search also ends with "Ready", the same as a finished one.
  EXPECT_EQ((std::vector<std::string>{"Searching...", "Ready"}), view_.progress);
  EXPECT_EQ(StatusReady, program_.reporter.GetStatus().State());

  sys().QueueMessageBoxAnswer(kIdYes);
  RecordingSearchView opera;
  EXPECT_EQ(ProfileSearchOutcome::kAborted, FindOperaProfiles(program_, opera));
  EXPECT_EQ("Searching Opera profiles\r\n\r\nAbort the current operation?",
            sys().ShownMessages().back().text);
}

TEST_F(ProfileDrivesTest, ConsoleVerbPrintsTheFoldersFound) {
  struct Case {
    std::vector<std::string> args;
    int exit;
    std::vector<std::string> out;
  };
  // The browser name is accepted in any letter case and --yes is allowed. A missing or unknown
  // browser, a verb other than find and an unknown option each give the usage exit code and print
  // no folders.
  const Case cases[] = {
      {{"profiles", "find", "mozilla"}, kExitOk, {"C:\\Documents\\u\\Mozilla\\a.slt", "D:\\b.slt"}},
      {{"profiles", "find", "Opera", "--yes"}, kExitOk, {"D:\\Opera", "D:\\Opera\\profile"}},
      {{"profiles", "find"}, kExitUsage, {}},
      {{"profiles", "find", "netscape"}, kExitUsage, {}},
      {{"profiles", "list", "opera"}, kExitUsage, {}},
      {{"profiles", "find", "opera", "--all"}, kExitUsage, {}},
  };
  for (const Case& c : cases) {
    // A new console for each case keeps the output of one command out of the next comparison.
    MemoryConsole console;
    EXPECT_EQ(c.exit, RunCli(program_, c.args, console)) << c.args.back();
    EXPECT_EQ(c.out, console.out) << c.args.back();
    // Checks both directions: a usage error must say something on the error output, and a
    // successful command must leave it empty.
    EXPECT_EQ(c.exit == kExitUsage, !console.err.empty()) << c.args.back();
  }
}

}  // namespace
}  // namespace nimbra
