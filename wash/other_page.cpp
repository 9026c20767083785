// The "Other Programs" page as designed: places in pixels, kept in twips at 15 twips per pixel.
#include "wash/other_page.h"

#include <utility>

#include "app/text.h"
#include "lang/string_table.h"

namespace nimbra {
namespace {

constexpr int kHeaderLeft = 5;
constexpr int kHeaderWidth = 520;
constexpr int kLineHeight = 18;
// The first row of boxes sits this far below its section's header, as on the Windows page.
constexpr int kFirstRow = 24;
constexpr int kRow = 20;
// Between the last row of a section and the next header.
constexpr int kSectionGap = 10;
constexpr int kBoxLeft = 14;

// The browsers' short captions go in two columns of three rows, the section's Profiles button
// last in the second. The Office captions are long (and longer still in other languages): one
// column.
constexpr int kBrowserColumns[] = {kBoxLeft, 220};
constexpr int kBrowserColumnWidth = 200;
constexpr int kBrowserRows = 3;
constexpr int kFullWidth = kHeaderLeft + kHeaderWidth - kBoxLeft;

constexpr int kNSFirst = 0;
constexpr int kOperaFirst = 5;
constexpr int kOfficeFirst = 10;
constexpr int kBrowserBoxes = 5;
constexpr int kOfficeBoxes = 10;

void Add(ui::WindowDesign& design, const char* name, int index, ui::DesignKind kind, ui::Box pixels,
         std::string properties) {
  design.controls.push_back(ui::PageControl(name, index, kind, pixels, std::move(properties)));
}

void AddHeader(ui::WindowDesign& design, int index, int top, const char* caption) {
  Add(design, "fhHdr", index, ui::DesignKind::kHeader,
      {kHeaderLeft, top, kHeaderWidth, kLineHeight}, std::string("Caption=") + caption);
}

void AddBox(ui::WindowDesign& design, int index, ui::Box place, const char* caption) {
  Add(design, "chOther", index, ui::DesignKind::kCheckBox, place,
      std::string("Caption=") + caption);
}

struct BrowserSection {
  int header;
  const char* title;
  int firstBox;
  const char* captions[kBrowserBoxes];
  const char* button;
};

// Adds the section at `top`; returns where the next one begins.
int AddBrowserSection(ui::WindowDesign& design, const BrowserSection& section, int top) {
  AddHeader(design, section.header, top, section.title);
  const int rows = top + kFirstRow;
  for (int i = 0; i < kBrowserBoxes; ++i) {
    AddBox(design, section.firstBox + i,
           {kBrowserColumns[i / kBrowserRows], rows + (i % kBrowserRows) * kRow,
            kBrowserColumnWidth, kLineHeight},
           section.captions[i]);
  }
  // Centred on the row it shares with the first column's last box.
  Add(design, section.button, -1, ui::DesignKind::kFlatButton,
      {kBrowserColumns[1], rows + (kBrowserRows - 1) * kRow - 2, 75, 22}, "Caption=Profiles...");
  return rows + kBrowserRows * kRow - (kRow - kLineHeight) + kSectionGap;
}

void AddOfficeSection(ui::WindowDesign& design, int top) {
  AddHeader(design, 5, top, "Microsoft Office");
  const char* const captions[kOfficeBoxes] = {
      "Clear Common Open/Save and Find History",
      "Clear Microsoft Word tracks",
      "Clear Microsoft Excel tracks",
      "Clear Microsoft Access tracks",
      "Clear Microsoft PowerPoint tracks",
      "Clear Microsoft Outlook tracks",
      "Clear Microsoft FrontPage tracks",
      "Clear Microsoft Office Binder tracks",
      "Clear Microsoft Photo Editor tracks",
      "Clear Recent files and places lists of Office 2010 to 365",
  };
  const int rows = top + kFirstRow;
  for (int i = 0; i < kOfficeBoxes; ++i) {
    AddBox(design, kOfficeFirst + i, {kBoxLeft, rows + i * kRow, kFullWidth, kLineHeight},
           captions[i]);
  }
  // Shown only when no Office version is registered.
  Add(design, "flOther", -1, ui::DesignKind::kLabel,
      {kBoxLeft, rows + kOfficeBoxes * kRow + 2, kFullWidth, 16},
      "Caption=\nBorder=0\nTextAlign=0\nVisible=0");
}

ui::WindowDesign MakeDesign() {
  ui::WindowDesign design;
  design.name = "frmMain";
  const BrowserSection mozilla{3,
                               "Netscape and Mozilla-based browsers",
                               kNSFirst,
                               {"Clear Cache", "Delete Cookies", "Clear Browse history",
                                "Delete Form data", "Purge Mail Trash"},
                               "fbNSProfiles"};
  const BrowserSection opera{4,
                             "Opera browser",
                             kOperaFirst,
                             {"Clear Cache", "Delete Cookies", "Clear Browse history",
                              "Delete Last Sessions", "Purge Mail Trash"},
                             "fbOperaProfiles"};
  int top = 6;
  top = AddBrowserSection(design, mozilla, top);
  top = AddBrowserSection(design, opera, top);
  AddOfficeSection(design, top);
  return design;
}

}  // namespace

const ui::WindowDesign& OtherPageDesign() {
  static const ui::WindowDesign design = MakeDesign();
  return design;
}

void ArrangeOtherPage(ui::PageArrangement& arrangement) {
  const ui::PageMetrics& metrics = arrangement.metrics();
  ui::Box& note = arrangement.At("flOther");
  note.width = metrics.width - note.left - (metrics.scrolling ? metrics.scrollBarWidth : 0) -
               metrics.Margin();
  for (int header = 3; header <= 5; ++header) arrangement.Stretch("fhHdr", header);
  // The boxes that end a row too, so that their captions never run under the scroll bar.
  for (int i = kBrowserRows; i < kBrowserBoxes; ++i) {
    arrangement.Stretch("chOther", kNSFirst + i);
    arrangement.Stretch("chOther", kOperaFirst + i);
  }
  for (int i = kOfficeFirst; i < kOfficeFirst + kOfficeBoxes; ++i)
    arrangement.Stretch("chOther", i);
}

std::string OfficeMissingNote(const StringTable& strings) {
  return FillInserts(strings.Text("Wash_NotInst"), {"Microsoft Office"});
}

}  // namespace nimbra
