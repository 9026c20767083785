// The wash preview against the wash itself: for every washer and script command, the actions the
// preview lists are exactly the changes the real wash then makes on a twin of the same machine;
// the list's text form; and the wash from a list, which carries out the list and nothing else.
#include "wash/wash_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/console.h"
#include "app/file_io.h"
#include "app/memory_system.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/registry.h"
#include "app/settings.h"
#include "app/text.h"
#include "main/program_load.h"
#include "protect/deletion.h"
#include "tests/counting_system.h"
#include "wash/wash_catalogue.h"

namespace nimbra {
namespace {

using Kind = PreviewActionKind;
using Snapshot = std::map<std::string, std::string>;

const std::string kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
const std::string kOffice = "Software\\Microsoft\\Office\\11.0";
const uint32_t kRoots[] = {kHkeyCurrentUser, kHkeyLocalMachine, kHkeyClassesRoot};
// Three hours after the substitute's clock starts, when every seeded file was written.
const LocalTime kHoursLater{2004, 3, 5, 17, 3, 9, 0};

// Builds registry paths in the form the preview's actions use, so that Snap and Apply name a key
// alike. Whatever is not one of the first two roots is taken for HKEY_CLASSES_ROOT, so a new entry
// in kRoots needs a branch here as well. An empty key gives the bare root name with no trailing
// backslash.
std::string RegistryPathForTest(uint32_t root, const std::string& key) {
  const char* name = root == kHkeyCurrentUser    ? "HKEY_CURRENT_USER"
                     : root == kHkeyLocalMachine ? "HKEY_LOCAL_MACHINE"
                                                 : "HKEY_CLASSES_ROOT";
  return key.empty() ? name : std::string(name) + "\\" + key;
}

// Everything a wash could change, as text: files with their attributes and bytes, folders,
// links, registry keys and values, and the clipboard.
void SnapFolder(System& system, const std::string& folder, Snapshot* snap) {
  std::vector<DirEntry> entries;
  // A folder that cannot be listed adds nothing of its own; the "D " entry its caller made still
  // stands for it.
  if (system.ListFolder(folder, &entries) != kOk) return;
  for (const DirEntry& entry : entries) {
    // Following these two would make the recursion endless.
    if (entry.name == "." || entry.name == "..") continue;
    // The name is appended directly, so folder has to end in a backslash; the recursive call below
    // adds one for that reason.
    const std::string path = folder + entry.name;
    const std::string attributes = std::to_string(entry.attributes);
    // This test comes before the one for folders, since a folder link can carry both attributes.
    // Walking into it would record the files outside under a second path and could go round in
    // circles.
    if (entry.attributes & kAttrReparsePoint) {
      (*snap)["L " + LowerCase(path)] = attributes;
    } else if (entry.attributes & kAttrDirectory) {
      (*snap)["D " + LowerCase(path)] = attributes;
      SnapFolder(system, path + "\\", snap);
    } else {
      // A link to a file shows its target's bytes, which another action may remove.
      std::string bytes;
      std::string reached;
      // A path that resolves to some other path is a link, however plain its attributes look; a
      // path that cannot be resolved is treated the same way.
      if (system.FinalPath(path, &reached) != kOk || !EqualsNoCase(reached, path)) {
        bytes = "(a link)";
      } else {
        ReadWholeFile(system, path, &bytes);
      }
      (*snap)["F " + LowerCase(path)] = attributes + ":" + bytes;
    }
  }
}

void SnapKey(System& system, uint32_t root, const std::string& key, Snapshot* snap) {
  const std::string shown = LowerCase(RegistryPathForTest(root, key));
  (*snap)["K " + shown] = "";
  std::vector<std::string> names;
  system.RegListValues(root, key, &names);
  for (const std::string& name : names) {
    RegValue value;
    system.RegQueryValue(root, key, name, &value);
    (*snap)["V " + shown + " : " + LowerCase(name)] = std::to_string(value.type) + ":" + value.data;
  }
  // The vector that held the value names is used again here, so the loop over the values has to be
  // finished first.
  system.RegListSubkeys(root, key, &names);
  for (const std::string& name : names) {
    // At the root the key is empty, and joining with a backslash there would give a path with a
    // leading one.
    SnapKey(system, root, key.empty() ? name : key + "\\" + name, snap);
  }
}

Snapshot Snap(MemorySystem& system) {
  Snapshot snap;
  for (const std::string& drive : system.LogicalDrives()) SnapFolder(system, drive, &snap);
  for (const uint32_t root : kRoots) SnapKey(system, root, "", &snap);
  // This is a count of how often the clipboard was emptied, not a flag, so emptying it twice
  // differs from emptying it once.
  snap["clipboard"] = std::to_string(system.ClipboardEmptied());
  return snap;
}

// What the preview's actions make of the machine before the wash.
Snapshot Apply(Snapshot snap, const WashPreview& preview) {
  // Keys are compared case-insensitively, as Windows names them.
  const auto eraseTree = [&snap](const std::string& tag, const std::string& path) {
    for (auto it = snap.begin(); it != snap.end();) {
      if (it->first.compare(0, 2, tag) != 0) {
        ++it;
        continue;
      }
      const std::string rest = it->first.substr(2);
      const bool hit = rest == path || StartsWithNoCase(rest, path + "\\") ||
                       StartsWithNoCase(rest, path + " : ");
      it = hit ? snap.erase(it) : std::next(it);
    }
  };
  const std::string plain = std::to_string(kAttrNormal);
  for (const PreviewItem& item : preview.Items()) {
    for (PreviewAction a : item.actions) {
      a.path = LowerCase(a.path);
      a.name = LowerCase(a.name);
      switch (a.kind) {
        case Kind::kDeleteFile:
        case Kind::kRemoveFolder:
          for (const char* tag : {"F ", "D ", "L "}) eraseTree(tag, a.path);
          break;
        case Kind::kZeroFile: {
          std::string& file = snap["F " + a.path];
          file = plain + ":" + std::string(file.size() - file.find(':') - 1, '\0');
          break;
        }
        case Kind::kSetAttributes: {
          std::string& file = snap["F " + a.path];
          file = std::to_string(a.attributes) + file.substr(file.find(':'));
          break;
        }
        case Kind::kDeleteValue:
          snap.erase("V " + a.path + " : " + a.name);
          break;
        case Kind::kDeleteKey:
          eraseTree("K ", a.path);
          eraseTree("V ", a.path);
          break;
        case Kind::kSetValue:
          snap["V " + a.path + " : " + a.name] = std::to_string(a.value.type) + ":" + a.value.data;
          break;
        case Kind::kCreateKey:
          for (std::string key = a.path; key.find('\\') != std::string::npos;
               key = ParentFolder(key)) {
            snap["K " + key] = "";
          }
          break;
        case Kind::kEmptyClipboard:
          snap["clipboard"] = std::to_string(std::stoi(snap["clipboard"]) + 1);
          break;
        case Kind::kCreateFolder:
        case Kind::kMoveFile:
        case Kind::kChangeFile:
        case Kind::kDeleteRows:
          ADD_FAILURE() << "no washer does this: " << a.path;
          break;
      }
    }
  }
  return snap;
}

// The differences from `before`, one line each.
std::vector<std::string> Changes(const Snapshot& before, const Snapshot& after) {
  // Lines starting with "- " are entries that are gone, "~ " those whose text differs and "+ " new
  // ones: a deleted file gives "- F c:\temp\a.txt". The first loop cannot see new entries, hence
  // the second.
  std::vector<std::string> lines;
  for (const auto& [key, value] : before) {
    const auto found = after.find(key);
    if (found == after.end())
      lines.push_back("- " + key);
    else if (found->second != value)
      lines.push_back("~ " + key);
  }
  for (const auto& [key, value] : after) {
    if (!before.count(key)) lines.push_back("+ " + key);
  }
  return lines;
}

// A machine whose traces meet every washer: each purged folder holds plain files, a read-only
// one, a sub-folder, a file in use, a folder link and two kinds of file link leading outside; a
// shell folder names the Windows folder; one registry key refuses deletion.
class Machine {
 public:
  Machine() {
    InitProgram(program);
    program.settings.WindowsOptions.fill(false);
    program.settings.IEOptions.fill(false);
    program.settings.OtherOptions.fill(false);
    program.settings.BrowserOptions.fill(false);
    program.settings.WashDeleteMode = Simple;
    SeedFiles();
    SeedRegistry();
    SeedProfiles();
    // The traces are hours old: the temporary files' purge leaves what is newer than an hour.
    system.SetNow(kHoursLater);
  }

