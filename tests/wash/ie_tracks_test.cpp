// The Internet Explorer washers against both backends: the cache, history and favorites purges,
// the zero pass over files the browser holds, form suggestions, typed addresses and the cookie
// files with their keep list.
#include "wash/ie_tracks.h"

#include <gtest/gtest.h>

#include "app/file_io.h"
#include "app/settings.h"
#include "app/text.h"
#include "tests/wash/washer_fixture.h"

namespace nimbra {
namespace {

using WasherFunction = void (*)(Program&, const WasherCall&);

// Single backslashes once compiled. The form and typed address tests append "\Main" and
// "\TypedURLs", and the latter also checks that this parent key outlives its subkey.
const std::string kIEKey = "Software\\Microsoft\\Internet Explorer";

class IETracksTest : public test::WasherTest {
 protected:
  void SetUp() override {
    WasherTest::SetUp();
    program().wash.WashGroup = "Internet Explorer";
    program().values.DataFolder = root() + "Data\\";
    program().values.ProgramBaseName = "nimbra";
    ASSERT_EQ(kOk, sys().CreateFolder(root() + "Data"));
    // Today's folders beside the shell folders are looked for here, not in the user's own.
    SetEnvironment("LOCALAPPDATA", root() + "Local");
  }

  // Does not begin a wash item. Tests that expect a good status after a failed one call
  // BeginWashItem between the two runs.
  void Run(WasherFunction washer, bool fillLocked = false) {
    WasherCall call;
    call.fillLocked = fillLocked;
    washer(program(), call);
  }
  // Holds a file open as a running browser would: neither deletable nor writable meanwhile.
  std::unique_ptr<FileHandle> Hold(const std::string& path) {
    std::unique_ptr<FileHandle> holder;
    // EXPECT and not ASSERT, because a fatal assertion can only return from a void function. The
    // file stays held until the returned pointer is reset or goes out of scope.
    EXPECT_EQ(kOk, sys().OpenFile(path, FileMode::kOpenExisting, &holder)) << path;
    return holder;
  }
  // The bytes are written as given, so each case chooses its own line ends. A failed ASSERT leaves
  // only this helper, not the calling test.
  void WriteKeepList(const std::string& bytes) {
    ASSERT_EQ(kOk, WriteWholeFile(sys(), CookieKeepListFile(program()), bytes));
  }
};

// One row per washer that purges a whole shell folder; shellFolder is the name under which
// SetShellFolder stores the path.
struct FolderWasher {
  const char* what;
  WasherFunction washer;
  const char* shellFolder;
};

const FolderWasher kFolderWashers[] = {
    {"cache", WashIECache, "Cache"},
    {"history", WashIEHistory, "History"},
    {"favorites", WashIEFavorites, "Favorites"},
};

TEST_F(IETracksTest, FolderWashersWashTheirShellFolderAndFindNothingWithoutIt) {
  struct Case {
    const char* what;
    std::optional<std::string> value;
    int status;
    bool washed;
  };
  // A fresh profile has no such folder yet: nothing to wash is no error.
  const Case cases[] = {
      {"the folder", root() + "IE", ItemOk, true},
      {"the folder with a slash", root() + "IE\\", ItemOk, true},
      {"no value", std::nullopt, ItemOk, false},
      {"an empty value", "", ItemOk, false},
      {"a missing folder", root() + "Nowhere", ItemOk, false},
      {"a folder relative to the current one", "IE", ItemFailed, false},
      // The device namespace names ordinary places: the folder, or a drive root that is refused.
      {"the folder in the device namespace", "\\\\?\\" + root() + "IE", ItemOk, true},
      {"a drive root in the device namespace", "\\\\.\\C:\\", ItemFailed, false},
  };
  for (const FolderWasher& washer : kFolderWashers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(washer.what) + ": " + c.what);
      PutFile("IE\\page.htm", "<html>");
      PutFile("IE\\Content.IE5\\ABCD1234\\logo[1].gif", std::string(140000, 'g'));
      SetShellFolder(washer.shellFolder, c.value);
      BeginWashItem(program(), washer.what);
      Run(washer.washer, true);
      EXPECT_EQ(c.status, status());
      // The folder stays, emptied: the browser writes into it without making it first.
      EXPECT_TRUE(PathExists(root() + "IE"));
      EXPECT_EQ(!c.washed, PathExists(root() + "IE\\page.htm"));
      EXPECT_EQ(!c.washed, PathExists(root() + "IE\\Content.IE5"));
    }
  }
}

