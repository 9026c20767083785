// The program's side of ravlin: classes without registration, clients, timer holder.
#include "ui/com_client_win32.h"

#include <algorithm>

namespace nimbra {
namespace {

// Connects the program to the component library in both directions. A subclassing client creates
// the library's object on first need, passes itself to it with a window and a message, and gets
// that message back through WindowProc, which hands it to the derived class's OnMessage.
// Late-bound calls reach the same methods through type information taken from the library. The
// timer holder creates a timer and advises a sink on its connection point, so the event arrives at
// Invoke and runs the stored handler. Create must succeed before an interval can be set.
LONG WindowNumber(HWND window) { return static_cast<LONG>(reinterpret_cast<LONG_PTR>(window)); }

// A null string becomes an empty one. The length comes from the string's own count, so embedded
// null characters do not cut the text short.
std::string Narrowed(BSTR text) {
  return text == nullptr ? std::string()
                         : win32::Narrow(std::wstring_view(text, SysStringLen(text)));
}

}  // namespace

// Only the first successful call does any work: later calls return S_OK without looking at their
// path. The module stays loaded after success because the registered class factories run code
// inside it.
HRESULT UseComponentLibraryFile(const std::wstring& path) {
  static bool registered = false;
  if (registered) return S_OK;
  HMODULE module = ::LoadLibraryW(path.c_str());
  if (module == nullptr) return HRESULT_FROM_WIN32(::GetLastError());
  using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
  // GetProcAddress returns a generic function pointer, so the entry point's real signature has to
  // be restored before the call.
  const auto getClassObject = reinterpret_cast<GetClassObject>(
      reinterpret_cast<void*>(::GetProcAddress(module, "DllGetClassObject")));
  if (getClassObject == nullptr) return HRESULT_FROM_WIN32(::GetLastError());
  for (const CLSID& clsid : {__uuidof(GSubclass), __uuidof(CTimer)}) {
    IClassFactory* factory = nullptr;
    HRESULT result = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(result)) return result;
    DWORD cookie = 0;
    result =
        ::CoRegisterClassObject(clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    // The registration holds its own reference to the factory, so this one is given up whether or
    // not registering succeeded.
    factory->Release();
    if (FAILED(result)) return result;
  }
  registered = true;
  return S_OK;
}

// Call this directly after the failing call and only once for it: GetErrorInfo takes the error
// object off the thread, so a second call would find none. Without an error object, only the
// result is filled in and both texts stay empty.
ComError TakeComError(HRESULT result) {
  ComError error;
  error.result = result;
  IErrorInfo* info = nullptr;
  if (::GetErrorInfo(0, &info) == S_OK && info != nullptr) {
    BSTR source = nullptr;
    BSTR description = nullptr;
    info->GetSource(&source);
    info->GetDescription(&description);
    error.source = Narrowed(source);
    error.description = Narrowed(description);
    ::SysFreeString(source);
    ::SysFreeString(description);
    info->Release();
  }
  return error;
}

// --- SubclassClient

SubclassClient::SubclassClient(EMsgResponse response) : response_(response) {}

// Detaching comes first because it still needs the library object, which is released last.
SubclassClient::~SubclassClient() {
  DetachAll();
  if (typeInfo_ != nullptr) typeInfo_->Release();
  if (library_ != nullptr) library_->Release();
}

// The object is created once and then shared by the client's other methods. A failed creation
// leaves the pointer null, so the next call tries again.
HRESULT SubclassClient::OpenLibrary() {
  if (library_ != nullptr) return S_OK;
  return ::CoCreateInstance(__uuidof(GSubclass), nullptr, CLSCTX_INPROC_SERVER,
                            __uuidof(_GSubclass), reinterpret_cast<void**>(&library_));
}

HRESULT SubclassClient::AttachMessage(HWND window, UINT message) {
  const HRESULT opened = OpenLibrary();
  if (FAILED(opened)) return opened;
  _ISubclass* self = this;
  const HRESULT result =
      library_->AttachMessage(&self, WindowNumber(window), static_cast<LONG>(message));
  // Only successful attachments are recorded, one entry for each call, and DetachAll works from
  // this list.
  if (SUCCEEDED(result)) attached_.emplace_back(window, message);
  return result;
}

// The entry is erased before the library is called, and the library's result is ignored. DetachAll
// relies on this: its list shrinks on each pass even when the library cannot be opened or refuses.
// Only one matching entry goes, so a pair attached twice needs two calls.
void SubclassClient::DetachMessage(HWND window, UINT message) {
  const auto found = std::find(attached_.begin(), attached_.end(), std::make_pair(window, message));
  if (found != attached_.end()) attached_.erase(found);
  if (FAILED(OpenLibrary())) return;
  _ISubclass* self = this;
  library_->DetachMessage(&self, WindowNumber(window), static_cast<LONG>(message));
}

void SubclassClient::DetachAll() {
  while (!attached_.empty()) {
    // The pair is copied because DetachMessage erases the entry that a reference would point to.
    const std::pair<HWND, UINT> last = attached_.back();
    DetachMessage(last.first, last.second);
  }
}

// Returns 0 when no library object has been created.
UINT SubclassClient::CurrentMessage() {
  LONG message = 0;
  if (library_ != nullptr) library_->get_CurrentMessage(&message);
  return static_cast<UINT>(message);
}

LRESULT SubclassClient::CallOldWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LONG_PTR result = 0;
  if (library_ != nullptr) {
    library_->CallOldWindowProc(WindowNumber(window), static_cast<LONG>(message),
                                static_cast<LONG_PTR>(wParam), lParam, &result);
  }
  return result;
}