  // The order of these two members matters: program is constructed on system, so system has to be
  // built first and destroyed last.
  MemorySystem system;
  Program program{system};

 private:
  // The names and lengths are counted on below: for C:\Temp, a.txt, ro.dat, sub\deep.txt and
  // index.dat make 4 + 2 + 4 + 5 = 15 bytes. A file added here changes the totals in several
  // tests. The folder is given without a trailing backslash.
  void Tree(const std::string& folder) {
    system.PutFile(folder + "\\a.txt", "aaaa");
    system.PutFile(folder + "\\ro.dat", "rr", kAttrReadOnly | kAttrHidden);
    system.PutFile(folder + "\\sub\\deep.txt", "deep");
    system.PutFile(folder + "\\busy.txt", "busy");
    // The lock holds until a test calls UnlockFile, so busy.txt is missing from the expected file
    // counts.
    system.LockFile(folder + "\\busy.txt");
    system.PutFile(folder + "\\index.dat", "index");
    system.MakeFolderLink(folder + "\\elsewhere", "C:\\Outside");
    system.MakeFileLink(folder + "\\wine-link.txt", "C:\\Outside\\kept.txt");
    system.MakeFileLink(folder + "\\own-link.txt", "C:\\Outside\\kept.txt", true);
  }

  // Creates the key before the value, so that callers can name a path of any depth without
  // preparing it. The text matters only where a caller passes its own.
  void Value(uint32_t root, const std::string& key, const std::string& name,
             const std::string& text = "trace") {
    system.RegCreateKey(root, key);
    system.RegSetValue(root, key, name, RegValue{kRegSz, text});
  }

