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

// Spellings must be lower-case, because ParseCommandLine folds each argument before comparing.
constexpr SwitchText kSwitches[] = {
    {"-min", "/min", &StartupSwitches::StartMinimised},
    {"-wash", "/wash", &StartupSwitches::WashAtStart},
    {"-dev_nosubcl", "/dev_nosubcl", &StartupSwitches::NoSubclassing},
    {"-resetwindow", "/resetwindow", &StartupSwitches::ResetWindow},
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

void ApplyStartWithWindows(Program& program) {
  Registry& registry = program.registry;
  if (program.settings.Autorun) {
    // Enabling also drops the entry from the disabled store, so the program is not listed in both.
    if (registry.OpenCurrentKey(kHkeyLocalMachine, kDisabledRunKey, true) == kOk) {
      registry.DeleteCurrentValue(kRunValueName);
    }
    if (registry.OpenCurrentKey(kHkeyLocalMachine, kRunKey, true) == kOk) {
      registry.SetCurrentValue(
          kRunValueName, program.values.ProgramCommand + " " + program.values.MinimisedSwitch);
    }
  } else if (registry.OpenCurrentKey(kHkeyLocalMachine, kRunKey, true) == kOk) {
    registry.DeleteCurrentValue(kRunValueName);
  }
  registry.CloseCurrentKey();
  // The callback may be unset, and a load must not trigger it.
  if (!program.SettingsLoading && program.refreshAutorunList) program.refreshAutorunList();
}

void SetStartWithWindows(Program& program, bool checked) {
  // An unchanged value leaves the registry untouched.
  if (program.settings.Autorun == checked) return;
  program.settings.Autorun = checked;
  ApplyStartWithWindows(program);
}

void SyncStartWithWindows(Program& program) {
  Registry& registry = program.registry;
  bool present = false;
  // A key that cannot be opened counts as "not present".
  if (registry.OpenCurrentKey(kHkeyLocalMachine, kRunKey, false) == kOk) {
    present = registry.CurrentValueExists(kRunValueName);
  }
  registry.CloseCurrentKey();
  // The previous flag is restored, not cleared, so a call made during a longer load leaves that
  // load marked.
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
