// The Internet Explorer washers.
#include "wash/ie_tracks.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/real_place.h"
#include "app/text.h"
#include "protect/deletion.h"
#include "wash/cookie_keep_list.h"
#include "wash/washer_steps.h"

namespace nimbra {
namespace {

const char kIEKey[] = "Software\\Microsoft\\Internet Explorer";

// A folder washer's shell folder, without trailing "\"; empty when there is nothing to wash: no
// value or no folder yet, as in a fresh profile. A value whose place depends on the current folder
// fails the item as well.
std::string ExistingShellFolder(Program& program, const std::string& name) {
  const std::string folder = WithoutTrailingSlash(ShellFolder(program, name));
  if (folder.empty()) return std::string();
  if (!IsAbsolutePath(folder)) {
    RaiseItemStatus(program, ItemFailed);
    return std::string();
  }
  return FolderExists(program.system, folder) ? folder : std::string();
}

// The folders of one kind of trace: the shell folder first, then the places below
// %LOCALAPPDATA%\Microsoft\Windows that Internet Explorer and the Edge of Windows 8 to 11 keep it
// in, where they exist and are not the shell folder again. Without trailing "\".
std::vector<std::string> TraceFolders(Program& program, const std::string& shellFolder,
                                      std::initializer_list<const char*> todaysNames) {
  std::vector<std::string> folders;
  const std::string named = ExistingShellFolder(program, shellFolder);
  if (!named.empty()) folders.push_back(named);
  const std::string local = UserDataFolder(program, false);
  if (local.empty()) return folders;
  for (const char* name : todaysNames) {
    const std::string folder = local + "Microsoft\\Windows\\" + name;
    if (!FolderExists(program.system, folder)) continue;
    const PathPlace place = PlaceOf(RealPathOf(program.system, folder));
    bool seen = false;
    for (const std::string& earlier : folders) {
      seen = seen || SamePlace(place, PlaceOf(RealPathOf(program.system, earlier)));
    }
    if (!seen) folders.push_back(folder);
  }
  return folders;
}

// The cache and the history: files that cannot be deleted (the browser holds them) stay without
// failing the item, or are overwritten with zeros when fillLocked is set.
void PurgeHoldingFolders(Program& program, const std::vector<std::string>& folders,
                         bool fillLocked) {
  for (const std::string& folder : folders) {
    // A refused purge collects nothing: no path of an earlier one may be zeroed.
    program.folderDeletion.FailedPaths.clear();
    const int outcome =
        PurgeFolderStep(program, folder, program.settings.WashDeleteMode, fillLocked);
    if (outcome != 2 && fillLocked) ZeroLockedFiles(program);
    program.folderDeletion.FailedPaths.clear();
    if (program.wash.ItemStatus == ItemAborted) return;
  }
}

// The cookie files of one folder and of its "Low" folder (where the protected mode keeps them),
// but those on the keep list.
void DeleteCookieFiles(Program& program, const std::string& folder, const CookieKeepList& keep) {
  for (const std::string& place : {folder, folder + "Low\\"}) {
    for (const char* pattern : {"*.txt", "*.cookie"}) {
      FileSearch search;
      for (std::string name = search.First(program.system, place + pattern); !name.empty();
           name = search.Next()) {
        if (search.Current().attributes & kAttrDirectory) continue;
        if (!keep.Empty() && keep.Holds(LowerCase(name))) continue;
        DeleteFileStep(program, place + name);
      }
    }
  }
}

}  // namespace

std::vector<WashItemEntry> IEWashItems() {
  return {
      {0, "Wash_IE_Cache", WashIECache, true},
      {4, "Wash_IE_FormData", WashIEForms},
      {1, "Wash_IE_BrowseHist", WashIEHistory, true},
      {2, "Wash_IE_TypedURLs", WashIETypedUrls},
      {5, "Wash_IE_Fav", WashIEFavorites},
      {3, "Wash_IE_Cookies", WashIECookies, true},
  };
}

void ZeroLockedFiles(Program& program) {
  std::vector<std::string>& paths = program.folderDeletion.FailedPaths;
  for (const std::string& path : paths) {
    const int result = OverwriteWithZeros(program, path);
    if (result == 2) {
      RaiseItemStatus(program, ItemAborted);
      break;
    }
    if (result == 1) RaiseItemStatus(program, ItemFailed);
  }
  paths.clear();
}

void WashIECache(Program& program, const WasherCall& call) {
  PurgeHoldingFolders(program, TraceFolders(program, "Cache", {"INetCache", "Temporary Internet Files"}),
                      call.fillLocked);
}

void WashIEForms(Program& program, const WasherCall&) {
  const int result = program.registry.WriteRegString(
      kHkeyCurrentUser, std::string(kIEKey) + "\\Main", "Use FormSuggest", "no");
  if (result != kOk) RaiseItemStatus(program, ItemFailed);
}

void WashIEHistory(Program& program, const WasherCall& call) {
  PurgeHoldingFolders(program, TraceFolders(program, "History", {"History"}), call.fillLocked);
}

void WashIETypedUrls(Program& program, const WasherCall&) {
  DeleteKeyStep(program, kHkeyCurrentUser, std::string(kIEKey) + "\\TypedURLs", true);
}

void WashIEFavorites(Program& program, const WasherCall&) {
  const std::string folder = ExistingShellFolder(program, "Favorites");
  if (folder.empty()) return;
  const int outcome = PurgeFolderStep(program, folder, program.settings.WashDeleteMode);
  // Folders that stay are not counted: only files the user would find again.
  if (outcome != 2 && program.folderDeletion.FailedFiles > 0) {
    RaiseItemStatus(program, ItemFailed);
  }
}

void WashIECookies(Program& program, const WasherCall& call) {
  std::vector<std::string> folders;
  for (const std::string& found : TraceFolders(program, "Cookies", {"INetCookies"})) {
    const std::string folder = WithTrailingSlash(found);
    if (IsProtectedFolder(program, folder) || IsFolderLink(program, folder)) {
      RaiseItemStatus(program, ItemFailed);
    } else {
      folders.push_back(folder);
    }
  }
  if (folders.empty()) return;
  CookieKeepList keep;
  const int keepRead = LoadCookieKeepList(program, &keep);
  if (keepRead != kOk) {
    // Without the whole list the cookies to keep are unknown: deleting would lose them.
    program.reporter.ReportReadError(keepRead, CookieKeepListFile(program), true);
    RaiseItemStatus(program, ItemFailed);
    return;
  }
  for (const std::string& folder : folders) {
    DeleteCookieFiles(program, folder, keep);
    // The browser's index of the cookies, which it holds open; a profile without one has none.
    if (!call.fillLocked || !FileExists(program.system, folder + "index.dat")) continue;
    const int zeroed = OverwriteWithZeros(program, folder + "index.dat");
    if (zeroed == 2) {
      RaiseItemStatus(program, ItemAborted);
      return;
    }
    if (zeroed == 1) RaiseItemStatus(program, ItemFailed);
  }
}

}  // namespace nimbra
