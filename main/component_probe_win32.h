// The start-up probe of the component library ravlin: is it registered, and if not, the silent
// registration.
#pragma once

#include <string>

#include "app/program.h"
#include "app/windows_support_win32.h"

namespace nimbra {

// What the probe found, and whether it ran the registration tool.
struct ProbeResult {
  HRESULT creation = S_OK;
  bool registrationRun = false;
  // The creation after the registration, which tells whether it helped.
  HRESULT afterRegistration = S_OK;
  bool Usable() const { return registrationRun ? SUCCEEDED(afterRegistration) : SUCCEEDED(creation); }
};

// Tells the user once that the library cannot be used, and what does not work without it.
void TellUnusableComponentLibrary(Program& program, const ProbeResult& probe);

// True for the creation failures that mean "not registered" (error 429) or "module not found".
bool NeedsRegistration(HRESULT creation);
// The silent registration command: the quoted regsvr32.exe of the system folder, /s, and the
// quoted ravlin.dll of the program's folder.
std::string RegistrationCommand(Program& program);
// Creates and releases one GSubclass (COM must be initialised on the thread).
HRESULT CreateProbeObject();
// Joins the calling (user-interface) thread to a single-threaded apartment for the rest of the
// process, tries to create GSubclass and registers the library when it is missing. A failing
// registration is not reported here; the probe creates once more after it.
ProbeResult ProbeComponentLibrary(Program& program);
// The same with the creation step given.
ProbeResult ProbeComponentLibrary(Program& program, HRESULT (*create)());

}  // namespace nimbra
