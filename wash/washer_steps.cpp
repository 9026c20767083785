// The washer steps, the shell folders and fixed drives they use, and the purge guard.
#include "wash/washer_steps.h"

#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/text.h"
#include "protect/deletion.h"
#include "wash/wash_run.h"

namespace nimbra {
namespace {

const char kShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// A folder as Windows resolves it: lower-cased components ("c:", "windows") and how many of them
// make its root (1 for a drive, 2 for a share). No components when the text does not name an
// absolute place: a relative or drive-relative path depends on the current folder.
struct FolderPlace {
  std::vector<std::string> components;
  size_t rootSize = 1;
};

FolderPlace ResolveFolder(const std::string& folder) {
  std::string path = ReplaceAll(folder, "/", "\\");
  // "\\?\C:\x" and "\\.\C:\x" name "C:\x"; "\\?\UNC\server\share" names "\\server\share".
  if (path.rfind("\\\\?\\", 0) == 0 || path.rfind("\\\\.\\", 0) == 0) {
    path = path.substr(4);
    if (StartsWithNoCase(path, "UNC\\")) path = "\\\\" + path.substr(4);
  }
  const bool unc = path.rfind("\\\\", 0) == 0;
  const bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '\\';
  if (!unc && !drive) return {};
  FolderPlace place;
  place.rootSize = unc ? 2 : 1;
  std::vector<std::string>& components = place.components;
  for (std::string part : SplitText(path, '\\')) {
    // Windows ignores trailing dots and blanks of a component: "Windows." is "Windows".
    if (part != "." && part != "..") {
      while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
    }
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Climbing above the root stays at the root, as Windows does.
      if (components.size() > place.rootSize) components.pop_back();
      continue;
    }
    components.push_back(LowerCase(part));
  }
  if (components.size() < place.rootSize) return {};
  return place;
}

// True when `ancestor` equals `folder` or contains it.
bool Encloses(const std::vector<std::string>& ancestor, const std::vector<std::string>& folder) {
  if (ancestor.size() > folder.size()) return false;
  for (size_t i = 0; i < ancestor.size(); ++i) {
    if (ancestor[i] != folder[i]) return false;
  }
  return true;
}

}  // namespace

std::string ShellFolder(Program& program, const std::string& name) {
  return program.registry.ReadRegString(kHkeyCurrentUser, kShellFoldersKey, name, 260);
}

std::vector<std::string> FixedDrives(Program& program) {
  std::vector<std::string> fixed;
  for (const std::string& root : program.system.LogicalDrives()) {
    if (program.system.DriveTypeOf(root) == kDriveFixed) fixed.push_back(root);
  }
  return fixed;
}

void DeleteKeyStep(Program& program, uint32_t root, const std::string& key, bool missingOk) {
  const int result = program.registry.DeleteRegKey(root, key);
  if (result == kOk || (missingOk && result == kFileNotFound)) return;
  RaiseItemStatus(program, ItemFailed);
}

void DeleteTreeStep(Program& program, uint32_t root, const std::string& key) {
  if (!program.registry.RegKeyExists(root, key)) return;
  if (program.registry.DeleteRegTree(root, key) != kOk) RaiseItemStatus(program, ItemFailed);
}

void DeleteFileStep(Program& program, const std::string& path) {
  DeleteFileStep(program, path, program.settings.WashDeleteMode);
}

void DeleteFileStep(Program& program, const std::string& path, int mode) {
  if (!FileExists(program.system, path)) return;
  // DeleteFileByMode clears the attributes first.
  if (!DeleteFileByMode(program, path, mode, false)) RaiseItemStatus(program, ItemFailed);
}

bool IsProtectedFolder(Program& program, const std::string& folder) {
  const FolderPlace target = ResolveFolder(folder);
  // A place that cannot be known, a drive root or a share root.
  if (target.components.size() <= target.rootSize) return true;
  std::string profile;
  if (!program.system.GetEnvironment("USERPROFILE", &profile)) profile.clear();
  const std::string precious[] = {
      program.system.WindowsFolder(),
      program.system.SystemFolder(),
      program.values.ProgramFolder,
      profile,
  };
  for (const std::string& kept : precious) {
    const FolderPlace keptPlace = ResolveFolder(kept);
    // A folder that holds a precious one (or is it) would take it along.
    if (!keptPlace.components.empty() && Encloses(target.components, keptPlace.components)) {
      return true;
    }
  }
  return false;
}

bool IsFolderLink(Program& program, const std::string& folder) {
  uint32_t attributes = 0;
  return program.system.GetAttributes(WithoutTrailingSlash(folder), &attributes) == kOk &&
         (attributes & kAttrReparsePoint) != 0;
}

void BeginWashFolderDeletion(Program& program) {
  BeginFolderDeletion(program, WashAbortQuestion(program),
                      program.wash.view ? program.wash.view->Window() : 0);
}

int PurgeFolderStep(Program& program, const std::string& folder, int mode, bool collectFailed) {
  if (IsProtectedFolder(program, folder) || IsFolderLink(program, folder)) {
    RaiseItemStatus(program, ItemFailed);
    return 1;
  }
  BeginWashFolderDeletion(program);
  DeleteFolderTree(program, folder, mode, collectFailed);
  const int outcome = program.folderDeletion.Outcome;
  if (outcome == 2) RaiseItemStatus(program, ItemAborted);
  return outcome;
}

}  // namespace nimbra
