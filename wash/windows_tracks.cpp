// The washers of the Windows group.
#include "wash/windows_tracks.h"

#include <string>

#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/text.h"
#include "protect/deletion.h"
#include "wash/wash_run.h"
#include "wash/washer_steps.h"

namespace nimbra {
namespace {

constexpr uint32_t kHkcu = kHkeyCurrentUser;
const std::string kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
const std::string kApplets = "Software\\Microsoft\\Windows\\CurrentVersion\\Applets";

// One hour in the 100-ns steps of file times.
constexpr uint64_t kFileTimeHour = 36000000000ull;

bool IsLink(uint32_t attributes) { return (attributes & kAttrReparsePoint) != 0; }

// Deletes, in the wash mode, every file directly in the folder that matches the pattern;
// subfolders are neither entered nor removed.
void DeleteFilesMatching(Program& program, const std::string& folder, const std::string& pattern) {
  FileSearch search;
  for (std::string name = search.First(program.system, folder + pattern); !name.empty();
       name = search.Next()) {
    if (search.Current().attributes & kAttrDirectory) continue;
    DeleteFileStep(program, folder + name);
  }
}

// "C:" for a Windows folder "C:\WINDOWS".
std::string WindowsDrive(Program& program) {
  const std::string windows = program.system.WindowsFolder();
  return windows.substr(0, windows.find('\\'));
}

// A result other than success or "not found" fails the item.
void FailUnlessDoneOrMissing(Program& program, int result) {
  if (result != kOk && result != kFileNotFound) RaiseItemStatus(program, ItemFailed);
}

// Empties one bin folder, which stays with its desktop.ini; false when the user aborted.
// `removed` counts the entries that went.
bool EmptyRecycledFolder(Program& program, const std::string& recycled, int* removed) {
  System& system = program.system;
  FileSearch search;
  for (std::string name = search.First(system, recycled + "*.*"); !name.empty();
       name = search.Next()) {
    if (IsAbortRequested(program)) {
      RaiseItemStatus(program, ItemAborted);
      return false;
    }
    const std::string path = recycled + name;
    uint32_t attributes = 0;
    if (system.GetAttributes(path, &attributes) != kOk) continue;
    if (attributes & kAttrDirectory) {
      if (name == "." || name == "..") continue;
      if (IsLink(attributes)) {
        // A junction or symbolic link goes; what it points to is somebody else's.
        if (system.RemoveFolder(path) != kOk) {
          RaiseItemStatus(program, ItemFailed);
        } else {
          ++*removed;
        }
        continue;
      }
      program.folderDeletion.Outcome = 0;
      DeleteFolderTree(program, path, Irrecoverable, false);
      if (program.folderDeletion.Outcome == 1) RaiseItemStatus(program, ItemFailed);
      if (program.folderDeletion.Outcome == 2) {
        RaiseItemStatus(program, ItemAborted);
        return false;
      }
      if (program.folderDeletion.Outcome == 0) ++*removed;
      continue;
    }
    if (LowerCase(name) == "desktop.ini") continue;
    // DeleteFileByMode clears the attributes first.
    if (!DeleteFileByMode(program, path, Irrecoverable, false)) {
      RaiseItemStatus(program, ItemFailed);
    } else {
      ++*removed;
    }
  }
  return true;
}

// The bins of one fixed drive that belong to the current user: "$Recycle.Bin\<SID>" (Vista and
// later), "RECYCLER\<SID>" (NT to XP) and "RECYCLED" (the 9x family, one bin for everybody). The
// folders of other users beside ours are never looked at.
std::vector<std::string> UserBinsOf(const std::string& drive, const std::string& sid) {
  std::vector<std::string> bins;
  if (!sid.empty()) {
    bins.push_back(drive + "$Recycle.Bin\\" + sid + "\\");
    bins.push_back(drive + "RECYCLER\\" + sid + "\\");
  }
  bins.push_back(drive + "RECYCLED\\");
  return bins;
}

// The shortcuts in the Recent folder. Without one (no value, or no folder yet, as in a fresh
// profile) there is nothing to wash; a folder named relative to the current one, a link or a
// folder no purge may touch fails the item.
void DeleteRecentShortcuts(Program& program) {
  const std::string named = ShellFolder(program, "Recent");
  if (named.empty()) return;
  const std::string folder = WithTrailingSlash(named);
  if (!IsAbsolutePath(named) || IsFolderLink(program, folder) ||
      IsProtectedFolder(program, folder)) {
    RaiseItemStatus(program, ItemFailed);
    return;
  }
  if (FolderExists(program.system, folder)) DeleteFilesMatching(program, folder, "*.*");
}

// The Recent folder named as a shell folder, else the place of Windows Vista and later below
// %APPDATA%, with trailing "\"; empty when neither is known. A folder named relative to the
// current one fails the item.
std::string RecentFolder(Program& program) {
  const std::string named = ShellFolder(program, "Recent");
  if (!named.empty()) {
    if (IsAbsolutePath(named)) return WithTrailingSlash(named);
    RaiseItemStatus(program, ItemFailed);
    return std::string();
  }
  const std::string appData = UserDataFolder(program, true);
  return appData.empty() ? std::string() : appData + "Microsoft\\Windows\\Recent\\";
}

// A folder of traces that Windows makes again when it needs it, emptied in the wash mode and kept.
// None yet is nothing to wash; whatever stays in it fails the item. False when the user aborted.
bool PurgeTraceFolder(Program& program, const std::string& folder) {
  if (!FolderExists(program.system, folder) && !IsFolderLink(program, folder)) return true;
  const int outcome = PurgeFolderStep(program, folder, program.settings.WashDeleteMode);
  if (outcome == 1) RaiseItemStatus(program, ItemFailed);
  return outcome != 2;
}

// Windows Vista and later count each program's starts as values of "UserAssist\{GUID}\Count";
// the keys themselves stay, for Explorer to go on counting in.
void ClearUserAssistCounts(Program& program) {
  const std::string userAssist = kExplorer + "\\UserAssist";
  std::vector<std::string> lists;
  const int listed = program.system.RegListSubkeys(kHkcu, userAssist, &lists);
  if (listed == kFileNotFound) return;
  if (listed != kOk) RaiseItemStatus(program, ItemFailed);
  for (const std::string& list : lists) {
    DeleteValuesStep(program, kHkcu, userAssist + "\\" + list + "\\Count");
  }
}

}  // namespace

void WashRecentDocuments(Program& program, const WasherCall&) {
  DeleteRecentShortcuts(program);
  DeleteTreeStep(program, kHkcu, kExplorer + "\\RecentDocs");
}

void WashRunHistory(Program& program, const WasherCall&) {
  DeleteKeyStep(program, kHkcu, kExplorer + "\\RunMRU", true);
}

void WashFrequentPrograms(Program& program, const WasherCall&) {
  if (program.values.OsMajorVersion >= 6) {
    ClearUserAssistCounts(program);
  } else {
    DeleteTreeStep(program, kHkcu, kExplorer + "\\UserAssist");
  }
}

void WashSearchHistory(Program& program, const WasherCall&) {
  const std::string& family = program.values.OsFamily;
  if (family == "WIN_9X" || family == "WIN_NT4" || family == "WIN_OLD") {
    DeleteKeyStep(program, kHkcu, kExplorer + "\\Doc Find Spec MRU", true);
  } else if (family == "WIN_2000") {
    DeleteKeyStep(program, kHkcu,
                  "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\"
                  "{C4EE31F3-4768-11D2-BE5C-00A0C9A83DA1}\\FilesNamedMRU",
                  true);
  } else if (family == "WIN_XP" || family == "WIN_XP+") {
    DeleteTreeStep(program, kHkcu, "Software\\Microsoft\\Search Assistant");
    // Explorer's search box of Windows Vista and later, with the words typed in single folders.
    DeleteTreeStep(program, kHkcu, kExplorer + "\\WordWheelQuery");
  }
}

void WashTempFolder(Program& program, const WasherCall&) {
  System& system = program.system;
  std::string value;
  if (!system.GetEnvironment("TMP", &value) || CutAtNul(value).empty()) {
    if (!system.GetEnvironment("TEMP", &value)) value.clear();
  }
  const std::string folder = WithoutTrailingSlash(WithoutDevicePrefix(CutAtNul(value)));
  // Without a variable naming it, the place of the temporary files cannot be known.
  if (!IsAbsolutePath(folder)) {
    RaiseItemStatus(program, ItemFailed);
    return;
  }
  // A temporary folder not made yet holds no files.
  if (!FolderExists(system, folder)) return;
  // Running installers and programs still need what they wrote lately, and what they hold open.
  const uint64_t hourAgo = system.FileTimeNow() - kFileTimeHour;
  if (PurgeFolderStep(program, folder, program.settings.WashDeleteMode, false, hourAgo) == 2) return;
  const FolderDeletionState& state = program.folderDeletion;
  if (state.FailedFiles > state.FilesInUse) RaiseItemStatus(program, ItemFailed);
  if (state.FilesInUse + state.FilesKeptRecent == 0) return;
  ReportLeftBehind(program, FillInserts(program.strings.Text("Wash_TmpFiles_Left"),
                                        {std::to_string(state.FilesInUse),
                                         std::to_string(state.FilesKeptRecent)}));
}

void WashRecycleBin(Program& program, const WasherCall&) {
  BeginWashFolderDeletion(program);
  const std::string sid = program.system.CurrentUserSid();
  for (const std::string& root : FixedDrives(program)) {
    const std::string drive = WithTrailingSlash(root);
    // Without the user's identity the bin of today cannot be told from another user's.
    if (sid.empty() && FolderExists(program.system, drive + "$Recycle.Bin")) {
      RaiseItemStatus(program, ItemFailed);
    }
    for (const std::string& bin : UserBinsOf(drive, sid)) {
      if (IsFolderLink(program, bin) ||
          (FolderExists(program.system, bin) && IsProtectedFolder(program, bin))) {
        // A bin that leads elsewhere is not this drive's bin: it stays full.
        RaiseItemStatus(program, ItemFailed);
        continue;
      }
      if (!FolderExists(program.system, bin)) continue;
      int removed = 0;
      const bool finished = EmptyRecycledFolder(program, bin, &removed);
      if (removed > 0) {
        AddWashLine(program,
                    FillInserts(program.strings.Text("Wash_RecBin_Removed"),
                                {std::to_string(removed), WithoutTrailingSlash(bin)}),
                    false);
      }
      if (!finished) return;
    }
  }
}

void WashThumbnailCache(Program& program, const WasherCall&) {
  const std::string local = UserDataFolder(program, false);
  if (local.empty()) return;  // no place for the cache: none to find
  const std::string folder = local + "Microsoft\\Windows\\Explorer\\";
  if (IsFolderLink(program, folder)) {
    RaiseItemStatus(program, ItemFailed);
    return;
  }
  if (!FolderExists(program.system, folder)) return;
  int inUse = 0;
  for (const char* pattern : {"thumbcache_*.db", "iconcache_*.db"}) {
    FileSearch search;
    for (std::string name = search.First(program.system, folder + pattern); !name.empty();
         name = search.Next()) {
      if (search.Current().attributes & kAttrDirectory) continue;
      if (DeleteFileUnlessInUse(program, folder + name)) ++inUse;
    }
  }
  // Explorer holds the caches it uses; they go with the next wash after it has let go.
  if (inUse > 0) {
    ReportLeftBehind(program,
                     FillInserts(program.strings.Text("Wash_InUse"), {std::to_string(inUse)}));
  }
}

void WashAppRecentLists(Program& program, const WasherCall&) {
  DeleteKeyStep(program, kHkcu, kApplets + "\\Wordpad\\Recent File List", true);
  DeleteKeyStep(program, kHkcu, kApplets + "\\Paint\\Recent File List", true);
  Registry& registry = program.registry;
  const int opened = registry.OpenCurrentKey(kHkcu, kApplets + "\\Media Player\\Options", false);
  FailUnlessDoneOrMissing(program, opened);
  if (opened == kOk) {
    for (const char* name : {"avivideo Directory", "cdaudio Directory", "sequencer Directory",
                             "waveaudio Directory", "MPEGVideo Directory"}) {
      registry.SetCurrentValue(name, "");
    }
    registry.CloseCurrentKey();
  }
  DeleteKeyStep(program, kHkcu, "Software\\Microsoft\\MediaPlayer\\Player\\RecentURLList", true);
  registry.WriteRegString(kHkcu, "Software\\Microsoft\\MediaPlayer\\Player\\Settings", "OpenDir",
                          "");
}

void WashDialogHistory(Program& program, const WasherCall&) {
  // The lists of Windows Vista and later name places by item identifiers instead of paths; the
  // sizes of the dialogs and the first folder each program opened go with them.
  for (const char* list : {"LastVisitedMRU", "OpenSaveMRU", "LastVisitedPidlMRU",
                           "OpenSavePidlMRU", "CIDSizeMRU", "FirstFolder"}) {
    DeleteTreeStep(program, kHkcu, kExplorer + "\\ComDlg32\\" + list);
  }
}

void WashWallpaperHistory(Program& program, const WasherCall&) {
  Registry& registry = program.registry;
  const int opened = registry.OpenCurrentKey(kHkcu, kExplorer + "\\Wallpaper", false);
  if (opened != kOk) {
    FailUnlessDoneOrMissing(program, opened);
    return;
  }
  FailUnlessDoneOrMissing(program, registry.DeleteCurrentSubkey("MRU"));
  FailUnlessDoneOrMissing(program, registry.DeleteCurrentValue("LastScan"));
  registry.CloseCurrentKey();
}

void WashBootLogs(Program& program, const WasherCall&) {
  DeleteFileStep(program, WithTrailingSlash(program.system.WindowsFolder()) + "ntbtlog.txt");
  DeleteFileStep(program, WindowsDrive(program) + "\\bootlog.txt");
}

void WashScandiskFiles(Program& program, const WasherCall&) {
  DeleteFileStep(program, WindowsDrive(program) + "\\scandisk.log");
  for (const std::string& root : FixedDrives(program)) {
    DeleteFilesMatching(program, WithTrailingSlash(root), "*.CHK");
  }
}

void WashJumpLists(Program& program, const WasherCall&) {
  const std::string recent = RecentFolder(program);
  if (recent.empty()) return;
  // One file per program in each; the items pinned in a program's list go with its file.
  if (PurgeTraceFolder(program, recent + "AutomaticDestinations")) {
    PurgeTraceFolder(program, recent + "CustomDestinations");
  }
}

void WashExplorerTypedPaths(Program& program, const WasherCall&) {
  DeleteTreeStep(program, kHkcu, kExplorer + "\\TypedPaths");
}

void WashErrorReports(Program& program, const WasherCall&) {
  const std::string local = UserDataFolder(program, false);
  if (local.empty()) return;
  // Reports already sent and reports waiting to be sent, one folder each with its dumps.
  if (PurgeTraceFolder(program, local + "Microsoft\\Windows\\WER\\ReportArchive")) {
    PurgeTraceFolder(program, local + "Microsoft\\Windows\\WER\\ReportQueue");
  }
}

}  // namespace nimbra
