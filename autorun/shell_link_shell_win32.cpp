// Reading and writing link files through the shell's link object (IShellLinkW, IPersistFile).
#include "autorun/shell_link_shell_win32.h"

#include "app/windows_support_win32.h"

namespace nimbra::win32 {
namespace {

// Owns one COM interface pointer.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  // Each object holds one reference, and a copy would make the destructor release it twice.
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  Interface* operator->() const { return pointer_; }
  // For COM calls that return an interface through a void** argument. The old pointer is
  // overwritten without a Release, so pass only an empty object.
  void** Receive() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

// COM for the calling thread while it lives (an apartment set up before is kept).
class ComScope {
 public:
  ComScope() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    // S_FALSE, for a thread already initialised in this mode, also counts as success and needs its
    // matching call. RPC_E_CHANGED_MODE took no reference, so nothing is given back.
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }

 private:
  HRESULT result_;
};

constexpr int kBufferUnits = 1024;

// Calls one string getter of the link through a member pointer. Its HRESULT is dropped: the zeroed
// buffer makes a getter that writes nothing read as an empty text.
std::string Text(HRESULT (IShellLinkW::*get)(LPWSTR, int), IShellLinkW* link) {
  wchar_t buffer[kBufferUnits] = {};
  (link->*get)(buffer, kBufferUnits);
  return Narrow(buffer);
}

HRESULT CreateLink(ComPtr<IShellLinkW>* link, ComPtr<IPersistFile>* file) {
  HRESULT result = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, link->Receive());
  if (SUCCEEDED(result)) result = (*link)->QueryInterface(IID_IPersistFile, file->Receive());
  return result;
}

}  // namespace

long ReadLinkWithShell(const std::string& linkPath, ShellLinkFields* fields) {
  // Declared before the pointers so that it is destroyed after them: the interfaces must be
  // released while COM is still initialised.
  ComScope com;
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> file;
  HRESULT result = CreateLink(&link, &file);
  if (SUCCEEDED(result)) result = file->Load(Wide(linkPath).c_str(), STGM_READ);
  if (FAILED(result)) return result;

  wchar_t buffer[kBufferUnits] = {};
  link->GetPath(buffer, kBufferUnits, nullptr, SLGP_UNCPRIORITY);
  fields->path = Narrow(buffer);
  fields->workingDirectory = Text(&IShellLinkW::GetWorkingDirectory, link.operator->());
  fields->description = Text(&IShellLinkW::GetDescription, link.operator->());
  fields->arguments = Text(&IShellLinkW::GetArguments, link.operator->());
  int index = 0;
  // The buffer still holds the target path, which would otherwise pass for the icon file if the
  // next call wrote nothing.
  buffer[0] = L'\0';
  link->GetIconLocation(buffer, kBufferUnits, &index);
  fields->iconFile = Narrow(buffer);
  fields->iconIndex = index;
  int show = 0;
  link->GetShowCmd(&show);
  fields->showCommand = show;
  WORD hotKey = 0;
  link->GetHotkey(&hotKey);
  fields->hotKey = hotKey;
  return S_OK;
}

long WriteLinkWithShell(const std::string& linkPath, const ShellLinkFields& fields) {
  ComScope com;
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> file;
  HRESULT result = CreateLink(&link, &file);
  if (FAILED(result)) return result;
  // A braced list is evaluated left to right, so Save runs after all the setters. It runs even if
  // one of them failed; the loop then returns the first failure in this order.
  const HRESULT steps[] = {
      link->SetPath(Wide(fields.path).c_str()),
      link->SetWorkingDirectory(Wide(fields.workingDirectory).c_str()),
      link->SetDescription(Wide(fields.description).c_str()),
      link->SetArguments(Wide(fields.arguments).c_str()),
      link->SetIconLocation(Wide(fields.iconFile).c_str(), fields.iconIndex),
      link->SetShowCmd(fields.showCommand),
      link->SetHotkey(fields.hotKey),
      file->Save(Wide(linkPath).c_str(), TRUE),
  };
  for (const HRESULT step : steps) {
    if (FAILED(step)) return step;
  }
  return S_OK;
}

}  // namespace nimbra::win32
