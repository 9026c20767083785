// The washer steps, the shell folders and fixed drives they use, and the purge guard.
#include "wash/washer_steps.h"

#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/real_place.h"
#include "app/text.h"
#include "protect/deletion.h"
#include "wash/wash_run.h"

namespace nimbra {
namespace {

const char kShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

constexpr uint32_t kHkeyLocalMachine = 0x80000002;
const char kProfileListKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

// "%SystemDrive%\Users" as the registry keeps profile paths; a name the environment does not know
// leaves the text unusable, so nothing is protected by accident of a half-expanded path.
std::string ExpandedProfilePath(System& system, const std::string& text) {
  std::string expanded;
  for (size_t at = 0; at < text.size();) {
    const size_t open = text.find('%', at);
    if (open == std::string::npos) {
      expanded += text.substr(at);
      break;
    }
    const size_t close = text.find('%', open + 1);
    if (close == std::string::npos) return std::string();
    std::string value;
    if (!system.GetEnvironment(text.substr(open + 1, close - open - 1), &value))
      return std::string();
    expanded += text.substr(at, open - at) + value;
    at = close + 1;
  }
  return expanded;
}

// The profile folders the machine keeps and the folders that hold them ("C:\Users").
struct ProfilePlaces {
  std::vector<std::string> profiles;
  std::vector<std::string> holders;
};

ProfilePlaces ProfileFolders(Program& program) {
  System& system = program.system;
  ProfilePlaces places;
  const auto read = [&](const std::string& key, const std::string& name) {
    RegValue value;
    if (system.RegQueryValue(kHkeyLocalMachine, key, name, &value) != kOk) return std::string();
    if (value.type != kRegSz && value.type != kRegExpandSz) return std::string();
    return ExpandedProfilePath(system, CutAtNul(value.data));
  };
  const auto addProfile = [&](const std::string& profile) {
    if (profile.empty()) return;
    places.profiles.push_back(profile);
    places.holders.push_back(ParentFolder(WithoutTrailingSlash(profile)));
  };
  std::string current;
  if (system.GetEnvironment("USERPROFILE", &current)) addProfile(current);
  for (const char* name : {"Default", "Public", "AllUsersProfile"}) {
    addProfile(read(kProfileListKey, name));
  }
  std::vector<std::string> sids;
  if (system.RegListSubkeys(kHkeyLocalMachine, kProfileListKey, &sids) == kOk) {
    for (const std::string& sid : sids) {
      addProfile(read(std::string(kProfileListKey) + "\\" + sid, "ProfileImagePath"));
    }
  }
  const std::string holder = read(kProfileListKey, "ProfilesDirectory");
  if (!holder.empty()) places.holders.push_back(holder);
  return places;
}

// Every folder the machine or its user cannot do without, as written.
std::vector<std::string> PreciousFolders(Program& program, const ProfilePlaces& profiles) {
  System& system = program.system;
  std::vector<std::string> folders = system.KnownFolders();
  for (const std::string& folder : {system.WindowsFolder(), system.SystemFolder(),
                                    program.values.ProgramFolder, program.values.DataFolder}) {
    folders.push_back(folder);
  }
  for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "ProgramData",
                           "ALLUSERSPROFILE", "PUBLIC", "SystemRoot", "windir"}) {
    std::string value;
    if (system.GetEnvironment(name, &value)) folders.push_back(value);
  }
  folders.insert(folders.end(), profiles.profiles.begin(), profiles.profiles.end());
  folders.insert(folders.end(), profiles.holders.begin(), profiles.holders.end());
  return folders;
}

// A folder as written and where it really leads; a link may dress a precious folder up as any
// other path.
std::vector<PathPlace> BothPlaces(System& system, const std::string& folder) {
  std::vector<PathPlace> places;
  for (const std::string& path : {folder, RealPathOf(system, folder)}) {
    PathPlace place = PlaceOf(path);
    if (place.Known() && !place.IsRoot()) places.push_back(std::move(place));
  }
  return places;
}

}  // namespace

std::string ShellFolder(Program& program, const std::string& name) {
  // A value in the device namespace ("\\.\C:\") names its place like any other path, so that the
  // checks of the washers see the drive root it is.
  return WithoutDevicePrefix(
      program.registry.ReadRegString(kHkeyCurrentUser, kShellFoldersKey, name, 260));
}

