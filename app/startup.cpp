// Version text, command line, single-instance test and the start-with-Windows option.
#include "app/startup.h"

#include <cstdio>

#include "app/paths.h"
#include "app/text.h"

namespace nimbra {
namespace {

// Turns the argument text into switch flags by matching words against a table, and keeps one
// registry Run value in step with the Autorun setting. SetStartWithWindows stores a changed option
// and has ApplyStartWithWindows write it. SyncStartWithWindows reads the registry first and feeds
// what it finds through the same setter, with SettingsLoading raised so that the list is not
// refreshed.
struct SwitchText {
  const char* dash;
  const char* slash;
  bool StartupSwitches::*field;
};

constexpr SwitchText kSwitches[] = {
    {"-min", "/min", &StartupSwitches::StartMinimised},
    {"-wash", "/wash", &StartupSwitches::WashAtStart},
    {"-dev_nosubcl", "/dev_nosubcl", &StartupSwitches::NoSubclassing},
    {"-resetwindow", "/resetwindow", &StartupSwitches::ResetWindow},
    {"-autoclose", "/autoclose", &StartupSwitches::AutoCloseWash},
};

}  // namespace

std::string VersionText(int major, int minor, int revision) {
  char minorText[8];
  std::snprintf(minorText, sizeof minorText, "%02d", minor);
  return std::to_string(major) + "." + minorText + "." + std::to_string(revision);
}

StartupSwitches ParseCommandLine(const std::string& arguments) {
  StartupSwitches switches;
  for (const std::string& argument : SplitCommandLine(arguments, ' ')) {
    const std::string word = LowerCase(argument);
    for (const SwitchText& entry : kSwitches) {
      // The whole word must match: "-WASH" and "/wash" set the same flag, "-wash2" sets none.
      if (word == entry.dash || word == entry.slash) switches.*entry.field = true;
    }
  }
  return switches;
}

// Backslashes become "/" because Windows object names treat them as namespace separators;
// lower-casing makes differently typed paths give one name.
System::InstanceClaim ClaimSingleInstance(Program& program) {
  // One name per program file, so copies in other folders run side by side.
  const std::string name =
      "Nimbra.Instance." + ReplaceAll(LowerCase(program.system.ModuleFileName()), "\\", "/");
  return program.system.ClaimSingleInstance(name);
}

namespace {

// An install for all users lies in one of the Program Files folders; a copy anywhere else (below
// the user's profile for a per-user install, or a portable folder) belongs to the one user.
bool InstalledForAllUsers(Program& program) {
  const std::string file = LowerCase(program.system.ModuleFileName());
  for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
    std::string folder;
    if (!program.system.GetEnvironment(name, &folder) || folder.empty()) continue;
    folder = LowerCase(folder);
    if (folder.back() != '\\') folder += '\\';
    if (file.compare(0, folder.size(), folder) == 0) return true;
  }
  return false;
}

// Read without asking for write access, which a user without elevation lacks on the machine's key.
bool RunValuePresent(System& system, uint32_t root) {
  RegValue value;
  return system.RegQueryValue(root, kRunKey, kRunValueName, &value) == kOk;
}

bool AnyRunValue(System& system) {
  return RunValuePresent(system, kHkeyCurrentUser) || RunValuePresent(system, kHkeyLocalMachine);
}

void RemoveValue(Registry& registry, uint32_t root, const char* key) {
  if (registry.OpenCurrentKey(root, key, false) == kOk) registry.DeleteCurrentValue(kRunValueName);
  registry.CloseCurrentKey();
}

bool WriteRunValue(Registry& registry, uint32_t root, const std::string& command) {
  RemoveValue(registry, root, kDisabledRunKey);
  int result = registry.OpenCurrentKey(root, kRunKey, true);
  if (result == kOk) result = registry.SetCurrentValue(kRunValueName, command);
  registry.CloseCurrentKey();
  return result == kOk;
}

constexpr uint32_t kRunRoots[] = {kHkeyCurrentUser, kHkeyLocalMachine};

}  // namespace

void ApplyStartWithWindows(Program& program) {
  Registry& registry = program.registry;
  if (program.settings.Autorun) {
    const std::string command =
        program.values.ProgramCommand + " " + program.values.MinimisedSwitch;
    // An all-users install writes for every user; when that is refused (the program runs without
    // elevation) the user's own entry still starts it for the one who asked.
    uint32_t written = 0;
    if (InstalledForAllUsers(program) && WriteRunValue(registry, kHkeyLocalMachine, command)) {
      written = kHkeyLocalMachine;
    } else if (WriteRunValue(registry, kHkeyCurrentUser, command)) {
      written = kHkeyCurrentUser;
    }
    // One entry only, or Windows would start the program twice.
    for (uint32_t root : kRunRoots) {
      if (written == 0 || root == written) continue;
      RemoveValue(registry, root, kRunKey);
      RemoveValue(registry, root, kDisabledRunKey);
    }
    if (written == 0) {
      program.settings.Autorun = false;
      program.reporter.ShowMessage(program.strings.Text("Autorun_Not_Written"),
                                   kMbOk | kMbIconWarning);
    }
  } else {
    for (uint32_t root : kRunRoots) RemoveValue(registry, root, kRunKey);
    // An entry of the machine that stays (removing it needs elevation) still starts the program.
    if (AnyRunValue(program.system)) {
      program.settings.Autorun = true;
      program.reporter.ShowMessage(program.strings.Text("Autorun_Not_Removed"),
                                   kMbOk | kMbIconWarning);
    }
  }
  if (!program.SettingsLoading && program.refreshAutorunList) program.refreshAutorunList();
}

void SetStartWithWindows(Program& program, bool checked) {
  // An unchanged value leaves the registry untouched.
  if (program.settings.Autorun == checked) return;
  program.settings.Autorun = checked;
  ApplyStartWithWindows(program);
}

void SyncStartWithWindows(Program& program) {
  const bool present = AnyRunValue(program.system);
  const bool wasLoading = program.SettingsLoading;
  program.SettingsLoading = true;
  SetStartWithWindows(program, present);
  program.SettingsLoading = wasLoading;
}

void SetModalDialogOpen(Program& program, bool open) {
  program.ModalDialogOpen = open;
  if (program.modalDialogChanged) program.modalDialogChanged(open);
}

}  // namespace nimbra
