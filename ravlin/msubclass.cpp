// Message subclassing: attach, detach and the dispatch to a window's clients.
//
// The window properties hold the bookkeeping as published; the dispatch reads an in-process
// mirror of them that attach and detach keep equal.
//
// The previous procedure is replaced with the function of the window's own character set (wide
// for Unicode windows), so that text messages reach the window's procedure untranslated.
#include "ravlin/msubclass.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ravlin::subclass {
namespace {

long g_currentMessage = 0;
WNDPROC g_currentPrevious = nullptr;

// Handles have 32 significant bits; they are written as signed 32-bit numbers.
int32_t WindowNumber(HWND window) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(window));
}

// A property name built from texts and decimal numbers, without allocation.
class PropertyName {
 public:
  PropertyName& Add(const char* text) {
    while (*text != '\0' && length_ < sizeof(text_) - 1) text_[length_++] = *text++;
    text_[length_] = '\0';
    return *this;
  }
  PropertyName& Add(long long number) {
    const auto written = std::to_chars(text_ + length_, text_ + sizeof(text_) - 1, number);
    length_ = static_cast<size_t>(written.ptr - text_);
    text_[length_] = '\0';
    return *this;
  }
  const char* c_str() const { return text_; }

 private:
  char text_[64] = {};
  size_t length_ = 0;
};

PropertyName PreviousProcName(HWND window) { return PropertyName().Add(WindowNumber(window)); }
PropertyName AttachmentCountName(HWND window) {
  return PropertyName().Add("C").Add(WindowNumber(window));
}
PropertyName ClientCountName(HWND window, long message) {
  return PropertyName().Add(WindowNumber(window)).Add("#").Add(message).Add("C");
}
PropertyName PlaceName(HWND window, long message, long place) {
  return PropertyName().Add(WindowNumber(window)).Add("#").Add(message).Add("#").Add(place);
}

intptr_t ReadProperty(HWND window, const PropertyName& name) {
  return reinterpret_cast<intptr_t>(::GetPropA(window, name.c_str()));
}
void WriteProperty(HWND window, const PropertyName& name, intptr_t value) {
  ::SetPropA(window, name.c_str(), reinterpret_cast<HANDLE>(value));
}

// What the window's properties say, mirrored in this process for the dispatch: reading a
// property costs a round trip to the window manager on some systems (Wine's server), several
// per message. Attach and detach write both; the dispatch reads only the mirror.
struct PreviousProc {
  WNDPROC procedure = nullptr;
  bool unicode = false;
  bool direct = false;  // a function, not a handle that CallWindowProc resolves
};

struct WindowMirror {
  PreviousProc previous;
  std::vector<std::pair<long, std::vector<_ISubclass*>>> messages;  // places 1.. in order

  std::vector<_ISubclass*>* ClientsOf(long message) {
    for (auto& entry : messages) {
      if (entry.first == message) return &entry.second;
    }
    return nullptr;
  }
};

class Mirrors {
 public:
  WindowMirror* Find(HWND window) {
    if (window == lastWindow_) return lastMirror_;
    const auto found = windows_.find(window);
    lastWindow_ = window;
    lastMirror_ = found == windows_.end() ? nullptr : found->second.get();
    return lastMirror_;
  }
  WindowMirror& Add(HWND window) {
    auto& mirror = windows_[window];
    if (!mirror) mirror = std::make_unique<WindowMirror>();
    lastWindow_ = nullptr;
    return *mirror;
  }
  void Remove(HWND window) {
    windows_.erase(window);
    lastWindow_ = nullptr;
  }

 private:
  std::unordered_map<HWND, std::unique_ptr<WindowMirror>> windows_;
  HWND lastWindow_ = nullptr;
  WindowMirror* lastMirror_ = nullptr;
};

Mirrors g_mirrors;