  void SeedFiles() {
    // The links made by Tree lead here. Whatever happens to a link, these files have to survive,
    // and the tests on a wash from a list check that they do.
    system.PutFile("C:\\Outside\\kept.txt", "kept");
    system.PutFile("C:\\Outside\\inner\\x.txt", "x");
    const std::string shellFolders = kExplorer + "\\Shell Folders";
    for (const char* name : {"Recent", "Cache", "History", "Cookies", "AppData"}) {
      Tree(std::string("C:\\Profile\\") + name);
      Value(kHkeyCurrentUser, shellFolders, name, std::string("C:\\Profile\\") + name);
    }
    system.PutFile("C:\\Profile\\Cookies\\user@site.txt", "cookie");
    system.PutFile("C:\\Profile\\AppData\\Microsoft\\Office\\Recent\\doc.LNK", "lnk");
    // A shell folder no purge may empty.
    Value(kHkeyCurrentUser, shellFolders, "Favorites", "C:\\WINDOWS");
    system.PutFile("C:\\WINDOWS\\win.ini", "ini");
    Tree("C:\\Temp");
    system.SetEnvironment("TEMP", "C:\\Temp");
    // Both variables name the same folder, and the tests expect its contents once: 5 files in the
    // preview, not 10.
    system.SetEnvironment("TMP", "C:\\Temp");
    Tree("C:\\RECYCLED");
    system.PutFile("C:\\WINDOWS\\ntbtlog.txt", "boot");
    system.PutFile("C:\\bootlog.txt", "boot");
    system.PutFile("C:\\scandisk.log", "scan");
    system.PutFile("C:\\FILE0001.CHK", "chk");
  }

  void SeedRegistry() {
    const uint32_t cu = kHkeyCurrentUser;
    Value(cu, kExplorer + "\\RecentDocs\\.txt", "0");
    Value(cu, kExplorer + "\\RunMRU", "a");
    // A deletion the system turns down has to be foreseen: if the preview listed it as done,
    // ExpectSameChanges would report it as previewed but not washed.
    system.ProtectKey(cu, kExplorer + "\\RunMRU");
    Value(cu, kExplorer + "\\UserAssist\\{GUID}\\Count", "x");
    Value(cu, "Software\\Microsoft\\Search Assistant\\ACMru\\5603", "000");
    Value(cu, kExplorer + "\\ComDlg32\\LastVisitedMRU", "a");
    Value(cu, kExplorer + "\\ComDlg32\\OpenSaveMRU\\txt", "a");
    Value(cu, kExplorer + "\\Wallpaper\\MRU", "0");
    Value(cu, kExplorer + "\\Wallpaper", "LastScan");
    const std::string applets = "Software\\Microsoft\\Windows\\CurrentVersion\\Applets";
    Value(cu, applets + "\\Wordpad\\Recent File List", "File1");
    Value(cu, applets + "\\Paint\\Recent File List", "File1");
    Value(cu, applets + "\\Media Player\\Options", "avivideo Directory", "C:\\Videos");
    Value(cu, "Software\\Microsoft\\MediaPlayer\\Player\\RecentURLList", "URL0");
    Value(cu, "Software\\Microsoft\\Internet Explorer\\TypedURLs", "url1");
    Value(cu, "Software\\Microsoft\\Internet Explorer\\Main", "Start Page", "http://x");
    // Office 2003 with every application.
    Value(kHkeyLocalMachine, "SOFTWARE\\Microsoft\\Office\\11.0\\Registration", "x");
    for (const char* app :
         {"Word", "Excel", "Access", "PowerPoint", "Outlook", "FrontPage", "Office.Binder"}) {
      system.RegCreateKey(kHkeyClassesRoot, std::string(app) + ".Application");
      Value(cu, kOffice + "\\Common\\Open Find\\Microsoft " + app + "\\Settings", "x");
    }
    Value(cu, kOffice + "\\Common\\General", "RecentFiles", "Recent");
    Value(cu, kOffice + "\\Word\\Data", "Settings");
    Value(cu, kOffice + "\\Excel\\Recent Files", "File1");
    Value(cu, kOffice + "\\PowerPoint\\Recent File List", "File1");
    Value(cu, kOffice + "\\Access\\Settings", "MRU1");
    Value(cu, "Software\\Microsoft\\Photo Editor\\3.0\\Microsoft Photo Editor", "File1");
  }

