// The "Web Browsers" page as designed: places in pixels, kept in twips at 15 twips per pixel.
#include "browsers/web_browsers_page.h"

#include "app/text.h"
#include "browsers/browser_catalogue.h"
#include "lang/string_table.h"
#include "wash/item_page_design.h"

namespace nimbra {
namespace {

using namespace item_page;

constexpr int kListHeight = 82;
constexpr int kButtonWidth = 90;
constexpr int kButtonGap = 10;

// Adds a family's five boxes under its header at `top`, in the columns of the Other Programs
// page, the long form caption last; returns where the next section begins.
int AddFamily(ui::WindowDesign& design, int header, const char* title, int firstBox, int top) {
  AddHeader(design, "fhBrowsers", header, top, title);
  const int rows = top + kFirstRow;
  AddColumnBoxes(design, "chBrowser", firstBox,
                 {"Clear Browse history", "Delete Cookies", "Clear Cache",
                  "Delete Session and tabs", "Delete Form and autofill entries"},
                 rows);
  return SectionEnd(rows, kColumnRows);
}

ui::WindowDesign MakeDesign() {
  ui::WindowDesign design;
  design.name = "frmMain";
  int top = 6;
  AddHeader(design, "fhBrowsers", 0, top, "Browsers and profiles found on this computer:");
  const int listTop = top + kFirstRow;
  const int listWidth = kHeaderLeft + kHeaderWidth - kBoxLeft - kButtonWidth - kButtonGap;
  Add(design, "lbBrowsers", -1, ui::DesignKind::kListBox,
      {kBoxLeft, listTop, listWidth, kListHeight});
  Add(design, "fbKeepSites", -1, ui::DesignKind::kFlatButton,
      {kBoxLeft + listWidth + kButtonGap, listTop, kButtonWidth, 22}, "Caption=&Keep sites...");
  top = listTop + kListHeight + kSectionGap;
  top = AddFamily(design, 1, "Chrome, Edge, Brave, Vivaldi, Opera and Chromium", 0, top);
  AddFamily(design, 2, "Firefox, LibreWolf, Waterfox and Thunderbird", kBrowserItemCount, top);
  return design;
}

}  // namespace

const ui::WindowDesign& WebBrowsersPageDesign() {
  static const ui::WindowDesign design = MakeDesign();
  return design;
}

void ArrangeWebBrowsersPage(ui::PageArrangement& arrangement) {
  for (int header = 0; header < 3; ++header) arrangement.Stretch("fhBrowsers", header);
  arrangement.RightAlign("fbKeepSites");
  ui::Box& list = arrangement.At("lbBrowsers");
  list.width = arrangement.At("fbKeepSites").left - kButtonGap - list.left;
  // The boxes that end a row too, so that their captions never run under the scroll bar.
  StretchRowEnds(arrangement, "chBrowser", 0, kBrowserItemCount);
  StretchRowEnds(arrangement, "chBrowser", kBrowserItemCount, kBrowserItemCount);
}

std::vector<std::string> FoundBrowserLines(const StringTable& strings,
                                           const std::vector<BrowserProfile>& profiles) {
  std::vector<std::string> lines;
  for (const BrowserProfile& profile : profiles) {
    lines.push_back(
        FillInserts(strings.Text("Browsers_PageProfile"), {profile.browser->name, profile.name}));
  }
  if (lines.empty()) lines.push_back(strings.Text("Browsers_NoneFound"));
  return lines;
}

}  // namespace nimbra
