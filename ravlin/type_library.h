// The type library embedded in this module, and the IDispatch members every dual interface forwards
// to it.
#pragma once

#include <string>

#include "ravlin/windows_api.h"

namespace ravlin {

// The module handle, set when the library is loaded.
HMODULE ModuleHandle();
void SetModuleHandle(HMODULE module);
// The full path of this library's file.
std::wstring ModulePath();

// The type information of one published type (with a reference for the caller).
HRESULT TypeInfoOf(REFGUID guid, ITypeInfo** info);
// Lets go of the cached type library (when the module may be unloaded).
void ReleaseTypeLibrary();

// IDispatch of a dual interface `iid` whose vtable starts at `self`, answered from its type
// information.
class TypeLibDispatch {
 public:
  explicit TypeLibDispatch(const IID& iid) : iid_(iid) {}
  HRESULT GetTypeInfoCount(UINT* count);
  HRESULT GetTypeInfo(UINT index, ITypeInfo** info);
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids);
  HRESULT Invoke(void* self, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argumentError);

 private:
  const IID& iid_;
};

// The IDispatch members of a dual interface, forwarded to its type information.
template <typename Interface>
class DualInterface : public Interface {
 public:
  explicit DualInterface(const IID& iid) : dispatch_(iid) {}

  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return dispatch_.GetTypeInfoCount(count); }
  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    return dispatch_.GetTypeInfo(index, info);
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return dispatch_.GetIDsOfNames(names, count, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argumentError) override {
    return dispatch_.Invoke(static_cast<Interface*>(this), id, flags, params, result, exception,
                            argumentError);
  }

 private:
  TypeLibDispatch dispatch_;
};

}  // namespace ravlin