// Windows 8 to 11 keep the browser's cache, cookies and history below
// %LOCALAPPDATA%\Microsoft\Windows: those folders are washed beside the shell folders, the cookie
// keep list holds there too, and whatever else the Windows folder holds stays.
TEST_F(IETracksTest, TodaysFoldersBesideTheShellFoldersAreWashedToo) {
  const std::string windows = "Local\\Microsoft\\Windows\\";
  for (const std::string& seed :
       {std::string("TIF\\old.htm"), windows + "INetCache\\IE\\X1Y2Z3\\page[1].htm",
        windows + "INetCache\\Low\\IE\\A1\\logo[1].png",
        windows + "Temporary Internet Files\\Content.IE5\\B2\\c[1].js",
        windows + "History\\History.IE5\\MSHist012026\\container.dat",
        windows + "INetCookies\\7KXQ2N1A.txt", windows + "INetCookies\\Low\\Q3ZP8W0B.cookie",
        windows + "INetCookies\\kept5NQA.txt", windows + "INetCookies\\deprecated.cookie.dat",
        windows + "Explorer\\thumbcache_32.db"}) {
    PutFile(seed, "trace or neighbour");
  }
  PutFile("Cookies\\user@site[1].txt", "cookie");
  WriteKeepList("kept5nqa.txt\r\n");
  SetShellFolder("Cache", root() + "TIF");
  SetShellFolder("History", root() + "Hist");  // no such folder yet
  SetShellFolder("Cookies", root() + "Cookies");
  for (const WasherFunction washer : {WashIECache, WashIEHistory, WashIECookies}) {
    BeginWashItem(program(), "item");
    Run(washer);
    EXPECT_EQ(ItemOk, status());
  }
  for (const std::string& gone :
       {root() + "TIF\\old.htm", root() + windows + "INetCache\\IE",
        root() + windows + "INetCache\\Low", root() + windows + "Temporary Internet Files\\Content.IE5",
        root() + windows + "History\\History.IE5", root() + windows + "INetCookies\\7KXQ2N1A.txt",
        root() + windows + "INetCookies\\Low\\Q3ZP8W0B.cookie", root() + "Cookies\\user@site[1].txt"}) {
    EXPECT_FALSE(PathExists(gone)) << gone;
  }
  for (const std::string& kept :
       {root() + windows + "INetCache", root() + windows + "History",
        root() + windows + "INetCookies\\kept5NQA.txt",
        root() + windows + "INetCookies\\deprecated.cookie.dat",
        root() + windows + "Explorer\\thumbcache_32.db"}) {
    EXPECT_TRUE(PathExists(kept)) << kept;
  }
}

