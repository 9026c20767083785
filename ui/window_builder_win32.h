// Makes a window's controls from its design: the program's own controls, the system's standard
// controls, plain child windows, pictures and menus, each reachable by name and index.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/windows_support_win32.h"
#include "ui/font_info.h"
#include "ui/window_base_win32.h"
#include "ui/window_design.h"

namespace nimbra::ui {

// A plain child window: paints through its owner's handler, or fills itself with its colour.
class PictureBox : public Window {
 public:
  std::function<void(HDC dc, const RECT& client)> Paint;
  // Every mouse message; answered true when handled.
  std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)> Mouse;
  // The mouse capture it held went to another window.
  std::function<void()> CaptureLost;
  void SetBackColor(COLORREF colour);
  void SetCursor(HCURSOR cursor) { cursor_ = cursor; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  COLORREF back_ = ::GetSysColor(COLOR_BTNFACE);
  HBRUSH brush_ = nullptr;
  HCURSOR cursor_ = nullptr;

 public:
  ~PictureBox() override;
};

// A picture from the resources, drawn with an optional transparent colour; the mouse goes
// through it to its parent. A window of its own or a part drawn by the window it lies in.
class PictureControl : public Window, public DrawnPart {
 public:
  bool Create(HWND parent, int x, int y, int width, int height) {
    return CreateChild(parent, x, y, width, height);
  }
  // The bitmap stays the owner's.
  void SetBitmap(HBITMAP bitmap);
  void SetMaskColour(COLORREF colour) {
    masked_ = true;
    mask_ = colour;
  }
  // What the mask colour covers shows this colour: for a picture lying on a sibling (a coloured
  // frame) rather than on its parent's own background.
  void SetUnderColour(COLORREF colour) {
    under_ = colour;
    hasUnder_ = true;
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintPart(HDC dc) override { Draw(dc); }

 private:
  void Draw(HDC dc);

  HBITMAP bitmap_ = nullptr;
  bool masked_ = false;
  COLORREF mask_ = 0;
  bool hasUnder_ = false;
  COLORREF under_ = 0;
};

class BuiltWindow {
 public:
  BuiltWindow() = default;
  BuiltWindow(const BuiltWindow&) = delete;
  BuiltWindow& operator=(const BuiltWindow&) = delete;
  ~BuiltWindow();

  // Creates every control of `design` inside `window`, in design order. Pictures and cursors
  // named by the design are loaded from `resources`; a missing one leaves the control without.
  // Menus of the menu bar are attached to the window; hidden menus are kept as pop-ups.
  // Controls designed in twips are placed at `twipsPerPixel`.
  void Build(const WindowDesign& design, HWND window, HINSTANCE resources, const FontInfo& font,
             int twipsPerPixel = 15);
  // Before Build: labels, headers, lines and pictures that hold no other control become parts
  // drawn by the program's window they lie in instead of windows of their own.
  void DrawStaticParts(bool on) { drawsParts_ = on; }

  const WindowDesign& design() const { return *design_; }
  // The control's window; null when the design has no such control or it has none (a part
  // drawn by its host).
  HWND Handle(std::string_view name, int index = -1) const;
  // The control was made: a window or a drawn part.
  bool Exists(std::string_view name, int index = -1) const;
  // The window the control lies in (its parent, or the host that draws it); null when unmade.
  HWND Host(std::string_view name, int index = -1) const;
  // Where the control is now within its host, in the host's client pixels (after scrolling):
  // for windows and drawn parts alike. Empty when unmade.
  RECT Extent(std::string_view name, int index = -1) const;
  // The control's window, made now for a drawn part, which then leaves its host: what needs a
  // window (a tooltip) asks for it. Null when the control is unmade or has none.
  HWND Windowed(std::string_view name, int index = -1);
  // Moves the control to `left`, `top` of its host's client pixels, keeping its size, outside
  // the layout (what Place records stays).
  void MoveExtent(std::string_view name, int index, int left, int top);
  // The program's own control object (QButton, QLabel, ...); null for other kinds.
  template <typename T>
  T* Control(std::string_view name, int index = -1) const {
    return dynamic_cast<T*>(Object(name, index));
  }
  Window* Object(std::string_view name, int index = -1) const;

