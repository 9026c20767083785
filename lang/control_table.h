// The named controls of a window as the language file and the re-alignment reach them: single
// controls and control arrays found by name, with the few properties a language can set.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nimbra {

// One control (or the window itself). Each setter answers false when the property does not fit
// the control, which the callers treat as "skip this entry".
class LocalisedControl {
 public:
  virtual ~LocalisedControl() = default;

  virtual bool IsMenuEntry() const { return false; }
  virtual bool SetCaption(const std::string& text) = 0;
  virtual bool Caption(std::string* text) const = 0;
  virtual bool SetFontCharset(int charset) = 0;
  // Replaces every item of a list or combo box.
  virtual bool SetList(const std::vector<std::string>& items) = 0;
  // The window a tooltip attaches to; 0 for a control without a window of its own.
  virtual intptr_t TooltipWindow() const = 0;
  // Horizontal placement in the parent's unit (twips inside page containers).
  virtual bool Span(int* left, int* width) const = 0;
  virtual bool SetLeft(int left) = 0;
  // The width the caption needs on one line (its text with the control's padding, border and
  // check mark), in the parent's unit; false for a control without a caption to measure.
  virtual bool CaptionWidth(int* width) const {
    (void)width;
    return false;
  }
  virtual bool SetWidth(int width) {
    (void)width;
    return false;
  }
};

// A window's controls by name. Names are compared without regard to letter case.
class LocalisedWindow {
 public:
  virtual ~LocalisedWindow() = default;

  // The window's name ("frmMain"), which is also its section in a language file.
  virtual std::string Name() const = 0;
  virtual LocalisedControl* Self() = 0;
  // A single control; null for an unknown name and for the name of a control array.
  virtual LocalisedControl* Find(std::string_view name) = 0;
  // One element of a control array; null when the array or the element does not exist.
  virtual LocalisedControl* FindElement(std::string_view name, int index) = 0;
  // Every element of a control array with its index, in the array's order; empty when none.
  virtual std::vector<std::pair<int, LocalisedControl*>> FindArray(std::string_view name) = 0;
  // Gives a control's window a tooltip in the program's one tooltip style; false when it failed.
  virtual bool AddTooltip(intptr_t controlWindow, const std::string& text) = 0;
};

// What each kind of control accepts.
enum class ControlKind {
  kWindow,   // caption, font
  kLabel,    // caption, font (labels, headers, buttons, check boxes, frames)
  kTextBox,  // font only
  kListBox,  // list, font (list and combo boxes)
  kMenu,     // caption only; a menu entry has no font of its own
  kPicture,  // nothing but placement
};

// A control without a window: it keeps what was set, for tests and for windows not built yet.
class MemoryControl : public LocalisedControl {
 public:
  MemoryControl(ControlKind kind, intptr_t window) : kind_(kind), window_(window) {}

  bool IsMenuEntry() const override { return kind_ == ControlKind::kMenu; }
  bool SetCaption(const std::string& text) override;
  bool Caption(std::string* text) const override;
  bool SetFontCharset(int charset) override;
  bool SetList(const std::vector<std::string>& items) override;
  intptr_t TooltipWindow() const override { return window_; }
  bool Span(int* left, int* width) const override;
  bool SetLeft(int left) override;
  bool CaptionWidth(int* width) const override;
  bool SetWidth(int width) override;

  // The width the caption needs, as a window would measure it; unmeasured until set.
  void SetCaptionWidth(int width) { captionWidth_ = width; }
  int width() const { return width_; }

  void Place(int left, int width) {
    left_ = left;
    width_ = width;
    placed_ = true;
  }
  const std::string& caption() const { return caption_; }
  int charset() const { return charset_; }
  const std::vector<std::string>& list() const { return list_; }
  int left() const { return left_; }

 private:
  ControlKind kind_;
  intptr_t window_;
  std::string caption_;
  int charset_ = -1;  // -1: never set
  std::vector<std::string> list_;
  bool placed_ = false;
  int left_ = 0;
  int width_ = 0;
  int captionWidth_ = -1;
};

// A window of MemoryControls; every control gets a window number of its own for its tooltip.
class MemoryControlTable : public LocalisedWindow {
 public:
  explicit MemoryControlTable(std::string name);

  MemoryControl& Add(std::string_view name, ControlKind kind);
  MemoryControl& AddElement(std::string_view name, int index, ControlKind kind);
  MemoryControl& Window() { return self_; }
  // The control or element, which must exist.
  MemoryControl& At(std::string_view name);
  MemoryControl& At(std::string_view name, int index);
  // Tooltips in the order they were given: (window, text).
  const std::vector<std::pair<intptr_t, std::string>>& Tooltips() const { return tooltips_; }

  std::string Name() const override { return name_; }
  LocalisedControl* Self() override { return &self_; }
  LocalisedControl* Find(std::string_view name) override;
  LocalisedControl* FindElement(std::string_view name, int index) override;
  std::vector<std::pair<int, LocalisedControl*>> FindArray(std::string_view name) override;
  bool AddTooltip(intptr_t controlWindow, const std::string& text) override;

 private:
  intptr_t NextWindow() { return ++lastWindow_; }

  std::string name_;
  intptr_t lastWindow_ = 0x100;
  MemoryControl self_;
  std::map<std::string, std::unique_ptr<MemoryControl>> singles_;                // lower-cased
  std::map<std::string, std::map<int, std::unique_ptr<MemoryControl>>> arrays_;  // lower-cased
  std::vector<std::pair<intptr_t, std::string>> tooltips_;
};

}  // namespace nimbra
