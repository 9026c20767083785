// The four entry points of the in-process server, and the module's lock count.
#include <atomic>

#include "ravlin/com_object.h"
#include "ravlin/ctimer.h"
#include "ravlin/gsubclass.h"
#include "ravlin/registration.h"
#include "ravlin/type_library.h"

namespace ravlin {
namespace {

// Connects COM to the library: DllGetClassObject looks up a static factory by class identifier,
// and the factory creates the object. Live objects and server locks share one counter, which
// DllCanUnloadNow consults before it lets the module go.
std::atomic<long> g_locks{0};

ClassFactory<GSubclassObject> g_subclassFactory;
ClassFactory<CTimerObject> g_timerFactory;

struct CreatableClass {
  const CLSID& clsid;
  IClassFactory* factory;
};
const CreatableClass kFactories[] = {
    {CLSID_GSubclass, &g_subclassFactory},
    {CLSID_CTimer, &g_timerFactory},
};

}  // namespace

void LockModule() { ++g_locks; }
void UnlockModule() { --g_locks; }
bool ModuleIsLocked() { return g_locks > 0; }

}  // namespace ravlin

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    ravlin::SetModuleHandle(instance);
    ::DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  for (const ravlin::CreatableClass& c : ravlin::kFactories) {
    // An unsupported interface is refused by the factory itself; the class-not-available result is
    // kept for unknown classes.
    if (c.clsid == clsid) return c.factory->QueryInterface(iid, out);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow() {
  if (ravlin::ModuleIsLocked()) return S_FALSE;
  // The type library is let go only when nothing holds the module, since live objects may still
  // need it.
  ravlin::ReleaseTypeLibrary();
  return S_OK;
}

STDAPI DllRegisterServer() { return ravlin::RegisterServer(); }

STDAPI DllUnregisterServer() { return ravlin::UnregisterServer(); }