  void SeedProfiles() {
    const std::string ns = "C:\\NS\\default";
    Tree(ns + "\\Cache");
    for (const char* file : {"cookies.txt", "history.dat", "netscape.hst", "Trash.msf",
                             "Mail\\Trash", "Mail\\Trash.msf", "prefs.js"}) {
      system.PutFile(ns + "\\" + file, "trace");
    }
    // Tree takes its folder without a trailing backslash while the profile list holds it with one,
    // so it is added here and again for the Opera profile.
    SaveNSProfiles(program, ProfileList{{ns + "\\"}, true});
    const std::string opera = "C:\\Opera\\profile";
    Tree(opera + "\\cache4");
    for (const char* file : {"cookies4.dat", "global.dat", "vlink4.dat", "opera6.ini",
                             "sessions\\autosave.win", "Mail\\index.ini", "Mail\\trash\\1.mbs"}) {
      system.PutFile(opera + "\\" + file, "trace");
    }
    SaveOperaProfiles(program, ProfileList{{opera + "\\"}, true});
  }
};

// Searches in both directions and reports each line that lacks its partner, which points straight
// at the path concerned. The order of the lines does not matter.
void ExpectSameChanges(const std::vector<std::string>& washed,
                       const std::vector<std::string>& previewed) {
  for (const std::string& line : washed) {
    EXPECT_NE(previewed.end(), std::find(previewed.begin(), previewed.end(), line))
        << "washed, not previewed: " << line;
  }
  for (const std::string& line : previewed) {
    EXPECT_NE(washed.end(), std::find(washed.begin(), washed.end(), line))
        << "previewed, not washed: " << line;
  }
}

// The in-memory system, counting the calls that cost a walk under Wine.

// Checks one wash configuration: the preview changes nothing, and its actions made on the
// machine give exactly what the real wash leaves on a twin.
void ExpectPreviewMatchesWash(const std::function<void(Machine&)>& configure) {
  Machine previewed;
  Machine washed;
  // configure runs once for each twin, so it has to do the same thing both times and keep no state
  // between the calls.
  configure(previewed);
  configure(washed);
  const Snapshot before = Snap(previewed.system);
  // If the twins differed already, the later comparison would blame the wash for it, so the check
  // ends here.
  ASSERT_EQ(before, Snap(washed.system));

  const WashPreview preview = PreviewWash(previewed.program);
  // Compared on the very machine the preview ran on: an empty list of changes shows that it only
  // looked.
  EXPECT_EQ(std::vector<std::string>{}, Changes(before, Snap(previewed.system)))
      << "the preview changed the machine";
  // Only the twin is washed. The other machine's changes are worked out by Apply from the first
  // snapshot, so the two results are reached independently.
  RunWash(washed.program, nullptr);
  ExpectSameChanges(Changes(before, Snap(washed.system)), Changes(before, Apply(before, preview)));

  // The saved list reads back as the same actions.
  WashPreview reread;
  std::string problem;
  ASSERT_TRUE(WashPreview::FromText(preview.ToText(), &reread, &problem)) << problem;
  // The two lists are compared by their effect on the same snapshot, which spares a field-by-field
  // comparison of the actions.
  EXPECT_EQ(Changes(before, Apply(before, preview)), Changes(before, Apply(before, reread)));
}

TEST(WashPreviewTest, EveryWasherPreviewsExactlyWhatItWashes) {
  for (const WashGroupEntry& group : WashCatalogue()) {
    for (const WashItemEntry& item : group.items) {
      for (const int mode : {Simple, Irrecoverable, RecycleBin}) {
        SCOPED_TRACE(item.captionKey + std::string(" mode ") + std::to_string(mode));
        ExpectPreviewMatchesWash([&](Machine& m) {
          Settings& s = m.program.settings;
          s.WashDeleteMode = mode;
          s.IEOptions[kFillLockedCheckBox] = true;
          switch (group.options) {
            case OptionArray::kWindows:
              s.WindowsOptions[static_cast<size_t>(item.checkBox)] = true;
              break;
            case OptionArray::kIE:
              s.IEOptions[static_cast<size_t>(item.checkBox)] = true;
              break;
            case OptionArray::kOther:
              s.OtherOptions[static_cast<size_t>(item.checkBox)] = true;
              break;
            case OptionArray::kBrowsers:
              s.BrowserOptions[static_cast<size_t>(item.checkBox)] = true;
              break;
          }
        });
      }
    }
  }
}

TEST(WashPreviewTest, EveryScriptCommandPreviewsExactlyWhatItWashes) {
  const char* const scripts[] = {
      "file C:\\Temp\\*.txt\r\nfile C:\\Temp\\*.dat",
      "folder C:\\Temp\\*",
      "folder C:\\Temp",
      "folder C:\\*",  // every folder of the drive but the protected ones
      "regval HKCU\\"
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Wallpaper\\*",
      "regkey HKCU\\"
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\*",
      "regkey HKCU\\"
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU",
  };
  for (const char* script : scripts) {
    for (const int mode : {Simple, Irrecoverable, RecycleBin}) {
      SCOPED_TRACE(script + std::string(" mode ") + std::to_string(mode));
      ExpectPreviewMatchesWash([&](Machine& m) {
        // Scripts have a deletion mode of their own; the one for the washers stays as Machine set
        // it.
        m.program.settings.ScriptDeleteMode = mode;
        // The script is written while the twins are configured, thus before the first snapshot, so
        // the script file itself does not count as a change. It is stored as s.txt but selected as
        // plain s.
        WriteWholeFile(m.system, m.program.values.ScriptsFolder + "s.txt", script);
        SaveScriptSelection(m.program, {"s"});
      });
    }
  }
}

TEST(WashPreviewTest, ActionsAreGroupedByItemWithCountsAndFileFacts) {
  Machine m;
  m.program.settings.WindowsOptions[3] = true;  // temporary files
  m.program.settings.WindowsOptions[5] = true;  // the clipboard
  // A Windows file time, counted in steps of 100 nanoseconds. Its last seven digits are zeros, so
  // it falls on a whole second, which is as fine as the described line below shows it.
  m.system.SetFileWriteTime("C:\\Temp\\a.txt", 127229689890000000ULL);
  const WashPreview preview = PreviewWash(m.program);
  // Two options are on, so two items are expected; without them the indexing below would have
  // nothing to reach.
  ASSERT_EQ(2u, preview.Items().size());
  const PreviewItem& temp = preview.Items()[0];
  EXPECT_EQ("Windows", temp.group);
  const PreviewCounts counts = WashPreview::CountsOf(temp);
  // a.txt, ro.dat, deep.txt, index.dat, own-link.txt; the folder link and sub.
  EXPECT_EQ(5u, counts.files);
  EXPECT_EQ(4u + 2u + 4u + 5u + 0u, counts.bytes);
  // The folder sub can go since its only file goes too. The temporary folder itself is emptied but
  // not removed, so it is not a third.
  EXPECT_EQ(2u, counts.folders);
  const PreviewAction& first = temp.actions[0];
  EXPECT_EQ(Kind::kDeleteFile, first.kind);
  EXPECT_EQ("C:\\Temp\\a.txt", first.path);
  EXPECT_EQ(127229689890000000ULL, first.writeTime);
  const std::vector<std::string> lines = preview.Describe();
  EXPECT_EQ("Windows: Temporary files: 5 files (15 bytes), 2 folders", lines[0]);
  EXPECT_EQ("  delete C:\\Temp\\a.txt (4 bytes, 2004-03-05 14:03:09)", lines[1]);
  // The 8 actions are the 5 files, the 2 folders and the emptied clipboard, which falls under
  // neither heading and is counted as the other action.
  EXPECT_EQ("Total: 8 actions: 5 files (15 bytes), 2 folders, 1 other action", lines.back());
}

TEST(WashPreviewTest, TheTextFormKeepsEveryFieldAndRefusesDamage) {
  WashPreview preview;
  PreviewItem item{"Scripts", "Tab\tand % name", {}};
  PreviewAction file;
  file.path = "C:\\Caf\xc3\xa9\\f\x01.txt";
  file.size = 12;
  file.writeTime = 99;
  file.mode = Irrecoverable;
  file.attributes = kAttrHidden;
  item.actions.push_back(file);
  PreviewAction value;
  value.kind = Kind::kSetValue;
  value.path = "HKEY_CURRENT_USER\\Software\\X";
  value.name = "";
  value.value = RegValue{kRegBinary, std::string("\0\xff\r\n", 4)};
  item.actions.push_back(value);
  PreviewAction unchecked = file;
  unchecked.path = "C:\\left out";
  unchecked.checked = false;
  item.actions.push_back(unchecked);
  preview.Items().push_back(item);

  const std::string text = preview.ToText();
  for (const char c : text)
    EXPECT_TRUE(c == '\r' || c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7F));
  WashPreview back;
  std::string problem;
  ASSERT_TRUE(WashPreview::FromText(text, &back, &problem)) << problem;
  ASSERT_EQ(1u, back.Items().size());
  EXPECT_EQ(item.item, back.Items()[0].item);
  ASSERT_EQ(2u, back.Items()[0].actions.size());
  const PreviewAction& f = back.Items()[0].actions[0];
  EXPECT_EQ(file.path, f.path);
  EXPECT_EQ(12u, f.size);
  EXPECT_EQ(99u, f.writeTime);
  EXPECT_EQ(Irrecoverable, f.mode);
  EXPECT_EQ(kAttrHidden, f.attributes);
  EXPECT_EQ(value.value.data, back.Items()[0].actions[1].value.data);

