// The Office washers against both backends: the newest registered version, the applications'
// installed checks, their lists in the registry and the recent-documents folder.
#include "wash/office_tracks.h"

#include <gtest/gtest.h>

#include "app/text.h"
#include "tests/wash/washer_fixture.h"
#include "wash/wash_catalogue.h"

namespace nimbra {
namespace {

using WasherFunction = void (*)(Program&, const WasherCall&);
using Values = std::vector<std::pair<std::string, std::string>>;

// The version matches the default of Run, so the keys seeded from these constants are the ones a
// plain Run washes.
const std::string kOffice = "Software\\Microsoft\\Office\\11.0";
// Ends in a backslash, so an application's key name is added directly.
const std::string kOpenFind = kOffice + "\\Common\\Open Find\\";
// Photo Editor has a version of its own and lies outside the Office key, so the Office version
// does not appear in its path.
const std::string kPhotoEditor = "Software\\Microsoft\\Photo Editor\\3.0\\Microsoft Photo Editor";

// Seeds the registry for the Office washers. The keys made below the machine-wide roots are noted
// in machineKeys_ and taken away again in TearDown, which matters when the tests run against a
// real registry.
class OfficeTracksTest : public test::WasherTest {
 protected:
  void SetUp() override {
    WasherTest::SetUp();
    program().wash.WashGroup = "MS Office";
  }
  // Goes backwards because a later entry can lie inside an earlier one: the first Register may
  // note the whole Office key and the next one just its "9.0" below it. The base TearDown comes
  // last, the mirror image of SetUp.
  void TearDown() override {
    for (auto it = machineKeys_.rbegin(); it != machineKeys_.rend(); ++it) {
      test::RemoveRegTree(sys(), it->first, it->second);
    }
    WasherTest::TearDown();
  }

  // Does not begin a wash item. The tests that loop over cases call BeginWashItem themselves
  // before each case.
  void Run(WasherFunction washer, const std::string& version = "11.0") {
    WasherCall call;
    call.officeVersion = version;
    washer(program(), call);
  }
  // A key below HKEY_LOCAL_MACHINE or HKEY_CLASSES_ROOT, removed afterwards unless it was there.
  void SeedMachineKey(uint32_t root, const std::string& key) {
    // A key that was there before is neither changed nor noted, so TearDown leaves it alone.
    if (sys().RegOpenKey(root, key, false) == kOk) return;
    std::string top = key;
    // Climbs from the key towards the root to find the topmost key that has to be made. For
    // SOFTWARE\Microsoft\Office\11.0\Registration, with SOFTWARE\Microsoft present, top moves to
    // "...\11.0" and then to "...\Office", and the climb stops. A name without a backslash, such
    // as Word.Application, skips the loop and is its own top.
    for (std::string at = key; at.find('\\') != std::string::npos;) {
      at = at.substr(0, at.rfind('\\'));
      if (sys().RegOpenKey(root, at, false) == kOk) break;
      top = at;
    }
    // Noted before the key is made, since a failed ASSERT leaves this function at once and
    // TearDown should still know of the key.
    machineKeys_.emplace_back(root, top);
    ASSERT_EQ(kOk, sys().RegCreateKey(root, key)) << key;
  }
  // The class key alone, without any values, is enough for an application to count as installed.
  void Install(const std::string& classKey) { SeedMachineKey(kHkeyClassesRoot, classKey); }
  void Register(const std::string& version) {
    SeedMachineKey(kHkeyLocalMachine, "SOFTWARE\\Microsoft\\Office\\" + version + "\\Registration");
  }
  // Builds the expected text from the program's own string table, so the tests hold no copy of the
  // wording.
  std::string NotInstalled(const std::string& name) {
    return FillInserts(program().strings.Text("Wash_NotInst"), {name});
  }

