// Window designs: finding controls by name and index, and checking a design's tree.
#include "ui/window_design.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include "app/text.h"
#include "ui/container.h"
#include "ui/flat_button.h"
#include "ui/header.h"
#include "ui/label.h"
#include "ui/line.h"
#include "ui/progress.h"

namespace nimbra::ui {

// Any negative index counts as a single control, while 0 is a real element, so "x" and "x(0)" are
// different keys. The name's letter case is kept; code that matches keys has to ignore case
// itself, as Children and DesignFaults do.
std::string ControlKey(std::string_view name, int index) {
  std::string key(name);
  if (index >= 0) key += "(" + std::to_string(index) + ")";
  return key;
}

// The values fill ControlDesign by position, so their order must follow the struct's fields. The
// empty parent puts the control on the window itself, and onDemand keeps its default of false.
ControlDesign DialogControl(std::string name, int index, DesignKind kind, const Box& pixels,
                            std::string properties) {
  return ControlDesign{std::move(name),
                       index,
                       kind,
                       "",
                       pixels.left,
                       pixels.top,
                       pixels.width,
                       pixels.height,
                       DesignUnit::kPixels,
                       std::move(properties)};
}

// The caption becomes one line of the property text, so it must not contain a line break: what
// follows the break would be read as another property.
void AddDialogHeader(std::vector<ControlDesign>& controls, int width, const std::string& caption) {
  // Right of the 32-pixel icon the band shows at its left.
  controls.push_back(DialogControl("flHdr", -1, DesignKind::kLabel,
                                   {52, 18, width - 52 - kDialogMargin, 18},
                                   "Caption=" + caption + "\nBorder=0\nTextAlign=0"));
}

void AddDialogButtons(std::vector<ControlDesign>& controls, int width, int top) {
  constexpr int kButtonWidth = 78;
  constexpr int kButtonHeight = 24;
  // With a width of 400, right is 392: Cancel spans 314 to 392 and OK 230 to 308, leaving 6 pixels
  // between them. Help is 20 high and starts 2 lower, which centres it on the 24-pixel row.
  const int right = width - kDialogMargin;
  controls.push_back(DialogControl("fbHelp", -1, DesignKind::kFlatButton,
                                   {kDialogMargin, top + 2, 60, 20},
                                   "Caption=&Help\nBorder_Normal=0\nBorder_Over=0\nTextAlign=0"
                                   "\nForeColor_Normal=12582912\nMousePointer=99\nMouseIcon=HAND"));
  controls.push_back(DialogControl("fbOK", -1, DesignKind::kFlatButton,
                                   {right - 2 * kButtonWidth - 6, top, kButtonWidth, kButtonHeight},
                                   "Caption=OK\nDefaultOK=-1"));
  controls.push_back(DialogControl("fbCancel", -1, DesignKind::kFlatButton,
                                   {right - kButtonWidth, top, kButtonWidth, kButtonHeight},
                                   "Caption=Cancel\nDefaultCancel=-1"));
}

ControlDesign PageControl(std::string name, int index, DesignKind kind, const Box& pixels,
                          std::string properties) {
  // PixelBox at 15 twips per pixel gives back exactly the pixels passed in. At another density the
  // box scales: 10 pixels are kept as 150 twips and become 12 at 12 twips per pixel.
  constexpr int t = kDesignTwipsPerPixel;
  return ControlDesign{std::move(name),
                       index,
                       kind,
                       "",
                       pixels.left * t,
                       pixels.top * t,
                       pixels.width * t,
                       pixels.height * t,
                       DesignUnit::kTwips,
                       std::move(properties)};
}

std::string ControlDesign::Key() const { return ControlKey(name, index); }

Box ControlDesign::PixelBox(int twipsPerPixel) const {
  // A density of zero or less returns the stored numbers unconverted, which also keeps the
  // divisions below from dividing by zero.
  if (unit == DesignUnit::kPixels || twipsPerPixel <= 0) return Box{left, top, width, height};
  // Each number is cut to whole pixels separately, so the right edge can fall a pixel short: left
  // 25 and width 25 at 15 give 1 + 1 = 2, though 50 / 15 is 3.
  return Box{left / twipsPerPixel, top / twipsPerPixel, width / twipsPerPixel,
             height / twipsPerPixel};
}

// The result points into controls, so it is valid only until that vector changes.
const ControlDesign* WindowDesign::Find(std::string_view controlName, int index) const {
  for (const ControlDesign& control : controls) {
    // The index must match exactly: -1 does not find an element of an array. If a key occurs
    // twice, the first row wins.
    if (control.index == index && EqualsNoCase(control.name, controlName)) return &control;
  }
  return nullptr;
}

std::vector<const ControlDesign*> WindowDesign::Array(std::string_view arrayName) const {
  std::vector<const ControlDesign*> elements;
  for (const ControlDesign& control : controls) {
    // A single control that shares the array's name is left out by its index of -1.
    if (control.index >= 0 && EqualsNoCase(control.name, arrayName)) elements.push_back(&control);
  }
  return elements;
}

std::vector<const ControlDesign*> WindowDesign::Children(std::string_view parentKey) const {
  std::vector<const ControlDesign*> children;
  for (const ControlDesign& control : controls) {
    // The whole key is compared, index included, so only direct children are found, not their own
    // children.
    if (EqualsNoCase(control.parent, parentKey)) children.push_back(&control);
  }
  return children;
}

std::vector<std::string> DesignProperties(DesignKind kind) {
  std::vector<std::string> names;
  switch (kind) {
    case DesignKind::kFlatButton:
      names = ButtonModel::Properties().Names();
      break;
    case DesignKind::kLabel:
      names = LabelPropertyTable().Names();
      break;
    case DesignKind::kHeader:
      names = HeaderPropertyTable().Names();
      break;
    case DesignKind::kLine:
      names = LinePropertyTable().Names();
      break;
    case DesignKind::kProgress:
      names = ProgressModel::Properties().Names();
      break;
    case DesignKind::kContainer:
      names = ContainerModel::Properties().Names();
      break;
    case DesignKind::kPicture:
      names = {"Picture", "MaskColor"};
      break;
    case DesignKind::kPictureBox:
      names = {"MousePointer"};
      break;
    // A status bar has no properties of its own and ends up with just the "Visible" added below.
    case DesignKind::kStatusBar:
      break;
    case DesignKind::kTextBox:
      names = {"Caption", "MultiLine", "Locked", "ScrollBars", "PasswordChar"};
      break;
    case DesignKind::kListBox:
    case DesignKind::kCheckBox:
    case DesignKind::kComboBox:
    case DesignKind::kCheckList:
    case DesignKind::kMenu:
      names = {"Caption"};
      break;
  }
  names.push_back("Visible");
  return names;
}

// One pass in design order, which lets the set of earlier keys show whether a parent comes before
// its child. A control can add several faults.
std::vector<std::string> DesignFaults(const WindowDesign& design) {
  std::vector<std::string> faults;
  std::set<std::string> made;  // lower-cased keys of the controls before the current one
  for (const ControlDesign& control : design.controls) {
    const std::string key = LowerCase(control.Key());
    if (!made.insert(key).second) faults.push_back(control.Key() + ": named twice");
    const std::vector<std::string> known = DesignProperties(control.kind);
    for (const std::string& property : control.Properties().Names()) {
      // Unlike control names, property names are matched with their letter case.
      if (std::find(known.begin(), known.end(), property) == known.end()) {
        faults.push_back(control.Key() + ": no property " + property);
      }
    }
    if (control.parent.empty()) continue;
    const std::string parent = LowerCase(control.parent);
    // The control's own key is already in the set, so naming itself as parent needs the second
    // test.
    if (made.count(parent) == 0 || parent == key) {
      faults.push_back(control.Key() + ": parent " + control.parent + " is not made before it");
      // Without a usable parent there is no kind to compare, so the menu check is skipped.
      continue;
    }
    const ControlDesign* parentDesign = nullptr;
    for (const ControlDesign& candidate : design.controls) {
      if (LowerCase(candidate.Key()) == parent) parentDesign = &candidate;
    }
    const bool menuParent = parentDesign != nullptr && parentDesign->kind == DesignKind::kMenu;
    // The two sides must agree, so this catches both a button inside a menu and a menu entry
    // inside a picture box. A menu without a parent never gets here.
    if ((control.kind == DesignKind::kMenu) != menuParent) {
      faults.push_back(control.Key() + ": menus hold only menu entries");
    }
  }
  return faults;
}

char StandardAccessKeyOf(std::string_view caption) {
  for (size_t at = 0; at + 1 < caption.size(); ++at) {
    if (caption[at] != '&') continue;
    if (caption[at + 1] != '&') {
      return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[at + 1])));
    }
    ++at;
  }
  return 0;
}

}  // namespace nimbra::ui
