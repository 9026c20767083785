// Autorun entries: listing, moving between a place and its parking place, editing, adding and
// removing, always with the new copy written before the old one goes.
#include "autorun/autorun_entries.h"

#include <algorithm>

#include "app/file_io.h"
#include "app/file_search.h"
#include "app/paths.h"
#include "app/startup.h"
#include "app/text.h"
#include "autorun/shell_link.h"

namespace nimbra {
namespace {

// Keeps a list of autorun entries in step with the registry and the Startup folders. Loading fills
// the list from the places, and toggling, adding, editing and removing change the system first and
// the list afterwards. A disabled entry is not deleted but parked in a paired place, so an entry's
// location also tells whether it is enabled. The places must be initialised before the list is
// loaded, and the details shown for the selection are refreshed after a change. Failures go to the
// program's reporter, and steps already taken are undone where both an old and a new copy could
// remain.
constexpr int kNotSameDevice = 17;  // ERROR_NOT_SAME_DEVICE
constexpr uint32_t kResolveNoSearch = 2;

bool IsLinkFileName(const std::string& name) { return EqualsNoCase(ExtensionOf(name), "lnk"); }

// Opens a key for writing, creating it when asked.
int OpenKeyForWriting(System& system, uint32_t root, const std::string& key, bool create) {
  int result = system.RegOpenKey(root, key, true);
  // Only a missing key is created. A refusal such as access denied is returned as it is.
  if (result == kFileNotFound && create) result = system.RegCreateKey(root, key);
  return result;
}

// Anything other than "not found" counts as existing, so a value that cannot be read blocks a
// write instead of being overwritten.
bool ValueExists(System& system, uint32_t root, const std::string& key, const std::string& name) {
  RegValue value;
  return system.RegQueryValue(root, key, name, &value) != kFileNotFound;
}

}  // namespace

std::string LinkCommandLine(const std::string& target, const std::string& arguments) {
  // Quotes are added only when the path has a space: C:\My Tools\clock.exe with /s becomes "C:\My
  // Tools\clock.exe" /s, while C:\clock.exe stays bare.
  std::string line = target.find(' ') != std::string::npos ? "\"" + target + "\"" : target;
  if (!arguments.empty()) line += " " + arguments;
  return line;
}

// Tries a plain move first and copies by hand only when the two paths are on different volumes.
// The original is deleted last, and a failure from the write onwards removes the copy, so the
// caller is told of an error with the entry still in its old place.
int MoveEntryFile(System& system, const std::string& from, const std::string& to) {
  const int moved = system.MoveFile(from, to, false);
  if (moved == kOk) {
    // A move to another volume that could copy but not delete reports success with the original
    // still in place: take the copy back, so the entry stays in one place.
    if (!FileExists(system, from)) return kOk;
    system.DeleteFile(to);
    return kAccessDenied;
  }
  if (moved != kNotSameDevice) return moved;

  std::string bytes;
  uint32_t attributes = kAttrNormal;
  uint64_t created = 0, accessed = 0, written = 0;
  int result = ReadWholeFile(system, from, &bytes);
  if (result != kOk) return result;
  system.GetAttributes(from, &attributes);
  // Read before the copy is made; if the times are unavailable the move goes on without them.
  const bool timed = system.GetFileTimes(from, &created, &accessed, &written) == kOk;
  result = WriteWholeFile(system, to, bytes);
  // Times are set before attributes, because a read-only attribute carried over from the original
  // could refuse later changes.
  if (result == kOk && timed) system.SetFileTimes(to, created, accessed, written);
  if (result == kOk) system.SetAttributes(to, attributes);
  if (result == kOk) result = system.DeleteFile(from);
  if (result != kOk) {
    // Windows does not delete a read-only file, so the copied attributes are cleared before the
    // copy is taken back. The first failure stays the result.
    system.SetAttributes(to, kAttrNormal);
    system.DeleteFile(to);
  }
  return result;
}

void AutorunManager::InitAutorunLocations(const AutorunPlaces& places) {
  nimbra::InitAutorunLocations(program_, &locations_, places);
  SetAutorunTexts();
}

void AutorunManager::SetAutorunTexts() { nimbra::SetAutorunTexts(program_.strings, &locations_); }

// Folder and name are joined as they are, so the folder text must end with a separator. A link
// entry named "clock" gives clock.lnk, while another file keeps the extension in its name. A place
// without a folder gives an empty path, which callers must test before using it.
std::string AutorunManager::EntryFile(int location, const std::string& name) const {
  const std::string& folder = locations_[location].folder;
  if (folder.empty()) return std::string();
  return folder + name + (KindOfLocation(location) == AutorunKind::kLink ? ".lnk" : "");
}

// Rebuilds the list from the system, so item indexes and references held from before are no longer
// valid. The selection is carried over by position, not by name.
void AutorunManager::LoadAutorunList() {
  System& system = program_.system;
  const int previous = list_.ListIndex();
  list_.loading = true;
  list_.Clear();
  for (int index = 0; index < kFirstFolderLocation; ++index) {
    const AutorunLocation& place = locations_[index];
    std::vector<std::string> names;
    // A key that cannot be opened adds nothing, and the other places are still read.
    if (system.RegOpenKey(place.root, place.key, false) != kOk) continue;
    system.RegListValues(place.root, place.key, &names);
    for (const std::string& name : names) {
      // The empty name is the key's default value, which is not an entry.
      if (!name.empty()) list_.Add({name, index, IsEnabledLocation(index)});
    }
  }
  // Two places share each folder, links at the even number and other files at the next one, so the
  // step of 2 scans a folder once. In folder 12, clock.lnk is listed as "clock" in place 12 and
  // notes.txt as "notes.txt" in place 13.
  for (int links = kFirstFolderLocation; links < kAutorunLocationCount; links += 2) {
    const std::string& folder = locations_[links].folder;
    if (folder.empty()) continue;
    FileSearch search;
    for (std::string name = search.First(system, folder + "*.*"); !name.empty();
         name = search.Next()) {
      const uint32_t attributes = search.Current().attributes;
      if (name == "." || name == ".." || (attributes & (kAttrDirectory | kAttrHidden))) continue;
      if (IsLinkFileName(name)) {
        list_.Add({BaseNameOf(name), links, IsEnabledLocation(links)});
      } else {
        list_.Add({name, links + 1, IsEnabledLocation(links)});
      }
    }
  }
  list_.loading = false;
  list_.SetListIndex(previous);
  // The index is read back from the list rather than reused, since fewer items may have been found
  // than before.
  ShowAutorunDetails(list_.ListIndex());
  FitExtent();
}

std::string AutorunManager::CommandLineOf(const AutorunItem& item) {
  switch (KindOfLocation(item.location)) {
    case AutorunKind::kRegistry: {
      const AutorunLocation& place = locations_[item.location];
      return program_.registry.ReadRegString(place.root, place.key, item.text);
    }
    case AutorunKind::kLink: {
      // A fresh link object per file: a damaged link shows nothing rather than the previous one.
      ShellLink link(program_.system);
      const std::string file = EntryFile(item.location, item.text);
      if (file.empty()) return std::string();
      // A link file too large to be one is named in the log; any other damage shows nothing.
      const int loaded = link.Load(file);
      if (loaded == kFileTooLarge) program_.reporter.ReportReadError(loaded, file, true);
      return link.Path().empty() ? std::string() : LinkCommandLine(link.Path(), link.Arguments());
    }
    default:
      return std::string();
  }
}

void AutorunManager::ShowAutorunDetails(int index) {
  AutorunDetails& details = list_.details;
  // The counter is set before the index is checked, so it is also right when nothing is selected.
  details.counter =
      FillInserts(program_.strings.Text("Selected_Items"),
                  {std::to_string(list_.CheckedCount()), std::to_string(list_.Count())});
  if (!list_.Valid(index)) {
    details.name.clear();
    details.location.clear();
    details.commandLine.clear();
    details.commandLineEnabled = false;
    return;
  }
  const AutorunItem& item = list_.Item(index);
  details.name = item.text;
  details.location = locations_[item.location].displayText;
  details.commandLine = CommandLineOf(item);
  // Files that are not links can only be renamed, so their command line field is disabled.
  details.commandLineEnabled = KindOfLocation(item.location) != AutorunKind::kOtherFile;
}

bool AutorunManager::ToggleAutorunItem(int index) {
  if (!list_.Valid(index)) return false;
  const AutorunItem item = list_.Item(index);
  const int target = ToggledLocation(item.location, item.checked);
  if (target == item.location) return true;
  const bool moved = KindOfLocation(item.location) == AutorunKind::kRegistry
                         ? ToggleRegistryEntry(item, target)
                         : ToggleFolderEntry(item, target);
  if (!moved) {
    LoadAutorunList();
    return false;
  }
  list_.Item(index).location = target;
  LogChange(item.checked ? "Autorun_Log_Enabled" : "Autorun_Log_Disabled", item.text, target);
  SyncStartWithWindows(program_);
  return true;
}

void AutorunManager::LogChange(const char* key, const std::string& name, int location,
                               const std::vector<std::string>& more) {
  // A parked entry is named by the place it is started from once enabled.
  std::vector<std::string> inserts = {name, locations_[ToggledLocation(location, true)].displayText};
  inserts.insert(inserts.end(), more.begin(), more.end());
  program_.reporter.AddLogLine(FillInserts(program_.strings.Text(key), inserts));
}

bool AutorunManager::ToggleRegistryEntry(const AutorunItem& item, int target) {
  System& system = program_.system;
  const AutorunLocation& from = locations_[item.location];
  const AutorunLocation& to = locations_[target];
  // The target may be a parking key that does not exist yet, so it is created when missing.
  int result = OpenKeyForWriting(system, to.root, to.key, true);
  if (result != kOk) {
    ReportMoveFailure(result);
    return false;
  }
  // An entry of the same name in the target is left alone: the move is refused before anything is
  // written.
  if (ValueExists(system, to.root, to.key, item.text)) {
    Fail(-7, item.text);
    return false;
  }
  // The value moves with its type and whole data.
  RegValue value;
  result = system.RegQueryValue(from.root, from.key, item.text, &value);
  // Written to the target before the source value is deleted, so a failure in between leaves two
  // copies rather than none.
  if (result == kOk) result = system.RegSetValue(to.root, to.key, item.text, value);
  if (result != kOk) {
    ReportMoveFailure(result);
    return false;
  }
  result = system.RegDeleteValue(from.root, from.key, item.text);
  if (result != kOk) {
    // The old value could not be deleted, so the new copy is taken back; otherwise the entry would
    // be both enabled and parked.
    system.RegDeleteValue(to.root, to.key, item.text);
    ReportMoveFailure(result);
    return false;
  }
  return true;
}

bool AutorunManager::ToggleFolderEntry(const AutorunItem& item, int target) {
  const std::string from = EntryFile(item.location, item.text);
  const std::string to = EntryFile(target, item.text);
  if (from.empty() || to.empty()) {
    ReportMoveFailure(kPathNotFound);
    return false;
  }
  // Checked before the move, so a file of that name in the target folder is reported as a
  // duplicate.
  if (FileExists(program_.system, to)) {
    Fail(-7, item.text);
    return false;
  }
  const int result = MoveEntryFile(program_.system, from, to);
  if (result != kOk) {
    ReportMoveFailure(result);
    return false;
  }
  return true;
}

bool AutorunManager::AddAutorunItem(const std::string& name, int location,
                                    const std::string& commandLine, bool enabled) {
  bool added = false;
  if (location >= 0 && location < kFirstFolderLocation && location % 2 == 0) {
    added = AddRegistryEntry(name, location, commandLine, enabled);
  } else if (location == kUserStartupLinks || location == kCommonStartupLinks) {
    added = AddLink(name, location, commandLine, enabled);
  }
  if (!added) return false;
  LogChange(enabled ? "Autorun_Log_Added" : "Autorun_Log_AddedDisabled", name, location);
  LoadAutorunList();
  return true;
}

bool AutorunManager::AddRegistryEntry(const std::string& name, int location,
                                      const std::string& commandLine, bool enabled) {
  if (name.empty()) {
    Fail(-9, name);
    return false;
  }
  System& system = program_.system;
  // Both keys of the pair are opened, and created if missing, and searched for the name before
  // anything is written. A namesake in the other key would block a later toggle.
  for (const int index : {location + 1, location}) {
    const AutorunLocation& place = locations_[index];
    const int result = OpenKeyForWriting(system, place.root, place.key, true);
    if (result != kOk) {
      ReportMoveFailure(result);
      return false;
    }
    if (ValueExists(system, place.root, place.key, name)) {
      Fail(-7, name);
      return false;
    }
  }
  // For location 4, an enabled entry is written to place 4 and a disabled one to place 5.
  const AutorunLocation& place = locations_[enabled ? location : location + 1];
  const int result = system.RegSetValue(place.root, place.key, name, RegValue{kRegSz, commandLine});
  if (result != kOk) {
    ReportMoveFailure(result);
    return false;
  }
  return true;
}

bool AutorunManager::AddLink(const std::string& name, int location, const std::string& commandLine,
                             bool enabled) {
  System& system = program_.system;
  // The extension is added only when it is missing, so "clock" and "clock.lnk" both give
  // clock.lnk.
  const std::string fileName = EndsWithNoCase(name, ".lnk") ? name : name + ".lnk";
  if (!IsValidFileName(fileName)) {
    Fail(-9, name);
    return false;
  }
  // For links the parking place is two further on, since the next number stands for the other
  // files of the same folder: 12 is paired with 14. A place without a folder cannot hold a
  // duplicate.
  for (const int index : {location, location + 2}) {
    const std::string& folder = locations_[index].folder;
    if (!folder.empty() && FileExists(system, folder + fileName)) {
      Fail(-7, name);
      return false;
    }
  }
  const std::string program = CommandProgram(commandLine);
  // A link is made only for a program that exists. The arguments are split off first, since they
  // are not part of the file's path.
  if (!FileExists(system, program)) {
    Fail(-8, program);
    return false;
  }
  const std::string& folder = locations_[enabled ? location : location + 2].folder;
  ShellLink link(system);
  link.SetPath(program);
  link.SetArguments(CommandArguments(commandLine));
  link.SetDisplayMode(kShowNormal);
  link.SetWorkingDirectory(ParentFolder(program));
  // An unknown folder is reported as a missing path without trying to save.
  const int result = folder.empty() ? kPathNotFound : link.Save(folder + fileName);
  if (result != kOk) {
    program_.reporter.ReportError(result);
    return false;
  }
  return true;
}

bool AutorunManager::ApplyAutorunEdit(const std::string& oldName, int location,
                                      const std::string& newName,
                                      const std::string& newCommandLine) {
  bool reloaded = false;
  bool done = false;
  switch (KindOfLocation(location)) {
    case AutorunKind::kRegistry:
      done = EditRegistryEntry(oldName, location, newName, newCommandLine);
      break;
    case AutorunKind::kLink:
      done = EditLink(oldName, location, newName, newCommandLine);
      break;
    case AutorunKind::kOtherFile:
      done = RenameOtherFile(oldName, location, newName, &reloaded);
      break;
    default:
      return false;
  }
  if (!done) return false;
  LogChange("Autorun_Log_Edited", oldName, location, {newName, newCommandLine});
  if (reloaded) {
    // The renamed file may now count as a link: find it again in the fresh list.
    const std::vector<int> found =
        list_.Find(IsLinkFileName(newName) ? BaseNameOf(newName) : newName);
    if (!found.empty()) list_.SetListIndex(found.front());
  } else if (list_.Valid(list_.ListIndex())) {
    list_.loading = true;
    list_.Item(list_.ListIndex()).text = newName;
    list_.loading = false;
  }
  list_.filling = true;
  ShowAutorunDetails(list_.ListIndex());
  list_.applyEnabled = false;
  SyncStartWithWindows(program_);
  return true;
}

bool AutorunManager::EditRegistryEntry(const std::string& oldName, int location,
                                       const std::string& newName,
                                       const std::string& newCommandLine) {
  if (newName.empty()) {
    Fail(-9, newName);
    return false;
  }
  System& system = program_.system;
  const AutorunLocation& place = locations_[location];
  // The key is not created when missing, since an entry to edit must already have one.
  int result = OpenKeyForWriting(system, place.root, place.key, false);
  if (result != kOk) {
    ReportMoveFailure(result);
    return false;
  }
  // Value names compare without regard to letter case, as the registry does.
  const bool sameName = EqualsNoCase(newName, oldName);
  // The test is skipped when only the letter case differs, because it would find the entry itself.
  if (!sameName && ValueExists(system, place.root, place.key, newName)) {
    Fail(-7, newName);
    return false;
  }
  RegValue old;
  const bool hadOld = system.RegQueryValue(place.root, place.key, oldName, &old) == kOk;
  // An expandable command line stays expandable.
  const RegValue value{hadOld && old.type == kRegExpandSz ? kRegExpandSz : kRegSz, newCommandLine};
  if (sameName && newName != oldName) {
    // Only the letter case changes: the old value must go first, and comes back on failure.
    result = system.RegDeleteValue(place.root, place.key, oldName);
    // Going from "Clock" to "clock" is a delete and then a write, as writing over the existing
    // value would leave its name's old letter case.
    if (result == kOk) result = system.RegSetValue(place.root, place.key, newName, value);
    if (result != kOk && hadOld) system.RegSetValue(place.root, place.key, oldName, old);
  } else {
    // The new value is in place before the old one goes.
    result = system.RegSetValue(place.root, place.key, newName, value);
    // An unchanged name was simply overwritten and has no old value to delete. From "Clock" to
    // "Timer", "Clock" is deleted now, and if that fails "Timer" is removed again.
    if (result == kOk && !sameName) {
      result = system.RegDeleteValue(place.root, place.key, oldName);
      if (result != kOk) system.RegDeleteValue(place.root, place.key, newName);
    }
  }
  if (result != kOk) {
    ReportMoveFailure(result);
    return false;
  }
  return true;
}

// Builds a new link from the old one's properties and the new command line, and saves it before
// deleting the old file. Description, window mode, hot key, working directory and icon carry over;
// the path and arguments come from the command line.
bool AutorunManager::EditLink(const std::string& oldName, int location, const std::string& newName,
                              const std::string& newCommandLine) {
  System& system = program_.system;
  if (!IsValidFileName(newName) || !IsValidFileName(newName + ".lnk")) {
    Fail(-9, newName);
    return false;
  }
  const bool sameFile = EqualsNoCase(newName, oldName);
  const std::string oldFile = EntryFile(location, oldName);
  const std::string newFile = EntryFile(location, newName);
  // A name that differs only in letter case means the same file, which must not count as a
  // duplicate of itself.
  if (!sameFile && !newFile.empty() && FileExists(system, newFile)) {
    Fail(-7, newName);
    return false;
  }
  const std::string program = CommandProgram(newCommandLine);
  if (!FileExists(system, program)) {
    Fail(-8, program);
    return false;
  }
  ShellLink old(system);
  if (!oldFile.empty()) old.Resolve(oldFile, kResolveNoSearch);
  ShellLink link(system);
  link.SetDescription(old.Description());
  link.SetDisplayMode(old.DisplayMode());
  link.SetHotKey(old.HotKey());
  link.SetWorkingDirectory(old.WorkingDirectory());
  link.SetIconLocation(old.IconFile(), old.IconIndex());
  link.SetPath(program);
  link.SetArguments(CommandArguments(newCommandLine));
  int result = newFile.empty() ? kPathNotFound : link.Save(newFile);
  // A different name: the old link goes once the new one is saved (never the same file under
  // another letter case, which would lose both).
  if (result == kOk && !sameFile) {
    // A read-only link could not be deleted, so its attributes are cleared first.
    system.SetAttributes(oldFile, kAttrNormal);
    result = system.DeleteFile(oldFile);
    // The old link is still there, so the new one is removed to avoid two entries for one program.
    if (result != kOk) system.DeleteFile(newFile);
  }
  if (result != kOk) {
    program_.reporter.ReportError(result);
    return false;
  }
  return true;
}

bool AutorunManager::RenameOtherFile(const std::string& oldName, int location,
                                     const std::string& newName, bool* reloaded) {
  System& system = program_.system;
  if (!IsValidFileName(newName)) {
    Fail(-9, newName);
    return false;
  }
  const std::string oldFile = EntryFile(location, oldName);
  const std::string newFile = EntryFile(location, newName);
  if (!EqualsNoCase(newName, oldName) && FileExists(system, newFile)) {
    Fail(-7, newName);
    return false;
  }
  // An unchanged name needs no move and counts as success.
  if (newName != oldName) {
    const int result = oldFile.empty() ? kPathNotFound : system.MoveFile(oldFile, newFile, false);
    if (result != kOk) {
      ReportMoveFailure(result);
      // The failed rename may mean that the folder has changed, so the list is read again.
      LoadAutorunList();
      return false;
    }
  }
  // The new extension turns the file into a link entry with another location and a shorter name:
  // notes.txt in place 13 renamed to notes.lnk is listed as "notes" in place 12. Only a reload
  // sorts it correctly, and the flag tells the caller to find it again.
  if (IsLinkFileName(newName)) {
    LoadAutorunList();
    *reloaded = true;
  }
  return true;
}

int AutorunManager::RemoveAutorunItem(int index, const std::string& name) {
  if (!list_.Valid(index)) return kInvalidParameter;
  const std::string question = FillInserts(program_.strings.Text("Autorun_Remove"), {name});
  if (program_.reporter.ShowMessage(question, kMbYesNo | kMbIconQuestion, {},
                                    program_.reporter.MainWindow()) != kIdYes) {
    return kCancelled;
  }
  System& system = program_.system;
  const int location = list_.Item(index).location;
  int result = kOk;
  if (KindOfLocation(location) == AutorunKind::kRegistry) {
    const AutorunLocation& place = locations_[location];
    result = OpenKeyForWriting(system, place.root, place.key, false);
    if (result == kOk) result = system.RegDeleteValue(place.root, place.key, name);
  } else {
    const std::string file = EntryFile(location, name);
    if (file.empty()) {
      result = kPathNotFound;
    } else {
      system.SetAttributes(file, kAttrNormal);
      result = system.DeleteFile(file);
    }
  }
  if (result != kOk) {
    program_.reporter.ReportError(result);
    return result;
  }
  list_.Remove(index);
  LogChange("Autorun_Log_Removed", name, location);
  ShowAutorunDetails(list_.ListIndex());
  SyncStartWithWindows(program_);
  FitExtent();
  return kOk;
}

// Access denied has its own message; other codes are put into a general one as a number.
void AutorunManager::ReportMoveFailure(int code) {
  if (code == kAccessDenied) {
    Fail(-14);
  } else {
    Fail(-15, std::to_string(code));
  }
}

// Negative numbers select the program's own messages, while system result codes go to the same
// reporter directly.
void AutorunManager::Fail(int number, const std::string& insert) {
  program_.reporter.ReportError(number, insert);
}

void AutorunManager::FitExtent() {
  // The callback is optional, and calling an empty one would throw. The console command does not
  // set it.
  if (fitExtent) fitExtent();
}

}  // namespace nimbra