  const std::string head = text.substr(0, text.find("file"));
  for (const std::string& damaged :
       {std::string("not a list\r\n"), text + "file\tC:\\x\t1\r\n", text + "bogus\tC:\\x\r\n",
        head + "file\tC:\\%G1\t1\t2\tdelete\t0\tplain\r\n"}) {
    EXPECT_FALSE(WashPreview::FromText(damaged, &back, &problem)) << damaged;
  }
  // A NUL would end a path early at the system: "C:\\Data%00.tmp" would remove C:\\Data.
  for (const std::string& cut :
       {head + "file\tC:\\Data%00.tmp\t1\t2\tdelete\t0\tplain\r\n",
        head + "regvalue\tHKEY_CURRENT_USER\\Software\tRun%00x\r\n",
        std::string(text.substr(0, text.find("\r\n") + 2)) + "item\tScripts\tx%00\r\n"}) {
    problem.clear();
    EXPECT_FALSE(WashPreview::FromText(cut, &back, &problem)) << cut;
    EXPECT_NE(std::string::npos, problem.find("NUL")) << problem;
  }
}

// The wash from a list: a saved preview, then a file changed, a file added, a file turned into a
// link and an unchecked entry; the rest goes, and each of those stays and is reported.
TEST(WashPreviewTest, AWashFromAListCarriesOutTheListAndSkipsWhatChanged) {
  Machine m;
  m.program.settings.WindowsOptions[3] = true;  // temporary files
  m.program.settings.WindowsOptions[1] = true;  // run history (a protected key)
  m.system.PutFile("C:\\Temp\\sub\\grown.txt", "g");
  m.system.PutFile("C:\\Temp\\sub\\linked.txt", "l");
  m.system.PutFile("C:\\Temp\\keepme.txt", "k");
  m.system.SetNow(LocalTime{2004, 3, 5, 20, 3, 9, 0});  // these are hours old too
  WashPreview preview = PreviewWash(m.program);
  for (PreviewAction& action : preview.Items()[0].actions) {
    if (action.path == "C:\\Temp\\keepme.txt") action.checked = false;
  }
  WashPreview list;
  std::string problem;
  ASSERT_TRUE(WashPreview::FromText(preview.ToText(), &list, &problem)) << problem;

  m.system.PutFile("C:\\Temp\\sub\\grown.txt", "grown since");
  m.system.PutFile("C:\\Temp\\new.txt", "new");
  m.system.PutFile("C:\\Temp\\other\\unlisted.txt", "u");
  m.system.UnlockFile("C:\\Temp\\busy.txt");  // listed nowhere: the preview knew it was in use
  m.system.MakeFileLink("C:\\Temp\\sub\\linked.txt", "C:\\Outside\\kept.txt", true);

  MemoryLogView log;
  m.program.reporter.Log().SetView(&log);
  const ListWashReport report = WashFromList(m.program, list);
  EXPECT_EQ(0u, report.failed);
  for (const char* gone : {"C:\\Temp\\a.txt", "C:\\Temp\\ro.dat", "C:\\Temp\\index.dat",
                           "C:\\Temp\\sub\\deep.txt", "C:\\Temp\\own-link.txt"}) {
    EXPECT_FALSE(m.system.Exists(gone)) << gone;
  }
  for (const char* kept :
       {"C:\\Temp\\sub\\grown.txt", "C:\\Temp\\sub\\linked.txt", "C:\\Temp\\keepme.txt",
        "C:\\Temp\\new.txt", "C:\\Temp\\busy.txt", "C:\\Temp\\other\\unlisted.txt",
        "C:\\Outside\\kept.txt", "C:\\Outside\\inner\\x.txt"}) {
    EXPECT_TRUE(m.system.Exists(kept)) << kept;
  }
  EXPECT_FALSE(m.system.Exists("C:\\Temp\\elsewhere"));  // the folder link itself was listed
  const auto logged = [&log](const std::string& text) {
    for (const std::string& line : log.Lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(logged("Skipped, changed since the preview: C:\\Temp\\sub\\grown.txt"));
  EXPECT_TRUE(logged("Skipped, now a link: C:\\Temp\\sub\\linked.txt"));
  EXPECT_FALSE(logged("C:\\Temp\\new.txt"));  // the temporary folder itself is not removed
  EXPECT_TRUE(logged("Skipped, kept, it holds what stays: C:\\Temp\\sub"));
  EXPECT_FALSE(logged("keepme"));
  EXPECT_EQ(3u, report.skipped);
  m.program.reporter.Log().SetView(nullptr);
}

// The wash from a list tells where a listed file leads from its folder's listing: a folder that
// became a link since, to a place holding a file of the same name, size and time, leaves both.
TEST(WashPreviewTest, AFileReachedThroughAFolderThatBecameALinkIsSkipped) {
  Machine m;
  m.program.settings.WindowsOptions[3] = true;  // temporary files
  // Here the preview is handed over directly, without the text form; a wash from a list takes
  // either.
  const WashPreview list = PreviewWash(m.program);
  // The file has to go first, as a folder must be empty to be removed, and the name must be free
  // before the link can take it. If either step failed, the test would prove nothing, so it stops.
  ASSERT_EQ(kOk, m.system.DeleteFile("C:\\Temp\\sub\\deep.txt"));
  ASSERT_EQ(kOk, m.system.RemoveFolder("C:\\Temp\\sub"));
  // Same name and same four bytes as the listed file, so size and contents cannot give the swap
  // away; only where the path leads can.
  m.system.PutFile("C:\\Elsewhere\\deep.txt", "deep");
  m.system.MakeFolderLink("C:\\Temp\\sub", "C:\\Elsewhere");
  MemoryLogView log;
  m.program.reporter.Log().SetView(&log);
  const ListWashReport report = WashFromList(m.program, list);
  m.program.reporter.Log().SetView(nullptr);
  EXPECT_TRUE(m.system.Exists("C:\\Elsewhere\\deep.txt"));
  EXPECT_TRUE(m.system.Exists("C:\\Temp\\sub"));
  EXPECT_FALSE(m.system.Exists("C:\\Temp\\a.txt"));
  EXPECT_EQ(2u, report.skipped);  // the file, and the folder that is a link now
  EXPECT_EQ(0u, report.failed);
  const std::vector<std::string>& lines = log.Lines();
  EXPECT_NE(lines.end(), std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
              return line.find("Skipped, now a link: C:\\Temp\\sub\\deep.txt") != std::string::npos;
            }));
}

TEST(WashPreviewTest, AFolderToBeRemovedThatGainedAFileIsKeptAndTheFileNamed) {
  Machine m;
  WriteWholeFile(m.system, m.program.values.ScriptsFolder + "s.txt", "folder C:\\Temp\\sub");
  SaveScriptSelection(m.program, {"s"});
  const WashPreview list = PreviewWash(m.program);
  // Added after the preview, so the list asks for the folder's removal but knows nothing of this
  // file. The listed deep.txt still goes, yet the folder has to stay, and the log says which file
  // holds it.
  m.system.PutFile("C:\\Temp\\sub\\late.txt", "late");
  MemoryLogView log;
  m.program.reporter.Log().SetView(&log);
  const ListWashReport report = WashFromList(m.program, list);
  m.program.reporter.Log().SetView(nullptr);
  EXPECT_FALSE(m.system.Exists("C:\\Temp\\sub\\deep.txt"));
  EXPECT_TRUE(m.system.Exists("C:\\Temp\\sub\\late.txt"));
  EXPECT_EQ(1u, report.skipped);  // the folder; the new file is no action of the list
  bool named = false;
  for (const std::string& line : log.Lines()) {
    // Once found it stays true, so the lines after the match cannot undo it.
    named = named ||
            line.find("Skipped, not in the list: C:\\Temp\\sub\\late.txt") != std::string::npos;
  }
  EXPECT_TRUE(named);
}

// The calls the preview and the wash from a list make for each file and folder of a purged tree
// beyond those of an empty one: the folder listings give attributes, sizes and times, so only
// what a listing cannot tell is asked: where each entry leads (a link to a file looks plain in a
// listing under Wine) and, in the preview, whether another program holds a file. The wash from
// a list asks exactly what the wash's own folder deletion does.
TEST(WashPreviewTest, PreviewAndWashFromAListAskTheSystemOnlyWhatAListingCannotTell) {
  constexpr int kFolders = 4;
  constexpr int kFiles = 5;  // in each folder
  using Calls = std::map<std::string, int>;
  struct Counted {
    Calls preview;
    Calls fromList;
  };
  const auto count = [](bool tree, Counted* counted) {
    CountingSystem system;
    Program program(system);
    InitProgram(program);
    program.settings.WindowsOptions.fill(false);
    program.settings.IEOptions.fill(false);
    program.settings.OtherOptions.fill(false);
    program.settings.BrowserOptions.fill(false);
    program.settings.WindowsOptions[3] = true;  // temporary files
    program.settings.WashDeleteMode = Simple;
    system.SetEnvironment("TEMP", "C:\\Temp");
    system.SetEnvironment("TMP", "C:\\Temp");
    system.CreateFolder("C:\\Temp");  // when the machine has none yet
    for (int folder = 0; tree && folder < kFolders; ++folder) {
      for (int file = 0; file < kFiles; ++file) {
        system.PutFile("C:\\Temp\\d" + std::to_string(folder) + "\\f" + std::to_string(file), "x");
      }
    }
    system.SetNow(kHoursLater);
    system.calls.clear();
    const WashPreview list = PreviewWash(program);
    counted->preview.swap(system.calls);
    WashFromList(program, list);
    counted->fromList.swap(system.calls);
  };
  Counted empty;
  Counted full;
  count(false, &empty);
  count(true, &full);
  const int files = kFolders * kFiles;
  struct Expected {
    const char* call;
    int preview;
    int fromList;
  };
  const Expected expected[] = {
      {"ListFolder", kFolders, kFolders + 1},  // the list lists the top folder too
      {"FinalPath", files + kFolders, files + kFolders},
      {"OpenFile", files, 0},  // a file in use is told only by opening it
      {"GetAttributes", 0, 0},
      {"GetFileTimes", 0, 0},
      {"LongPath", 0, 1},  // once for the top folder, not once a file
      // Each file is removed through the one handle its final path is checked on again.
      {"OpenForRemoval", 0, files},
      {"DeleteFile", 0, 0},
      {"RemoveFolder", 0, kFolders},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.call);
    EXPECT_EQ(e.preview, full.preview[e.call] - empty.preview[e.call]);
    EXPECT_EQ(e.fromList, full.fromList[e.call] - empty.fromList[e.call]);
  }
}

