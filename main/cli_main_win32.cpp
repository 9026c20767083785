// The console companion's entry point: the program's engine on the same settings and data.
#include <memory>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/console_win32.h"
#include "app/win32_system_win32.h"
#include "app/windows_support_win32.h"
#include "main/program_load.h"

namespace {

std::vector<std::string> Arguments() {
  int count = 0;
  LPWSTR* list = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(nimbra::win32::Narrow(list[i]));
  ::LocalFree(list);
  return args;
}

}  // namespace

int main() {
  std::unique_ptr<nimbra::System> system = nimbra::MakeWin32System();
  nimbra::Program program(*system);
  // The windowed program's settings file and data folder, read without side effects: the
  // companion never writes the settings back and never touches the program's Run entry.
  nimbra::InitProgram(program, "nimbra");
  program.switches = nimbra::StartupSwitches{};
  nimbra::LoadProgramState(program, nimbra::LoadFor::kConsole);

  nimbra::win32::Win32Console console;
  return nimbra::RunCli(program, Arguments(), console);
}
