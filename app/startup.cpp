// Start-up values, command line, single-instance test and the start-with-Windows option.
#include "app/startup.h"

#include <cstdio>

#include "app/hot_key_lists.h"
#include "app/os_version.h"
#include "app/paths.h"
#include "app/settings.h"
#include "app/text.h"
#include "lang/language_file.h"
#include "scripts/script_runner.h"

namespace nimbra {
namespace {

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
      if (word == entry.dash || word == entry.slash) switches.*entry.field = true;
    }
  }
  return switches;
}

void InitProgram(Program& program, const std::string& baseName) {
  System& system = program.system;
  ProgramValues& v = program.values;

  const ScreenInfo screen = system.Screen();
  v.TwipsPerPixelX = static_cast<int16_t>(screen.twipsPerPixelX);
  v.TwipsPerPixelY = static_cast<int16_t>(screen.twipsPerPixelY);

  const std::string programFile = system.ModuleFileName();
  v.ProgramFolder = WithTrailingSlash(ParentFolder(programFile));
  v.ProgramBaseName = baseName.empty() ? BaseNameOf(programFile) : baseName;
  v.DataFolder = v.ProgramFolder + "Data\\";
  v.VersionText = VersionText(NIMBRA_VERSION_MAJOR, NIMBRA_VERSION_MINOR, NIMBRA_VERSION_REVISION);
  v.ProgramCommand = "\"" + v.ProgramFolder + v.ProgramBaseName + ".exe\"";
  v.MinimisedSwitch = "/min";

  const OsVersion os = OsVersionFromPacked(system.PackedVersion());
  v.OsMajorVersion = os.major;
  v.IsNT = os.isNT;
  v.OsFamily = OsFamily(os);

  v.SettingsFile = v.ProgramFolder + v.ProgramBaseName + ".ini";
  v.palette = MakePalette(system.SystemColour(kColourButtonFace),
                          system.SystemColour(kColourButtonHighlight));
  v.LangFolder = v.DataFolder + "Lang\\";

  program.switches = ParseCommandLine(system.CommandLineArguments());

  v.AutorunUsersFolder = v.DataFolder + "Autorun\\Users\\" + system.UserName() + "\\";
  v.AutorunCommonFolder = v.DataFolder + "Autorun\\Common\\";
  v.ScriptsFolder = v.DataFolder + "Scripts\\";

  // Failures are no reason to stop: every window and the wash cope with a missing folder.
  for (const std::string* folder :
       {&v.AutorunUsersFolder, &v.AutorunCommonFolder, &v.ScriptsFolder, &v.LangFolder}) {
    MakeFolderPath(system, *folder);
  }
  // The selected scripts run at the end of every wash, in the windowed program and the console.
  InstallWashScripts(program);
}

void LoadProgramState(Program& program, int deleteModeCount) {
  LoadSettings(program);
  LoadStrings(program);
  {
    // The lists write back the positions they select: one write of the settings file.
    ProfileWriteBatch batch(program.profileFiles);
    FillKeyLists(program, true);
  }
  LoadDeleteModes(program, deleteModeCount);
  UpdateHelpFolders(program);
  program.reporter.AddLogLine(program.strings.Text("Start"));
}

System::InstanceClaim ClaimSingleInstance(Program& program) {
  // One name per program file, so copies in other folders run side by side.
  const std::string name =
      "Nimbra.Instance." + ReplaceAll(LowerCase(program.system.ModuleFileName()), "\\", "/");
  return program.system.ClaimSingleInstance(name);
}

void ApplyStartWithWindows(Program& program) {
  Registry& registry = program.registry;
  if (program.settings.Autorun) {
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
  if (!program.SettingsLoading && program.refreshAutorunList) program.refreshAutorunList();
}

void SetStartWithWindows(Program& program, bool checked) {
  if (program.settings.Autorun == checked) return;
  program.settings.Autorun = checked;
  ApplyStartWithWindows(program);
}

void SyncStartWithWindows(Program& program) {
  Registry& registry = program.registry;
  bool present = false;
  if (registry.OpenCurrentKey(kHkeyLocalMachine, kRunKey, false) == kOk) {
    present = registry.CurrentValueExists(kRunValueName);
  }
  registry.CloseCurrentKey();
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