// The abort combination held through a wash from a list: the wash's question comes before each
// entry; No goes on, Yes ends the wash there and leaves the rest.
TEST(WashPreviewTest, TheAbortCombinationAsksBetweenEntriesAndYesStops) {
  Machine m;
  // Three single files in a script give three entries in a known order, so it is clear which of
  // them each answer falls on.
  WriteWholeFile(m.system, m.program.values.ScriptsFolder + "s.txt",
                 "file C:\\Junk\\1.tmp\r\nfile C:\\Junk\\2.tmp\r\nfile C:\\Junk\\3.tmp");
  SaveScriptSelection(m.program, {"s"});
  for (const char* name : {"1", "2", "3"}) {
    m.system.PutFile(std::string("C:\\Junk\\") + name + ".tmp", name);
  }
  const WashPreview list = PreviewWash(m.program);
  constexpr int kF12 = 123;
  m.program.hotKeys.AbortHotKey = HotKeyCombination{kF12, 0, 0, 0};
  // The key is held for the whole wash, so the question comes again before the next entry and not
  // just once.
  m.system.HoldKey(kF12, true);
  // The answers are used in this order: No before 1.tmp, which is then deleted, and Yes before
  // 2.tmp, which ends the wash with one entry done.
  m.system.QueueMessageBoxAnswer(kIdNo);
  m.system.QueueMessageBoxAnswer(kIdYes);
  MemoryLogView log;
  m.program.reporter.Log().SetView(&log);
  const ListWashReport report = WashFromList(m.program, list);
  m.program.reporter.Log().SetView(nullptr);
  EXPECT_TRUE(report.aborted);
  EXPECT_EQ(1u, report.done);
  EXPECT_FALSE(m.system.Exists("C:\\Junk\\1.tmp"));
  EXPECT_TRUE(m.system.Exists("C:\\Junk\\2.tmp"));
  EXPECT_TRUE(m.system.Exists("C:\\Junk\\3.tmp"));
  // Without two lines the index below, size minus 2, would wrap round to a huge number.
  ASSERT_GE(log.Lines().size(), 2u);
  EXPECT_NE(std::string::npos, log.Lines()[log.Lines().size() - 2].find("Washing aborted"));
}

