// Language entries applied to a window made from its design.
#include "lang/built_localisation_win32.h"

#include <commctrl.h>

#include "lang/tooltip_style.h"
#include "ui/caption_extent_win32.h"
#include "ui/flat_button_win32.h"
#include "ui/gdi_objects_win32.h"
#include "ui/header_win32.h"
#include "ui/label_win32.h"

namespace nimbra {
namespace {

// The buffer holds one place more than the reported length, for the null that GetWindowTextW
// writes; the resize to the count it returns drops that null, so a window without text gives an
// empty string.
std::string WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(::GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
  return win32::Narrow(text);
}

// One control of the design, reached through the builder.
class BuiltControl : public LocalisedControl {
 public:
  BuiltControl(ui::BuiltWindow& built, const ui::ControlDesign* design, HWND window)
      : built_(built), design_(design), window_(window) {}

  bool IsMenuEntry() const override { return Kind() == ui::DesignKind::kMenu; }

  // The window itself has no design, so Object gives null for all three types and the call reaches
  // the window-text branch. A kind that fits no branch returns false and is left untouched.
  bool SetCaption(const std::string& text) override {
    if (IsMenuEntry()) {
      // A menu entry is addressed by its name alone; its index plays no part.
      built_.SetMenuCaption(design_->name, text);
      return true;
    }
    if (auto* button = Object<ui::QButton>()) {
      button->Set(&ui::ButtonModel::SetCaption, text);
    } else if (auto* label = Object<ui::QLabel>()) {
      label->Change([&text](ui::LabelProperties& p) { p.Caption = text; });
    } else if (auto* header = Object<ui::QHeader>()) {
      header->Change([&text](ui::HeaderProperties& p) { p.Caption = text; });
    } else if (design_ == nullptr || Kind() == ui::DesignKind::kCheckBox) {
      ::SetWindowTextW(window_, win32::Wide(text).c_str());
    } else {
      return false;
    }
    return true;
  }

  bool Caption(std::string* text) const override {
    if (auto* button = Object<ui::QButton>()) {
      *text = button->model().properties().Caption;
    } else if (auto* label = Object<ui::QLabel>()) {
      *text = label->properties().Caption;
    } else if (auto* header = Object<ui::QHeader>()) {
      *text = header->properties().Caption;
    } else if (design_ == nullptr || Kind() == ui::DesignKind::kCheckBox) {
      *text = WindowText(window_);
    } else {
      return false;
    }
    return true;
  }

  bool SetFontCharset(int charset) override {
    if (auto* button = Object<ui::QButton>()) {
      button->Set(&ui::ButtonModel::SetCharset, charset);
      return true;
    }
    // The other controls draw with the window's font, whose character set is the system's.
    return !IsMenuEntry() && Kind() != ui::DesignKind::kPicture;
  }

  bool SetList(const std::vector<std::string>& items) override {
    const bool list = Kind() == ui::DesignKind::kListBox;
    // Every kind other than the two list kinds is refused before a message is sent. For those two
    // the new items replace the old ones, so an empty list empties the control.
    if (!list && Kind() != ui::DesignKind::kComboBox) return false;
    ::SendMessageW(window_, list ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) {
      ::SendMessageW(window_, list ? LB_ADDSTRING : CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(win32::Wide(item).c_str()));
    }
    return true;
  }

  // A tooltip needs a window: a control its host draws is given one.
  intptr_t TooltipWindow() const override {
    // The handle is stored in the mutable window_, so the host is asked for a window only until it
    // has given one. A result of 0 makes AddTooltip return false.
    if (design_ != nullptr && window_ == nullptr && !IsMenuEntry()) {
      window_ = built_.Windowed(design_->name, design_->index);
    }
    return reinterpret_cast<intptr_t>(window_);
  }

  // Gives the horizontal extent in the units SetLeft and SetWidth take: twips for a control
  // designed in twips, pixels for the rest. Extent is in pixels, hence the multiplication by
  // Scale.
  bool Span(int* left, int* width) const override {
    if (!Made() || IsMenuEntry()) return false;
    const RECT rect = Extent();
    const int scale = Scale();
    *left = rect.left * scale;
    *width = (rect.right - rect.left) * scale;
    return true;
  }