_ISubclass* ClientAt(HWND window, long message, long place) {
  return reinterpret_cast<_ISubclass*>(ReadProperty(window, PlaceName(window, message, place)));
}

// The client in `place` as the dispatch sees it; null when that place is empty.
_ISubclass* MirroredClientAt(HWND window, long message, long place) {
  WindowMirror* mirror = g_mirrors.Find(window);
  std::vector<_ISubclass*>* clients = mirror == nullptr ? nullptr : mirror->ClientsOf(message);
  if (clients == nullptr || place > static_cast<long>(clients->size())) return nullptr;
  return (*clients)[static_cast<size_t>(place - 1)];
}

// The system hands out either the procedure itself or a handle standing for a procedure of the
// other character set; only a handle needs CallWindowProc's lookup (a round trip on Wine).
bool IsCode(WNDPROC procedure) {
  MEMORY_BASIC_INFORMATION memory = {};
  if (::VirtualQuery(reinterpret_cast<const void*>(procedure), &memory, sizeof(memory)) == 0) {
    return false;
  }
  constexpr DWORD kExecutable =
      PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  return memory.State == MEM_COMMIT && (memory.Protect & kExecutable) != 0;
}

LRESULT CallPrevious(const PreviousProc& previous, HWND window, UINT message, WPARAM wParam,
                     LPARAM lParam) {
  if (previous.procedure == nullptr) return 0;
  if (previous.direct) return previous.procedure(window, message, wParam, lParam);
  return previous.unicode ? ::CallWindowProcW(previous.procedure, window, message, wParam, lParam)
                          : ::CallWindowProcA(previous.procedure, window, message, wParam, lParam);
}

LONG_PTR ReplaceWindowProc(HWND window, LONG_PTR procedure) {
  return ::IsWindowUnicode(window) ? ::SetWindowLongPtrW(window, GWLP_WNDPROC, procedure)
                                   : ::SetWindowLongPtrA(window, GWLP_WNDPROC, procedure);
}

EMsgResponse ResponseOf(_ISubclass* client) {
  EMsgResponse response = emrConsume;
  if (FAILED(client->get_MsgResponse(&response))) return emrConsume;
  return response;
}

LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowMirror* mirror = g_mirrors.Find(window);
  if (mirror == nullptr) {
    // Only reached when another procedure installed after this one still calls it.
    PreviousProc previous;
    previous.procedure = reinterpret_cast<WNDPROC>(ReadProperty(window, PreviousProcName(window)));
    previous.unicode = ::IsWindowUnicode(window) != FALSE;
    return CallPrevious(previous, window, message, wParam, lParam);
  }
  const PreviousProc previous = mirror->previous;
  const long number = static_cast<long>(message);
  const std::vector<_ISubclass*>* clients = mirror->ClientsOf(number);
  const long count = clients == nullptr ? 0 : static_cast<long>(clients->size());
  if (count <= 0) {
    return CallPrevious(previous, window, message, wParam, lParam);
  }

  LRESULT result = 0;
  bool previousCalled = false;
  for (long place = 1; place <= count; ++place) {
    _ISubclass* client = MirroredClientAt(window, number, place);
    if (client == nullptr) {
      // A client detached during this dispatch: the places moved down, the last one is empty.
      result = CallPrevious(previous, window, message, wParam, lParam);
      continue;
    }
    g_currentMessage = number;
    g_currentPrevious = previous.procedure;
    if (place == 1 && ResponseOf(client) == emrPreprocess) {
      CallPrevious(previous, window, message, wParam, lParam);
      previousCalled = true;
    }
    LONG_PTR clientResult = 0;
    client->WindowProc(WindowNumber(window), number, static_cast<LONG_PTR>(wParam),
                       static_cast<LONG_PTR>(lParam), &clientResult);
    result = clientResult;
    if (place == count && !previousCalled && ResponseOf(client) == emrPostProcess) {
      result = CallPrevious(previous, window, message, wParam, lParam);
    }
  }
  return result;
}

