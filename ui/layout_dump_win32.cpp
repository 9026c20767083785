// A built window's laid-out items written for the scenarios that check them (NIMBRA_LAYOUT_DUMP
// names the folder), so that a cut caption or an overlap is found by reading rectangles rather
// than by looking at pictures alone.
#include <cstdio>
#include <map>

#include "ui/caption_extent_win32.h"
#include "ui/dpi.h"
#include "ui/layout_check.h"
#include "ui/window_builder_win32.h"

namespace nimbra::ui {
namespace {

std::wstring DumpFolder() {
  wchar_t folder[MAX_PATH] = {};
  const DWORD length = ::GetEnvironmentVariableW(L"NIMBRA_LAYOUT_DUMP", folder, MAX_PATH);
  return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(folder, length);
}

bool Scrolls(HWND window, LONG_PTR bar) {
  return window != nullptr && (::GetWindowLongPtrW(window, GWL_STYLE) & bar) != 0;
}

// Shown as far as the window itself: a page not shown hides what it holds.
bool ShownUpTo(HWND window, HWND top) {
  for (HWND w = window; w != nullptr && w != top; w = ::GetParent(w)) {
    if ((::GetWindowLongPtrW(w, GWL_STYLE) & WS_VISIBLE) == 0) return false;
  }
  return true;
}

Box WithinParent(HWND window, HWND parent) {
  RECT rect;
  ::GetWindowRect(window, &rect);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return Box{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

std::string HandleKey(HWND window) {
  char key[32];
  std::snprintf(key, sizeof key, "hwnd:%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
  return key;
}

}  // namespace

void BuiltWindow::DumpLayout(const std::string& name) const {
  if (design_ == nullptr || window_ == nullptr) return;
  const std::wstring folder = DumpFolder();
  if (folder.empty()) return;
  LayoutDump dump;
  dump.window = name;
  RECT client;
  ::GetClientRect(window_, &client);
  dump.clientWidth = client.right;
  dump.clientHeight = client.bottom;
  dump.scrollsDown = Scrolls(window_, WS_VSCROLL);
  dump.scrollsAcross = Scrolls(window_, WS_HSCROLL);
  std::map<HWND, std::string> keys{{window_, ""}};
  for (const ControlDesign& control : design_->controls) {
    if (const Made* made = Find(control.name, control.index); made && made->window != nullptr) {
      keys[made->window] = control.Key();
    }
  }
  for (const ControlDesign& control : design_->controls) {
    const Made* made = Find(control.name, control.index);
    if (control.kind == DesignKind::kMenu || made == nullptr) continue;
    LayoutItem item;
    item.key = control.Key();
    item.kind = DesignKindWord(control.kind);
    item.parent = control.parent;
    if (made->window != nullptr) {
      HWND parent = ::GetParent(made->window);
      const auto known = keys.find(parent);
      if (known != keys.end()) {
        item.parent = known->second;
      } else {
        // Moved onto a window of another design (a page's bar): that window's room, unchecked.
        LayoutItem room;
        room.key = item.parent = HandleKey(parent);
        room.kind = DesignKindWord(DesignKind::kPictureBox);
        room.box = WithinParent(parent, window_);
        room.visible = false;
        keys[parent] = room.key;
        dump.items.push_back(room);
      }
      item.box = WithinParent(made->window, parent);
      item.visible = ShownUpTo(made->window, window_);
      item.scrollsDown = Scrolls(made->window, WS_VSCROLL) && control.kind != DesignKind::kListBox;
      item.scrollsAcross =
          Scrolls(made->window, WS_HSCROLL) && control.kind != DesignKind::kListBox;
    } else if (made->part != nullptr && made->part->drawn()) {
      // A part its host draws: where it is now in the host, shown as far as the host is.
      const RECT rect = made->part->rect();
      item.box = Box{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
      if (const auto host = keys.find(made->part->host()); host != keys.end()) {
        item.parent = host->second;
      }
      item.visible = made->part->shown() && ShownUpTo(made->part->host(), window_);
    } else {
      // A row made without a window of its own.
      item.box = made->scaled ? ToScreenPixels(made->placed, dpi_) : made->placed;
      item.visible = control.Properties().ReadBool("Visible", true);
    }
    CaptionExtent extent;
    if (MeasureCaption(*this, control, item.box.width, item.box.height, &extent)) {
      item.captionWidth = extent.width;
      item.captionHeight = extent.height;
      item.caption = extent.text;
    }
    dump.items.push_back(item);
  }
  const std::wstring path = folder + L"\\" + win32::Wide(name) + L".layout";
  const std::string text = FormatLayoutDump(dump);
  if (FILE* file = ::_wfopen(path.c_str(), L"wb")) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
}

}  // namespace nimbra::ui
