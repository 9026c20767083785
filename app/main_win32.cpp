// The program's entry point: single instance, start-up, and the settings saved at exit.

#include "app/com_client_win32.h"
#include "app/program.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/win32_system_win32.h"
#include "lang/language_file.h"
#include "wash/wash_run.h"
#include "app/windows_support_win32.h"

namespace {

// Deletion modes offered by the Options page: Simple, Irrecoverable, Recycle Bin.
constexpr int kDeleteModeCount = 3;
constexpr DWORD kExtendedComboBoxClasses = 0x200;

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::unique_ptr<nimbra::System> system = nimbra::MakeWin32System();
  nimbra::Program program(*system);
  if (!nimbra::ClaimSingleInstance(program)) return 0;
  nimbra::ProbeComponentLibrary(program);

  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), kExtendedComboBoxClasses};
  InitCommonControlsEx(&controls);
  nimbra::InitProgram(program);

  // What the main window's load does before it shows itself.
  nimbra::LoadSettings(program);
  nimbra::LoadStrings(program);
  nimbra::LoadHotKeySettings(program);
  nimbra::LoadDeleteModes(program, kDeleteModeCount);
  nimbra::UpdateHelpFolders(program);
  program.reporter.AddLogLine(program.strings.Text("Start"));
  // Until the wash window exists, /wash runs the wash without one.
  if (program.switches.WashAtStart) nimbra::RunWash(program, nullptr);

  nimbra::SaveSettings(program);
  return 0;
}
