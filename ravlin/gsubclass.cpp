// GSubclass: argument checks, the client's identity and the error texts of attaching.
#include "ravlin/gsubclass.h"

#include "ravlin/errors.h"
#include "ravlin/msubclass.h"

namespace ravlin {
namespace {

// Checks the arguments of the public calls, converts them and passes them to the subclass
// functions, which do the work. Attaching and detaching first reduce the client to its _ISubclass
// pointer through ClientIdentity, so both name the same client in the same way. A failed attach
// becomes an error object with a text from kAttachErrors.
struct AttachError {
  long code;
  const wchar_t* text;
};

constexpr AttachError kAttachErrors[] = {
    {subclass::kCantSubclass, L"Can't subclass window"},
    {subclass::kAlreadyHandled, L"Message already handled by another class"},
    {subclass::kInvalidWindow, L"Invalid window"},
    {subclass::kExternalWindow, L"Can't modify external window"},
};

// The number is widened with its sign, as 64-bit Windows expects of a window handle kept in 32
// bits.
HWND WindowOf(LONG number) { return reinterpret_cast<HWND>(static_cast<LONG_PTR>(number)); }

// The client's _ISubclass pointer: a late-bound caller may hand over another interface of the
// client, and dispatch calls the client through _ISubclass's slots. No reference is kept.
HRESULT ClientIdentity(_ISubclass** client, _ISubclass** identity) {
  *identity = nullptr;
  if (client == nullptr || *client == nullptr) return E_POINTER;
  _ISubclass* asked = nullptr;
  const HRESULT found = (*client)->QueryInterface(IID__ISubclass, reinterpret_cast<void**>(&asked));
  if (FAILED(found)) return found;
  // The query added a reference, which is given back at once. The pointer stays usable only while
  // someone else keeps the client alive, so the caller has to hold it during the call.
  asked->Release();
  *identity = asked;
  return S_OK;
}

}  // namespace

STDMETHODIMP GSubclassObject::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID__GSubclass) {
    *out = static_cast<_GSubclass*>(this);
  } else if (iid == IID_ISupportErrorInfo) {
    *out = static_cast<ISupportErrorInfo*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP GSubclassObject::AttachMessage(_ISubclass** client, LONG window, LONG message) {
  _ISubclass* identity = nullptr;
  const HRESULT checked = ClientIdentity(client, &identity);
  if (FAILED(checked)) return checked;
  const long code = subclass::AttachMessage(identity, WindowOf(window), message);
  if (code == 0) return S_OK;
  // A code listed in the table is raised with its text; one that is not listed ends as a plain
  // E_FAIL without an error object from here.
  for (const AttachError& error : kAttachErrors) {
    if (error.code == code) return RaiseError(code, error.text, IID__GSubclass);
  }
  return E_FAIL;
}

STDMETHODIMP GSubclassObject::DetachMessage(_ISubclass** client, LONG window, LONG message) {
  _ISubclass* identity = nullptr;
  const HRESULT checked = ClientIdentity(client, &identity);
  if (FAILED(checked)) return checked;
  // No outcome is passed on: once the client pointer has been accepted, the caller gets S_OK.
  subclass::DetachMessage(identity, WindowOf(window), message);
  return S_OK;
}

STDMETHODIMP GSubclassObject::get_CurrentMessage(LONG* message) {
  if (message == nullptr) return E_POINTER;
  *message = subclass::CurrentMessage();
  return S_OK;
}

STDMETHODIMP GSubclassObject::CallOldWindowProc(LONG window, LONG message, LONG_PTR wParam,
                                                LONG_PTR lParam, LONG_PTR* result) {
  if (result == nullptr) return E_POINTER;
  *result = subclass::CallOldWindowProc(WindowOf(window), static_cast<UINT>(message),
                                        static_cast<WPARAM>(wParam), lParam);
  return S_OK;
}

}  // namespace ravlin
