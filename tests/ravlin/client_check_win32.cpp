// Helper program for the ravlin scenario: the program's start-up probe, and the program's client
// classes against the library as the system registered it.
//   ravlin_client_check probe    runs the probe; prints "registration run: yes|no" and whether
//                                GSubclass can be created afterwards
//   ravlin_client_check client   creates both classes by identifier and by ProgID, subclasses a
//                                window and lets a timer tick; prints one line per check
// The exit code is the number of failed checks.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/program.h"
#include "app/win32_system_win32.h"
#include "main/component_probe_win32.h"
#include "ui/com_client_win32.h"

namespace {

int g_failed = 0;

void Check(bool passed, const char* what) {
  std::printf("%s: %s\n", passed ? "ok" : "FAILED", what);
  if (!passed) ++g_failed;
}

int RunProbe() {
  std::unique_ptr<nimbra::System> system = nimbra::MakeWin32System();
  nimbra::Program program(*system);
  const nimbra::ProbeResult probe = nimbra::ProbeComponentLibrary(program);
  std::printf("registration run: %s\n", probe.registrationRun ? "yes" : "no");
  Check(SUCCEEDED(nimbra::CreateProbeObject()), "GSubclass can be created after the probe");
  return g_failed;
}

HRESULT CreateByProgId(const wchar_t* progId, const CLSID& expected) {
  CLSID clsid = {};
  const HRESULT found = ::CLSIDFromProgID(progId, &clsid);
  if (FAILED(found)) return found;
  if (clsid != expected) return E_UNEXPECTED;
  IDispatch* object = nullptr;
  const HRESULT created = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                             reinterpret_cast<void**>(&object));
  if (object != nullptr) object->Release();
  return created;
}

class DoublingClient : public nimbra::SubclassClient {
 protected:
  LRESULT OnMessage(HWND, UINT, WPARAM wParam, LPARAM) override {
    return static_cast<LRESULT>(wParam * 2);
  }
};

int RunClient() {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Check(SUCCEEDED(nimbra::CreateProbeObject()), "GSubclass by class identifier");
  Check(SUCCEEDED(CreateByProgId(L"ravlin.GSubclass", __uuidof(GSubclass))),
        "GSubclass by ProgID ravlin.GSubclass");
  Check(SUCCEEDED(CreateByProgId(L"ravlin.CTimer", __uuidof(CTimer))),
        "CTimer by ProgID ravlin.CTimer");

  HWND window =
      ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  {
    DoublingClient client;
    client.SetResponse(emrConsume);
    Check(client.AttachMessage(window, WM_USER + 1) == S_OK, "client attaches");
    Check(::SendMessageW(window, WM_USER + 1, 21, 0) == 42, "client answers the message");
  }
  ::DestroyWindow(window);

  int ticks = 0;
  nimbra::TimerHolder timer([&ticks] { ++ticks; });
  Check(timer.Create() == S_OK, "CTimer by class identifier, ThatTime connected");
  Check(timer.SetInterval(10) == S_OK, "Interval 10");
  const DWORD start = ::GetTickCount();
  MSG message;
  while (ticks < 3 && ::GetTickCount() - start < 5000) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
  }
  Check(ticks >= 3, "ThatTime arrives on the message loop");
  return g_failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "probe") == 0) return RunProbe();
  if (argc == 2 && std::strcmp(argv[1], "client") == 0) return RunClient();
  std::fprintf(stderr, "usage: ravlin_client_check probe|client\n");
  return 2;
}
