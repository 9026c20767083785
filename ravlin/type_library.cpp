// The embedded type library (resource TYPELIB 1), loaded once per process, and IDispatch through
// it.
#include "ravlin/type_library.h"

#include <string>

namespace ravlin {
namespace {

HMODULE g_module = nullptr;
ITypeLib* g_typeLibrary = nullptr;

HRESULT LoadEmbeddedTypeLibrary() {
  if (g_typeLibrary != nullptr) return S_OK;
  return ::LoadTypeLibEx(ModulePath().c_str(), REGKIND_NONE, &g_typeLibrary);
}

}  // namespace

HMODULE ModuleHandle() { return g_module; }
void SetModuleHandle(HMODULE module) { g_module = module; }

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(g_module, &path[0], static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  // Wine names a module loaded from outside every drive relative to its object root
  // ("unix\..."); the "\\?\" prefix makes that name usable as a path.
  const bool absolute = path.size() > 2 && (path[1] == L':' || path[0] == L'\\');
  return absolute ? path : L"\\\\?\\" + path;
}

HRESULT TypeInfoOf(REFGUID guid, ITypeInfo** info) {
  if (info == nullptr) return E_POINTER;
  *info = nullptr;
  const HRESULT loaded = LoadEmbeddedTypeLibrary();
  if (FAILED(loaded)) return loaded;
  return g_typeLibrary->GetTypeInfoOfGuid(guid, info);
}

void ReleaseTypeLibrary() {
  if (g_typeLibrary != nullptr) g_typeLibrary->Release();
  g_typeLibrary = nullptr;
}

HRESULT TypeLibDispatch::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT TypeLibDispatch::GetTypeInfo(UINT index, ITypeInfo** info) {
  if (info == nullptr) return E_POINTER;
  *info = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  return TypeInfoOf(iid_, info);
}

HRESULT TypeLibDispatch::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) {
  ITypeInfo* info = nullptr;
  const HRESULT found = TypeInfoOf(iid_, &info);
  if (FAILED(found)) return found;
  const HRESULT result = ::DispGetIDsOfNames(info, names, count, ids);
  info->Release();
  return result;
}

HRESULT TypeLibDispatch::Invoke(void* self, DISPID id, WORD flags, DISPPARAMS* params,
                                VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
  ITypeInfo* info = nullptr;
  const HRESULT found = TypeInfoOf(iid_, &info);
  if (FAILED(found)) return found;
  // The thread's error object belongs to this call from here on.
  ::SetErrorInfo(0, nullptr);
  const HRESULT invoked = info->Invoke(self, id, flags, params, result, exception, argumentError);
  info->Release();
  return invoked;
}

}  // namespace ravlin
