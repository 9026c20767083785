// The program's side of the component library ravlin: the base of subclassing clients and the
// holder of a CTimer.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/windows_support_win32.h"
#include "ravlin/ravlin_idl.h"

namespace nimbra {

// --- Classes without registration.

// Loads the library from `path` and makes its classes creatable by identifier in this process
// (for test and benchmark programs, which must not depend on the machine's registration).
HRESULT UseComponentLibraryFile(const std::wstring& path);

// --- Errors.

// The thread's error object after a failed call: the library's source and description.
struct ComError {
  HRESULT result = S_OK;
  std::string source;
  std::string description;
};
ComError TakeComError(HRESULT result);

// --- Subclassing clients.

// A window or control that receives chosen messages of its windows. Derived classes answer
// OnMessage; every message still attached is detached when the client ends.
class SubclassClient : public _ISubclass {
 public:
  explicit SubclassClient(EMsgResponse response = emrPostProcess);
  SubclassClient(const SubclassClient&) = delete;
  SubclassClient& operator=(const SubclassClient&) = delete;
  virtual ~SubclassClient();

  // The library's result; on failure its error object is the thread's (TakeComError).
  HRESULT AttachMessage(HWND window, UINT message);
  void DetachMessage(HWND window, UINT message);
  void DetachAll();
  void SetResponse(EMsgResponse response) { response_ = response; }

  // IUnknown: the program owns its clients, so the count never deletes.
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override { return --references_; }
  // IDispatch, answered from the library's type information.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argumentError) override;
  // _ISubclass
  STDMETHODIMP get_MsgResponse(EMsgResponse* response) override;
  STDMETHODIMP put_MsgResponse(EMsgResponse response) override;
  STDMETHODIMP WindowProc(LONG window, LONG message, LONG_PTR wParam, LONG_PTR lParam,
                          LONG_PTR* result) override;

 protected:
  virtual LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // The library's dispatch state: valid inside OnMessage.
  UINT CurrentMessage();
  LRESULT CallOldWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  HRESULT OpenLibrary();
  ITypeInfo* OwnTypeInfo();

  _GSubclass* library_ = nullptr;
  ITypeInfo* typeInfo_ = nullptr;
  std::vector<std::pair<HWND, UINT>> attached_;
  EMsgResponse response_;
  ULONG references_ = 1;
};

// --- Timers.

// Owns one CTimer and handles its ThatTime event; the timer is stopped (Interval 0) and
// disconnected before it is let go.
class TimerHolder {
 public:
  explicit TimerHolder(std::function<void()> onThatTime);
  TimerHolder(const TimerHolder&) = delete;
  TimerHolder& operator=(const TimerHolder&) = delete;
  ~TimerHolder();

  // Creates the timer and connects the handler.
  HRESULT Create();
  // Starts, restarts or stops the timer; the library's result.
  HRESULT SetInterval(long milliseconds);
  long Interval() const;
  _CTimer* timer() const { return timer_; }

 private:
  class Sink;
  std::function<void()> onThatTime_;
  _CTimer* timer_ = nullptr;
  IConnectionPoint* point_ = nullptr;
  Sink* sink_ = nullptr;
  DWORD cookie_ = 0;
};

}  // namespace nimbra