  // Menus: the pop-up of a menu row, and the command number of an entry (0 when unknown).
  HMENU Menu(std::string_view name) const;
  UINT Command(std::string_view name) const;
  // The entry of a command number; empty when unknown.
  std::string CommandName(UINT command) const;
  void SetMenuCaption(std::string_view name, const std::string& caption);
  void EnableMenu(std::string_view name, bool enabled);

  // A bitmap or cursor of the resources, loaded once and kept until the window ends.
  HBITMAP Bitmap(const std::string& name);
  HCURSOR Cursor(const std::string& name);
  HFONT font() const { return font_; }

  // Makes a row the design keeps for later once its parent is made; false when the row is
  // unknown or its window cannot be made. A row already made is left as it is.
  bool MakeOnDemand(std::string_view name, int index = -1);

  // Moves a control within its parent, in pixels: design pixels (scaled to the screen's) for a
  // control designed in pixels, the screen's for one designed in twips. Unchanged rectangles are
  // left alone.
  void Place(std::string_view name, int index, int left, int top, int width, int height);
  void Show(std::string_view name, int index, bool shown);
  // Alt with `key`: clicks the first shown and enabled flat button or check box whose access key
  // it is. False when none has it.
  bool AccessKey(wchar_t key);
  // Where the control was last placed within its parent, in the units Place takes.
  Box Placed(std::string_view name, int index = -1) const;
  // What the re-alignment after a language change decided for a control, in the units Place
  // takes (-1: the design's): a page's layout rules start from it instead of the design place,
  // so that a later layout keeps the room a longer caption was given.
  struct Adjustment {
    int left = -1;
    int width = -1;
  };
  void Adjust(std::string_view name, int index, const Adjustment& adjustment);
  // Null when nothing was adjusted.
  const Adjustment* Adjusted(std::string_view name, int index) const;
  // The screen's dots per inch the controls are scaled to.
  int dpi() const { return dpi_; }
  // With NIMBRA_LAYOUT_DUMP naming a folder: writes every item of the design as it is laid out
  // now (a child window's rectangle, or the place of a part its parent draws) with the room its
  // caption needs, to NAME.layout there. Called after each layout; nothing without the variable.
  void DumpLayout(const std::string& name) const;

 private:
  struct Made {
    HWND window = nullptr;
    std::unique_ptr<Window> object;
    DrawnPart* part = nullptr;  // the object, when its host draws it
    Box placed;           // in the units Place takes
    bool scaled = false;  // designed in pixels: placed in design pixels, scaled to the screen's
  };
  void Make(const ControlDesign& control, HWND parent);
  // Whether the row becomes a part drawn by `parent`.
  bool Drawn(const ControlDesign& control, HWND parent) const;
  void MakeMenus();
  const Made* Find(std::string_view name, int index) const;

  const WindowDesign* design_ = nullptr;
  HWND window_ = nullptr;
  HINSTANCE resources_ = nullptr;
  FontInfo fontInfo_;
  int twipsPerPixel_ = 15;
  int dpi_ = 96;
  HFONT font_ = nullptr;
  bool drawsParts_ = false;
  std::map<std::string, Made> made_;  // by lower-cased key
  std::map<std::string, Adjustment> adjusted_;  // by lower-cased key
  std::map<std::string, HMENU> menus_;
  std::map<std::string, UINT> commands_;
  std::map<std::string, HBITMAP> bitmaps_;
  std::map<std::string, HCURSOR> cursors_;
  HMENU menuBar_ = nullptr;
};

}  // namespace nimbra::ui