TEST(WashPreviewTest, TheConsoleVerbsPreviewSaveAndWashFromTheList) {
  Machine m;
  m.program.settings.WindowsOptions[3] = true;
  MemoryConsole console;
  EXPECT_EQ(kExitOk, RunCli(m.program, {"wash", "--preview", "--save", "C:\\list.txt"}, console));
  EXPECT_TRUE(m.system.Exists("C:\\Temp\\a.txt"));
  ASSERT_FALSE(console.out.empty());
  EXPECT_EQ("Windows: Temporary files: 5 files (15 bytes), 2 folders", console.out[0]);
  console.out.clear();
  EXPECT_EQ(kExitAborted, RunCli(m.program, {"wash", "--from-list", "C:\\list.txt"}, console));
  EXPECT_TRUE(m.system.Exists("C:\\Temp\\a.txt"));
  // The list's items and counts come before its question.
  EXPECT_EQ((std::vector<std::string>{"Windows: Temporary files: 5 files (15 bytes), 2 folders",
                                      "Total: 7 actions: 5 files (15 bytes), 2 folders"}),
            console.out);
  ASSERT_FALSE(console.err.empty());
  EXPECT_EQ(0u, console.err.back().find("Carry out the 7 actions")) << console.err.back();
  EXPECT_EQ(kExitOk, RunCli(m.program, {"wash", "--from-list", "C:\\list.txt", "--yes"}, console));
  EXPECT_FALSE(m.system.Exists("C:\\Temp\\a.txt"));
  EXPECT_EQ(kExitUsage, RunCli(m.program, {"wash", "--save", "C:\\x.txt"}, console));
  EXPECT_EQ(kExitUsage, RunCli(m.program, {"wash", "--preview", "--from-list", "x"}, console));
  // No such list file is a mistake in the command line.
  EXPECT_EQ(kExitUsage, RunCli(m.program, {"wash", "--from-list", "C:\\none.txt"}, console));
}