// For cache and history a file in use is tolerated until zeroing is asked for; then the item
// fails, since the file cannot be written either. Favorites fail without zeroing, because there a
// file that stays counts as an error.
TEST_F(IETracksTest, FilesInUseStayAndAreZeroedOnlyWhenAsked) {
  // Held open without sharing: neither deletable nor writable.
  struct Case {
    const char* what;
    WasherFunction washer;
    bool fillLocked;
    int status;
  };
  const Case cases[] = {
      {"cache", WashIECache, false, ItemOk},
      {"cache, zeroing", WashIECache, true, ItemFailed},
      {"history", WashIEHistory, false, ItemOk},
      {"history, zeroing", WashIEHistory, true, ItemFailed},
      {"favorites", WashIEFavorites, false, ItemFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutFile("IE\\free.htm", "free");
    PutFile("IE\\sub\\busy.dat", "in use");
    // All three names point at the same folder, so the rows need no folder name of their own.
    for (const char* name : {"Cache", "History", "Favorites"}) SetShellFolder(name, root() + "IE");
    BeginWashItem(program(), c.what);
    // Taken only after PutFile has written the file, and released before ReadFile below, because
    // nothing else can open the file while it is held.
    std::unique_ptr<FileHandle> holder = Hold(root() + "IE\\sub\\busy.dat");
    Run(c.washer, c.fillLocked);
    holder.reset();
    EXPECT_EQ(c.status, status());
    EXPECT_FALSE(PathExists(root() + "IE\\free.htm"));
    EXPECT_EQ("in use", ReadFile("IE\\sub\\busy.dat"));
    // The list is shared program state. A path left in it could be picked up by the zero pass of a
    // later purge, so it has to be empty even after a run in which a file stayed.
    EXPECT_TRUE(program().folderDeletion.FailedPaths.empty());
  }
}

// Refusing only the deletion leaves the files writable, which a held file cannot show. The item
// then succeeds although two files remain, because their content is gone.
TEST_F(IETracksTest, UndeletableButWritableFilesBecomeZerosOfTheSameLength) {
  if (!memory()) GTEST_SKIP() << "needs injected failures";
  const std::string big(140000, 'x');
  PutFile("Cache\\a\\index.dat", big);
  PutFile("Cache\\b\\stuck.jpg", "picture");
  PutFile("Cache\\b\\gone.jpg", "picture");
  memory()->FailOn(FaultOp::kDeleteFile, root() + "Cache\\a\\index.dat", kAccessDenied);
  memory()->FailOn(FaultOp::kDeleteFile, root() + "Cache\\b\\stuck.jpg", kAccessDenied);
  SetShellFolder("Cache", root() + "Cache");
  program().settings.WashDeleteMode = Simple;
  Run(WashIECache, true);
  EXPECT_EQ(ItemOk, status());
  // Comparing whole strings checks the length as well as the bytes: 140000 zeros here and 7 for
  // "picture" below.
  EXPECT_EQ(std::string(big.size(), '\0'), ReadFile("Cache\\a\\index.dat"));
  EXPECT_EQ(std::string(7, '\0'), ReadFile("Cache\\b\\stuck.jpg"));
  EXPECT_FALSE(PathExists(root() + "Cache\\b\\gone.jpg"));

  // An earlier purge's leftovers are never zeroed by a purge that was refused.
  PutFile("Cache\\b\\again.jpg", "picture");
  // Planted by hand as a stale entry. No fault is set for this file, so it could be written, and
  // only skipping the zero pass keeps its text.
  program().folderDeletion.FailedPaths = {root() + "Cache\\b\\again.jpg"};
  // A drive root is refused as a purge target, so this run deletes nothing and has no failed paths
  // of its own.
  SetShellFolder("Cache", "C:\\");
  BeginWashItem(program(), "Cache");
  Run(WashIECache, true);
  EXPECT_EQ(ItemFailed, status());
  EXPECT_EQ("picture", ReadFile("Cache\\b\\again.jpg"));
}

// The refused RemoveFolder leaves Links behind, yet the item is fine because the shortcut inside
// is gone. Compare the favorites row of the test above, where a file that stays fails the item.
TEST_F(IETracksTest, FavoritesCountFilesThatStayButNotFolders) {
  if (!memory()) GTEST_SKIP() << "needs injected failures";
  PutFile("Favorites\\Links\\bank.url", "[InternetShortcut]");
  memory()->FailOn(FaultOp::kRemoveFolder, root() + "Favorites\\Links", kAccessDenied);
  SetShellFolder("Favorites", root() + "Favorites");
  Run(WashIEFavorites);
  EXPECT_EQ(ItemOk, status());
  EXPECT_FALSE(PathExists(root() + "Favorites\\Links\\bank.url"));
  EXPECT_TRUE(PathExists(root() + "Favorites\\Links"));
}

TEST_F(IETracksTest, AbortWhileZeroingStopsWithoutAQuestion) {
  if (!memory()) GTEST_SKIP() << "needs the scripted keyboard";
  // Has to be longer than kOverwriteBlock, or the check of the first block below could not hold.
  const std::string big(300000, 'x');
  PutFile("Cache\\one.dat", big);
  PutFile("Cache\\two.dat", big);
  for (const char* name : {"one.dat", "two.dat"}) {
    // Both deletions are refused so that both files reach the zero pass, where the abort is to be
    // noticed.
    memory()->FailOn(FaultOp::kDeleteFile, root() + "Cache\\" + name, kAccessDenied);
  }
  SetShellFolder("Cache", root() + "Cache");
  program().settings.WashDeleteMode = Simple;
  // Yes is ready as an answer, but the empty message list below proves that nobody asked.
  AbortWith(kIdYes);
  Run(WashIECache, true);
  EXPECT_EQ(ItemAborted, status());
  EXPECT_TRUE(memory()->ShownMessages().empty());
  // The first file got one block of zeros before the key was seen; the second none.
  EXPECT_EQ(std::string(kOverwriteBlock, '\0'),
            ReadFile("Cache\\one.dat").substr(0, kOverwriteBlock));
  // Relies on one.dat being handled before two.dat.
  EXPECT_EQ(big, ReadFile("Cache\\two.dat"));
}

// The washer does not delete the setting but writes "no" into it, so a refused write is what fails
// the item.
TEST_F(IETracksTest, FormSuggestionsAreSwitchedOff) {
  TrackKey(kIEKey + "\\Main");
  SeedKey(kIEKey + "\\Main");
  Run(WashIEForms);
  EXPECT_EQ(ItemOk, status());
  EXPECT_EQ("no", Value(kIEKey + "\\Main", "Use FormSuggest"));
  if (!memory()) return;
  memory()->FailOn(FaultOp::kRegSetValue, "", kAccessDenied);
  Run(WashIEForms);
  EXPECT_EQ(ItemFailed, status());
}

// Only the TypedURLs key is removed, not its parent. A key that is already gone counts as success,
// which the second run checks. The list is then seeded again so that the refused deletion has
// something to fail on.
TEST_F(IETracksTest, TypedAddressesGoAndASecondWashFindsNothingToWash) {
  SeedKey(kIEKey + "\\TypedURLs", {{"url1", "http://example.invalid/"}});
  Run(WashIETypedUrls);
  EXPECT_EQ(ItemOk, status());
  EXPECT_FALSE(KeyExists(kIEKey + "\\TypedURLs"));
  EXPECT_TRUE(KeyExists(kIEKey));
  Run(WashIETypedUrls);
  EXPECT_EQ(ItemOk, status());
  if (!memory()) return;
  // A list that is there but cannot be removed still fails the item.
  SeedKey(kIEKey + "\\TypedURLs", {{"url1", "http://example.invalid/"}});
  memory()->FailOn(FaultOp::kRegDeleteKey, "", kAccessDenied);
  Run(WashIETypedUrls);
  EXPECT_EQ(ItemFailed, status());
}

// Only .txt files directly in the folder count as cookies, so notes.dat and a folder named
// folder.txt stay. The file index.dat is never deleted: it keeps its bytes, or becomes zeros when
// fillLocked is set.
TEST_F(IETracksTest, CookieFilesGoUnlessKept) {
  struct Case {
    const char* what;
    std::optional<std::string> keepList;  // the file's bytes; nothing: no file
    bool fillLocked;
    bool withIndex;
    // Spelled as on disk, not as in the keep list. "User@Shop[2].txt" is lowered to
    // "user@shop[2].txt" and found in the list, while "user@news[1].txt" does not match the listed
    // "User@News[1].txt" and goes.
    std::vector<std::string> kept;  // of the four cookie files
    int status;
  };
  const std::vector<std::string> all = {"user@site[1].txt", "User@Shop[2].txt", "user@news[1].txt",
                                        "user@mail[1].txt"};
  const Case cases[] = {
      {"no keep list", std::nullopt, false, true, {}, ItemOk},
      {"an empty keep list", "", false, true, {}, ItemOk},
      // Found names are lowered before the comparison; a listed name with capitals keeps nothing.
      {"kept names",
       "user@site[1].txt\r\nuser@shop[2].txt\r\nUser@News[1].txt\r\n",
       false,
       true,
       {"user@site[1].txt", "User@Shop[2].txt"},
       ItemOk},
      {"a list without a final line end",
       "user@mail[1].txt",
       false,
       true,
       {"user@mail[1].txt"},
       ItemOk},
      {"zeroing index.dat", std::nullopt, true, true, {}, ItemOk},
      {"zeroing a missing index.dat", std::nullopt, true, false, {}, ItemOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : all) PutFile("Cookies\\" + name, "id\n42\nsite/\n");
    PutFile("Cookies\\notes.dat", "not a cookie");
    PutFile("Cookies\\folder.txt\\inner.txt", "a folder is no cookie");
    // Removes the index.dat of the round before, without which the missing index.dat case would
    // still find one.
    test::RemoveTree(sys(), root() + "Cookies\\index.dat");
    if (c.withIndex) PutFile("Cookies\\index.dat", "Client UrlCache MMF");
    // The result is ignored, as there is often no list to delete. A list left from an earlier
    // round would keep cookies in the cases that have none.
    sys().DeleteFile(CookieKeepListFile(program()));
    if (c.keepList) WriteKeepList(*c.keepList);
    SetShellFolder("Cookies", root() + "Cookies");
    BeginWashItem(program(), c.what);
    Run(WashIECookies, c.fillLocked);
    EXPECT_EQ(c.status, status());
    for (const std::string& name : all) {
      const bool kept = std::find(c.kept.begin(), c.kept.end(), name) != c.kept.end();
      EXPECT_EQ(kept, PathExists(root() + "Cookies\\" + name)) << name;
    }
    EXPECT_TRUE(PathExists(root() + "Cookies\\notes.dat"));
    EXPECT_TRUE(PathExists(root() + "Cookies\\folder.txt\\inner.txt"));
    if (c.withIndex) {
      // 19 is the length of "Client UrlCache MMF"; the zeros must neither shorten nor extend the
      // file.
      EXPECT_EQ(c.fillLocked ? std::string(19, '\0') : "Client UrlCache MMF",
                ReadFile("Cookies\\index.dat"));
    }
    for (const std::string& name : all) sys().DeleteFile(root() + "Cookies\\" + name);
  }
}

TEST_F(IETracksTest, CookiesAreLeftAloneWhenTheirFolderOrKeepListCannotBeKnown) {
  struct Case {
    const char* what;
    std::optional<std::string> value;
    bool unreadableList;
    int status;  // a profile without a cookies folder has nothing to wash
  };
  const Case cases[] = {
      {"no value", std::nullopt, false, ItemOk},
      {"an empty value", "", false, ItemOk},
      {"a missing folder", root() + "Nowhere", false, ItemOk},
      {"a folder relative to the current one", "Cookies", false, ItemFailed},
      {"a drive root", "C:\\", false, ItemFailed},
      {"a drive root in the device namespace", "\\\\.\\C:\\", false, ItemFailed},
      {"a keep list that cannot be read", root() + "Cookies", true, ItemFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutFile("Cookies\\user@site[1].txt", "id");
    PutFile("Cookies\\index.dat", "index");
    // A folder in the list file's place exists but cannot be read as a file.
    if (c.unreadableList) {
      ASSERT_EQ(kOk, sys().CreateFolder(CookieKeepListFile(program())));
    }
    SetShellFolder("Cookies", c.value);
    BeginWashItem(program(), c.what);
    Run(WashIECookies, true);
    EXPECT_EQ(c.status, status());
    EXPECT_TRUE(PathExists(root() + "Cookies\\user@site[1].txt"));
    EXPECT_EQ("index", ReadFile("Cookies\\index.dat"));
    sys().RemoveFolder(CookieKeepListFile(program()));
  }
  if (!memory()) return;
  // A list file whose reading fails half-way keeps every cookie too.
  WriteKeepList("user@news[1].txt\r\n");
  memory()->FailOn(FaultOp::kOpenRead, CookieKeepListFile(program()), kSharingViolation);
  BeginWashItem(program(), "Cookies");
  Run(WashIECookies, false);
  EXPECT_EQ(ItemFailed, status());
  EXPECT_TRUE(PathExists(root() + "Cookies\\user@site[1].txt"));
}

// Unlike the cache, a cookie in use fails the item even without zeroing, and the washer goes on to
// the next file.
TEST_F(IETracksTest, ACookieInUseFailsTheItemAndTheOthersStillGo) {
  PutFile("Cookies\\user@busy[1].txt", "id");
  PutFile("Cookies\\user@free[1].txt", "id");
  SetShellFolder("Cookies", root() + "Cookies");
  std::unique_ptr<FileHandle> holder = Hold(root() + "Cookies\\user@busy[1].txt");
  Run(WashIECookies);
  holder.reset();
  EXPECT_EQ(ItemFailed, status());
  EXPECT_TRUE(PathExists(root() + "Cookies\\user@busy[1].txt"));
  EXPECT_FALSE(PathExists(root() + "Cookies\\user@free[1].txt"));
}

TEST_F(IETracksTest, ACookiesFolderThatIsALinkIsNotEntered) {
  if (!memory()) GTEST_SKIP() << "links are built by the Wine end-to-end scenario";
  // A .txt file, which the cookie washer would take for a cookie if it followed the link.
  PutFile("elsewhere\\notes.txt", "keep me");
  memory()->MakeFolderLink(root() + "Cookies", root() + "elsewhere");
  for (const char* name : {"Cookies", "Cache"}) SetShellFolder(name, root() + "Cookies");
  Run(WashIECookies);
  EXPECT_EQ(ItemFailed, status());
  BeginWashItem(program(), "Cache");
  Run(WashIECache, true);
  EXPECT_EQ(ItemFailed, status());
  EXPECT_EQ("keep me", ReadFile("elsewhere\\notes.txt"));
}

}  // namespace
}  // namespace nimbra