  bool SetLeft(int left) override {
    if (!Made() || IsMenuEntry()) return false;
    if (InPage()) {
      // Kept for the page's layout, which places its controls from the design otherwise.
      const ui::Box placed = built_.Placed(design_->name, design_->index);
      built_.Adjust(design_->name, design_->index, {left / Scale(), -1});
      // Adjust keeps the new left for later layouts, while Place moves the control now, with the
      // top, width and height it had before. SetWidth uses the same pair of calls for the width.
      built_.Place(design_->name, design_->index, left / Scale(), placed.top, placed.width,
                   placed.height);
      return true;
    }
    // From here on the control is not designed in twips, so Scale is 1 and the division changes
    // nothing.
    if (design_ == nullptr) {
      const RECT rect = Extent();
      ::SetWindowPos(window_, nullptr, left / Scale(), rect.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      built_.MoveExtent(design_->name, design_->index, left / Scale(), Extent().top);
    }
    return true;
  }

  // Measures the width the caption needs, not the one the control has. The window itself, menu
  // entries and multiline labels give no answer.
  bool CaptionWidth(int* width) const override {
    if (!Made() || IsMenuEntry() || design_ == nullptr) return false;
    // A label of several lines wraps within its width instead.
    if (auto* label = Object<ui::QLabel>(); label != nullptr && label->properties().Multiline) {
      return false;
    }
    // A part its host draws has no window: its extent is its whole client area.
    const RECT rect = Extent();
    ui::CaptionExtent extent;
    if (!ui::MeasureCaption(built_, *design_, rect.right - rect.left, rect.bottom - rect.top,
                            &extent)) {
      return false;
    }
    *width = extent.width * Scale();
    // A caption that measures 0 counts as no answer although *width has been written, so callers
    // must go by the return value.
    return *width > 0;
  }

  // Only controls of a page can be resized; for all others this returns false and changes nothing.
  bool SetWidth(int width) override {
    if (!Made() || IsMenuEntry() || !InPage()) return false;
    const ui::Box placed = built_.Placed(design_->name, design_->index);
    built_.Adjust(design_->name, design_->index, {-1, width / Scale()});
    built_.Place(design_->name, design_->index, placed.left, placed.top, width / Scale(),
                 placed.height);
    return true;
  }

 private:
  // A control of a page, designed in twips and placed by the page's layout.
  bool InPage() const { return design_ != nullptr && design_->unit == ui::DesignUnit::kTwips; }
  // The window itself passes for a label, which keeps it out of the menu, list and picture cases.
  // Methods that must treat it differently test design_ for null themselves.
  ui::DesignKind Kind() const {
    return design_ == nullptr ? ui::DesignKind::kLabel : design_->kind;
  }
  // Controls designed in twips are placed in twips.
  int Scale() const {
    return design_ != nullptr && design_->unit == ui::DesignUnit::kTwips ? ui::kDesignTwipsPerPixel
                                                                         : 1;
  }
  // A window, or a part its host draws (which has no window of its own).
  bool Made() const {
    return design_ == nullptr ? window_ != nullptr : built_.Exists(design_->name, design_->index);
  }
  // Where the control is within its parent (or host), in pixels.
  RECT Extent() const {
    if (design_ != nullptr) return built_.Extent(design_->name, design_->index);
    // GetWindowRect answers in screen coordinates; the rectangle is then mapped as two points into
    // the parent's client area.
    RECT rect{};
    ::GetWindowRect(window_, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(window_), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  template <typename T>
  T* Object() const {
    return design_ == nullptr ? nullptr : built_.Control<T>(design_->name, design_->index);
  }

  ui::BuiltWindow& built_;
  const ui::ControlDesign* design_;  // null for the window itself
  mutable HWND window_;              // null for a part its host draws
};

}  // namespace

// `parts` must hold at least one window, since front() is read here and in Name. self_ reads the
// member parts_, not the moved-from parameter, which works because parts_ is declared, and so
// initialised, before it.
BuiltLocalisation::BuiltLocalisation(std::vector<ui::BuiltWindow*> parts, HWND window)
    : parts_(std::move(parts)),
      window_(window),
      self_(std::make_unique<BuiltControl>(*parts_.front(), nullptr, window)) {}

BuiltLocalisation::~BuiltLocalisation() {
  if (tooltips_ != nullptr) ::DestroyWindow(tooltips_);
}

// Each design gets one wrapper, made at its first lookup and kept under the design's address.
// Later lookups return the same pointer, which stays valid as long as this object, because entries
// are never removed.
LocalisedControl* BuiltLocalisation::Control(ui::BuiltWindow* part,
                                             const ui::ControlDesign* design) {
  if (design == nullptr) return nullptr;
  std::unique_ptr<LocalisedControl>& control = controls_[design];
  if (control == nullptr) {
    control =
        std::make_unique<BuiltControl>(*part, design, part->Handle(design->name, design->index));
  }
  return control.get();
}

LocalisedControl* BuiltLocalisation::Self() { return only_ != nullptr ? &nowhere_ : self_.get(); }

std::vector<ui::BuiltWindow*> BuiltLocalisation::Searched() const {
  return only_ != nullptr ? std::vector<ui::BuiltWindow*>{only_} : parts_;
}

// The first part that has the name wins, so the window's own design goes before its pages.
LocalisedControl* BuiltLocalisation::Find(std::string_view name) {
  for (ui::BuiltWindow* part : Searched()) {
    if (const ui::ControlDesign* design = part->design().Find(name)) return Control(part, design);
  }
  return nullptr;
}

LocalisedControl* BuiltLocalisation::FindElement(std::string_view name, int index) {
  // Index -1 addresses a control outside an array, which is not an element.
  if (index < 0) return nullptr;
  for (ui::BuiltWindow* part : Searched()) {
    if (const ui::ControlDesign* design = part->design().Find(name, index)) {
      return Control(part, design);
    }
  }
  return nullptr;
}

// Unlike Find, this gathers from every searched part, so an index that two parts share appears
// twice.
std::vector<std::pair<int, LocalisedControl*>> BuiltLocalisation::FindArray(std::string_view name) {
  std::vector<std::pair<int, LocalisedControl*>> elements;
  for (ui::BuiltWindow* part : Searched()) {
    for (const ui::ControlDesign* design : part->design().Array(name)) {
      elements.emplace_back(design->index, Control(part, design));
    }
  }
  return elements;
}

bool BuiltLocalisation::AddTooltip(intptr_t controlWindow, const std::string& text) {
  HWND control = reinterpret_cast<HWND>(controlWindow);
  if (control == nullptr) return false;
  // While deferred, true means only that the text was queued; ShowTooltips does not report a later
  // failure.
  if (deferred_) {
    // Given again later in the same order, a control's last text is the one it keeps.
    waiting_.emplace_back(controlWindow, text);
    return true;
  }
  const TooltipStyle style;
  if (tooltips_ == nullptr) {
    // Without the no-prefix style a caption's "&" would vanish from its tip.
    tooltips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TooltipWindowStyle(false), CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    // The handle stays null after a failure, so the next tooltip tries to create the window again.
    if (tooltips_ == nullptr) return false;
    ::SendMessageW(tooltips_, TTM_SETMAXTIPWIDTH, 0, style.maxWidthPixels);
    ::SendMessageW(tooltips_, TTM_SETDELAYTIME, TTDT_INITIAL, style.initialDelayMs);
    ::SendMessageW(tooltips_, TTM_SETDELAYTIME, TTDT_AUTOPOP, style.displayTimeMs);
  }
  std::wstring wide = win32::Wide(text);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TooltipToolFlags(style.centred);
  // Parent and control together identify the tool. Deleting that pair before adding it replaces an
  // earlier text: a control given "A" and then "B" shows "B".
  tool.hwnd = ::GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = &wide[0];
  ::SendMessageW(tooltips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  return ::SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
}

void BuiltLocalisation::ClearTooltips() {
  if (tooltips_ != nullptr) ::DestroyWindow(tooltips_);
  // Without this reset the next AddTooltip would send to a destroyed window instead of creating a
  // new one. Whether tooltips are deferred stays as it was.
  tooltips_ = nullptr;
  waiting_.clear();
}

void BuiltLocalisation::ShowTooltips() {
  // This must come before the loop, or AddTooltip would queue each text again instead of showing
  // it.
  deferred_ = false;
  std::vector<std::pair<intptr_t, std::string>> waiting;
  // The swap leaves waiting_ empty, so a second call gives nothing twice.
  waiting.swap(waiting_);
  for (const auto& [control, text] : waiting) AddTooltip(control, text);
}

}  // namespace nimbra
