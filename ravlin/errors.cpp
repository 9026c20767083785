// Error objects for the library's errors; their source names the library file as it is called.
#include "ravlin/errors.h"

#include <string>

#include "ravlin/type_library.h"

namespace ravlin {
namespace {

// The library's file name without folder and extension, followed by ".WindowProc".
std::wstring ErrorSource() {
  std::wstring name = ModulePath();
  const size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  const size_t dot = name.find_last_of(L'.');
  if (dot != std::wstring::npos) name.erase(dot);
  return name + L".WindowProc";
}

}  // namespace

HRESULT RaiseError(long code, const wchar_t* description, REFIID iid) {
  ICreateErrorInfo* creator = nullptr;
  if (SUCCEEDED(::CreateErrorInfo(&creator))) {
    const std::wstring source = ErrorSource();
    creator->SetGUID(iid);
    creator->SetSource(const_cast<LPOLESTR>(source.c_str()));
    creator->SetDescription(const_cast<LPOLESTR>(description));
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(creator->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
      ::SetErrorInfo(0, info);
      info->Release();
    }
    creator->Release();
  }
  return ErrorResult(code);
}

}  // namespace ravlin
