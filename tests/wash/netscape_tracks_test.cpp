// The Netscape/Mozilla washers against both backends: the cache named by prefs.js, cookies,
// history and form files, and the mail accounts' trash.
#include "wash/netscape_tracks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/paths.h"
#include "app/text.h"
#include "tests/wash/washer_fixture.h"

namespace nimbra {
namespace {

using WasherFunction = void (*)(Program&, const WasherCall&);

// The value names the parent of the cache and not the cache itself: the folder to be emptied is
// "Cache" below it.
const char kKey[] = "browser.cache.disk.parent_directory";

class NetscapeTracksTest : public test::WasherTest {
 protected:
  // The fixture's own set-up runs first. The group set after it becomes the first half of the
  // abort question's insert, "Netscape/Mozilla: Cache".
  void SetUp() override {
    WasherTest::SetUp();
    program().wash.WashGroup = "Netscape/Mozilla";
  }
  // A fresh profile folder per case: "<root>caseN\abc.slt" (no trailing "\").
  std::string NewProfile() { return root() + "case" + std::to_string(++cases_) + "\\abc.slt"; }
  // Cuts root() off by length alone, so the path must begin with it. PutFile and ReadFile take
  // names below the root, while PathExists and the washers get full paths: "<root>case1\abc.slt"
  // becomes "case1\abc.slt".
  std::string Relative(const std::string& path) { return path.substr(root().size()); }
  void Put(const std::string& path, const std::string& bytes) { PutFile(Relative(path), bytes); }
  // Begins a new item before each washer, because a test may run several in a row and reads
  // status() after each.
  void Run(WasherFunction washer, const std::string& profile, const char* caption = "Item") {
    BeginWashItem(program(), caption);
    WasherCall call;
    call.profileFolder = profile;
    washer(program(), call);
  }
  // A prefs.js line as the browser writes it, the path's backslashes doubled.
  static std::string CacheLine(const std::string& folder, const std::string& comma = ", ") {
    // With the default comma, C:\x becomes user_pref("browser.cache.disk.parent_directory",
    // "C:\\x"); and with "," alone the value moves one character to the left.
    return std::string("user_pref(\"") + kKey + "\"" + comma + "\"" +
           ReplaceAll(folder, "\\", "\\\\") + "\");";
  }