STDMETHODIMP SubclassClient::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  // One pointer serves all three identifiers, as _ISubclass extends IDispatch, which extends
  // IUnknown. Any other identifier is refused with a null output, as COM requires.
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(_ISubclass)) {
    *out = static_cast<_ISubclass*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

// Goes from the type information of the library's own object to the type library containing it,
// and there looks up _ISubclass by identifier. The result is cached until the destructor, and
// callers borrow it without a reference of their own. Null means that some step failed, and the
// next call tries again.
ITypeInfo* SubclassClient::OwnTypeInfo() {
  if (typeInfo_ != nullptr || FAILED(OpenLibrary())) return typeInfo_;
  ITypeInfo* libraryInfo = nullptr;
  if (FAILED(library_->GetTypeInfo(0, LOCALE_USER_DEFAULT, &libraryInfo))) return nullptr;
  ITypeLib* typeLibrary = nullptr;
  UINT index = 0;
  if (SUCCEEDED(libraryInfo->GetContainingTypeLib(&typeLibrary, &index))) {
    typeLibrary->GetTypeInfoOfGuid(__uuidof(_ISubclass), &typeInfo_);
    typeLibrary->Release();
  }
  libraryInfo->Release();
  return typeInfo_;
}

STDMETHODIMP SubclassClient::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 1;
  return S_OK;
}

STDMETHODIMP SubclassClient::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (info == nullptr) return E_POINTER;
  *info = index == 0 ? OwnTypeInfo() : nullptr;
  // Index 0 is the only valid one, so a null there means that the lookup failed, while any other
  // index is the caller's error.
  if (*info == nullptr) return index == 0 ? E_FAIL : DISP_E_BADINDEX;
  (*info)->AddRef();
  return S_OK;
}

STDMETHODIMP SubclassClient::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  ITypeInfo* info = OwnTypeInfo();
  return info == nullptr ? E_FAIL : ::DispGetIDsOfNames(info, names, count, ids);
}

STDMETHODIMP SubclassClient::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                    VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
  ITypeInfo* info = OwnTypeInfo();
  if (info == nullptr) return E_FAIL;
  // DispInvoke unpacks the arguments as the type information describes and calls through the
  // interface's table, so a late-bound call ends in the same overrides as a direct one.
  return ::DispInvoke(static_cast<_ISubclass*>(this), info, id, flags, params, result, exception,
                      argumentError);
}

