// The program's entry point: single instance, start-up, and the settings saved at exit.
#include "app/program.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/win32_system_win32.h"
#include "app/windows_support_win32.h"
#include "main/component_probe_win32.h"
#include "main/program_load.h"
#include "wash/wash_run.h"

namespace {

constexpr DWORD kExtendedComboBoxClasses = 0x200;

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::unique_ptr<nimbra::System> system = nimbra::MakeWin32System();
  nimbra::Program program(*system);
  // Only a running instance stops this one: a refused name costs the guard, not the start.
  if (nimbra::ClaimSingleInstance(program) == nimbra::System::InstanceClaim::kAnotherRuns) return 0;
  nimbra::ProbeComponentLibrary(program);

  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), kExtendedComboBoxClasses};
  InitCommonControlsEx(&controls);
  nimbra::InitProgram(program);

  nimbra::LoadProgramState(program, nimbra::LoadFor::kWindow);
  // Until the wash window exists, /wash runs the wash without one.
  if (program.switches.WashAtStart) nimbra::RunWash(program, nullptr);

  nimbra::SaveSettings(program);
  return 0;
}
