// The washers of the Windows group against both backends: registry lists, the Recent and temporary
// folders, the Recycle Bin, boot logs and disk-check files.
#include "wash/windows_tracks.h"

#include <gtest/gtest.h>

#include "app/file_io.h"
#include "app/os_version.h"
#include "app/text.h"
#include "tests/wash/washer_fixture.h"
#include "wash/washer_steps.h"

namespace nimbra {
namespace {

using WasherFunction = void (*)(Program&, const WasherCall&);
using Values = std::vector<std::pair<std::string, std::string>>;

const std::string kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
const std::string kApplets = "Software\\Microsoft\\Windows\\CurrentVersion\\Applets";
const std::string kPlayer = "Software\\Microsoft\\MediaPlayer\\Player";
const std::string kDocFind = kExplorer + "\\Doc Find Spec MRU";
const std::string kFilesNamed =
    "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\"
    "{C4EE31F3-4768-11D2-BE5C-00A0C9A83DA1}\\FilesNamedMRU";
const std::string kSearchAssistant = "Software\\Microsoft\\Search Assistant";
const std::string kWordWheel = kExplorer + "\\WordWheelQuery";
const std::string kComDlg = kExplorer + "\\ComDlg32";
const std::string kUserAssist = kExplorer + "\\UserAssist";

// Runs single washers directly, without the wash run around them. A test seeds registry keys or
// files through the base fixture, calls Run and then looks at status() and at what is left; the
// base fixture undoes the seeding in TearDown.
class WindowsTracksTest : public test::WasherTest {
 protected:
  // The washer works on the item begun last, either by the test or by the fixture's SetUp.
  void Run(WasherFunction washer) { washer(program(), WasherCall{}); }