LRESULT CALLBACK SubclassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Dispatch(window, message, wParam, lParam);
  // The window's properties end with it; so does its mirror (its handle may be given again).
  if (message == WM_NCDESTROY) g_mirrors.Remove(window);
  return result;
}

}  // namespace

long AttachMessage(_ISubclass* client, HWND window, long message) {
  if (!::IsWindow(window)) return kInvalidWindow;
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process != ::GetCurrentProcessId()) return kExternalWindow;

  const long clients = static_cast<long>(ReadProperty(window, ClientCountName(window, message)));
  for (long place = 1; place <= clients; ++place) {
    if (ClientAt(window, message, place) == client) return kAlreadyHandled;
  }

  intptr_t attachments = ReadProperty(window, AttachmentCountName(window));
  if (attachments != 0) {
    ++attachments;
  } else {
    const LONG_PTR previous =
        ReplaceWindowProc(window, reinterpret_cast<LONG_PTR>(&SubclassWindowProc));
    if (previous == 0) return kCantSubclass;
    WriteProperty(window, PreviousProcName(window), previous);
    attachments = 1;
    WindowMirror& mirror = g_mirrors.Add(window);
    mirror.previous.procedure = reinterpret_cast<WNDPROC>(previous);
    mirror.previous.unicode = ::IsWindowUnicode(window) != FALSE;
    mirror.previous.direct = IsCode(mirror.previous.procedure);
  }
  WriteProperty(window, AttachmentCountName(window), attachments);
  WriteProperty(window, ClientCountName(window, message), clients + 1);
  WriteProperty(window, PlaceName(window, message, clients + 1),
                reinterpret_cast<intptr_t>(client));
  WindowMirror& mirror = g_mirrors.Add(window);
  std::vector<_ISubclass*>* mirrored = mirror.ClientsOf(message);
  if (mirrored == nullptr) {
    mirror.messages.emplace_back(message, std::vector<_ISubclass*>());
    mirrored = &mirror.messages.back().second;
  }
  mirrored->push_back(client);
  return 0;
}

void DetachMessage(_ISubclass* client, HWND window, long message) {
  const long clients = static_cast<long>(ReadProperty(window, ClientCountName(window, message)));
  if (clients <= 0) return;
  long found = 0;
  for (long place = 1; place <= clients && found == 0; ++place) {
    if (ClientAt(window, message, place) == client) found = place;
  }
  if (found == 0) return;

  for (long place = found + 1; place <= clients; ++place) {
    WriteProperty(window, PlaceName(window, message, place - 1),
                  ReadProperty(window, PlaceName(window, message, place)));
  }
  ::RemovePropA(window, PlaceName(window, message, clients).c_str());
  WriteProperty(window, ClientCountName(window, message), clients - 1);
  if (WindowMirror* mirror = g_mirrors.Find(window)) {
    if (std::vector<_ISubclass*>* mirrored = mirror->ClientsOf(message)) {
      if (found <= static_cast<long>(mirrored->size())) {
        mirrored->erase(mirrored->begin() + (found - 1));
      }
    }
  }

  const intptr_t attachments = ReadProperty(window, AttachmentCountName(window));
  if (attachments == 1) {
    ReplaceWindowProc(window, ReadProperty(window, PreviousProcName(window)));
    ::RemovePropA(window, PreviousProcName(window).c_str());
    ::RemovePropA(window, AttachmentCountName(window).c_str());
    g_mirrors.Remove(window);
  } else {
    WriteProperty(window, AttachmentCountName(window), attachments - 1);
  }
}

long CurrentMessage() { return g_currentMessage; }

LRESULT CallOldWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PreviousProc previous;
  previous.procedure = g_currentPrevious;
  previous.unicode = ::IsWindowUnicode(window) != FALSE;
  return CallPrevious(previous, window, message, wParam, lParam);
}

}  // namespace ravlin::subclass
