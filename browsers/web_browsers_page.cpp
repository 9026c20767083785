// The "Web Browsers" page as designed: places in pixels, kept in twips at 15 twips per pixel.
#include "browsers/web_browsers_page.h"

#include <utility>

#include "app/text.h"
#include "browsers/browser_catalogue.h"
#include "lang/string_table.h"

namespace nimbra {
namespace {

constexpr int kHeaderLeft = 5;
constexpr int kHeaderWidth = 520;
constexpr int kLineHeight = 18;
constexpr int kFirstRow = 24;
constexpr int kRow = 20;
constexpr int kSectionGap = 10;
constexpr int kBoxLeft = 14;
constexpr int kListHeight = 82;
constexpr int kButtonWidth = 90;
constexpr int kButtonGap = 10;

// As on the Other Programs page: two columns of three rows, the long form caption last.
constexpr int kColumns[] = {kBoxLeft, 220};
constexpr int kColumnWidth = 200;
constexpr int kRows = 3;

void Add(ui::WindowDesign& design, const char* name, int index, ui::DesignKind kind, ui::Box pixels,
         std::string properties = {}) {
  design.controls.push_back(ui::PageControl(name, index, kind, pixels, std::move(properties)));
}

void AddHeader(ui::WindowDesign& design, int index, int top, const char* caption) {
  Add(design, "fhBrowsers", index, ui::DesignKind::kHeader,
      {kHeaderLeft, top, kHeaderWidth, kLineHeight}, std::string("Caption=") + caption);
}

// Adds a family's five boxes under its header at `top`; returns where the next section begins.
int AddFamily(ui::WindowDesign& design, int header, const char* title, int firstBox, int top) {
  const char* const captions[kBrowserItemCount] = {"Clear Browse history", "Delete Cookies",
                                                   "Clear Cache", "Delete Session and tabs",
                                                   "Delete Form and autofill entries"};
  AddHeader(design, header, top, title);
  const int rows = top + kFirstRow;
  for (int i = 0; i < kBrowserItemCount; ++i) {
    Add(design, "chBrowser", firstBox + i, ui::DesignKind::kCheckBox,
        {kColumns[i / kRows], rows + (i % kRows) * kRow, kColumnWidth, kLineHeight},
        std::string("Caption=") + captions[i]);
  }
  return rows + kRows * kRow - (kRow - kLineHeight) + kSectionGap;
}

ui::WindowDesign MakeDesign() {
  ui::WindowDesign design;
  design.name = "frmMain";
  int top = 6;
  AddHeader(design, 0, top, "Browsers and profiles found on this computer:");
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
  for (int i = kRows; i < kBrowserItemCount; ++i) {
    arrangement.Stretch("chBrowser", i);
    arrangement.Stretch("chBrowser", kBrowserItemCount + i);
  }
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