  // The drive walks of the real backend must meet nothing but the prefix's own C:.
  bool OnlyTheWindowsDrive() {
    const std::vector<std::string> fixed = FixedDrives(program());
    // The size is tested first, so fixed[0] is read only when there is an entry.
    return fixed.size() == 1 &&
           EqualsNoCase(fixed[0].substr(0, 2), sys().WindowsFolder().substr(0, 2));
  }
  // Two characters such as "C:", without a backslash; callers add their own.
  std::string WindowsDrive() { return sys().WindowsFolder().substr(0, 2); }
};

// A key to create before the washer runs. Its list of values may be empty, for a key that only has
// to exist.
struct KeySeed {
  std::string key;
  Values values;
};

// An expected empty string is not the same as nothing: the first demands a value that is present
// but blank, the second a value that is absent.
struct ValueCheck {
  std::string key;
  std::string name;
  std::optional<std::string> expected;  // nothing: the value must be gone
};

// One washer with the registry before and after it. The name serves both as the trace on failure
// and as the name of the wash item. A key may be listed as gone without having been seeded, which
// checks that the washer does not create it.
struct RegistryCase {
  const char* what;
  WasherFunction washer;
  std::vector<KeySeed> seeds;
  std::vector<std::string> gone;
  std::vector<std::string> kept;
  std::vector<ValueCheck> values;
  int status;
};

TEST_F(WindowsTracksTest, RegistryListsGoAndTheirNeighboursStay) {
  const RegistryCase cases[] = {
      {"run list",
       WashRunHistory,
       {{kExplorer + "\\RunMRU", {{"a", "cmd\\1"}, {"MRUList", "a"}}}},
       {kExplorer + "\\RunMRU"},
       {kExplorer},
       {},
       ItemOk},
      {"run list already gone", WashRunHistory, {}, {kExplorer + "\\RunMRU"}, {}, {}, ItemOk},
      // One key, not a tree: a subkey keeps it on the NT family.
      {"run list with a subkey",
       WashRunHistory,
       {{kExplorer + "\\RunMRU", {{"a", "x"}}}, {kExplorer + "\\RunMRU\\Odd", {}}},
       {},
       {kExplorer + "\\RunMRU\\Odd"},
       {},
       ItemFailed},
      {"frequent programs",
       WashFrequentPrograms,
       {{kExplorer + "\\UserAssist\\{75048700-EF1F}\\Count", {{"HRZR_EHACNGU", "x"}}},
        {kExplorer + "\\UserAssistant", {}}},
       {kExplorer + "\\UserAssist"},
       {kExplorer + "\\UserAssistant"},
       {},
       ItemOk},
      {"frequent programs absent", WashFrequentPrograms, {}, {}, {}, {}, ItemOk},
      {"dialog history",
       WashDialogHistory,
       {{kComDlg + "\\LastVisitedMRU", {{"a", "notepad.exe"}}},
        {kComDlg + "\\OpenSaveMRU\\txt", {{"a", "C:\\x.txt"}}},
        {kComDlg + "\\OpenSaveMRU\\*", {{"a", "C:\\y"}}},
        {kComDlg + "\\Other", {}}},
       {kComDlg + "\\LastVisitedMRU", kComDlg + "\\OpenSaveMRU"},
       {kComDlg + "\\Other"},
       {},
       ItemOk},
      // Windows Vista to 11 name the places by item identifiers, in lists of their own.
      {"dialog history of today",
       WashDialogHistory,
       {{kComDlg + "\\OpenSavePidlMRU\\docx", {{"0", "pidl"}, {"MRUListEx", "0"}}},
        {kComDlg + "\\OpenSavePidlMRU\\*", {{"0", "pidl"}}},
        {kComDlg + "\\LastVisitedPidlMRU", {{"0", "notepad.exe pidl"}}},
        {kComDlg + "\\CIDSizeMRU", {{"0", "notepad.exe size"}}},
        {kComDlg + "\\FirstFolder", {{"0", "notepad.exe pidl"}}},
        {kComDlg, {{"Kept", "1"}}}},
       {kComDlg + "\\OpenSavePidlMRU", kComDlg + "\\LastVisitedPidlMRU", kComDlg + "\\CIDSizeMRU",
        kComDlg + "\\FirstFolder"},
       {kComDlg},
       {{kComDlg, "Kept", "1"}},
       ItemOk},
      {"explorer address bar",
       WashExplorerTypedPaths,
       {{kExplorer + "\\TypedPaths", {{"url1", "C:\\Secret"}, {"url2", "\\\\server\\share"}}},
        {kExplorer + "\\TypedPathsKept", {{"url1", "x"}}}},
       {kExplorer + "\\TypedPaths"},
       {kExplorer + "\\TypedPathsKept"},
       {},
       ItemOk},
      {"explorer address bar absent", WashExplorerTypedPaths, {}, {}, {}, {}, ItemOk},
      {"dialog history absent", WashDialogHistory, {}, {}, {}, {}, ItemOk},
      {"wallpapers",
       WashWallpaperHistory,
       {{kExplorer + "\\Wallpaper", {{"LastScan", "1"}, {"Style", "2"}}},
        {kExplorer + "\\Wallpaper\\MRU", {{"0", "C:\\w.bmp"}}}},
       {kExplorer + "\\Wallpaper\\MRU"},
       {kExplorer + "\\Wallpaper"},
       {{kExplorer + "\\Wallpaper", "LastScan", std::nullopt},
        {kExplorer + "\\Wallpaper", "Style", "2"}},
       ItemOk},
      {"wallpaper key without list",
       WashWallpaperHistory,
       {{kExplorer + "\\Wallpaper", {{"Style", "2"}}}},
       {},
       {kExplorer + "\\Wallpaper"},
       {},
       ItemOk},
      {"wallpaper key absent",
       WashWallpaperHistory,
       {},
       {kExplorer + "\\Wallpaper"},
       {},
       {},
       ItemOk},
      // The list is one key; the value still goes after its failure.
      {"wallpaper list with a subkey",
       WashWallpaperHistory,
       {{kExplorer + "\\Wallpaper", {{"LastScan", "1"}}},
        {kExplorer + "\\Wallpaper\\MRU\\Odd", {}}},
       {},
       {kExplorer + "\\Wallpaper\\MRU"},
       {{kExplorer + "\\Wallpaper", "LastScan", std::nullopt}},
       ItemFailed},
      {"application lists",
       WashAppRecentLists,
       {{kApplets + "\\Wordpad\\Recent File List", {{"File1", "C:\\a.rtf"}}},
        {kApplets + "\\Paint\\Recent File List", {{"File1", "C:\\b.bmp"}}},
        {kApplets + "\\Wordpad\\Options", {}},
        {kApplets + "\\Media Player\\Options",
         {{"avivideo Directory", "C:\\Videos"}, {"Volume", "7"}}},
        {kPlayer + "\\RecentURLList", {{"URL0", "http://x/"}}}},
       {kApplets + "\\Wordpad\\Recent File List", kApplets + "\\Paint\\Recent File List",
        kPlayer + "\\RecentURLList"},
       {kApplets + "\\Wordpad\\Options"},
       {{kApplets + "\\Media Player\\Options", "avivideo Directory", ""},
        {kApplets + "\\Media Player\\Options", "MPEGVideo Directory", ""},
        {kApplets + "\\Media Player\\Options", "Volume", "7"},
        {kPlayer + "\\Settings", "OpenDir", ""}},
       ItemOk},
      // Nothing is made for a player never used, but its folder setting is written all the same.
      {"application lists never used",
       WashAppRecentLists,
       {},
       {kApplets + "\\Media Player\\Options"},
       {},
       {{kPlayer + "\\Settings", "OpenDir", ""}},
       ItemOk},
  };
  for (const RegistryCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const KeySeed& seed : c.seeds) SeedKey(seed.key, seed.values);
    for (const std::string& key : c.gone) TrackKey(key);
    for (const ValueCheck& check : c.values) TrackKey(check.key);
    BeginWashItem(program(), c.what);
    Run(c.washer);
    EXPECT_EQ(c.status, status());
    for (const std::string& key : c.gone) EXPECT_FALSE(KeyExists(key)) << key;
    for (const std::string& key : c.kept) EXPECT_TRUE(KeyExists(key)) << key;
    for (const ValueCheck& check : c.values) {
      EXPECT_EQ(check.expected, Value(check.key, check.name)) << check.key << " " << check.name;
    }
    EXPECT_FALSE(program().registry.HasCurrentKey());
    for (const KeySeed& seed : c.seeds) test::RemoveRegTree(sys(), kHkeyCurrentUser, seed.key);
  }
}

TEST_F(WindowsTracksTest, SearchHistoryIsClearedWhereTheWindowsFamilyKeepsIt) {
  struct Case {
    uint32_t packedVersion;
    std::string cleared;
  };
  const Case cases[] = {
      {0x80000A03, kDocFind},          // Windows 3.x with Win32s
      {0xC0000A04, kDocFind},          // Windows 98
      {0x05650004, kDocFind},          // NT 4.0
      {0x08930005, kFilesNamed},       // 2000
      {0x0A280105, kSearchAssistant},  // XP
      {0x1DB10106, kSearchAssistant},  // 7
  };
  for (const Case& c : cases) {
    if (memory()) memory()->SetPackedVersion(c.packedVersion);
    program().values.OsFamily = OsFamily(OsVersionFromPacked(c.packedVersion));
    SCOPED_TRACE(program().values.OsFamily);
    // Missing keys are no error.
    BeginWashItem(program(), "Search history");
    Run(WashSearchHistory);
    EXPECT_EQ(ItemOk, status());

    SeedKey(kDocFind, {{"a", "*.doc"}});
    SeedKey(kFilesNamed, {{"a", "*.doc"}});
    SeedKey(kSearchAssistant + "\\ACMru\\5603", {{"000", "budget"}});
    SeedKey(kWordWheel, {{"0", "budget"}, {"MRUListEx", "0"}});
    SeedKey(kWordWheel + "\\{folder}", {{"0", "salary"}});
    Run(WashSearchHistory);
    EXPECT_EQ(ItemOk, status());
    for (const std::string& key : {kDocFind, kFilesNamed, kSearchAssistant}) {
      EXPECT_EQ(key != c.cleared, KeyExists(key)) << key;
    }
    // Explorer's search box goes with the search history of the families that may have one.
    EXPECT_EQ(c.cleared != kSearchAssistant, KeyExists(kWordWheel));
    for (const std::string& key : {kDocFind, kFilesNamed, kSearchAssistant, kWordWheel}) {
      test::RemoveRegTree(sys(), kHkeyCurrentUser, key);
    }
  }
}

// One protected key makes the item fail, but the washer has to carry on with its remaining lists.
// For frequent programs the protected key is a subkey, so a failure inside the tree must reach the
// item's status as well.
TEST_F(WindowsTracksTest, RegistryFailuresFailTheItemAndTheRestGoesOn) {
  if (!memory()) GTEST_SKIP() << "needs injected failures";
  struct Case {
    const char* what;
    WasherFunction washer;
    std::string protectedKey;
    std::vector<std::string> stillGone;
  };
  const Case cases[] = {
      {"run list", WashRunHistory, kExplorer + "\\RunMRU", {}},
      {"frequent programs", WashFrequentPrograms, kExplorer + "\\UserAssist\\{GUID}", {}},
      {"dialog history",
       WashDialogHistory,
       kExplorer + "\\ComDlg32\\LastVisitedMRU",
       {kExplorer + "\\ComDlg32\\OpenSaveMRU"}},
      {"wallpapers", WashWallpaperHistory, kExplorer + "\\Wallpaper", {}},
      {"player options",
       WashAppRecentLists,
       kApplets + "\\Media Player\\Options",
       {kApplets + "\\Paint\\Recent File List", kPlayer + "\\RecentURLList"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeedKey(c.protectedKey, {{"a", "x"}});
    for (const std::string& key : c.stillGone) SeedKey(key, {{"a", "x"}});
    // Protection comes after seeding, because it is meant to make changes to the key fail. The
    // cases use different protected keys, so one left behind does not disturb the next.
    memory()->ProtectKey(kHkeyCurrentUser, c.protectedKey);
    BeginWashItem(program(), c.what);
    Run(c.washer);
    EXPECT_EQ(ItemFailed, status());
    for (const std::string& key : c.stillGone) EXPECT_FALSE(KeyExists(key)) << key;
  }
}

// Windows Vista and later keep one key per kind of start, each with its counts in "Count": the
// counts go, the keys and whatever else they hold stay. XP's lists go whole (the table above).
TEST_F(WindowsTracksTest, FrequentProgramsOfTodayEmptyTheCountsAndKeepTheKeys) {
  program().values.OsMajorVersion = 10;
  const std::string programs = kUserAssist + "\\{CEBFF5CD-ACE2-4F4F-9178-9926F41749EA}";
  const std::string shortcuts = kUserAssist + "\\{F4E57C4B-2036-45F0-A9AB-443BCFE33D9F}";
  SeedKey(programs, {{"Version", "5"}});
  SeedKey(programs + "\\Count", {{"HRZR_PGYFRFFVBA", "session"}, {"{1NP14R77}\\abgrcnq.rkr", "7"}});
  SeedKey(shortcuts + "\\Count", {{"HRZR_PGYPHNPbhag:pgbe", "x"}});
  SeedKey(kUserAssist + "\\{NoCount}", {{"Kept", "1"}});
  Run(WashFrequentPrograms);
  EXPECT_EQ(ItemOk, status());
  for (const std::string& count : {programs + "\\Count", shortcuts + "\\Count"}) {
    EXPECT_TRUE(KeyExists(count)) << count;
    EXPECT_TRUE(program().registry.ListRegValueNames(kHkeyCurrentUser, count).empty()) << count;
  }
  EXPECT_EQ("5", Value(programs, "Version"));
  EXPECT_EQ("1", Value(kUserAssist + "\\{NoCount}", "Kept"));

  // Counts that cannot be deleted fail the item; the other list is emptied all the same.
  if (!memory()) return;
  SeedKey(programs + "\\Count", {{"HRZR_PGYFRFFVBA", "session"}});
  SeedKey(shortcuts + "\\Count", {{"HRZR_PGYPHNPbhag:pgbe", "x"}});
  memory()->ProtectKey(kHkeyCurrentUser, programs + "\\Count");
  Run(WashFrequentPrograms);
  EXPECT_EQ(ItemFailed, status());
  EXPECT_EQ("session", Value(programs + "\\Count", "HRZR_PGYFRFFVBA"));
  EXPECT_EQ(std::nullopt, Value(shortcuts + "\\Count", "HRZR_PGYPHNPbhag:pgbe"));
}

// The folders of jump lists and error reports are emptied in the wash mode and stay; what stands
// beside them is not touched, none yet is nothing to wash, and a file held open fails the item.
TEST_F(WindowsTracksTest, TraceFoldersOfTodayAreEmptiedAndKept) {
  struct Case {
    const char* what;
    WasherFunction washer;
    std::optional<std::string> recent;  // the "Recent" shell folder
    std::vector<std::string> emptied;   // relative to root()
    std::string kept;                   // a file beside them
    bool holdOne;
    int status;
  };
  const std::string wer = "Local\\Microsoft\\Windows\\WER\\";
  const std::string roamingRecent = "Roaming\\Microsoft\\Windows\\Recent\\";
  const Case cases[] = {
      {"jump lists", WashJumpLists, root() + "Recent",
       {"Recent\\AutomaticDestinations", "Recent\\CustomDestinations"}, "Recent\\letter.doc.lnk",
       false, ItemOk},
      {"jump lists without a Recent value", WashJumpLists, std::nullopt,
       {roamingRecent + "AutomaticDestinations", roamingRecent + "CustomDestinations"},
       roamingRecent + "letter.doc.lnk", false, ItemOk},
      {"a jump list held open", WashJumpLists, root() + "Recent",
       {"Recent\\AutomaticDestinations", "Recent\\CustomDestinations"}, "Recent\\letter.doc.lnk",
       true, ItemFailed},
      {"jump lists of a Recent folder relative to the current one", WashJumpLists, "Recent", {},
       "Recent\\AutomaticDestinations\\a.automaticDestinations-ms", false, ItemFailed},
      {"error reports", WashErrorReports, std::nullopt,
       {wer + "ReportArchive", wer + "ReportQueue"}, wer + "ERC\\statecache.lock", false, ItemOk},
      {"an error report held open", WashErrorReports, std::nullopt,
       {wer + "ReportArchive", wer + "ReportQueue"}, wer + "ERC\\statecache.lock", true,
       ItemFailed},
  };
  SetEnvironment("APPDATA", root() + "Roaming");
  SetEnvironment("LOCALAPPDATA", root() + "Local");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetShellFolder("Recent", c.recent);
    PutFile(c.kept, "kept");
    std::string held;
    for (const std::string& folder : c.emptied) {
      PutFile(folder + "\\5f7b5f1e01b83767.automaticDestinations-ms", "list");
      PutFile(folder + "\\AppCrash_notepad.exe_1\\Report.wer", "report");
      held = root() + folder + "\\AppCrash_notepad.exe_1\\Report.wer";
    }
    std::unique_ptr<FileHandle> holder;
    if (c.holdOne) {
      ASSERT_EQ(kOk, sys().OpenFile(held, FileMode::kOpenExisting, &holder));
    }
    BeginWashItem(program(), c.what);
    Run(c.washer);
    holder.reset();
    EXPECT_EQ(c.status, status());
    for (const std::string& folder : c.emptied) {
      EXPECT_TRUE(PathExists(root() + folder)) << folder;
      EXPECT_FALSE(PathExists(root() + folder + "\\5f7b5f1e01b83767.automaticDestinations-ms"));
      EXPECT_EQ(c.holdOne && root() + folder + "\\AppCrash_notepad.exe_1\\Report.wer" == held,
                PathExists(root() + folder + "\\AppCrash_notepad.exe_1"))
          << folder;
    }
    EXPECT_TRUE(PathExists(root() + c.kept));
    // Nothing there is nothing to wash.
    for (const std::string& folder : c.emptied) test::RemoveTree(sys(), root() + folder);
    BeginWashItem(program(), c.what);
    Run(c.washer);
    EXPECT_EQ(c.emptied.empty() ? ItemFailed : ItemOk, status());
  }
}

// Two independent parts are washed: the shortcuts in the folder and the RecentDocs key. The key
// must go in every case, even when the relative folder is refused and the item fails.
TEST_F(WindowsTracksTest, RecentDocumentsWashTheirShellFolderAndTheListWithoutIt) {
  const std::string recentDocs = kExplorer + "\\RecentDocs";
  struct Case {
    const char* what;
    std::optional<std::string> value;
    int status;
    bool shortcutsWashed;
  };
  // Without a Recent folder there are no shortcuts to wash, which is no error; the list goes.
  const Case cases[] = {
      {"the folder", root() + "Recent", ItemOk, true},
      {"the folder with a slash", root() + "Recent\\", ItemOk, true},
      {"no value", std::nullopt, ItemOk, false},
      {"an empty value", "", ItemOk, false},
      {"a missing folder", root() + "Nowhere", ItemOk, false},
      {"a folder relative to the current one", "Recent", ItemFailed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutFile("Recent\\letter.doc.lnk", "shortcut");
    sys().SetAttributes(root() + "Recent\\secret.txt.lnk", kAttrNormal);  // left by a case before
    PutFile("Recent\\secret.txt.lnk", "shortcut");
    // Read-only and hidden shortcuts must be washed like the others, so the washer cannot rely on
    // a plain delete or a plain listing.
    sys().SetAttributes(root() + "Recent\\secret.txt.lnk", kAttrReadOnly | kAttrHidden);
    PutFile("Recent\\Sub\\kept.lnk", "shortcut");
    SeedKey(recentDocs + "\\.doc", {{"0", "letter.doc"}});
    // Every call saves the value it replaces. TearDown restores them in reverse, so the value from
    // before the first case is written last and stays.
    SetShellFolder("Recent", c.value);
    BeginWashItem(program(), "Recent documents list");
    Run(WashRecentDocuments);
    EXPECT_EQ(c.status, status());
    // A file is expected to exist exactly when the case washes no shortcuts.
    EXPECT_EQ(!c.shortcutsWashed, PathExists(root() + "Recent\\letter.doc.lnk"));
    EXPECT_EQ(!c.shortcutsWashed, PathExists(root() + "Recent\\secret.txt.lnk"));
    EXPECT_FALSE(KeyExists(recentDocs));
    EXPECT_TRUE(PathExists(root() + "Recent\\Sub\\kept.lnk"));  // subfolders are not entered
  }
}

// Running installers and programs still need the files they hold open and those they wrote within
// the last hour: those stay, with the folders holding them, and the item's line counts them.
TEST_F(WindowsTracksTest, TemporaryFolderIsPurgedButKeepsFilesInUseAndNewFiles) {
  struct Case {
    const char* what;
    std::optional<std::string> tmp;
    std::optional<std::string> temp;
    bool holdOne;
    bool newOne;
    int status;
    bool purged;
    std::string left;  // the item's status text when something stays
  };
  const std::string tmp = root() + "tmp";
  const Case cases[] = {
      {"TMP", tmp, root() + "other", false, false, ItemOk, true, ""},
      {"TMP with a slash", tmp + "\\", std::nullopt, false, false, ItemOk, true, ""},
      {"TEMP when TMP is not set", std::nullopt, tmp, false, false, ItemOk, true, ""},
      {"a file in use", tmp, std::nullopt, true, false, ItemCustom, true,
       "1 file(s) in use and 0 changed within the last hour were left"},
      {"a file written within the hour", tmp, std::nullopt, false, true, ItemCustom, true,
       "0 file(s) in use and 1 changed within the last hour were left"},
      {"both", tmp, std::nullopt, true, true, ItemCustom, true,
       "1 file(s) in use and 1 changed within the last hour were left"},
      {"neither set", std::nullopt, std::nullopt, false, false, ItemFailed, false, ""},
      // A temporary folder not made yet holds nothing to wash.
      {"a missing folder", root() + "gone", tmp, false, false, ItemOk, false, ""},
      {"a folder relative to the current one", "tmp", std::nullopt, false, false, ItemFailed,
       false, ""},
      {"a drive root in the device namespace", "\\\\.\\C:\\", std::nullopt, false, false,
       ItemFailed, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t twoHoursAgo = sys().FileTimeNow() - 2 * 36000000000ull;
    for (const char* old : {"tmp\\a.tmp", "tmp\\sub\\deep\\b.tmp", "tmp\\busy\\c.tmp",
                            "tmp\\setup\\old.cab", "other\\d.tmp"}) {
      PutFile(old, old == std::string("tmp\\sub\\deep\\b.tmp") ? std::string(200000, 'b') : "x");
      ASSERT_EQ(kOk, sys().SetFileTimes(root() + old, 0, 0, twoHoursAgo));
    }
    if (c.newOne) PutFile("tmp\\setup\\unpacked.msi", "written a moment ago");
    std::unique_ptr<FileHandle> holder;
    if (c.holdOne) {
      ASSERT_EQ(kOk, sys().OpenFile(tmp + "\\busy\\c.tmp", FileMode::kOpenExisting, &holder));
    }
    SetEnvironment("TMP", c.tmp);
    SetEnvironment("TEMP", c.temp);
    BeginWashItem(program(), "Temporary files");
    Run(WashTempFolder);
    holder.reset();
    EXPECT_EQ(c.status, status());
    if (c.status == ItemCustom) {
      EXPECT_EQ(c.left, program().wash.ItemCustomText);
    }
    EXPECT_EQ(!c.purged, PathExists(tmp + "\\a.tmp"));
    EXPECT_EQ(!c.purged, PathExists(tmp + "\\sub"));
    EXPECT_EQ(!c.purged, PathExists(tmp + "\\setup\\old.cab"));
    EXPECT_EQ(c.holdOne || !c.purged, PathExists(tmp + "\\busy\\c.tmp"));
    EXPECT_EQ(c.newOne, PathExists(tmp + "\\setup\\unpacked.msi"));
    EXPECT_EQ(c.newOne || !c.purged, PathExists(tmp + "\\setup"));
    // Programs write to %TEMP% without making it first: the folder stays, emptied.
    EXPECT_TRUE(PathExists(tmp));
    EXPECT_TRUE(PathExists(root() + "other\\d.tmp"));
    test::RemoveTree(sys(), tmp + "\\setup");
  }
}

// A file that could not be removed for another reason than being in use fails the item; the
// count of what was left then stands on a line of its own.
TEST_F(WindowsTracksTest, TemporaryFilesThatCannotBeRemovedFailTheItemBesideThoseInUse) {
  if (!memory()) GTEST_SKIP() << "needs injected failures";
  const uint64_t old = sys().FileTimeNow() - 2 * 36000000000ull;
  memory()->PutFile("C:\\Temp\\denied.tmp", "d");
  memory()->PutFile("C:\\Temp\\held.tmp", "h");
  memory()->SetFileWriteTime("C:\\Temp\\denied.tmp", old);
  memory()->SetFileWriteTime("C:\\Temp\\held.tmp", old);
  memory()->LockFile("C:\\Temp\\held.tmp");
  memory()->FailOn(FaultOp::kDeleteFile, "C:\\Temp\\denied.tmp", kAccessDenied);
  SetEnvironment("TMP", "C:\\Temp");
  for (const int mode : {Simple, Irrecoverable}) {
    SCOPED_TRACE(mode);
    program().settings.WashDeleteMode = mode;
    program().reporter.Log().Clear();
    BeginWashItem(program(), "Temporary files");
    Run(WashTempFolder);
    EXPECT_EQ(ItemFailed, status());
    ASSERT_FALSE(program().reporter.Log().Lines().empty());
    EXPECT_NE(std::string::npos,
              program().reporter.Log().Lines().back().find(
                  "1 file(s) in use and 0 changed within the last hour were left"));
  }
}

// Explorer's caches of thumbnails and icons go; what Explorer holds stays and is counted, never
// called OK; everything else in its folder stays.
TEST_F(WindowsTracksTest, ThumbnailCachesGoAndThoseExplorerHoldsAreCountedAsInUse) {
  const std::string explorer = root() + "Local\\Microsoft\\Windows\\Explorer\\";
  SetEnvironment("LOCALAPPDATA", root() + "Local");
  BeginWashItem(program(), "Thumbnail cache");
  Run(WashThumbnailCache);
  EXPECT_EQ(ItemOk, status()) << "no cache yet";
  const std::vector<std::string> caches = {"thumbcache_32.db", "thumbcache_idx.db",
                                           "ThumbCache_1920.db", "iconcache_256.db"};
  const std::vector<std::string> others = {"ExplorerStartupLog.etl", "thumbcache_notes.txt",
                                           "thumbcache_dir.db\\inner.db"};
  for (const bool holdOne : {false, true}) {
    SCOPED_TRACE(holdOne ? "one held" : "none held");
    for (const std::string& name : caches) PutFile(explorer.substr(root().size()) + name, "cache");
    for (const std::string& name : others) PutFile(explorer.substr(root().size()) + name, "other");
    std::unique_ptr<FileHandle> holder;
    if (holdOne) {
      ASSERT_EQ(kOk, sys().OpenFile(explorer + "thumbcache_idx.db", FileMode::kOpenExisting,
                                    &holder));
    }
    BeginWashItem(program(), "Thumbnail cache");
    Run(WashThumbnailCache);
    holder.reset();
    EXPECT_EQ(holdOne ? ItemCustom : ItemOk, status());
    if (holdOne) {
      EXPECT_EQ("1 file(s) in use were left", program().wash.ItemCustomText);
    }
    for (const std::string& name : caches) {
      EXPECT_EQ(holdOne && name == "thumbcache_idx.db", PathExists(explorer + name)) << name;
    }
    for (const std::string& name : others) EXPECT_TRUE(PathExists(explorer + name)) << name;
  }
}

// The folder washed is RECYCLED at the root of each fixed drive. Everything in it goes, including
// subfolders and read-only or system files, except the desktop.ini at its top.
TEST_F(WindowsTracksTest, RecycleBinIsEmptiedIrrecoverablyAndDesktopIniStays) {
  if (real() && !OnlyTheWindowsDrive()) GTEST_SKIP() << "the prefix maps more than its C: drive";
  const std::string bin = WindowsDrive() + "\\RECYCLED\\";
  program().settings.WashDeleteMode = RecycleBin;  // the bin itself never goes to the bin
  PutFileAt(bin + "desktop.ini", "[.ShellClassInfo]");
  PutFileAt(bin + "DC1.txt", std::string(150000, 'x'));
  sys().SetAttributes(bin + "DC1.txt", kAttrReadOnly | kAttrHidden | kAttrSystem);
  PutFileAt(bin + "DC2\\inner\\letter.doc", "y");
  // Only the exact name desktop.ini is spared, so a longer name that begins with it must go.
  PutFileAt(bin + "Desktop.INI.bak", "z");
  PutFileAt(WindowsDrive() + "\\RECYCLER\\S-1-5\\Dc3.txt", "not the folder washed");
  if (memory()) {
    memory()->AddDrive("D:\\", kDriveFixed);
    memory()->AddDrive("E:\\", kDriveRemovable);
    memory()->AddDrive("N:\\", kDriveRemote);
    memory()->PutFile("D:\\RECYCLED\\DD1.doc", "d");
    // The spared name is matched without regard to case.
    memory()->PutFile("D:\\RECYCLED\\Desktop.INI", "[.ShellClassInfo]");
    // A bin on a removable or network drive is left alone, because only fixed drives are walked.
    memory()->PutFile("E:\\RECYCLED\\DE1.doc", "e");
    memory()->PutFile("N:\\RECYCLED\\DN1.doc", "n");
  }
  BeginWashItem(program(), "Recycle bin");
  Run(WashRecycleBin);
  EXPECT_EQ(ItemOk, status());
  // Reads the contents back, since a file that was overwritten but not deleted would still pass a
  // check for existence.
  EXPECT_EQ("[.ShellClassInfo]", [&] {
    std::string bytes;
    ReadWholeFile(sys(), bin + "desktop.ini", &bytes);
    return bytes;
  }());
  for (const char* name : {"DC1.txt", "DC2", "Desktop.INI.bak"}) {
    EXPECT_FALSE(PathExists(bin + name)) << name;
  }
  EXPECT_TRUE(PathExists(WindowsDrive() + "\\RECYCLER\\S-1-5\\Dc3.txt"));
  if (memory()) {
    // The delete mode asks for the Recycle Bin, yet nothing may have been moved there while the
    // bin itself was being emptied.
    EXPECT_TRUE(memory()->RecycledPaths().empty());
    EXPECT_FALSE(PathExists("D:\\RECYCLED\\DD1.doc"));
    EXPECT_TRUE(PathExists("D:\\RECYCLED\\Desktop.INI"));
    EXPECT_TRUE(PathExists("E:\\RECYCLED\\DE1.doc"));
    EXPECT_TRUE(PathExists("N:\\RECYCLED\\DN1.doc"));
  }
}

// Today's bins keep one folder per user on every fixed drive: only the current user's is emptied,
// its desktop.ini and the folder itself stay, and the wash lines say how much went.
TEST_F(WindowsTracksTest, RecycleBinEmptiesTheCurrentUsersBinOfToday) {
  if (real() && !OnlyTheWindowsDrive()) GTEST_SKIP() << "the prefix maps more than its C: drive";
  const std::string sid = sys().CurrentUserSid();
  ASSERT_EQ(0u, sid.rfind("S-1-5-", 0)) << sid;
  const std::string drive = WindowsDrive() + "\\";
  const std::string mine = drive + "$Recycle.Bin\\" + sid + "\\";
  const std::string theirs = drive + "$Recycle.Bin\\S-1-5-21-1-2-3-1002\\";
  const std::string older = drive + "RECYCLER\\" + sid + "\\";
  program().settings.WashDeleteMode = RecycleBin;  // the bin itself never goes to the bin
  PutFileAt(mine + "desktop.ini", "[.ShellClassInfo]");
  PutFileAt(mine + "$IAB12CD.txt", "where it came from");
  PutFileAt(mine + "$RAB12CD.txt", "the deleted letter");
  PutFileAt(mine + "$RXY34EF\\inner.doc", "a deleted folder");
  PutFileAt(theirs + "$RZZ99.txt", "another user's");
  PutFileAt(older + "Dc1.txt", "bin of an older Windows");
  if (memory()) {
    memory()->AddDrive("D:\\", kDriveFixed);
    memory()->AddDrive("E:\\", kDriveRemovable);
    memory()->PutFile("D:\\$Recycle.Bin\\" + sid + "\\$RD1.doc", "d");
    memory()->PutFile("E:\\$Recycle.Bin\\" + sid + "\\$RE1.doc", "e");
  }
  program().reporter.Log().Clear();
  BeginWashItem(program(), "Recycle bin");
  Run(WashRecycleBin);
  EXPECT_EQ(ItemOk, status());
  for (const std::string& gone :
       {mine + "$IAB12CD.txt", mine + "$RAB12CD.txt", mine + "$RXY34EF", older + "Dc1.txt"}) {
    EXPECT_FALSE(PathExists(gone)) << gone;
  }
  EXPECT_TRUE(PathExists(mine + "desktop.ini"));
  EXPECT_TRUE(PathExists(theirs + "$RZZ99.txt"));
  const std::vector<std::string>& lines = program().reporter.Log().Lines();
  auto logged = [&](const std::string& text) {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(logged("3 item(s) removed from the Recycle Bin \"" + mine.substr(0, mine.size() - 1)))
      << (lines.empty() ? "" : lines.back());
  if (memory()) {
    EXPECT_TRUE(memory()->RecycledPaths().empty());
    EXPECT_FALSE(PathExists("D:\\$Recycle.Bin\\" + sid + "\\$RD1.doc"));
    EXPECT_TRUE(PathExists("E:\\$Recycle.Bin\\" + sid + "\\$RE1.doc"));
  }
}

// Without the user's identity no folder of today's bin is known to be ours: nothing goes, and the
// item cannot say OK while a bin may still be full.
TEST_F(WindowsTracksTest, RecycleBinWithoutTheUsersIdentityTouchesNoUsersFolder) {
  if (!memory()) GTEST_SKIP() << "the real user always has an identity";
  memory()->SetUserSid("");
  memory()->PutFile("C:\\$Recycle.Bin\\S-1-5-21-1-2-3-1001\\$RA.txt", "kept");
  memory()->PutFile("C:\\RECYCLED\\DC1.txt", "gone");
  Run(WashRecycleBin);
  EXPECT_EQ(ItemFailed, status());
  EXPECT_TRUE(PathExists("C:\\$Recycle.Bin\\S-1-5-21-1-2-3-1001\\$RA.txt"));
  EXPECT_FALSE(PathExists("C:\\RECYCLED\\DC1.txt"));
}

// The delete mode is Simple, but the bin's files are overwritten before they are deleted all the
// same. DC1.txt shows this: it can only fail at being opened for writing.
TEST_F(WindowsTracksTest, RecycleBinUsesTheZeroPassAndCountsWhatStays) {
  if (!memory()) GTEST_SKIP() << "needs injected failures";
  const std::string bin = "C:\\RECYCLED\\";
  program().settings.WashDeleteMode = Simple;
  memory()->PutFile(bin + "DC1.txt", "cannot be written");
  memory()->PutFile(bin + "DC2.txt", "gone");
  memory()->PutFile(bin + "DC3\\stuck.txt", "in use");
  memory()->PutFile(bin + "DC3\\free.txt", "gone");
  // A plain delete would succeed; the zero pass cannot open the file for writing.
  memory()->FailOn(FaultOp::kOpenWrite, bin + "DC1.txt", kAccessDenied);
  memory()->LockFile(bin + "DC3\\stuck.txt");
  Run(WashRecycleBin);
  // Two files stay, so the item fails, but the failures do not stop the walk: DC2.txt goes, and so
  // does free.txt beside the locked file.
  EXPECT_EQ(ItemFailed, status());
  EXPECT_EQ("cannot be written", memory()->FileBytes(bin + "DC1.txt"));
  EXPECT_TRUE(PathExists(bin + "DC3\\stuck.txt"));
  EXPECT_FALSE(PathExists(bin + "DC2.txt"));
  EXPECT_FALSE(PathExists(bin + "DC3\\free.txt"));
}

// Links are tried at the top of the bin and inside a folder. The link itself has to be deleted, or
// DC3 could not be removed, and the file it leads to must keep its contents.
TEST_F(WindowsTracksTest, RecycleBinRemovesLinksWithoutFollowingThem) {
  if (!memory()) GTEST_SKIP() << "links are built by the Wine end-to-end scenario";
  PutFile("outside\\precious.doc", "keep me");
  memory()->PutFile("C:\\RECYCLED\\DC1.txt", "gone");
  memory()->MakeFolderLink("C:\\RECYCLED\\DC2", root() + "outside");
  memory()->MakeFolders("C:\\RECYCLED\\DC3");
  memory()->MakeFolderLink("C:\\RECYCLED\\DC3\\nested", root() + "outside");
  Run(WashRecycleBin);
  EXPECT_EQ(ItemOk, status());
  EXPECT_FALSE(PathExists("C:\\RECYCLED\\DC2"));
  EXPECT_FALSE(PathExists("C:\\RECYCLED\\DC3"));
  EXPECT_EQ("keep me", ReadFile("outside\\precious.doc"));
}

TEST_F(WindowsTracksTest, AWashedFolderThatIsALinkIsNeitherEmptiedNorEntered) {
  if (!memory()) GTEST_SKIP() << "links are built by the Wine end-to-end scenario";
  struct Case {
    const char* what;
    WasherFunction washer;
    std::string link;
  };
  const Case cases[] = {
      {"temporary folder", WashTempFolder, "C:\\TEMP"},
      {"Recent folder", WashRecentDocuments, "C:\\Recent"},
      {"Recycle Bin", WashRecycleBin, "C:\\RECYCLED"},
      {"Recycle Bin of today", WashRecycleBin,
       "C:\\$Recycle.Bin\\S-1-5-21-1004336348-1177238915-682003330-1001"},
      {"jump lists", WashJumpLists, "C:\\Recent\\CustomDestinations"},
      {"error reports", WashErrorReports, "C:\\Local\\Microsoft\\Windows\\WER\\ReportQueue"},
  };
  SetShellFolder("Recent", "C:\\Recent");
  SetEnvironment("LOCALAPPDATA", "C:\\Local");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutFile("elsewhere\\precious.doc", "keep me");
    PutFile("elsewhere\\sub\\notes.txt", "keep me too");
    test::RemoveTree(sys(), c.link);
    memory()->MakeFolderLink(c.link, root() + "elsewhere");
    BeginWashItem(program(), c.what);
    Run(c.washer);
    EXPECT_EQ(ItemFailed, status());
    EXPECT_EQ("keep me", ReadFile("elsewhere\\precious.doc"));
    EXPECT_EQ("keep me too", ReadFile("elsewhere\\sub\\notes.txt"));
    // The next case meets only its own link.
    test::RemoveTree(sys(), c.link);
  }
}

TEST_F(WindowsTracksTest, AbortInsideAWasherStopsItAtOnce) {
  if (!memory()) GTEST_SKIP() << "needs the scripted keyboard";
  struct Case {
    const char* what;
    WasherFunction washer;
    std::string untouched;
  };
  const Case cases[] = {
      {"Recycle bin", WashRecycleBin, "C:\\RECYCLED\\DC1.txt"},
      {"Temporary files", WashTempFolder, "C:\\TEMP\\sub\\a.tmp"},
      // An abort in the first folder of an item leaves its second one alone.
      {"Jump lists", WashJumpLists, "C:\\Recent\\CustomDestinations\\b.customDestinations-ms"},
      {"Error reports", WashErrorReports, "C:\\Local\\Microsoft\\Windows\\WER\\ReportQueue\\q.wer"},
  };
  SetShellFolder("Recent", "C:\\Recent");
  SetEnvironment("LOCALAPPDATA", "C:\\Local");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    memory()->PutFile(c.untouched, "x");
    memory()->PutFile("C:\\RECYCLED\\DC9\\b.txt", "x");
    memory()->PutFile("C:\\Recent\\AutomaticDestinations\\sub\\a.automaticDestinations-ms", "x");
    memory()->PutFile("C:\\Local\\Microsoft\\Windows\\WER\\ReportArchive\\AppCrash_1\\a.wer", "x");
    AbortWith(kIdYes);
    BeginWashItem(program(), c.what);
    Run(c.washer);
    EXPECT_EQ(ItemAborted, status());
    EXPECT_TRUE(PathExists(c.untouched));
    EXPECT_EQ(
        FillInserts(program().strings.Text("Wash_Abort"), {"Windows: " + std::string(c.what)}),
        memory()->ShownMessages().back().text);
    memory()->HoldKey(kF12, false);
  }
}

// Two washers share the drive's root but not their files. Boot logs are ntbtlog.txt in the Windows
// folder and bootlog.txt at the root; the disk-check washer takes scandisk.log and the files
// ending in .chk, in either case.
TEST_F(WindowsTracksTest, BootLogsAndDiskCheckFilesAtTheRootsOfFixedDrives) {
  if (real() && !OnlyTheWindowsDrive()) GTEST_SKIP() << "the prefix maps more than its C: drive";
  const std::string drive = WindowsDrive();
  const std::string windows = sys().WindowsFolder();
  const std::string bootLog = windows + "\\ntbtlog.txt";
  // The last path creates a folder whose name ends in .CHK, which a search by name alone would
  // match.
  for (const std::string& path : {bootLog, drive + "\\bootlog.txt", drive + "\\scandisk.log",
                                  drive + "\\FILE0000.CHK", drive + "\\nimbra-old.chk",
                                  drive + "\\nimbra-keep.txt", drive + "\\nimbra-dir.CHK\\x.txt"}) {
    PutFileAt(path, "log");
  }
  // Attributes like these must not keep the file from being found or deleted.
  sys().SetAttributes(drive + "\\FILE0000.CHK", kAttrReadOnly | kAttrHidden);
  if (memory()) {
    memory()->AddDrive("D:\\", kDriveFixed);
    memory()->AddDrive("A:\\", kDriveRemovable);
    memory()->PutFile("D:\\FILE0001.CHK", "chk");
    memory()->PutFile("A:\\FILE0002.CHK", "chk");
  }
  Run(WashBootLogs);
  EXPECT_EQ(ItemOk, status());
  EXPECT_FALSE(PathExists(bootLog));
  EXPECT_FALSE(PathExists(drive + "\\bootlog.txt"));
  // Still there after the first washer, so its removal below is the work of the second.
  EXPECT_TRUE(PathExists(drive + "\\scandisk.log"));

  Run(WashScandiskFiles);
  EXPECT_EQ(ItemOk, status());
  for (const char* gone : {"\\scandisk.log", "\\FILE0000.CHK", "\\nimbra-old.chk"}) {
    EXPECT_FALSE(PathExists(drive + gone)) << gone;
  }
  EXPECT_TRUE(PathExists(drive + "\\nimbra-keep.txt"));
  EXPECT_TRUE(PathExists(drive + "\\nimbra-dir.CHK\\x.txt"));  // a folder is no leftover
  if (memory()) {
    // Unlike the logs, the .CHK files are looked for on every fixed drive; the removable one is
    // not searched.
    EXPECT_FALSE(PathExists("D:\\FILE0001.CHK"));
    EXPECT_TRUE(PathExists("A:\\FILE0002.CHK"));
  }

  // Nothing left to delete is no failure; a file in use is.
  Run(WashBootLogs);
  Run(WashScandiskFiles);
  EXPECT_EQ(ItemOk, status());
  PutFileAt(drive + "\\FILE0003.CHK", "chk");
  std::unique_ptr<FileHandle> holder;
  // Held open until the test ends, so the delete fails. Here that fails the item, whereas the
  // temporary folder washer accepts files in use.
  ASSERT_EQ(kOk, sys().OpenFile(drive + "\\FILE0003.CHK", FileMode::kOpenExisting, &holder));
  Run(WashScandiskFiles);
  EXPECT_EQ(ItemFailed, status());
}

// Boot logs and scandisk.log are taken only from the drive that holds the Windows folder. With
// Windows in D:\WINNT, the same names at the root of C: have to stay, although C: is a fixed drive
// too.
TEST_F(WindowsTracksTest, BootLogsFollowTheDriveOfTheWindowsFolder) {
  if (!memory()) GTEST_SKIP() << "moves the Windows folder";
  memory()->AddDrive("D:\\", kDriveFixed);
  memory()->SetWindowsFolder("D:\\WINNT");
  for (const char* path : {"C:\\bootlog.txt", "D:\\bootlog.txt", "D:\\WINNT\\ntbtlog.txt",
                           "C:\\scandisk.log", "D:\\scandisk.log"}) {
    memory()->PutFile(path, "log");
  }
  Run(WashBootLogs);
  Run(WashScandiskFiles);
  EXPECT_EQ(ItemOk, status());
  EXPECT_TRUE(PathExists("C:\\bootlog.txt"));
  EXPECT_TRUE(PathExists("C:\\scandisk.log"));
  for (const char* gone : {"D:\\bootlog.txt", "D:\\WINNT\\ntbtlog.txt", "D:\\scandisk.log"}) {
    EXPECT_FALSE(PathExists(gone)) << gone;
  }
}

}  // namespace
}  // namespace nimbra
