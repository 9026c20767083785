// The load sequence shared by both programs.
#include "main/program_load.h"

#include "app/hot_key_lists.h"
#include "app/os_version.h"
#include "app/paths.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/text.h"
#include "lang/language_file.h"
#include "protect/free_space_wipe.h"
#include "scripts/script_runner.h"

namespace nimbra {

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
  DecodeLanguageFiles(program);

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

void LoadProgramState(Program& program, LoadFor purpose) {
  const bool window = purpose == LoadFor::kWindow;
  LoadSettings(program, window);
  LoadStrings(program);
  // The console has no boxes before its verb runs: the log shows the error there.
  for (const std::string* file : {&program.values.SettingsFile, &program.settings.LanguageFile}) {
    ReportProfileTooLarge(program, *file, !window);
  }
  if (window) {
    // The lists write back the positions they select: one write of the settings file.
    ProfileWriteBatch batch(program.profileFiles);
    FillKeyLists(program, true);
  } else {
    LoadHotKeySettings(program);
  }
  LoadDeleteModes(program, kDeleteModeCount);
  if (!window) return;
  UpdateHelpFolders(program);
  // A free-space wipe that ended without its clean-up (the power went) left its folder.
  RemoveLeftoverFillFolders(program);
  program.reporter.AddLogLine(program.strings.Text("Start"));
}

}  // namespace nimbra
