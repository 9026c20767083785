// The program's entry point: single instance, start-up, the main window, and the settings saved
// when it closes.
#include "app/program.h"
#include "app/startup.h"
#include "app/text.h"
#include "app/win32_system_win32.h"
#include "app/windows_support_win32.h"
#include "lang/help.h"
#include "lang/language_file.h"
#include "lock/lock_screen_win32.h"
#include "main/component_probe_win32.h"
#include "main/main_window_win32.h"
#include "main/program_load.h"
#include "main/shell_verbs_win32.h"
#include "wash/preview_window_win32.h"
#include "wash/wash_window_win32.h"

namespace {

constexpr DWORD kExtendedComboBoxClasses = 0x200;

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::unique_ptr<nimbra::System> system = nimbra::MakeWin32System();
  nimbra::Program program(*system);
  // Only a running instance stops this one, and the user sees that one come forward. A refused
  // name costs the guard, not the start.
  // A start by a context-menu verb hands its item to the instance that runs, which asks once
  // for every item chosen together.
  const nimbra::ShellVerbRequest verb = nimbra::ShellVerbOf(system->CommandLineArguments());
  if (nimbra::ClaimSingleInstance(program) == nimbra::System::InstanceClaim::kAnotherRuns) {
    if (verb.verb != nimbra::ShellVerb::kNone) {
      if (nimbra::HandOverShellVerb(program, verb)) return 0;
      // The item would otherwise be dropped without a word.
      program.reporter.ShowMessage(
          nimbra::FillInserts(program.strings.Text("Shell_NotHandedOver"), {verb.paths[0]}),
          nimbra::kMbOk | nimbra::kMbIconWarning, {}, nimbra::kForegroundWindow);
      return 1;
    }
    nimbra::BringRunningWindowForward();
    return 0;
  }
  // The window that takes the others' items is there before the slower part of the start.
  nimbra::ShellVerbReceiver receiver(program, nullptr);
  if (verb.verb != nimbra::ShellVerb::kNone) {
    receiver.Open();
    receiver.Add(verb);
  }
  const nimbra::ProbeResult probe = nimbra::ProbeComponentLibrary(program);

  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), kExtendedComboBoxClasses};
  InitCommonControlsEx(&controls);
  nimbra::InitProgram(program);
  if (verb.verb != nimbra::ShellVerb::kNone) {
    // The question or dialog alone, without the main window; the settings file is only read.
    nimbra::LoadProgramState(program, nimbra::LoadFor::kConsole);
    nimbra::UpdateHelpFolders(program);
    receiver.RunUntilDone();
    return 0;
  }
  nimbra::LoadProgramState(program, nimbra::LoadFor::kWindow);
  // Once the language is loaded, before the window that would miss the library shows.
  nimbra::TellUnusableComponentLibrary(program, probe);

  nimbra::MainWindowActions actions;
  actions.wash = [&program] {
    nimbra::StartWash(program, reinterpret_cast<HWND>(program.reporter.MainWindow()));
  };
  actions.lock = [&program] { nimbra::LockComputer(program); };
  actions.preview = [&program] {
    nimbra::RunPreviewWindow(program, reinterpret_cast<HWND>(program.reporter.MainWindow()));
  };
  actions.help = [&program](const std::string& topic) { nimbra::ShowHelp(program, topic); };
  nimbra::MainWindow window(program, std::move(actions));
  if (!window.Load()) return 1;
  nimbra::ShellVerbReceiver mainReceiver(program, window.hwnd());
  mainReceiver.Open();
  return window.Run();
}
