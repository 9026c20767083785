// The start-up probe of ravlin and its silent registration.
#include "main/component_probe_win32.h"

#include <cstdio>

#include "app/paths.h"
#include "app/text.h"
#include "ravlin/ravlin_idl.h"

namespace nimbra {
namespace {

// Tries to create one ravlin object and, if the failure looks like a missing registration, runs
// regsvr32 and waits for it. The creation step is passed in as a function, so the decision does
// not depend on real COM calls.
constexpr const char* kLibraryFile = "ravlin.dll";
// "ActiveX component can't create object" as an automation result.
constexpr HRESULT kCannotCreateObject = static_cast<HRESULT>(0x800A01ADL);
constexpr HRESULT kModuleNotFound = static_cast<HRESULT>(0x8007007EL);
constexpr uint32_t kNoTimeLimit = INFINITE;

}  // namespace

// Other failures do not lead to registration; their code is only handed back in the result.
bool NeedsRegistration(HRESULT creation) {
  return creation == REGDB_E_CLASSNOTREG || creation == CO_E_DLLNOTFOUND ||
         creation == kCannotCreateObject || creation == kModuleNotFound;
}

std::string RegistrationCommand(Program& program) {
  const std::string programFolder =
      WithTrailingSlash(ParentFolder(program.system.ModuleFileName()));
  // Both paths are quoted because either folder may contain spaces, which would otherwise split
  // the argument.
  return "\"" + program.system.SystemFolder() + "\\regsvr32.exe\" /s \"" + programFolder +
         kLibraryFile + "\"";
}

HRESULT CreateProbeObject() {
  _GSubclass* probe = nullptr;
  const HRESULT created =
      ::CoCreateInstance(__uuidof(GSubclass), nullptr, CLSCTX_INPROC_SERVER, __uuidof(_GSubclass),
                         reinterpret_cast<void**>(&probe));
  if (probe != nullptr) probe->Release();
  return created;
}

ProbeResult ProbeComponentLibrary(Program& program) {
  // The program's windows and timers live in this apartment until the process ends.
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  return ProbeComponentLibrary(program, &CreateProbeObject);
}

ProbeResult ProbeComponentLibrary(Program& program, HRESULT (*create)()) {
  ProbeResult result;
  result.creation = create();
  if (NeedsRegistration(result.creation)) {
    program.system.RunAndWait(RegistrationCommand(program), program.system.SystemFolder(),
                              kNoTimeLimit, SW_HIDE, NORMAL_PRIORITY_CLASS);
    result.registrationRun = true;
    result.afterRegistration = create();
  }
  return result;
}

void TellUnusableComponentLibrary(Program& program, const ProbeResult& probe) {
  if (probe.Usable()) return;
  char code[16];
  std::snprintf(code, sizeof code, "%08lX",
                static_cast<unsigned long>(probe.registrationRun ? probe.afterRegistration
                                                                 : probe.creation));
  program.reporter.ShowMessage(FillInserts(program.strings.Text("Component_Missing"), {code}),
                               kMbOk | kMbIconWarning, {}, kForegroundWindow);
}

}  // namespace nimbra