 private:
  // Root and topmost key of each tree made by SeedMachineKey, in the order they were made.
  std::vector<std::pair<uint32_t, std::string>> machineKeys_;
};

TEST_F(OfficeTracksTest, TheNewestRegisteredVersionIsFound) {
  // The real prefix may hold an Office of its own: only versions above it can be tested there.
  const std::string before = FindOfficeVersion(program());
  if (real() && !before.empty()) GTEST_SKIP() << "the prefix registers Office " << before;
  EXPECT_EQ("", before);
  // Version 0.0 shows that the lowest version found is told apart from none found, which gives an
  // empty string.
  Register("0.0");
  EXPECT_EQ("0.0", FindOfficeVersion(program()));
  Register("9.0");
  Register("11.0");
  // Compared as text, "9.0" would come after "11.0", so the newest has to be found by number.
  EXPECT_EQ("11.0", FindOfficeVersion(program()));
  Register("16.0");
  EXPECT_EQ("16.0", FindOfficeVersion(program()));
  // A version key without its registration does not count.
  SeedMachineKey(kHkeyLocalMachine, "SOFTWARE\\Microsoft\\Office\\17.0\\Registration");
  SeedMachineKey(kHkeyLocalMachine, "SOFTWARE\\Microsoft\\Office\\15.0\\Common");
  // 17.0 does have a Registration key here and is still passed over, so the answer stays 16.0.
  EXPECT_EQ("16.0", FindOfficeVersion(program()));
}

// One application's washer with what it is given and what must be left. The same table serves the
// test with the application installed and the one without it.
struct ApplicationCase {
  const char* what;
  WasherFunction washer;
  const char* classKey;  // null: no installed check
  // The name in the "not installed" message, which can differ from the case's own: "Office Binder"
  // for Binder. Null where there is no installed check.
  const char* shownName;
  std::vector<std::pair<std::string, Values>> seeds;
  // Keys that must go with everything below them. Where a key also holds other settings,
  // goneValues names the single values instead.
  std::vector<std::string> gone;
  std::vector<std::pair<std::string, std::string>> goneValues;  // key, value name
  std::vector<std::pair<std::string, std::string>> keptValues;
};

// The seeds mix what goes with close neighbours. Access loses values whose names begin with MRU in
// any case of letters, so "mru2" and "MruFlags1" go but "LastMRU" stays. Photo Editor loses
// "LASTFILEDIR" but keeps "LastView", so beginning with "Last" is not enough. The Open Find seeds
// lie one or two levels below the key that must go, so a washer that removes just an empty key
// would fail.
std::vector<ApplicationCase> ApplicationCases() {
  return {
      {"Word",
       WashWordTracks,
       "Word.Application",
       "Word",
       {{kOffice + "\\Word\\Data", {{"Settings", "mru"}, {"Toolbars", "t"}}},
        {kOpenFind + "Microsoft Word\\Settings\\Open", {{"File Name MRU", "a.doc"}}}},
       {kOpenFind + "Microsoft Word"},
       {{kOffice + "\\Word\\Data", "Settings"}},
       {{kOffice + "\\Word\\Data", "Toolbars"}}},
      {"Excel",
       WashExcelTracks,
       "Excel.Application",
       "Excel",
       {{kOffice + "\\Excel\\Options", {{"MRUFuncs", "1,2"}, {"Font", "Arial"}}},
        {kOffice + "\\Excel\\Recent Files", {{"File1", "a.xls"}}},
        {kOpenFind + "Microsoft Excel\\Settings", {{"x", "y"}}}},
       {kOffice + "\\Excel\\Recent Files", kOpenFind + "Microsoft Excel"},
       {{kOffice + "\\Excel\\Options", "MRUFuncs"}},
       {{kOffice + "\\Excel\\Options", "Font"}}},
      {"Access",
       WashAccessTracks,
       "Access.Application",
       "Access",
       {{kOffice + "\\Access\\Settings",
         {{"MRU1", "a.mdb"},
          {"mru2", "b.mdb"},
          {"MruFlags1", "0"},
          {"LastMRU", "kept"},
          {"Zoom", "100"}}},
        {kOpenFind + "Microsoft Access\\Settings", {{"x", "y"}}}},
       {kOpenFind + "Microsoft Access"},
       {{kOffice + "\\Access\\Settings", "MRU1"},
        {kOffice + "\\Access\\Settings", "mru2"},
        {kOffice + "\\Access\\Settings", "MruFlags1"}},
       {{kOffice + "\\Access\\Settings", "LastMRU"}, {kOffice + "\\Access\\Settings", "Zoom"}}},
      {"PowerPoint",
       WashPowerPointTracks,
       "PowerPoint.Application",
       "PowerPoint",
       {{kOffice + "\\PowerPoint\\Recent File List", {{"File1", "a.ppt"}}},
        {kOffice + "\\PowerPoint\\Options", {{"x", "y"}}},
        {kOpenFind + "Microsoft PowerPoint\\Settings", {{"x", "y"}}}},
       {kOffice + "\\PowerPoint\\Recent File List", kOpenFind + "Microsoft PowerPoint"},
       {},
       {{kOffice + "\\PowerPoint\\Options", "x"}}},
      {"Outlook",
       WashOutlookTracks,
       "Outlook.Application",
       "Outlook",
       {{kOpenFind + "Microsoft Outlook\\Settings", {{"x", "y"}}}},
       {kOpenFind + "Microsoft Outlook"},
       {},
       {}},
      {"FrontPage",
       WashFrontPageTracks,
       "FrontPage.Application",
       "FrontPage",
       {{kOpenFind + "Microsoft FrontPage\\Settings", {{"x", "y"}}}},
       {kOpenFind + "Microsoft FrontPage"},
       {},
       {}},
      {"Binder",
       WashBinderTracks,
       "Office.Binder",
       "Office Binder",
       {{kOpenFind + "Microsoft Office Binder\\Settings", {{"x", "y"}}}},
       {kOpenFind + "Microsoft Office Binder"},
       {},
       {}},
      {"Photo Editor",
       WashPhotoEditorTracks,
       nullptr,
       nullptr,
       {{kPhotoEditor,
         {{"LastFile1", "a.jpg"},
          {"lasttype", "jpg"},
          {"LASTFILEDIR", "C:\\"},
          {"LastView", "1"},
          {"Zoom", "2"}}}},
       {},
       {{kPhotoEditor, "LastFile1"}, {kPhotoEditor, "lasttype"}, {kPhotoEditor, "LASTFILEDIR"}},
       {{kPhotoEditor, "LastView"}, {kPhotoEditor, "Zoom"}}},
  };
}

TEST_F(OfficeTracksTest, InstalledApplicationsLoseTheirListsAndNeighboursStay) {
  // Seeded once before the loop and checked after it, so none of the washers may clear the Open
  // Find key as a whole.
  SeedKey(kOpenFind + "Microsoft Other", {{"x", "y"}});
  for (const ApplicationCase& c : ApplicationCases()) {
    SCOPED_TRACE(c.what);
    for (const auto& [key, values] : c.seeds) SeedKey(key, values);
    if (c.classKey) Install(c.classKey);
    BeginWashItem(program(), c.what);
    Run(c.washer);
    EXPECT_EQ(ItemOk, status());
    for (const std::string& key : c.gone) EXPECT_FALSE(KeyExists(key)) << key;
    for (const auto& [key, name] : c.goneValues) EXPECT_FALSE(Value(key, name)) << name;
    for (const auto& [key, name] : c.keptValues) EXPECT_TRUE(Value(key, name)) << name;
    // Washing again finds nothing and is no error.
    Run(c.washer);
    EXPECT_EQ(ItemOk, status());
  }
  EXPECT_TRUE(KeyExists(kOpenFind + "Microsoft Other"));
}

TEST_F(OfficeTracksTest, ApplicationsNotInstalledSaySoAndTouchNothing) {
  for (const ApplicationCase& c : ApplicationCases()) {
    // Photo Editor has no installed check and would be washed, so it has no place in this test.
    if (!c.classKey) continue;
    SCOPED_TRACE(c.what);
    // In a real registry the application may be registered already, and then its lists would
    // rightly be washed.
    if (real() && program().registry.RegKeyExists(kHkeyClassesRoot, c.classKey)) continue;
    for (const auto& [key, values] : c.seeds) SeedKey(key, values);
    BeginWashItem(program(), c.what);
    Run(c.washer);
    EXPECT_EQ(ItemCustom, status());
    EXPECT_EQ(NotInstalled(c.shownName), program().wash.ItemCustomText);
    for (const auto& [key, values] : c.seeds) EXPECT_TRUE(KeyExists(key)) << key;
    // The values an installed application would lose must still be there. The key checks above
    // would not notice a single deleted value.
    for (const auto& [key, name] : c.goneValues) EXPECT_TRUE(Value(key, name)) << name;
  }
}

TEST_F(OfficeTracksTest, OnlyTheVersionGivenIsWashed) {
  // Without the class key the washer would report Word as not installed and touch neither version.
  Install("Word.Application");
  const std::string older = "Software\\Microsoft\\Office\\10.0\\Common\\Open Find\\Microsoft Word";
  SeedKey(older, {{"x", "y"}});
  SeedKey(kOpenFind + "Microsoft Word", {{"x", "y"}});
  Run(WashWordTracks);
  EXPECT_FALSE(KeyExists(kOpenFind + "Microsoft Word"));
  EXPECT_TRUE(KeyExists(older));
}

TEST_F(OfficeTracksTest, HistoryClearsOpenFindAndPurgesTheRecentDocumentsFolder) {
  struct Case {
    const char* what;
    std::optional<std::string> appData;
    std::optional<std::string> recentFiles;
    bool purged;
    int status;
  };
  // Both "a name climbing out" and "an absolute name" lead to the very Recent folder that the
  // first case purges: three steps up from AppData\Microsoft\Office is the root, and the rest
  // leads back down. They are refused for the form of the name, not for where it ends. A missing
  // RecentFiles value or folder is no error, but a missing application data value is.
  const Case cases[] = {
      {"the recent folder", root() + "AppData", "Recent", true, ItemOk},
      {"an application data value with a slash", root() + "AppData\\", "Recent", true, ItemOk},
      {"no RecentFiles value", root() + "AppData", std::nullopt, false, ItemOk},
      {"a recent folder that does not exist", root() + "AppData", "Elsewhere", false, ItemOk},
      {"no application data value", std::nullopt, "Recent", false, ItemFailed},
      // A folder name that leads out of the Office folder is not Office's to purge.
      {"a name climbing out", root() + "AppData", "..\\..\\..\\AppData\\Microsoft\\Office\\Recent",
       false, ItemFailed},
      {"an absolute name", root() + "AppData", root() + "AppData\\Microsoft\\Office\\Recent", false,
       ItemFailed},
      // Names that resolve to the Office folder itself would purge all of Office's settings.
      {"a dot", root() + "AppData", ".", false, ItemFailed},
      {"dots", root() + "AppData", "...", false, ItemFailed},
      {"a backslash", root() + "AppData", "\\", false, ItemFailed},
      {"a blank", root() + "AppData", " ", false, ItemFailed},
      {"a dot and a trailing blank", root() + "AppData", ". \\", false, ItemFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeedKey(kOpenFind + "Office\\Settings", {{"x", "y"}});
    SeedKey(kOpenFind + "Microsoft Office\\Settings", {{"x", "y"}});
    SeedKey(kOffice + "\\Common\\General", {{"Xlstart", "XLSTART"}});
    if (c.recentFiles) {
      SeedKey(kOffice + "\\Common\\General", {{"RecentFiles", *c.recentFiles}});
    } else {
      // The cases share one registry, so the value left by the case before has to be deleted to
      // get "no RecentFiles value".
      sys().RegDeleteValue(kHkeyCurrentUser, kOffice + "\\Common\\General", "RecentFiles");
    }
    // Put down again for each case, because a case that purges takes these files away.
    PutFile("AppData\\Microsoft\\Office\\Recent\\budget.xls.LNK", "shortcut");
    PutFile("AppData\\Microsoft\\Office\\Recent\\index.dat", "index");
    PutFile("AppData\\Microsoft\\Office\\Templates\\normal.dot", "template");
    SetShellFolder("AppData", c.appData);
    BeginWashItem(program(), c.what);
    Run(WashOfficeHistory);
    EXPECT_EQ(c.status, status());
    // The Open Find keys must go in every case, also where the folder is refused and the item
    // fails: one half of the washer does not wait for the other.
    EXPECT_FALSE(KeyExists(kOpenFind + "Office"));
    EXPECT_FALSE(KeyExists(kOpenFind + "Microsoft Office"));
    // index.dat is no shortcut and goes too, so the purge takes the folder's whole content and not
    // just the .LNK files.
    EXPECT_EQ(!c.purged, PathExists(root() + "AppData\\Microsoft\\Office\\Recent\\index.dat"));
    EXPECT_EQ(!c.purged, PathExists(root() + "AppData\\Microsoft\\Office\\Recent\\budget.xls.LNK"));
    EXPECT_TRUE(PathExists(root() + "AppData\\Microsoft\\Office\\Recent"));
    // The template stands for everything else in the Office folder. It would be lost if a name
    // such as "." were taken as the folder to purge.
    EXPECT_TRUE(PathExists(root() + "AppData\\Microsoft\\Office\\Templates\\normal.dot"));
  }
}

TEST_F(OfficeTracksTest, AShortcutInUseFailsTheHistoryItem) {
  SeedKey(kOffice + "\\Common\\General", {{"RecentFiles", "Recent"}});
  PutFile("AppData\\Microsoft\\Office\\Recent\\busy.doc.LNK", "shortcut");
  PutFile("AppData\\Microsoft\\Office\\Recent\\free.doc.LNK", "shortcut");
  SetShellFolder("AppData", root() + "AppData");
  std::unique_ptr<FileHandle> holder;
  // Held open during the run so that this shortcut cannot be deleted, while the free one beside it
  // still must go.
  ASSERT_EQ(kOk, sys().OpenFile(root() + "AppData\\Microsoft\\Office\\Recent\\busy.doc.LNK",
                                FileMode::kOpenExisting, &holder));
  Run(WashOfficeHistory);
  holder.reset();
  EXPECT_EQ(ItemFailed, status());
  EXPECT_FALSE(PathExists(root() + "AppData\\Microsoft\\Office\\Recent\\free.doc.LNK"));
}

// Office 2010 to 365 keep the recent files and places of each application, and of each account
// signed in to it, beside their other settings; no registration or automation class is needed.
TEST_F(OfficeTracksTest, RecentListsOfOffice2010AndLaterGoInEveryVersionAndTheRestStays) {
  const std::string office = "Software\\Microsoft\\Office\\";
  const std::vector<std::string> gone = {
      office + "16.0\\Word\\File MRU",
      office + "16.0\\Word\\Place MRU",
      office + "16.0\\Word\\User MRU\\ADAL_B7C1\\File MRU",
      office + "16.0\\Word\\User MRU\\ADAL_B7C1\\Place MRU",
      office + "16.0\\Word\\User MRU\\LiveId_9F3A\\File MRU",
      office + "16.0\\Excel\\File MRU",
      office + "16.0\\PowerPoint\\Place MRU",
      office + "16.0\\Access\\File MRU",
      office + "16.0\\Publisher\\File MRU",
      office + "16.0\\Visio\\File MRU",
      office + "15.0\\Excel\\File MRU",
      office + "14.0\\PowerPoint\\File MRU",
  };
  // The account key ADAL_B7C1 is in this list while its two MRU keys are in the other, so the
  // lists have to be removed one by one and not with their parent.
  const std::vector<std::string> kept = {
      office + "16.0\\Word\\Options",
      office + "16.0\\Word\\User MRU\\ADAL_B7C1",
      office + "16.0\\Word\\Security\\Trusted Locations",
      office + "16.0\\Outlook\\File MRU",  // no list of documents: not Office's to wash here
      office + "16.0\\Common\\General",
      office + "12.0\\Word\\File MRU",  // Office 2007 keeps its lists elsewhere
  };
  for (const std::string& key : gone) SeedKey(key, {{"Item 1", "[F00000000][T01D9]*C:\\a.docx"}});
  for (const std::string& key : kept) SeedKey(key, {{"Setting", "1"}});
  BeginWashItem(program(), "Office 2010 and later recent files lists");
  // The version is left empty on purpose: this washer finds the lists below 14.0, 15.0 and 16.0
  // without being told.
  Run(WashOfficeRecentLists, "");
  EXPECT_EQ(ItemOk, status());
  for (const std::string& key : gone) EXPECT_FALSE(KeyExists(key)) << key;
  // Reads the value back, since a key that was removed and made again would pass a mere check that
  // it exists.
  for (const std::string& key : kept) EXPECT_EQ("1", Value(key, "Setting")) << key;
  // Nothing left to wash is no error.
  Run(WashOfficeRecentLists, "");
  EXPECT_EQ(ItemOk, status());
}

TEST_F(OfficeTracksTest, TheCatalogueRunsTheWashersWithTheVersionFound) {
  if (real() && !FindOfficeVersion(program()).empty()) GTEST_SKIP() << "the prefix has Office";
  // The lines of a run with only the Office items checked.
  auto runLines = [&] {
    Settings& s = program().settings;
    s.WindowsOptions.fill(false);
    s.IEOptions.fill(false);
    s.OtherOptions.fill(false);
    s.BrowserOptions.fill(false);
    // Options 10 to 18 are the nine Office items that depend on a registered version. Everything
    // else is switched off, so the line counts below are exact.
    for (size_t i = 10; i <= 18; ++i) s.OtherOptions[i] = true;
    return RunLogTexts();
  };
  std::vector<std::string> lines = runLines();
  // Without a registered Office the nine items share one message, which stands between the first
  // and the last line of the log.
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ("MS Office: " + NotInstalled("Microsoft Office"), lines[1]);
  // The lists of Office 2010 and later are found by their own keys, registered or not.
  program().settings.OtherOptions[19] = true;
  SeedKey("Software\\Microsoft\\Office\\16.0\\Word\\File MRU", {{"Item 1", "[F00000000]*C:\\a.docx"}});
  // Calls RunLogTexts directly, because runLines would switch option 19 off again.
  lines = RunLogTexts();
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ("MS Office: " + NotInstalled("Microsoft Office"), lines[1]);
  EXPECT_EQ("MS Office: Office 2010 and later recent files lists ... OK", lines[2]);
  EXPECT_FALSE(KeyExists("Software\\Microsoft\\Office\\16.0\\Word\\File MRU"));

  Register("11.0");
  Install("Word.Application");
  SeedKey(kOpenFind + "Microsoft Word", {{"x", "y"}});
  lines = runLines();
  // With a version registered each of the nine items has its own line, and the first and last
  // lines make 11. Option 19 is off again. Option n stands at index n - 9, so Photo Editor, option
  // 18, is at 9.
  ASSERT_EQ(11u, lines.size());
  EXPECT_EQ("MS Office: Word tracks ... OK", lines[2]);
  // Just Word's class key was added, so Excel reports for itself that it is not installed, while
  // Photo Editor, which has no such check, ends in OK with nothing to wash.
  EXPECT_EQ("MS Office: Excel tracks ... " + NotInstalled("Excel"), lines[3]);
  EXPECT_EQ("MS Office: Photo Editor tracks ... OK", lines[9]);
  EXPECT_FALSE(KeyExists(kOpenFind + "Microsoft Word"));
}

}  // namespace
}  // namespace nimbra
