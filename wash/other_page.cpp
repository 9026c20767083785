// The "Other Programs" page as designed: places in pixels, kept in twips at 15 twips per pixel.
#include "wash/other_page.h"

#include <vector>

#include "app/text.h"
#include "lang/string_table.h"
#include "wash/item_page_design.h"

namespace nimbra {
namespace {

using namespace item_page;

// The browsers' short captions go in the two columns, the section's Profiles button last in the
// second. The Office captions are long (and longer still in other languages): one column.
constexpr int kNSFirst = 0;
constexpr int kOperaFirst = 5;
constexpr int kOfficeFirst = 10;
constexpr int kBrowserBoxes = 5;
constexpr int kOfficeBoxes = 10;

struct BrowserSection {
  int header;
  const char* title;
  int firstBox;
  std::vector<const char*> captions;
  const char* button;
};

// Adds the section at `top`; returns where the next one begins.
int AddBrowserSection(ui::WindowDesign& design, const BrowserSection& section, int top) {
  AddHeader(design, "fhHdr", section.header, top, section.title);
  const int rows = top + kFirstRow;
  AddColumnBoxes(design, "chOther", section.firstBox, section.captions, rows);
  // Centred on the row it shares with the first column's last box.
  Add(design, section.button, -1, ui::DesignKind::kFlatButton,
      {kColumns[1], rows + (kColumnRows - 1) * kRow - 2, 75, 22}, "Caption=Profiles...");
  return SectionEnd(rows, kColumnRows);
}

void AddOfficeSection(ui::WindowDesign& design, int top) {
  AddHeader(design, "fhHdr", 5, top, "Microsoft Office");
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
    Add(design, "chOther", kOfficeFirst + i, ui::DesignKind::kCheckBox,
        {kBoxLeft, rows + i * kRow, kFullWidth, kLineHeight},
        std::string("Caption=") + captions[i]);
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
  StretchRowEnds(arrangement, "chOther", kNSFirst, kBrowserBoxes);
  StretchRowEnds(arrangement, "chOther", kOperaFirst, kBrowserBoxes);
  for (int i = kOfficeFirst; i < kOfficeFirst + kOfficeBoxes; ++i)
    arrangement.Stretch("chOther", i);
}

std::string OfficeMissingNote(const StringTable& strings) {
  return FillInserts(strings.Text("Wash_NotInst"), {"Microsoft Office"});
}

}  // namespace nimbra
