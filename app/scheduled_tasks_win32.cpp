// The Task Scheduler's root folder, reached through ITaskService.
#include "app/scheduled_tasks_win32.h"

#include "app/result_codes.h"
#include "app/windows_support_win32.h"

// After <windows.h>, which they need.
#include <oleauto.h>
#include <taskschd.h>

namespace nimbra {
namespace {

using win32::Narrow;
using win32::Wide;

// An interface pointer released when it goes.
template <typename T>
class Held {
 public:
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (pointer_) pointer_->Release();
  }
  T** Receive() { return &pointer_; }
  T* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  T* pointer_ = nullptr;
};

class Bstr {
 public:
  explicit Bstr(const std::string& text) : text_(::SysAllocString(Wide(text).c_str())) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { ::SysFreeString(text_); }
  BSTR get() const { return text_; }

 private:
  BSTR text_;
};

// ERROR_GEN_FAILURE.
constexpr int kGeneralFailure = 31;

// A Windows error carried in a result keeps its number; anything else is a general failure.
int TaskResult(HRESULT result) {
  if (SUCCEEDED(result)) return kOk;
  if (HRESULT_FACILITY(result) == FACILITY_WIN32) return HRESULT_CODE(result);
  return kGeneralFailure;
}

// The scheduler's root folder; COM is started for the calling thread when it is not yet.
int RootFolder(Held<ITaskFolder>* folder) {
  const HRESULT started = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(started) && started != RPC_E_CHANGED_MODE) return TaskResult(started);
  Held<ITaskService> service;
  HRESULT result = ::CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_ITaskService, reinterpret_cast<void**>(service.Receive()));
  if (FAILED(result)) return TaskResult(result);
  VARIANT none;
  ::VariantInit(&none);
  result = service->Connect(none, none, none, none);
  if (FAILED(result)) return TaskResult(result);
  const Bstr root("\\");
  return TaskResult(service->GetFolder(root.get(), folder->Receive()));
}

}  // namespace

int RegisterTaskDefinition(const std::string& name, const std::string& xml) {
  Held<ITaskFolder> folder;
  if (const int opened = RootFolder(&folder)) return opened;
  const Bstr taskName(name);
  const Bstr definition(xml);
  VARIANT none;
  ::VariantInit(&none);
  // The interactive token: the task runs as the user who is logged on, which needs no password
  // and no administrator rights.
  Held<IRegisteredTask> task;
  return TaskResult(folder->RegisterTask(taskName.get(), definition.get(), TASK_CREATE_OR_UPDATE,
                                         none, none, TASK_LOGON_INTERACTIVE_TOKEN, none,
                                         task.Receive()));
}

int ReadTaskDefinition(const std::string& name, std::string* xml) {
  xml->clear();
  Held<ITaskFolder> folder;
  if (const int opened = RootFolder(&folder)) return opened;
  const Bstr taskName(name);
  Held<IRegisteredTask> task;
  if (const int found = TaskResult(folder->GetTask(taskName.get(), task.Receive()))) return found;
  BSTR text = nullptr;
  const int read = TaskResult(task->get_Xml(&text));
  if (text != nullptr) {
    *xml = Narrow(std::wstring_view(text, ::SysStringLen(text)));
    ::SysFreeString(text);
  }
  return read;
}

int RemoveTask(const std::string& name) {
  Held<ITaskFolder> folder;
  if (const int opened = RootFolder(&folder)) return opened;
  const Bstr taskName(name);
  return TaskResult(folder->DeleteTask(taskName.get(), 0));
}

}  // namespace nimbra
