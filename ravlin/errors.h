// Errors raised to callers as error objects: number, source and description.
#pragma once

#include "ravlin/windows_api.h"

namespace ravlin {

// The result code of library error `code`: the code in the interface-defined range.
constexpr HRESULT ErrorResult(long code) {
  return static_cast<HRESULT>(0x80040000UL | static_cast<unsigned long>(code));
}

// Sets the thread's error object (source "<library name>.WindowProc", `description`, the
// interface `iid`) and returns ErrorResult(code).
HRESULT RaiseError(long code, const wchar_t* description, REFIID iid);

}  // namespace ravlin