std::string UserDataFolder(Program& program, bool roaming) {
  std::string value;
  if (program.system.GetEnvironment(roaming ? "APPDATA" : "LOCALAPPDATA", &value) &&
      IsAbsolutePath(value)) {
    return WithTrailingSlash(value);
  }
  value = ShellFolder(program, roaming ? "AppData" : "Local AppData");
  return IsAbsolutePath(value) ? WithTrailingSlash(value) : std::string();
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

void DeleteValuesStep(Program& program, uint32_t root, const std::string& key) {
  // Every name is listed before the first one goes, so that the enumeration never shifts.
  std::vector<std::string> names;
  const int listed = program.system.RegListValues(root, key, &names);
  if (listed == kFileNotFound) return;
  if (listed != kOk) RaiseItemStatus(program, ItemFailed);
  for (const std::string& name : names) {
    if (program.registry.DeleteRegValue(root, key, name) != kOk) {
      RaiseItemStatus(program, ItemFailed);
    }
  }
}

void DeleteFileStep(Program& program, const std::string& path) {
  DeleteFileStep(program, path, program.settings.WashDeleteMode);
}

namespace {

// Files that were removed without the overwrite their mode asks for are named in the wash's lines.
void NoteUnwrittenRemovals(Program& program, const std::vector<std::string>& otherNames,
                           const std::vector<std::string>& notInPlace) {
  for (const std::string& path : otherNames) {
    AddWashLine(program, FillInserts(program.strings.Text("Wipe_OtherNames"), {path}), false);
  }
  for (const std::string& path : notInPlace) {
    AddWashLine(program, FillInserts(program.strings.Text("Wipe_NotInPlace"), {path}), false);
  }
}

// A missing file is no removal at all: kRemoved.
FileRemoval RemoveFileStep(Program& program, const std::string& path, int mode) {
  if (!FileExists(program.system, path)) return FileRemoval::kRemoved;
  // RemoveFile clears the attributes first.
  const FileRemoval removal = RemoveFile(program, path, mode);
  NoteUnwrittenRemovals(program,
                        removal == FileRemoval::kOtherNames ? std::vector<std::string>{path}
                                                            : std::vector<std::string>{},
                        removal == FileRemoval::kNotInPlace ? std::vector<std::string>{path}
                                                            : std::vector<std::string>{});
  return removal;
}

}  // namespace

void DeleteFileStep(Program& program, const std::string& path, int mode) {
  if (!NameRemoved(RemoveFileStep(program, path, mode))) RaiseItemStatus(program, ItemFailed);
}

bool DeleteFileUnlessInUse(Program& program, const std::string& path) {
  const FileRemoval removal = RemoveFileStep(program, path, program.settings.WashDeleteMode);
  if (removal == FileRemoval::kInUse) return true;
  if (!NameRemoved(removal)) RaiseItemStatus(program, ItemFailed);
  return false;
}

void ReportLeftBehind(Program& program, const std::string& text) {
  if (program.wash.ItemStatus == ItemFailed || program.wash.ItemStatus == ItemAborted) {
    AddWashLine(program, text, false);
    return;
  }
  program.wash.ItemCustomText = text;
  RaiseItemStatus(program, ItemCustom);
}

bool IsProtectedFolder(Program& program, const std::string& folder) {
  System& system = program.system;
  const std::vector<PathPlace> targets = BothPlaces(system, folder);
  // A place that cannot be known, a drive root or a share root.
  if (targets.size() < 2) return true;
  const ProfilePlaces profiles = ProfileFolders(program);
  for (const std::string& kept : PreciousFolders(program, profiles)) {
    for (const PathPlace& keptPlace : BothPlaces(system, kept)) {
      for (const PathPlace& target : targets) {
        // A folder that holds a precious one (or is it) would take it along.
        if (Encloses(target, keptPlace)) return true;
      }
    }
  }
  // Whatever stands directly in the folder of the profiles is somebody's profile.
  for (const std::string& holder : profiles.holders) {
    for (const PathPlace& holderPlace : BothPlaces(system, holder)) {
      for (const PathPlace& target : targets) {
        if (target.components.size() == holderPlace.components.size() + 1 &&
            Encloses(holderPlace, target)) {
          return true;
        }
      }
    }
  }
  return false;
}

bool IsFolderLink(Program& program, const std::string& folder) {
  const std::string path = WithoutTrailingSlash(folder);
  uint32_t attributes = 0;
  if (program.system.GetAttributes(path, &attributes) != kOk) return false;
  return LinkStateOf(program.system, path, attributes) != LinkState::kPlain;
}

bool RefuseProtectedProfile(Program& program, const std::string& profileFolder) {
  if (!IsProtectedFolder(program, profileFolder)) return false;
  AddWashLine(program, FillInserts(program.strings.Text("Wash_PrProtected"), {profileFolder}),
              false);
  RaiseItemStatus(program, ItemFailed);
  return true;
}

void BeginWashFolderDeletion(Program& program) {
  BeginFolderDeletion(program, WashAbortQuestion(program), WashQuestionOwner(program));
}

int PurgeFolderStep(Program& program, const std::string& folder, int mode, bool collectFailed,
                    uint64_t keepWrittenSince) {
  if (IsProtectedFolder(program, folder) || IsFolderLink(program, folder)) {
    RaiseItemStatus(program, ItemFailed);
    return 1;
  }
  BeginWashFolderDeletion(program);
  program.folderDeletion.KeepWrittenSince = keepWrittenSince;
  DeleteFolderTree(program, folder, mode, collectFailed, TopFolder::kKeep);
  const int outcome = program.folderDeletion.Outcome;
  if (outcome == 2) RaiseItemStatus(program, ItemAborted);
  // A link left behind is no file in use: the item did not do what it says.
  if (program.folderDeletion.LinksLeft > 0) RaiseItemStatus(program, ItemFailed);
  NoteUnwrittenRemovals(program, program.folderDeletion.OtherNamesRemoved,
                        program.folderDeletion.NotOverwritten);
  return outcome;
}

}  // namespace nimbra
