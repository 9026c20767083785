// A window's design as data: one row per control, in creation order (a parent before its
// children). The builder makes the window from it; language files, layout rules and tests reach
// the controls by name and index through it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/property_bag.h"

namespace nimbra::ui {

enum class DesignKind {
  kFlatButton,
  kLabel,
  kHeader,
  kLine,
  kProgress,
  kContainer,
  kStatusBar,
  kPicture,     // a picture from the program's resources, drawn by its parent (no window)
  kPictureBox,  // a plain child window that holds or draws other things
  kListBox,
  kTextBox,
  kCheckBox,
  kComboBox,
  kCheckList,  // a list with a check box on each item
  kMenu,  // a menu of the menu bar, a hidden pop-up menu or one of their entries
};

// A control's place within its parent, in pixels.
struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Box& other) const {
    return left == other.left && top == other.top && width == other.width && height == other.height;
  }
};

// Top-level windows place their controls in pixels; page containers in twips.
enum class DesignUnit { kPixels, kTwips };

struct ControlDesign {
  std::string name;
  int index = -1;  // the element of a control array; -1 for a single control
  DesignKind kind = DesignKind::kPictureBox;
  std::string parent;  // "" for the window itself, else the parent's key ("fcPage(3)")
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  DesignUnit unit = DesignUnit::kPixels;
  // The properties that differ from the kind's defaults, one "name=value" per line.
  std::string properties;
  // Made when first asked for (BuiltWindow::MakeOnDemand), not with the window: a page
  // container nobody has opened yet costs nothing at the start.
  bool onDemand = false;

  std::string Key() const;
  // The place in pixels, at the given twips per pixel for controls designed in twips.
  Box PixelBox(int twipsPerPixel) const;
  PropertyBag Properties() const { return PropertyBag::Parse(properties); }
};

// The twips per pixel the pages' designs are drawn at.
inline constexpr int kDesignTwipsPerPixel = 15;

// A page's control: placed in pixels at the design density, kept in twips.
ControlDesign PageControl(std::string name, int index, DesignKind kind, const Box& pixels,
                          std::string properties = {});

// A dialog's control, placed in pixels on the dialog itself.
ControlDesign DialogControl(std::string name, int index, DesignKind kind, const Box& pixels,
                           std::string properties = {});

// The parts every dialog has: the header band's caption `flHdr` (the band is `kDialogBand`
// pixels high and the window paints it), and OK, Cancel and the link-style Help button on a row
// at `top`, OK and Cancel ending at `width` less the margin.
inline constexpr int kDialogBand = 52;
inline constexpr int kDialogMargin = 8;
void AddDialogHeader(std::vector<ControlDesign>& controls, int width, const std::string& caption);
void AddDialogButtons(std::vector<ControlDesign>& controls, int width, int top);

// "name" for a single control, "name(index)" for an element of an array.
std::string ControlKey(std::string_view name, int index);

struct WindowDesign {
  std::string name;     // also the window's section in a language file
  std::string caption;  // a dialog's title before the language's
  int width = 0;        // outer size in pixels
  int height = 0;
  std::vector<ControlDesign> controls;

  // Names are compared without regard to letter case, as the language files name them.
  const ControlDesign* Find(std::string_view name, int index = -1) const;
  // The elements of a control array, in design order.
  std::vector<const ControlDesign*> Array(std::string_view name) const;
  // The controls whose parent is `parentKey` ("" for the window's own), in design order.
  std::vector<const ControlDesign*> Children(std::string_view parentKey) const;
};

// The property names a design may give a control of the kind: the kind's own properties and
// those the builder reads itself ("Visible", a picture's "Picture" and "MaskColor", ...).
std::vector<std::string> DesignProperties(DesignKind kind);

// What is wrong with a design: a parent named after its child or not at all, a key used twice,
// a menu entry outside a menu, a property its kind does not have. Empty when the design is sound.
std::vector<std::string> DesignFaults(const WindowDesign& design);

// The access key of a standard control's caption (a check box's), as the system reads it: the
// letter after the first single "&", lower-cased; "&&" stands for an ampersand. 0 for none.
char StandardAccessKeyOf(std::string_view caption);

}  // namespace nimbra::ui