 private:
  // GoogleTest makes a new fixture object for each test, so the count starts again at 0 and a
  // test's first profile lies in case1.
  int cases_ = 0;
};

// The line is read by fixed columns. user_pref(" takes 11 characters and the key 35, then quote,
// comma, blank and quote take 4, so the value is expected at index 50. Without the blank it starts
// at 49, and reading from 50 gives :\\x instead of C:\\x. A blank before the key moves the key off
// index 11, and the line no longer counts.
TEST_F(NetscapeTracksTest, CacheLineIsReadByPosition) {
  struct Case {
    const char* what;
    std::string line;
    // Nothing means that this is not the cache line. An empty string means that the key is in its
    // place but no value follows. Backslashes stay doubled, as in the file.
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"usual spacing", "user_pref(\"browser.cache.disk.parent_directory\", \"C:\\\\x\");",
       "C:\\\\x"},
      {"key in capitals", "user_pref(\"BROWSER.Cache.Disk.PARENT_DIRECTORY\", \"D:/c\");", "D:/c"},
      // Without the blank the value starts one character late and loses its first character.
      {"no blank after the comma",
       "user_pref(\"browser.cache.disk.parent_directory\",\"C:\\\\x\");", ":\\\\x"},
      {"a blank before the key",
       "user_pref( \"browser.cache.disk.parent_directory\", \"C:\\\\x\");", std::nullopt},
      {"another key", "user_pref(\"browser.cache.disk.capacity_directory\", \"C:\\\\x\");",
       std::nullopt},
      {"the key and nothing more", "user_pref(\"browser.cache.disk.parent_directory\"", ""},
      {"too short for a value", "user_pref(\"browser.cache.disk.parent_directory\", \"\");", ""},
      {"shorter than the key's place", "user_pref(\"browser.cache.disk.parent_", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value, CacheParentFromPrefsLine(c.line)) << c.what;
  }
}

// Each case fills two caches, the profile's own and one in a folder beside the profile, and then
// checks which of them was emptied. Without a prefs.js, or without a line recognised as the cache
// line, it is the profile's own.
TEST_F(NetscapeTracksTest, CacheIsPurgedWherePrefsJsPutsIt) {
  struct Case {
    const char* what;
    // Builds prefs.js from the folder the cache line names; nothing: no prefs.js.
    std::optional<std::string> (*prefs)(const std::string& elsewhere);
    bool elsewhereWashed;  // else the profile's own Cache is washed
  };
  const Case cases[] = {
      {"no prefs.js", [](const std::string&) -> std::optional<std::string> { return std::nullopt; },
       false},
      {"no cache line",
       [](const std::string&) -> std::optional<std::string> {
         return "user_pref(\"browser.startup.homepage\", \"about:blank\");\r\n";
       },
       false},
      {"the cache line",
       [](const std::string& elsewhere) -> std::optional<std::string> {
         // Of two cache lines the first decides. If the second were used, the purge would go to
         // C:\second and the file in Elsewhere would stay.
         return "# Mozilla User Preferences\r\n\r\n" + CacheLine(elsewhere) + "\r\n" +
                CacheLine("C:\\second") + "\r\n";
       },
       true},
      {"forward slashes and LF line ends",
       [](const std::string& elsewhere) -> std::optional<std::string> {
         return "// x\n" + CacheLine(ReplaceAll(elsewhere, "\\", "/")) + "\n";
       },
       true},
      {"CR line ends, no end at the last line",
       [](const std::string& elsewhere) -> std::optional<std::string> {
         // A lone CR has to end a line too. Otherwise the two lines would read as one, and the key
         // would not stand in its column.
         return "// x\r" + CacheLine(elsewhere);
       },
       true},
      {"a trailing backslash in the value",
       [](const std::string& elsewhere) -> std::optional<std::string> {
         // The value already ends in a separator, and the path to Cache built from it must still
         // reach the same folder.
         return CacheLine(elsewhere + "\\") + "\r\n";
       },
       true},
      {"binary bytes before the line",
       [](const std::string& elsewhere) -> std::optional<std::string> {
         // The length is passed because the text starts with a zero byte, where the plain
         // constructor would stop and give an empty string. Four bytes, a blank, "garbage", a zero
         // byte, CR and LF make 15.
         return std::string("\0\x01\xff\xfe garbage\0\r\n", 15) + CacheLine(elsewhere) + "\r\n";
       },
       true},
      {"a huge line without line ends before it",
       [](const std::string& elsewhere) -> std::optional<std::string> {
         return std::string(300000, 'x') + "\n" + CacheLine(elsewhere) + "\n";
       },
       true},
      {"a cache line with other spacing",
       [](const std::string& elsewhere) -> std::optional<std::string> {
         // The blank before the key moves it one column to the right, so the line is not
         // recognised and the profile's own cache is washed.
         return "user_pref( \"browser.cache.disk.parent_directory\" , \"" +
                ReplaceAll(elsewhere, "\\", "\\\\") + "\" );\r\n";
       },
       false},
      // The value loses its first character and names no folder: nothing to purge, no error.
      {"no blank after the comma",
       [](const std::string& elsewhere) -> std::optional<std::string> {
         return CacheLine(elsewhere, ",") + "\r\n";
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string profile = NewProfile();
    // Elsewhere lies beside abc.slt in the same caseN folder, so no case sees the files of
    // another.
    const std::string elsewhere = ParentFolder(profile) + "\\Elsewhere";
    Put(profile + "\\Cache\\A1B2C3D4", "cached page");
    Put(profile + "\\Cache\\sub\\_CACHE_001_", "cache map");
    Put(profile + "\\bookmarks.html", "kept");
    Put(elsewhere + "\\Cache\\E5F6", "cached elsewhere");
    Put(elsewhere + "\\kept.txt", "kept");
    const std::optional<std::string> prefs = c.prefs(elsewhere);
    if (prefs) Put(profile + "\\prefs.js", *prefs);
    // The one case in which neither cache is emptied: the line does count as the cache line, so
    // the washer does not fall back to the profile's own. The case is picked out by its text, so a
    // change to that text must be made here too.
    const bool noBlank = std::string(c.what) == "no blank after the comma";
    Run(WashNSCache, profile);
    EXPECT_EQ(ItemOk, status());
    EXPECT_EQ(c.elsewhereWashed, !PathExists(elsewhere + "\\Cache\\E5F6"));
    // The browser writes into its cache folder without making it first.
    EXPECT_TRUE(PathExists(elsewhere + "\\Cache"));
    EXPECT_TRUE(PathExists(profile + "\\Cache"));
    // The profile's page stays if the purge went elsewhere or was sent to a folder that does not
    // exist. For "no cache line" both sides of the "or" are false, so the page must be gone.
    EXPECT_EQ(c.elsewhereWashed || noBlank, PathExists(profile + "\\Cache\\A1B2C3D4"));
    EXPECT_TRUE(PathExists(elsewhere + "\\kept.txt"));
    EXPECT_TRUE(PathExists(profile + "\\bookmarks.html"));
    if (prefs) {
      // Washing must leave prefs.js as it was, byte for byte, zero bytes included.
      EXPECT_EQ(*prefs, ReadFile(Relative(profile + "\\prefs.js")));
    }
  }
}

// One file that cannot be deleted must not end the purge: the other file still goes, and the item
// reports the failure.
TEST_F(NetscapeTracksTest, CacheFilesThatStayFailTheItem) {
  const std::string profile = NewProfile();
  Put(profile + "\\Cache\\busy", "in use");
  Put(profile + "\\Cache\\free", "gone");
  std::unique_ptr<FileHandle> holder;
  // The open handle is what keeps the file from being deleted, so it must be held until the washer
  // has returned.
  ASSERT_EQ(kOk, sys().OpenFile(profile + "\\Cache\\busy", FileMode::kOpenExisting, &holder));
  Run(WashNSCache, profile);
  holder.reset();
  EXPECT_EQ(ItemFailed, status());
  EXPECT_TRUE(PathExists(profile + "\\Cache\\busy"));
  EXPECT_FALSE(PathExists(profile + "\\Cache\\free"));

  // Nothing to purge is no failure.
  const std::string empty = NewProfile();
  Put(empty + "\\prefs.js", "");
  Run(WashNSCache, empty);
  EXPECT_EQ(ItemOk, status());
}

TEST_F(NetscapeTracksTest, CachePurgeKeepsTheSafetyRules) {
  // memory() is null when the tests run against the real backend, and the steps below call through
  // it.
  if (!memory()) GTEST_SKIP() << "links and the scripted keyboard are in the substitute only";
  // A cache that is a link is neither emptied nor entered.
  const std::string profile = NewProfile();
  Put(root() + "outside\\precious.doc", "keep me");
  // Nothing has been put into this profile yet, so its folder is made first to give the link a
  // place.
  memory()->MakeFolders(profile);
  memory()->MakeFolderLink(profile + "\\Cache", root() + "outside");
  Run(WashNSCache, profile);
  EXPECT_EQ(ItemFailed, status());
  EXPECT_EQ("keep me", ReadFile("outside\\precious.doc"));

  // prefs.js steering the purge onto a protected folder: it is refused.
  memory()->SetWindowsFolder("D:\\Cache");
  memory()->AddDrive("D:\\", kDriveFixed);
  memory()->PutFile("D:\\Cache\\system.ini", "[boot]");
  const std::string naming = NewProfile();
  Put(naming + "\\prefs.js", CacheLine("D:\\"));
  Run(WashNSCache, naming);
  EXPECT_EQ(ItemFailed, status());
  EXPECT_TRUE(PathExists("D:\\Cache\\system.ini"));

  // Yes to the abort question inside the purge.
  const std::string aborted = NewProfile();
  Put(aborted + "\\Cache\\sub\\a", "a");
  Put(aborted + "\\Cache\\sub2\\b", "b");
  // The answer is set up before the run, because the question comes while the washer is at work.
  AbortWith(kIdYes);
  Run(WashNSCache, aborted, "Cache");
  EXPECT_EQ(ItemAborted, status());
  EXPECT_EQ(FillInserts(program().strings.Text("Wash_Abort"), {"Netscape/Mozilla: Cache"}),
            memory()->ShownMessages().back().text);
}

TEST_F(NetscapeTracksTest, CookiesHistoryAndFormsGoNeighboursStay) {
  struct Case {
    const char* what;
    WasherFunction washer;
    std::vector<std::string> gone;
    std::vector<std::string> kept;
  };
  // The kept names are near misses. "form.ws" and "form.sw" merely contain the endings, "w" and
  // "s" have no dot, "dir.w" is a folder, and "sub\deep.s" lies one level too deep. "UPPER.W" and
  // "x.S" must go, so case does not matter.
  const Case cases[] = {
      {"cookies", WashNSCookies, {"cookies.txt"}, {"cookies.txt.bak", "cookperm.txt"}},
      {"history", WashNSHistory, {"history.dat", "netscape.hst"}, {"history.mab", "hst"}},
      {"only one history file", WashNSHistory, {"netscape.hst"}, {}},
      {"forms",
       WashNSForms,
       {"12345.w", "abcde.s", "UPPER.W", "x.S"},
       {"form.ws", "form.sw", "w", "s", "dir.w\\inner.txt", "sub\\deep.s"}},
      {"nothing there", WashNSForms, {}, {"prefs.js"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string profile = NewProfile();
    for (const std::string& name : c.gone) Put(profile + "\\" + name, "trace");
    for (const std::string& name : c.kept) Put(profile + "\\" + name, "kept");
    if (!c.gone.empty()) {
      // front() needs a list that is not empty, hence the test before it. The first file of each
      // case is read-only and hidden and must go like the others.
      sys().SetAttributes(profile + "\\" + c.gone.front(), kAttrReadOnly | kAttrHidden);
    }
    Run(c.washer, profile);
    EXPECT_EQ(ItemOk, status());
    for (const std::string& name : c.gone) EXPECT_FALSE(PathExists(profile + "\\" + name)) << name;
    for (const std::string& name : c.kept) EXPECT_TRUE(PathExists(profile + "\\" + name)) << name;
  }
}

TEST_F(NetscapeTracksTest, AFileInUseFailsTheItemAndTheRestGoes) {
  const std::string profile = NewProfile();
  Put(profile + "\\history.dat", "busy");
  Put(profile + "\\netscape.hst", "gone");
  Put(profile + "\\a.w", "busy");
  Put(profile + "\\b.s", "gone");
  // Both handles stay open through both runs and close when the test body ends, before the
  // fixture's TearDown.
  std::unique_ptr<FileHandle> history;
  std::unique_ptr<FileHandle> form;
  ASSERT_EQ(kOk, sys().OpenFile(profile + "\\history.dat", FileMode::kOpenExisting, &history));
  ASSERT_EQ(kOk, sys().OpenFile(profile + "\\a.w", FileMode::kOpenExisting, &form));
  Run(WashNSHistory, profile);
  EXPECT_EQ(ItemFailed, status());
  EXPECT_FALSE(PathExists(profile + "\\netscape.hst"));
  Run(WashNSForms, profile);
  EXPECT_EQ(ItemFailed, status());
  EXPECT_FALSE(PathExists(profile + "\\b.s"));
}

TEST_F(NetscapeTracksTest, MailTrashOfEveryAccountGoes) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // below the profile
    std::vector<std::string> gone;
    int status;
  };
  // Trash and its .msf file count only directly inside an account folder, in any case of letters.
  // "Mail\Trash" belongs to no account, and "Trash.sbd" is a folder with a name of its own, so
  // both stay. A file called Mail is treated like no mail at all.
  const Case cases[] = {
      {"no Mail folder", {"prefs.js"}, {}, ItemCustom},
      {"Mail is a file", {"Mail"}, {}, ItemCustom},
      {"accounts without trash",
       {"Mail\\pop.isp.net\\Inbox", "Mail\\Local Folders\\Sent"},
       {},
       ItemOk},
      {"an empty Mail folder", {"Mail\\readme.txt"}, {}, ItemOk},
      {"accounts with trash",
       {"Mail\\pop.isp.net\\Trash", "Mail\\pop.isp.net\\Trash.msf", "Mail\\pop.isp.net\\Inbox",
        "Mail\\pop.isp.net\\Trash.sbd\\old", "Mail\\Local Folders\\TRASH",
        "Mail\\Local Folders\\Drafts", "Mail\\Trash"},
       {"Mail\\pop.isp.net\\Trash", "Mail\\pop.isp.net\\Trash.msf", "Mail\\Local Folders\\TRASH"},
       ItemOk},
  };
  const std::vector<std::string> never = {"Mail\\pop.isp.net\\Inbox", "Mail\\Local Folders\\Drafts",
                                          "Mail\\pop.isp.net\\Trash.sbd\\old", "Mail\\Trash"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string profile = NewProfile();
    for (const std::string& name : c.files) Put(profile + "\\" + name, "mail");
    Run(WashNSMailTrash, profile);
    EXPECT_EQ(c.status, status());
    if (c.status == ItemCustom) {
      EXPECT_EQ("No mail found", program().wash.ItemCustomText);
    }
    for (const std::string& name : c.gone) EXPECT_FALSE(PathExists(profile + "\\" + name)) << name;
    // Whatever a case puts down and does not list as gone has to survive, so a new file in a case
    // is checked one way or the other.
    for (const std::string& name : c.files) {
      if (std::find(c.gone.begin(), c.gone.end(), name) == c.gone.end()) {
        EXPECT_TRUE(PathExists(profile + "\\" + name)) << name;
      }
    }
  }
}

TEST_F(NetscapeTracksTest, MailBehindALinkIsNotTouched) {
  if (!memory()) GTEST_SKIP() << "links are built by the Wine end-to-end scenario";
  Put(root() + "other\\acct\\Trash", "somebody else's");
  const std::string profile = NewProfile();
  Put(profile + "\\Mail\\own\\Trash", "ours");
  // The linked folder looks like a second account. It is passed over and fails the item, yet the
  // trash of the real account beside it still goes.
  memory()->MakeFolderLink(profile + "\\Mail\\linked", root() + "other\\acct");
  Run(WashNSMailTrash, profile);
  EXPECT_EQ(ItemFailed, status());
  EXPECT_FALSE(PathExists(profile + "\\Mail\\own\\Trash"));
  EXPECT_EQ("somebody else's", ReadFile("other\\acct\\Trash"));

  const std::string linkedMail = NewProfile();
  memory()->MakeFolders(linkedMail);
  // Here Mail itself is the link, with "acct" as an account behind it, so the check has to come
  // before the accounts are listed.
  memory()->MakeFolderLink(linkedMail + "\\Mail", root() + "other");
  Run(WashNSMailTrash, linkedMail);
  EXPECT_EQ(ItemFailed, status());
  EXPECT_EQ("somebody else's", ReadFile("other\\acct\\Trash"));
}

}  // namespace
}  // namespace nimbra
