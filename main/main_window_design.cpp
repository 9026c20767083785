// The main window's frame as designed: positions in pixels at 15 twips per pixel.
#include <string>

#include "main/main_window.h"

namespace nimbra {
namespace {

using ui::ControlDesign;
using ui::DesignKind;

// The grey around the pictures of the logo band and the splitter, which lets the window's own
// background through.
constexpr const char* kFaceMask = "\nMaskColor=13160660";  // RGB(212, 208, 200)

// The navigation column, top to bottom: group titles and buttons 25 pixels apart.
struct NavigationRow {
  // Measured inside fcButtons. The first title starts at -1, so its top pixel row falls outside
  // the container; the last row ends at 399 + 25 = 424, which is kNavigationContentHeight.
  int top;
  bool group;
  // For a title its flBar index, for a button its fbBar index; the two count separately.
  int index;
  const char* caption;
};
// The order here is only the order on screen. Web Browsers stands third among its group's buttons
// but keeps index 12, since PageOfNavigationButton and the pictures go by index.
constexpr NavigationRow kNavigationRows[] = {
    {-1, true, 0, "Actions"},
    {24, false, kWashButton, "Wash Now"},
    {49, false, kPreviewButton, "Preview"},
    {74, false, kLockButton, "Lock Computer"},
    {99, true, 1, "Wash items"},
    {124, false, 0, "Windows"},
    {149, false, 1, "Internet Explorer"},
    {174, false, kWebBrowsersButton, "Web Browsers"},
    {199, false, 2, "Other Programs"},
    {224, false, 5, "Scripts"},
    {249, true, 2, "Tools"},
    {274, false, 3, "Files Encryption"},
    {299, false, 4, "Autorun Manager"},
    {324, false, 7, "Wipe Files"},
    {349, true, 3, "Settings and Help"},
    {374, false, 6, "Settings"},
    {399, false, kHelpButton, "Show Help"},
};

// The menu bar, the tray menu and the pop-up menu: (menu, entry, caption); "-" is a separator.
struct MenuRow {
  // The name of the entry this one hangs under; empty for a top-level menu.
  const char* menu;
  const char* entry;
  // An & marks the access key. On a top-level row its absence also hides the menu, so the menu
  // bar's captions must start with one.
  const char* caption;
};
// Each menu comes before its own entries, and MakeDesign keeps this order.
constexpr MenuRow kMenuRows[] = {
    {"", "mnuActions", "&Actions"},
    {"mnuActions", "mnuActWash", "&Wash Now"},
    {"mnuActions", "mnuActPreview", "&Preview..."},
    {"mnuActions", "mnuActLock", "&Lock Computer"},
    {"mnuActions", "sep2", "-"},
    {"mnuActions", "mnuActExit", "E&xit"},
    {"", "mnuSettings", "&Wash Items"},
    {"mnuSettings", "mnuSettingsWindows", "&Windows"},
    {"mnuSettings", "mnuSettingsIE", "&Internet Explorer"},
    {"mnuSettings", "mnuSettingsBrowsers", "Web &Browsers"},
    {"mnuSettings", "mnuSettingsOther", "&Other Programs"},
    {"mnuSettings", "sep10", "-"},
    {"mnuSettings", "mnuSettingsScr", "&Scripts"},
    {"", "mnuTools", "&Tools"},
    {"mnuTools", "mnuToolsEncryption", "Files &Encryption"},
    {"mnuTools", "mnuToolsAutorun", "&Autorun Manager"},
    {"mnuTools", "mnuToolsWipe", "&Wipe Files"},
    {"mnuTools", "sep3", "-"},
    {"mnuTools", "mnuToolsPreferences", "&Settings"},
    {"", "mnuHelp", "&Help"},
    {"mnuHelp", "mnuHelpContents", "&Contents"},
    {"mnuHelp", "mnuHelpTips", "&Tips..."},
    {"mnuHelp", "sep4", "-"},
    {"mnuHelp", "mnuHelpHome", "Corvex &Web Page"},
    {"mnuHelp", "mnuHelpUpdates", "&Check for Updates"},
    {"mnuHelp", "mnuHelpBugs", "&Support"},
    {"mnuHelp", "sep5", "-"},
    {"mnuHelp", "mnuHelpAbout", "&About..."},
    {"", "mnuTray", "Tray"},
    {"mnuTray", "mnuTrayUpd", "Check for Updates"},
    {"mnuTray", "mnuTrayHelp", "Show Help"},
    {"mnuTray", "sep7", "-"},
    {"mnuTray", "mnuTrayLock", "Lock Computer"},
    {"mnuTray", "mnuTrayWash", "Wash Now"},
    {"mnuTray", "mnuTrayPreview", "Preview..."},
    {"mnuTray", "sep8", "-"},
    {"mnuTray", "mnuTrayShow", "Show"},
    {"mnuTray", "sep9", "-"},
    {"mnuTray", "mnuTrayExit", "Exit"},
};

// An empty parent means the window itself, and left and top count from the parent. Index -1 marks
// a name used once; repeated names are told apart by their index. Properties are Name=value lines
// joined by line breaks, without one at the end.
ControlDesign Control(const char* name, int index, DesignKind kind, const char* parent, int left,
                      int top, int width, int height, std::string properties = {}) {
  ControlDesign control;
  control.name = name;
  control.index = index;
  control.kind = kind;
  control.parent = parent;
  control.left = left;
  control.top = top;
  control.width = width;
  control.height = height;
  control.properties = std::move(properties);
  return control;
}

// The picture's name comes from the button's index, not from its row: Web Browsers gets NAV12.
std::string NavigationButtonProperties(const NavigationRow& row) {
  std::string properties = "Caption=" + std::string(row.caption) +
                           "\nTextAlign=0\nBorder_Normal=0\nBorder_Over=0\nBorder_Pressed=20"
                           "\nPictureAlign=0\nPicture=NAV" +
                           std::to_string(row.index) +
                           "\nPicture_W=30\nPicture_H=20\nPadding=0\nOffset_X=0\nOffset_Y=0"
                           "\nForeColor_Pressed=0\nMousePointer=99\nMouseIcon=HAND";
  // Page buttons are switched on and off by PageSwitcher, so they toggle; Help, Wash Now, Lock
  // Computer and Preview have no page and do not.
  if (PageOfNavigationButton(row.index) >= 0) properties += "\nToggle=1";
  return properties;
}

// Adds the controls parent first: the column before its buttons, the work area before its header
// and pages, the splitter before its grip. FrameLayout finds many of them by name and index, so a
// renamed one would leave it with an empty box.
ui::WindowDesign MakeDesign() {
  ui::WindowDesign design;
  design.name = "frmMain";
  design.width = 705;
  design.height = 543;
  auto& c = design.controls;
  constexpr int kClientWidth = 697;  // of the design size, with the frame's usual thickness
  c.push_back(Control("flTop", -1, DesignKind::kLine, "", 0, 0, kClientWidth + 1, 2));
  // kFaceMask starts with its own line break, so it can directly follow the picture's name.
  c.push_back(Control("imgLogo", 0, DesignKind::kPicture, "", 158, 4, 209, 31,
                      std::string("Picture=LOGO") + kFaceMask));
  // 697 - 5 = 692 is also what Horizontal gives at this client width: 697 - 2 - 3.
  c.push_back(Control("imgLogo", 1, DesignKind::kPicture, "", kClientWidth - 5, 4, 2, 31,
                      std::string("Picture=LOGOEND") + kFaceMask));
  // The height of 426 is the least at which Vertical shows the buttons without scrolling.
  c.push_back(Control("flNavigation", -1, DesignKind::kLabel, "", kNavigationLeft, kNavigationTop,
                      150, kNavigationContentHeight + 2, "Caption=\nBorder=0\nFrame=1"));
  c.push_back(Control("fcButtons", -1, DesignKind::kContainer, "flNavigation", 0, 1, 150,
                      kNavigationContentHeight - 1));
  for (const NavigationRow& row : kNavigationRows) {
    if (row.group) {
      // Titles span the column's 150 pixels, while buttons sit one pixel in and are 148 wide;
      // Vertical works out the same widths when nothing scrolls or widens.
      c.push_back(Control("flBar", row.index, DesignKind::kLabel, "fcButtons", 0, row.top, 150, 25,
                          "Caption=" + std::string(row.caption) +
                              "\nFont=Tahoma;8.25;bold\nBorder=0\nFrame=1\nTextAlign=0"
                              "\nVerticalAlign=4\nPadding_X=6"));
    } else {
      c.push_back(Control("fbBar", row.index, DesignKind::kFlatButton, "fcButtons", 1, row.top, 148,
                          25, NavigationButtonProperties(row)));
    }
  }
  // A starting size only: the layout passes replace the width and height.
  c.push_back(Control("picWork", -1, DesignKind::kPictureBox, "", kWorkLeft, kWorkTop, 535, 371));
  // FrameLayout keeps no box for this picture, so its passes leave it where it is put here.
  c.push_back(
      Control("imgHeader", -1, DesignKind::kPicture, "picWork", 7, 5, 32, 32, "Picture=HDR0"));
  // Empty until ShowHeader fills in the page's title; the description below works the same way.
  c.push_back(Control("flHeader", -1, DesignKind::kLabel, "picWork", 46, 2, 485, 17,
                      "Caption=\nFont=Tahoma;8.25;bold\nBorder=0\nTextAlign=0\nVerticalAlign=8"));
  c.push_back(Control("flDescr", -1, DesignKind::kLabel, "picWork", 46, 19, 485, 21,
                      "Caption=\nBorder=0\nTextAlign=0"));
  // Each page's container and bottom bar are made at the page's first visit.
  for (int page = 0; page < kPageCount; ++page) {
    c.push_back(Control("fcPage", page, DesignKind::kContainer, "picWork", 2, kHeaderBandHeight,
                        531, 285, "Visible=0"));
    // Marks the control just added, so it must directly follow its push_back.
    c.back().onDemand = true;
    if (Pages()[static_cast<size_t>(page)].bottomBar) {
      // The bar shares its page's index. Its top is the work area's 371 less kBottomBarHeight,
      // 335, as in PlacePage.
      c.push_back(Control("picBottom", page, DesignKind::kPictureBox, "picWork", 2, 335, 531, 34,
                          "Visible=0"));
      c.back().onDemand = true;
    }
  }
  // Follows from the work area by the sums in Vertical: 38 + 371 + 1 = 410, and the list starts at
  // 410 + 4 + 1 = 415.
  c.push_back(Control("picSplitter", -1, DesignKind::kPictureBox, "", kWorkLeft, 410, 535,
                      kSplitterHeight, "MousePointer=7"));
  c.push_back(Control("imgSplitter", -1, DesignKind::kPicture, "picSplitter", 260, 0, 15, 4,
                      std::string("Picture=GRIP") + kFaceMask));
  c.push_back(Control("lbLog", -1, DesignKind::kListBox, "", kWorkLeft, 415, 535, 66));
  // Ends kLogButtonGap before the save button: 519 + 85 + 4 = 608. The layout moves both buttons
  // but keeps the sizes given here.
  c.push_back(
      Control("fbClearLog", -1, DesignKind::kFlatButton, "", 519, 484, 85, 20, "Caption=&Clear"));
  c.push_back(
      Control("fbSaveLog", -1, DesignKind::kFlatButton, "", 608, 484, 85, 20, "Caption=&Save..."));
  // No size is designed; Layout is told the bar's height by its caller.
  c.push_back(Control("uStatus", -1, DesignKind::kStatusBar, "", 0, 0, 0, 0));
  c.push_back(Control("TrIcnWnd", -1, DesignKind::kPictureBox, "", 0, 0, 1, 1, "Visible=0"));
  for (const MenuRow& row : kMenuRows) {
    // Among the top-level rows only Tray lacks the &, so it alone is hidden. Separators lack it
    // too, but they have a parent.
    std::string properties = "Caption=" + std::string(row.caption);
    // The tray and pop-up menus open only as pop-ups, never in the menu bar.
    if (*row.menu == '\0' && *row.caption != '&') properties += "\nVisible=0";
    // Menu entries share the list with the controls; their place and size are unused zeros.
    c.push_back(Control(row.entry, -1, DesignKind::kMenu, row.menu, 0, 0, 0, 0, properties));
  }
  return design;
}

}  // namespace

// Built at the first call and kept until the program ends, so references to it stay valid. It is
// const and shared; FrameLayout copies the boxes it changes.
const ui::WindowDesign& MainWindowDesign() {
  static const ui::WindowDesign design = MakeDesign();
  return design;
}

}  // namespace nimbra
