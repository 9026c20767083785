// Shared by the ravlin tests: the library loaded from the build tree, message pumping, and faults
// injected into the library's imports of system functions.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "ui/com_client_win32.h"
// Connection-point result codes.
#include <olectl.h>

namespace nimbra::test {

// The build places a copy of the library beside the test programs, where the loader looks first.
// (Paths are left to the loader: without a drive for the host's files, Wine names them in a form
// that does not resolve as a path.)
constexpr const wchar_t* kRavlinFile = L"ravlin.dll";

// Joins the thread to an apartment and makes the library's classes creatable without
// registration; tests fail (not skip) when the library is missing.
inline void UseRavlin() {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ASSERT_EQ(S_OK, UseComponentLibraryFile(kRavlinFile)) << "ravlin.dll not found or not loadable";
}

inline HMODULE RavlinModule() { return ::GetModuleHandleW(kRavlinFile); }

// Runs the thread's message loop for `milliseconds`, or until `done` answers true.
inline bool PumpMessages(DWORD milliseconds, const std::function<bool()>& done = nullptr) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (done && done()) return true;
    const DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= milliseconds) return false;
    // Conditions outside this thread's queue (another process) are polled.
    const DWORD slice = done ? 10 : milliseconds - elapsed;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min(slice, milliseconds - elapsed),
                                QS_ALLINPUT);
  }
}

// Replaces one imported function in a module's import table for the object's lifetime, so that
// a test can make a system call of the library fail.
class ImportPatch {
 public:
  ImportPatch(HMODULE module, const char* dll, const char* function, const void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto* descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
    for (; descriptor->Name != 0; ++descriptor) {
      if (_stricmp(reinterpret_cast<const char*>(base + descriptor->Name), dll) != 0) continue;
      auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->OriginalFirstThunk);
      auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
      for (; names->u1.AddressOfData != 0; ++names, ++slots) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        const auto* byName =
            reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
        slot_ = &slots->u1.Function;
        original_ = *slot_;
        Write(reinterpret_cast<ULONG_PTR>(replacement));
        return;
      }
    }
  }
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;
  ~ImportPatch() {
    if (slot_ != nullptr) Write(original_);
  }
  bool applied() const { return slot_ != nullptr; }
  template <typename Function>
  Function original() const {
    return reinterpret_cast<Function>(original_);
  }

 private:
  void Write(ULONG_PTR value) {
    DWORD protection = 0;
    ::VirtualProtect(slot_, sizeof(*slot_), PAGE_READWRITE, &protection);
    *slot_ = value;
    ::VirtualProtect(slot_, sizeof(*slot_), protection, &protection);
  }

  ULONG_PTR* slot_ = nullptr;
  ULONG_PTR original_ = 0;
};

// Expects `result` to be library error `code` with its description and source.
inline void ExpectRavlinError(HRESULT result, long code, const char* description) {
  const ComError error = TakeComError(result);
  EXPECT_EQ(static_cast<HRESULT>(0x80040000UL | static_cast<unsigned long>(code)), error.result);
  EXPECT_EQ(description, error.description);
  EXPECT_EQ("ravlin.WindowProc", error.source);
}

}  // namespace nimbra::test