STDMETHODIMP SubclassClient::get_MsgResponse(EMsgResponse* response) {
  if (response == nullptr) return E_POINTER;
  *response = response_;
  return S_OK;
}

STDMETHODIMP SubclassClient::put_MsgResponse(EMsgResponse response) {
  response_ = response;
  return S_OK;
}

// Widening the window number to pointer size extends its sign, which reverses the narrowing in
// WindowNumber. The answer travels in the output parameter, and the HRESULT tells only whether the
// call itself worked.
STDMETHODIMP SubclassClient::WindowProc(LONG window, LONG message, LONG_PTR wParam, LONG_PTR lParam,
                                        LONG_PTR* result) {
  if (result == nullptr) return E_POINTER;
  *result = OnMessage(reinterpret_cast<HWND>(static_cast<LONG_PTR>(window)),
                      static_cast<UINT>(message), static_cast<WPARAM>(wParam), lParam);
  return S_OK;
}

// --- TimerHolder

// Receives ThatTime (dispatch identifier 1) from the timer's connection point.
class TimerHolder::Sink final : public IDispatch {
 public:
  explicit Sink(std::function<void()> onThatTime) : onThatTime_(std::move(onThatTime)) {}
  // Once the handler is dropped, an event that still arrives is answered with S_OK and does
  // nothing, even if the source keeps its reference to the sink.
  void Disconnect() { onThatTime_ = nullptr; }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(__CTimer)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is copied first because the member no longer exists after the delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    if (id != kThatTime) return DISP_E_MEMBERNOTFOUND;
    // The handler may end the holder, and with it this sink's last outside reference.
    AddRef();
    if (onThatTime_) onThatTime_();
    Release();
    return S_OK;
  }

 private:
  static constexpr DISPID kThatTime = 1;
  std::function<void()> onThatTime_;
  ULONG references_ = 1;
};

TimerHolder::TimerHolder(std::function<void()> onThatTime) : onThatTime_(std::move(onThatTime)) {}

// Each pointer is tested because Create may never have run or may have stopped part way. The timer
// is released last, after its events have been stopped and disconnected.
TimerHolder::~TimerHolder() {
  if (timer_ != nullptr) timer_->put_Interval(0);
  if (point_ != nullptr) {
    point_->Unadvise(cookie_);
    point_->Release();
  }
  if (sink_ != nullptr) {
    sink_->Disconnect();
    sink_->Release();
  }
  if (timer_ != nullptr) timer_->Release();
}

HRESULT TimerHolder::Create() {
  if (timer_ != nullptr) return S_OK;
  HRESULT result = ::CoCreateInstance(__uuidof(CTimer), nullptr, CLSCTX_INPROC_SERVER,
                                      __uuidof(_CTimer), reinterpret_cast<void**>(&timer_));
  if (FAILED(result)) return result;
  IConnectionPointContainer* container = nullptr;
  result =
      timer_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
  // On an early return, whatever was already obtained stays in the members, and the destructor
  // releases it.
  if (FAILED(result)) return result;
  result = container->FindConnectionPoint(__uuidof(__CTimer), &point_);
  container->Release();
  if (FAILED(result)) return result;
  // The sink gets its own copy of the handler. Its initial reference belongs to the holder, and
  // the connection point takes another while it is advised.
  sink_ = new Sink(onThatTime_);
  return point_->Advise(sink_, &cookie_);
}

HRESULT TimerHolder::SetInterval(long milliseconds) {
  // There is no timer until Create has made one, so an earlier call fails here.
  if (timer_ == nullptr) return E_POINTER;
  return timer_->put_Interval(milliseconds);
}

// Returns 0 without a timer, the same value as for a stopped one.
long TimerHolder::Interval() const {
  LONG interval = 0;
  if (timer_ != nullptr) timer_->get_Interval(&interval);
  return interval;
}

}  // namespace nimbra