// A list can ask only what a preview of its items gives now: no item makes keys, values, folders
// or moves here, and "Run history" removes no file; the whole list is then refused.
TEST(WashPreviewTest, AWashFromAListRefusesWhatAPreviewOfItsItemsDoesNotDo) {
  Machine m;
  m.program.settings.WindowsOptions[3] = true;  // temporary files
  MemoryConsole console;
  ASSERT_EQ(kExitOk, RunCli(m.program, {"wash", "--preview", "--save", "C:\\list.txt"}, console));
  std::string saved;
  ASSERT_EQ(kOk, ReadWholeFile(m.system, "C:\\list.txt", &saved));
  const struct {
    const char* lines;
    const char* refusal;
  } cases[] = {
      {"regset\tHKEY_CURRENT_USER\\Software\\Run\tx\t1\t41", "set value HKEY_CURRENT_USER"},
      {"regnewkey\tHKEY_LOCAL_MACHINE\\Software\\New", "make key HKEY_LOCAL_MACHINE"},
      {"move\tC:\\Temp\\a.txt\tC:\\Windows\\a.txt", "move C:\\Temp\\a.txt to"},
      {"newfolder\tC:\\Made", "make folder C:\\Made"},
      {"attributes\tC:\\Outside\\kept.txt\t1", "set attributes of C:\\Outside"},
      // A folder recycled whole is no file deletion.
      {"file\tC:\\Outside\t0\t0\trecycle\t16\tplain", "recycle folder C:\\Outside"},
      {"item\tWindows\tRun history\r\nfile\tC:\\Outside\\kept.txt\t4\t0\tdelete\t32\tplain",
       "\"Windows: Run history\" asks to delete C:\\Outside\\kept.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    ASSERT_EQ(kOk, WriteWholeFile(m.system, "C:\\evil.txt", saved + c.lines + "\r\n"));
    console.err.clear();
    EXPECT_EQ(kExitFailed,
              RunCli(m.program, {"wash", "--from-list", "C:\\evil.txt", "--yes"}, console));
    EXPECT_TRUE(m.system.Exists("C:\\Temp\\a.txt"));  // nothing of the list was done
    EXPECT_TRUE(m.system.Exists("C:\\Outside\\kept.txt"));
    EXPECT_FALSE(m.system.Exists("C:\\Made"));
    EXPECT_NE(kOk, m.system.RegOpenKey(kHkeyLocalMachine, "Software\\New", false));
    ASSERT_FALSE(console.err.empty());
    EXPECT_NE(std::string::npos, console.err[0].find(c.refusal)) << console.err[0];
  }
  // The list as saved still goes.
  EXPECT_EQ(kExitOk, RunCli(m.program, {"wash", "--from-list", "C:\\list.txt", "--yes"}, console));
  EXPECT_FALSE(m.system.Exists("C:\\Temp\\a.txt"));
}

}  // namespace
}  // namespace nimbra
