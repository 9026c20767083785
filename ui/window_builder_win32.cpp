// One builder for every window: walks the design and makes each row's control.
#include "ui/window_builder_win32.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/text.h"
#include "ui/container_win32.h"
#include "ui/dpi.h"
#include "ui/dpi_win32.h"
#include "ui/flat_button_win32.h"
#include "ui/gdi_objects_win32.h"
#include "ui/header_win32.h"
#include "ui/label_win32.h"
#include "ui/line_win32.h"
#include "ui/progress_win32.h"
#include "ui/status_bar_win32.h"
#include "ui/window_drawing_win32.h"

namespace nimbra::ui {
namespace {

// MakeMenus numbers the menu items upwards from here. The start must stay above 0, because Command
// answers 0 for a name that has no item and SetMenuCaption and EnableMenu branch on that.
constexpr UINT kFirstCommand = 1000;

// Makes a system control straight from its window class, so the row gets a handle but no Window
// object. A kind without a case of its own would become a plain STATIC. Null means that the system
// made no window.
HWND MakeStandard(HWND parent, const ControlDesign& control, const Box& box, HFONT font) {
  const wchar_t* windowClass = L"STATIC";
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  DWORD exStyle = 0;
  switch (control.kind) {
    case DesignKind::kListBox:
      windowClass = L"LISTBOX";
      style |= WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY;
      exStyle = WS_EX_CLIENTEDGE;
      break;
    case DesignKind::kTextBox: {
      windowClass = L"EDIT";
      const PropertyBag properties = control.Properties();
      // ScrollBars: 1 horizontal, 2 vertical, 3 both.
      const int bars = properties.ReadInt32("ScrollBars", 0);
      const bool multiLine = properties.ReadBool("MultiLine", false);
      if (multiLine) style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
      // A multi-line box wraps its lines unless it scrolls sideways.
      if (!multiLine || (bars & 1) != 0) style |= ES_AUTOHSCROLL;
      // The two low bits are tested separately, so a value of 3 passes both tests and gives both
      // bars, while 2 gives only the vertical one and leaves a multi-line box wrapping.
      if ((bars & 1) != 0) style |= WS_HSCROLL;
      if ((bars & 2) != 0) style |= WS_VSCROLL;
      if (properties.ReadBool("Locked", false)) style |= ES_READONLY;
      // Only whether the property is empty counts. The character itself is not passed on, so the
      // edit control shows its own standard mask character.
      if (!properties.ReadText("PasswordChar", "").empty()) style |= ES_PASSWORD;
      exStyle = WS_EX_CLIENTEDGE;
      break;
    }
    case DesignKind::kCheckList:
      windowClass = WC_LISTVIEWW;
      style |= LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
      exStyle = WS_EX_CLIENTEDGE;
      break;

    case DesignKind::kCheckBox:
      windowClass = L"BUTTON";
      // A caption too long for the page's width wraps (the page's layout makes the box taller).
      style |= BS_AUTOCHECKBOX | BS_MULTILINE;
      break;
    case DesignKind::kComboBox:
      windowClass = L"COMBOBOX";
      style |= CBS_DROPDOWNLIST | WS_VSCROLL;
      break;
    default:
      break;
  }
  const std::wstring caption = win32::Wide(control.Properties().ReadText("Caption", ""));
  HWND window =
      ::CreateWindowExW(exStyle, windowClass, caption.c_str(), style, box.left, box.top, box.width,
                        box.height, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return nullptr;
  ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  // The check boxes are a list view extended style, which CreateWindowExW cannot take, so they are
  // set by message once the window exists. The 0 mask in that message makes the given styles
  // replace the whole extended set.
  if (control.kind == DesignKind::kCheckList) {
    ::SendMessageW(window, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                   LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // One column as wide as the list without its scroll bar.
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // In a list 200 pixels wide, with a scroll bar of 17, the column is 200 - 17 - 4 = 179 pixels,
    // so the vertical bar can appear without covering the text.
    column.cx = box.width - ::GetSystemMetrics(SM_CXVSCROLL) - 4;
    ::SendMessageW(window, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  }
  return window;
}

// Reads a control's design properties and makes its window.
template <typename T>
std::unique_ptr<Window> Created(std::unique_ptr<T> control, const PropertyBag& properties,
                                HWND parent, int x, int y, int width, int height) {
  // The properties are read before the window exists, so the control already has its settings when
  // its first messages arrive.
  control->ReadProperties(properties);
  control->Create(parent, x, y, width, height);
  return control;
}

// The same control as a part its host draws.
template <typename T>
std::unique_ptr<Window> CreatedDrawn(std::unique_ptr<T> control, const PropertyBag& properties,
                                     HWND host, const Box& box) {
  control->ReadProperties(properties);
  control->CreateDrawn(host, RECT{box.left, box.top, box.left + box.width, box.top + box.height});
  return control;
}

// Turns position and size into edges and treats a negative size as empty: left 10 with width -5
// gives right 10, never a right edge before the left one.
RECT ToRect(const Box& box) {
  return RECT{box.left, box.top, box.left + std::max(box.width, 0),
              box.top + std::max(box.height, 0)};
}

}  // namespace

// The control only borrows the bitmap. The pictures that Make passes in belong to BuiltWindow's
// cache, which deletes them after the controls are gone. Both ways of showing the picture are
// refreshed, as the control may be a window or a part.
void PictureControl::SetBitmap(HBITMAP bitmap) {
  bitmap_ = bitmap;
  if (hwnd() != nullptr) ::InvalidateRect(hwnd(), nullptr, TRUE);
  InvalidatePart(false);
}

// The picture takes no mouse input: HTTRANSPARENT passes it to the window underneath. Erasing is
// reported as done without drawing anything, since Draw fills whatever background the picture
// needs and a separate erase would flicker.
LRESULT PictureControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      ScopedPaint paint(hwnd());
      Draw(paint.get());
      return 0;
    }
    default:
      return Default(message, wParam, lParam);
  }
}

// Puts the bitmap in a memory DC, makes an enlarged copy when the screen scale calls for one, then
// copies the result to 0, 0 of the target, leaving out the mask colour when one is set. Without a
// bitmap nothing is drawn, not even the background.
void PictureControl::Draw(HDC dc) {
  if (bitmap_ == nullptr) return;
  BITMAP size{};
  ::GetObjectW(bitmap_, sizeof size, &size);
  HDC picture = ::CreateCompatibleDC(dc);
  HGDIOBJ previous = ::SelectObject(picture, bitmap_);
  // On a screen with larger text the picture grows with the control that holds it, pixel
  // by pixel, so that its mask colour stays exact.
  const int dpi = ScreenDpi();
  const int width = ToScreenPixels(size.bmWidth, dpi);
  const int height = ToScreenPixels(size.bmHeight, dpi);
  // Names the DC that holds the picture at its final size: the original one, or the enlarged copy
  // made below. The drawing code after it needs no second case.
  HDC shown = picture;
  win32::ScopedGdiObject grown;
  HDC grownDc = nullptr;
  HGDIOBJ grownPrevious = nullptr;
  if (width != size.bmWidth || height != size.bmHeight) {
    grown.Reset(::CreateCompatibleBitmap(dc, width, height));
    grownDc = ::CreateCompatibleDC(dc);
    grownPrevious = ::SelectObject(grownDc, grown.get());
    ::SetStretchBltMode(grownDc, COLORONCOLOR);
    ::StretchBlt(grownDc, 0, 0, width, height, picture, 0, 0, size.bmWidth, size.bmHeight,
                 SRCCOPY);
    shown = grownDc;
  }
  if (masked_) {
    // What the mask colour covers shows the colour named, or what lies under the picture: a
    // drawn picture lies on its host's painting, a window has its parent erase under it.
    if (hasUnder_) {
      win32::ScopedGdiObject under(::CreateSolidBrush(under_));
      RECT all{0, 0, width, height};
      ::FillRect(dc, &all, static_cast<HBRUSH>(under.get()));
    } else if (!drawn()) {
      ::SendMessageW(::GetParent(hwnd()), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    }
    win32::DrawTransparent(dc, 0, 0, width, height, shown, 0, 0, mask_);
  } else {
    ::BitBlt(dc, 0, 0, width, height, shown, 0, 0, SRCCOPY);
  }
  // A bitmap cannot be deleted while a DC has it selected. The old object therefore goes back
  // first, and only then can the scoped bitmap be freed at the end of the method.
  if (grownDc != nullptr) {
    ::SelectObject(grownDc, grownPrevious);
    ::DeleteDC(grownDc);
  }
  ::SelectObject(picture, previous);
  ::DeleteDC(picture);
}

PictureBox::~PictureBox() {
  if (brush_ != nullptr) ::DeleteObject(brush_);
}

// Only drops the cached brush. The next WM_ERASEBKGND makes one in the new colour, and the
// invalidation asks for that erase.
void PictureBox::SetBackColor(COLORREF colour) {
  back_ = colour;
  if (brush_ != nullptr) ::DeleteObject(brush_);
  // Null tells the erase handler to make a new brush and keeps the destructor from deleting the
  // old one a second time.
  brush_ = nullptr;
  if (hwnd() != nullptr) ::InvalidateRect(hwnd(), nullptr, TRUE);
}

// The Mouse handler sees the whole range of mouse messages first. When it returns true the message
// ends there; when it returns false the message goes on to the cases below and the default
// handling.
LRESULT PictureBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && Mouse &&
      Mouse(message, wParam, lParam)) {
    return 0;
  }
  switch (message) {
    case WM_ERASEBKGND: {
      if (brush_ == nullptr) brush_ = ::CreateSolidBrush(back_);
      RECT client;
      ::GetClientRect(hwnd(), &client);
      ::FillRect(reinterpret_cast<HDC>(wParam), &client, brush_);
      return 1;
    }
    case WM_PAINT: {
      // The paint object is made even when no Paint handler is set, because the update region has
      // to be validated or the system would keep sending WM_PAINT.
      ScopedPaint paint(hwnd());
      if (Paint) {
        RECT client;
        ::GetClientRect(hwnd(), &client);
        Paint(paint.get(), client);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // lParam is the window that gains the capture. The handler is called when that is another
      // window or none, but not when the box takes the capture again while holding it.
      if (CaptureLost && reinterpret_cast<HWND>(lParam) != hwnd()) CaptureLost();
      return 0;
    case WM_SETCURSOR:
      // The low word is the hit-test code. The box's cursor applies to its client area only, and
      // TRUE stops the system from setting another one afterwards.
      if (cursor_ != nullptr && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(cursor_);
        return TRUE;
      }
      break;
    // The answer of the root window is passed back unchanged. That matters for the WM_CTLCOLOR
    // messages, whose result is the brush the control paints its background with.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
      // Standard controls placed in a picture box talk to the window that owns the design.
      return ::SendMessageW(::GetAncestor(hwnd(), GA_ROOT), message, wParam, lParam);
    default:
      break;
  }
  return Default(message, wParam, lParam);
}

BuiltWindow::~BuiltWindow() {
  // Controls go first; the pictures, cursors and font they show are let go after them.
  made_.clear();
  for (const auto& [name, menu] : menus_) {
    if (::GetMenu(window_) != menu && menu != menuBar_) ::DestroyMenu(menu);
  }
  // Bitmap also remembers names that failed to load, so null entries are normal here.
  for (const auto& [name, bitmap] : bitmaps_) {
    if (bitmap != nullptr) ::DeleteObject(bitmap);
  }
  if (font_ != nullptr) ::DeleteObject(font_);
}

// Makes the controls in design order and the menus last. A parent must come before its children in
// the design, because a child whose parent has no window yet is skipped. The design is kept by
// pointer for later calls and must outlive this object.
void BuiltWindow::Build(const WindowDesign& design, HWND window, HINSTANCE resources,
                        const FontInfo& font, int twipsPerPixel) {
  design_ = &design;
  twipsPerPixel_ = twipsPerPixel;
  window_ = window;
  resources_ = resources;
  fontInfo_ = font;
  dpi_ = ScreenDpi();
  // Converts points to pixels: 9 points at 96 dots per inch is 9 * 96 / 72 = 12, passed as -12.
  // The minus sign asks for that character height rather than the height of the whole cell.
  const int height = -static_cast<int>(std::lround(font.size * dpi_ / 72.0));
  font_ =
      ::CreateFontW(height, 0, 0, 0, FontWeight(font), font.italic, font.underline,
                    font.strikethrough, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, win32::Wide(font.name).c_str());
  for (const ControlDesign& control : design.controls) {
    // Menu rows wait for MakeMenus, and on-demand rows wait until MakeOnDemand is called for them.
    if (control.kind == DesignKind::kMenu || control.onDemand) continue;
    HWND parent = control.parent.empty() ? window : Handle(control.parent);
    if (parent == nullptr) continue;
    Make(control, parent);
  }
  MakeMenus();
}

// Records one row under its lower-case key. The program's own controls leave an object, standard
// controls only a window handle, and drawn controls an object and a part but no handle. The other
// methods tell these cases apart by which fields are null.
void BuiltWindow::Make(const ControlDesign& control, HWND parent) {
  const PropertyBag properties = control.Properties();
  Made made;
  // The unscaled box is kept for made.placed, so Place can compare new positions in the same
  // units. Only the local copy below is turned into screen pixels.
  const Box designed = control.PixelBox(twipsPerPixel_);
  // Twips already follow the screen's dots per inch.
  made.scaled = control.unit == DesignUnit::kPixels;
  const Box box = made.scaled ? ToScreenPixels(designed, dpi_) : designed;
  const int x = box.left;
  const int y = box.top;
  const int w = box.width;
  const int h = box.height;
  const bool drawn = Drawn(control, parent);
  // A parent draws around its children, never over them.
  const LONG_PTR parentStyle = ::GetWindowLongPtrW(parent, GWL_STYLE);
  if ((parentStyle & WS_CLIPCHILDREN) == 0) {
    ::SetWindowLongPtrW(parent, GWL_STYLE, parentStyle | WS_CLIPCHILDREN);
  }
  switch (control.kind) {
    case DesignKind::kFlatButton: {
      auto button = std::make_unique<QButton>(control.name, fontInfo_);
      const std::string picture = properties.ReadText("Picture", "");
      if (!picture.empty() && Bitmap(picture) != nullptr) {
        // The button owns its picture: hand it a copy of the shared one.
        button->SetPictureBitmap(static_cast<HBITMAP>(
            ::CopyImage(Bitmap(picture), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
      }
      const std::string icon = properties.ReadText("MouseIcon", "");
      if (!icon.empty()) button->SetMouseIcon(Cursor(icon));
      made.object = Created(std::move(button), properties, parent, x, y, w, h);
      break;
    }
    case DesignKind::kLabel: {
      auto label =
          std::make_unique<QLabel>(control.name, fontInfo_, ::GetSysColor(COLOR_BTNTEXT));
      // The raw pointer has to be taken before the next statement moves the label away. It owns
      // nothing; made.object keeps the part alive.
      made.part = drawn ? label.get() : nullptr;
      made.object = drawn ? CreatedDrawn(std::move(label), properties, parent, box)
                          : Created(std::move(label), properties, parent, x, y, w, h);
      break;
    }
    case DesignKind::kHeader: {
      auto header = std::make_unique<QHeader>(control.name, fontInfo_);
      made.part = drawn ? header.get() : nullptr;
      made.object = drawn ? CreatedDrawn(std::move(header), properties, parent, box)
                          : Created(std::move(header), properties, parent, x, y, w, h);
      break;
    }
    case DesignKind::kLine: {
      auto line = std::make_unique<QLine>();
      made.part = drawn ? line.get() : nullptr;
      made.object = drawn ? CreatedDrawn(std::move(line), properties, parent, box)
                          : Created(std::move(line), properties, parent, x, y, w, h);
      break;
    }
    case DesignKind::kProgress:
      made.object = Created(std::make_unique<QProgress>(), properties, parent, x, y, w, h);
      break;
    case DesignKind::kContainer:
      made.object = Created(std::make_unique<QContainer>(), properties, parent, x, y, w, h);
      break;
    // The bar is given only its parent. The design's box and properties are not passed to it.
    case DesignKind::kStatusBar: {
      auto bar = std::make_unique<QStatusBar>();
      bar->Create(parent);
      made.object = std::move(bar);
      break;
    }
    case DesignKind::kPictureBox: {
      // This name hides the pixel box declared above, so the position and size come from x, y, w
      // and h.
      auto box = std::make_unique<PictureBox>();
      box->CreateChild(parent, x, y, w, h, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
      if (properties.ReadInt32("MousePointer", 0) == 7) {
        box->SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
      }
      made.object = std::move(box);
      break;
    }
    case DesignKind::kPicture: {
      auto picture = std::make_unique<PictureControl>();
      const std::string name = properties.ReadText("Picture", "");
      if (!name.empty()) picture->SetBitmap(Bitmap(name));
      // Presence is tested first because 0 is itself a colour, black. Without the property the
      // picture is copied whole.
      if (properties.Has("MaskColor"))
        picture->SetMaskColour(properties.ReadColour("MaskColor", 0));
      if (drawn) {
        picture->JoinHost(parent, ToRect(box));
        made.part = picture.get();
      } else {
        picture->Create(parent, x, y, w, h);
      }
      made.object = std::move(picture);
      break;
    }
    case DesignKind::kListBox:
    case DesignKind::kTextBox:
    case DesignKind::kCheckBox:
    case DesignKind::kComboBox:
    case DesignKind::kCheckList:
      made.window = MakeStandard(parent, control, box, font_);
      break;
    case DesignKind::kMenu:
      return;
  }
  // For a drawn control hwnd() is null, so made.window stays null and visibility is set through
  // the part instead.
  if (made.object != nullptr) made.window = made.object->hwnd();
  if (made.window != nullptr && !properties.ReadBool("Visible", true)) {
    ::ShowWindow(made.window, SW_HIDE);
  }
  if (made.part != nullptr && !properties.ReadBool("Visible", true)) made.part->ShowPart(false);
  made.placed = designed;
  made_[LowerCase(control.Key())] = std::move(made);
}

// Decides between a part and a window of its own. Only the four display-only kinds can be parts,
// only when drawsParts_ is set, and only on one of the program's own windows, since a foreign
// window would not paint them.
bool BuiltWindow::Drawn(const ControlDesign& control, HWND parent) const {
  switch (control.kind) {
    case DesignKind::kLabel:
    case DesignKind::kHeader:
    case DesignKind::kLine:
    case DesignKind::kPicture:
      break;
    default:
      return false;
  }
  // A control that holds others stays a window: they are windows inside it.
  if (!drawsParts_ || !design_->Children(control.Key()).empty()) return false;
  return Window::Of(parent) != nullptr;
}

// Makes a row that Build left out. A row that already has an entry returns true at once, so no
// second control is made. Menu rows and names not in the design are refused, and the parent must
// already have a window.
bool BuiltWindow::MakeOnDemand(std::string_view name, int index) {
  if (Find(name, index) != nullptr) return true;
  const ControlDesign* control = design_ == nullptr ? nullptr : design_->Find(name, index);
  if (control == nullptr || control->kind == DesignKind::kMenu) return false;
  // As in Build: the parent is the window itself or a row made before.
  HWND parent = control->parent.empty() ? window_ : Handle(control->parent);
  if (parent == nullptr) return false;
  Make(*control, parent);
  return Handle(name, index) != nullptr;
}

// Rows without a parent become popup menus, and the other rows become items of the popup they
// name. The popup must come earlier in the design, or its items are skipped. Items do not open
// further levels.
void BuiltWindow::MakeMenus() {
  UINT next = kFirstCommand;
  for (const ControlDesign& control : design_->controls) {
    if (control.kind != DesignKind::kMenu) continue;
    const PropertyBag properties = control.Properties();
    const std::string caption = properties.ReadText("Caption", "");
    const std::string key = LowerCase(control.name);
    if (control.parent.empty()) {
      menus_[key] = ::CreatePopupMenu();
      // A hidden top menu still gets its popup, which Menu can return, but it is left off the bar.
      // If all top menus are hidden, no bar is made.
      if (!properties.ReadBool("Visible", true)) continue;
      if (menuBar_ == nullptr) menuBar_ = ::CreateMenu();
      ::AppendMenuW(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(menus_[key]),
                    win32::Wide(caption).c_str());
      continue;
    }
    const auto menu = menus_.find(LowerCase(control.parent));
    if (menu == menus_.end()) continue;
    if (caption == "-") {
      ::AppendMenuW(menu->second, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // Separators take no number: Open, a separator and Exit get 1000, none and 1001.
    commands_[key] = next;
    ::AppendMenuW(menu->second, MF_STRING, next++, win32::Wide(caption).c_str());
  }
  if (menuBar_ != nullptr) ::SetMenu(window_, menuBar_);
}

// The lookup ignores upper and lower case, because both storing and searching use the lower-case
// key. Null means the row has not been made, which includes an on-demand row nobody has asked for
// yet.
const BuiltWindow::Made* BuiltWindow::Find(std::string_view name, int index) const {
  const auto found = made_.find(LowerCase(ControlKey(name, index)));
  return found == made_.end() ? nullptr : &found->second;
}

// Null does not prove that the control is missing: a drawn part has no handle either. Exists
// covers both forms.
HWND BuiltWindow::Handle(std::string_view name, int index) const {
  const Made* made = Find(name, index);
  return made == nullptr ? nullptr : made->window;
}

// Standard controls such as list and text boxes have no object and give null here, although Handle
// returns their window.
Window* BuiltWindow::Object(std::string_view name, int index) const {
  const Made* made = Find(name, index);
  return made == nullptr ? nullptr : made->object.get();
}

HMENU BuiltWindow::Menu(std::string_view name) const {
  const auto found = menus_.find(LowerCase(name));
  return found == menus_.end() ? nullptr : found->second;
}

UINT BuiltWindow::Command(std::string_view name) const {
  const auto found = commands_.find(LowerCase(name));
  return found == commands_.end() ? 0 : found->second;
}

// Searches the map backwards, from number to name. The name comes back in lower case, as it was
// stored, and is empty for an unknown number.
std::string BuiltWindow::CommandName(UINT command) const {
  for (const auto& [name, number] : commands_) {
    if (number == command) return name;
  }
  return std::string();
}

// An item is changed through its command number. A menu on the bar has no such number, so it is
// found by comparing the popup handle at each position.
void BuiltWindow::SetMenuCaption(std::string_view name, const std::string& caption) {
  const UINT command = Command(name);
  if (command == 0) {
    // A menu of the menu bar.
    const HMENU menu = Menu(name);
    // An unknown name gives a null menu. The count is then 0, because GetSubMenu also returns null
    // for a bar entry without a popup and the two would match.
    const int count = menuBar_ == nullptr || menu == nullptr ? 0 : ::GetMenuItemCount(menuBar_);
    for (int position = 0; position < count; ++position) {
      if (::GetSubMenu(menuBar_, position) != menu) continue;
      ::ModifyMenuW(menuBar_, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP | MF_STRING,
                    reinterpret_cast<UINT_PTR>(menu), win32::Wide(caption).c_str());
      // A hidden window's bar is measured when the window shows.
      if (::IsWindowVisible(window_)) ::DrawMenuBar(window_);
    }
    return;
  }
  // Which popup holds the item is not recorded, so the call is tried on each of them. It fails
  // without effect where the command is not found.
  for (const auto& [menuName, menu] : menus_) {
    ::ModifyMenuW(menu, command, MF_BYCOMMAND | MF_STRING, command, win32::Wide(caption).c_str());
  }
}

void BuiltWindow::EnableMenu(std::string_view name, bool enabled) {
  const UINT command = Command(name);
  if (command == 0) return;
  for (const auto& [menuName, menu] : menus_) {
    ::EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  }
}

// Loads a picture once and then returns the same handle. The cache owns it, so callers must not
// delete it; a control that wants to own its picture needs a copy. Names are matched exactly here,
// unlike control names.
HBITMAP BuiltWindow::Bitmap(const std::string& name) {
  const auto found = bitmaps_.find(name);
  if (found != bitmaps_.end()) return found->second;
  HBITMAP bitmap = static_cast<HBITMAP>(
      ::LoadImageW(resources_, win32::Wide(name).c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  bitmaps_[name] = bitmap;
  return bitmap;
}

// A cursor that cannot be loaded is replaced by the system hand, which is remembered under that
// name too. LoadCursorW returns shared cursors, so they are not destroyed with the window.
HCURSOR BuiltWindow::Cursor(const std::string& name) {
  const auto found = cursors_.find(name);
  if (found != cursors_.end()) return found->second;
  HCURSOR cursor = ::LoadCursorW(resources_, win32::Wide(name).c_str());
  if (cursor == nullptr) cursor = ::LoadCursorW(nullptr, IDC_HAND);
  cursors_[name] = cursor;
  return cursor;
}

// Takes the box in the design's units and scales it only for rows designed in pixels. The same box
// as last time returns early, which spares a repaint when a layout runs again without changes.
void BuiltWindow::Place(std::string_view name, int index, int left, int top, int width,
                        int height) {
  const auto found = made_.find(LowerCase(ControlKey(name, index)));
  if (found == made_.end()) return;
  Made& made = found->second;
  if (made.window == nullptr && made.part == nullptr) return;
  const Box wanted{left, top, width, height};
  Box& placed = made.placed;
  if (wanted == placed) return;
  // Has to be worked out before the next line, because placed refers to the stored box and is
  // about to be overwritten.
  const bool resized = width != placed.width || height != placed.height;
  placed = wanted;
  const Box box = made.scaled ? ToScreenPixels(wanted, dpi_) : wanted;
  if (made.part != nullptr) {
    made.part->MovePart(ToRect(box));
    return;
  }
  ::MoveWindow(found->second.window, box.left, box.top, std::max(box.width, 0),
               std::max(box.height, 0), TRUE);
  // Controls that draw to their size are drawn whole again, not only where they grew.
  if (resized) ::InvalidateRect(found->second.window, nullptr, TRUE);
}

Box BuiltWindow::Placed(std::string_view name, int index) const {
  const Made* made = Find(name, index);
  return made == nullptr ? Box{} : made->placed;
}

// Only records the values and moves nothing. A negative field means no change: after left 40, a
// call with left -1 and width 120 keeps 40 and sets 120. The row need not have been made yet.
void BuiltWindow::Adjust(std::string_view name, int index, const Adjustment& adjustment) {
  Adjustment& kept = adjusted_[LowerCase(ControlKey(name, index))];
  if (adjustment.left >= 0) kept.left = adjustment.left;
  if (adjustment.width >= 0) kept.width = adjustment.width;
}

const BuiltWindow::Adjustment* BuiltWindow::Adjusted(std::string_view name, int index) const {
  const auto found = adjusted_.find(LowerCase(ControlKey(name, index)));
  return found == adjusted_.end() ? nullptr : &found->second;
}

void BuiltWindow::Show(std::string_view name, int index, bool shown) {
  const Made* made = Find(name, index);
  if (made == nullptr) return;
  if (made->part != nullptr) made->part->ShowPart(shown);
  if (made->window != nullptr) ::ShowWindow(made->window, shown ? SW_SHOW : SW_HIDE);
}

// An entry alone is not enough, since a row whose window could not be made still has one.
bool BuiltWindow::Exists(std::string_view name, int index) const {
  const Made* made = Find(name, index);
  return made != nullptr && (made->window != nullptr || made->part != nullptr);
}

HWND BuiltWindow::Host(std::string_view name, int index) const {
  const Made* made = Find(name, index);
  if (made == nullptr) return nullptr;
  if (made->part != nullptr) return made->part->host();
  return made->window == nullptr ? nullptr : ::GetParent(made->window);
}

// Gives the real place in screen-scaled pixels of the host, while Placed gives the box in the
// design's units. A window's rectangle is mapped from the screen: left 110 in a parent whose
// client area starts at 100 becomes 10.
RECT BuiltWindow::Extent(std::string_view name, int index) const {
  const Made* made = Find(name, index);
  if (made == nullptr) return RECT{};
  if (made->part != nullptr) return made->part->rect();
  RECT rect{};
  if (made->window == nullptr) return rect;
  ::GetWindowRect(made->window, &rect);
  ::MapWindowPoints(nullptr, ::GetParent(made->window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

namespace {

// Makes the window of a control that was a drawn part, where the part was.
template <typename T>
bool MakeWindowOf(Window* object, HWND host, const RECT& at) {
  // The cast selects the type: a wrong T returns false before anything is touched, so the caller
  // can try one type after another.
  auto* control = dynamic_cast<T*>(object);
  if (control == nullptr) return false;
  // The part leaves its host before its window is made, so the host does not go on drawing it as
  // well. Whether it was shown is kept in the object and carried over to the window below.
  control->LeaveHost();
  const bool shown = control->shown();
  const bool made = control->Create(host, at.left, at.top, at.right - at.left, at.bottom - at.top);
  if (made && !shown) ::ShowWindow(control->hwnd(), SW_HIDE);
  return made;
}

}  // namespace

// Gives a drawn control a real window for callers that need a handle. The object stays the same,
// so pointers from Object remain valid. A row that already is a window just returns its handle.
HWND BuiltWindow::Windowed(std::string_view name, int index) {
  const auto found = made_.find(LowerCase(ControlKey(name, index)));
  if (found == made_.end()) return nullptr;
  Made& made = found->second;
  if (made.part == nullptr) return made.window;
  // Host and rectangle are copied now, because the conversion detaches the part from its host.
  const HWND host = made.part->host();
  const RECT at = made.part->rect();
  Window* object = made.object.get();
  const bool windowMade = MakeWindowOf<QLabel>(object, host, at) ||
                           MakeWindowOf<QHeader>(object, host, at) ||
                           MakeWindowOf<QLine>(object, host, at) ||
                           MakeWindowOf<PictureControl>(object, host, at);
  if (!windowMade) return nullptr;
  // With the part cleared and the handle set, Place, Show and Extent treat the row as a window
  // from now on.
  made.part = nullptr;
  made.window = object->hwnd();
  return made.window;
}

// Moves in the host's real pixels, like Extent, and keeps the size: a part at 10, 10, 60, 30 moved
// to 100, 50 ends at 150, 70. The stored box is not updated, so Placed still reports the last one
// given to Place.
void BuiltWindow::MoveExtent(std::string_view name, int index, int left, int top) {
  const Made* made = Find(name, index);
  if (made == nullptr) return;
  if (made->part != nullptr) {
    const RECT& now = made->part->rect();
    made->part->MovePart(
        RECT{left, top, left + now.right - now.left, top + now.bottom - now.top});
  } else if (made->window != nullptr) {
    ::SetWindowPos(made->window, nullptr, left, top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Offers the key to the controls in design order, and the first that takes it wins. Only ASCII
// keys are handled, as the key is narrowed to one char. Drawn parts have no handle and are passed
// over.
bool BuiltWindow::AccessKey(wchar_t key) {
  if (design_ == nullptr || key == 0 || key > 0x7F) return false;
  const char letter = static_cast<char>(key);
  for (const ControlDesign& control : design_->controls) {
    HWND window = Handle(control.name, control.index);
    // A control on a page not shown, or greyed, takes no key.
    if (window == nullptr || !::IsWindowVisible(window) || !::IsWindowEnabled(window)) continue;
    if (control.kind == DesignKind::kFlatButton) {
      auto* button = Control<QButton>(control.name, control.index);
      if (button != nullptr && button->AccessKey(letter)) return true;
    } else if (control.kind == DesignKind::kCheckBox) {
      // The extra character leaves room for the terminating null; the resize then cuts the string
      // to the length actually copied. On a match the box gets the focus and BM_CLICK, which
      // toggles it and notifies its parent as a mouse click would.
      std::wstring caption(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
      caption.resize(static_cast<size_t>(
          ::GetWindowTextW(window, &caption[0], static_cast<int>(caption.size()))));
      if (StandardAccessKeyOf(win32::Narrow(caption)) !=
          static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))) {
        continue;
      }
      ::SetFocus(window);
      ::SendMessageW(window, BM_CLICK, 0, 0);
      return true;
    }
  }
  return false;
}

}  // namespace nimbra::ui
