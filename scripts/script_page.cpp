// The Scripts page without its window.
#include "scripts/script_page.h"

#include <algorithm>
#include <iterator>

#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/settings.h"
#include "app/text.h"

namespace nimbra {
namespace {

constexpr int kButtonWidth = 85;
constexpr int kButtonHeight = 22;
constexpr int kButtonGap = 5;
// The gap between the list and the buttons beside it, and between the status and the buttons.
constexpr int kListGap = 10;

// The control's position then counts from the parent's corner: the first button sits at 0, 0
// inside a box that itself stands at 441, 30.
ui::ControlDesign Inside(const char* parent, ui::ControlDesign control) {
  control.parent = parent;
  return control;
}

ui::WindowDesign MakeDesign() {
  using ui::DesignKind;
  using ui::PageControl;
  ui::WindowDesign design;
  design.name = "frmMain";
  auto& c = design.controls;
  c.push_back(PageControl("fhHdr", 6, DesignKind::kHeader, {5, 6, 520, 18},
                          "Caption=Choose scripts you want to be executed during the washing:"));
  c.push_back(PageControl("lbScripts", -1, DesignKind::kCheckList, {14, 30, 417, 108}));
  const char* const buttons[][2] = {{"fbScrNew", "New..."},
                                    {"fbScrDel", "Remove"},
                                    {"fbScrEdit", "Edit..."},
                                    {"fbScrRun", "Run"},
                                    {"fbScrReload", "Reload"}};
  const int column = static_cast<int>(std::size(buttons)) * (kButtonHeight + kButtonGap);
  c.push_back(PageControl("picScrBut", -1, DesignKind::kPictureBox,
                          {441, 30, kButtonWidth, column - kButtonGap}));
  for (int i = 0; i < static_cast<int>(std::size(buttons)); ++i) {
    c.push_back(Inside(
        "picScrBut", PageControl(buttons[i][0], -1, DesignKind::kFlatButton,
                                 {0, i * (kButtonHeight + kButtonGap), kButtonWidth, kButtonHeight},
                                 std::string("Caption=") + buttons[i][1])));
  }
  c.push_back(PageControl("fbScrSelAll", -1, DesignKind::kFlatButton,
                          {14, 143, kButtonWidth, kButtonHeight}, "Caption=Select all"));
  c.push_back(PageControl("fbScrSel0", -1, DesignKind::kFlatButton,
                          {14 + kButtonWidth + kButtonGap, 143, kButtonWidth, kButtonHeight},
                          "Caption=Deselect all"));
  c.push_back(PageControl("flScrStat", -1, DesignKind::kLabel, {251, 143, 180, kButtonHeight},
                          "Caption=0 of 0 items selected\nBorder=0\nTextAlign=2\nVerticalAlign=4"
                          "\nMultiline=-1"));
  c.push_back(PageControl("fhGen", 1, DesignKind::kHeader, {5, 175, 520, 18}, "Caption=Details:"));
  c.push_back(PageControl("picScrDet", -1, DesignKind::kPictureBox, {0, 198, 531, 75}));
  const char* const fields[] = {"Author:", "Version:", "Description:"};
  for (int i = 0; i < static_cast<int>(std::size(fields)); ++i) {
    const int top = 2 + 24 * i;
    c.push_back(
        Inside("picScrDet", PageControl("lblGen", 8 + i, DesignKind::kLabel, {14, top + 1, 80, 16},
                                        std::string("Caption=") + fields[i] +
                                            "\nBorder=0\nTextAlign=0\nVerticalAlign=4")));
    // The value follows its label by 5 pixels, as the realignment after a language change puts it.
    c.push_back(
        Inside("picScrDet", PageControl("flScrDet", i, DesignKind::kLabel, {99, top, 427, 18},
                                        "Caption=\nTextAlign=0\nVerticalAlign=4\nUseMnemonic=0")));
  }
  // The value labels' context menu.
  c.push_back(ui::ControlDesign{"mnuPopup1", -1, DesignKind::kMenu, "", 0, 0, 0, 0,
                                ui::DesignUnit::kPixels, "Caption=Popup\nVisible=0"});
  c.push_back(ui::ControlDesign{"mnuPopupCopy", -1, DesignKind::kMenu, "mnuPopup1", 0, 0, 0, 0,
                                ui::DesignUnit::kPixels, "Caption=Copy text"});
  return design;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const ui::WindowDesign& ScriptsPageDesign() {
  static const ui::WindowDesign design = MakeDesign();
  return design;
}

void ArrangeScriptsPage(ui::PageArrangement& arrangement) {
  const ui::PageMetrics& metrics = arrangement.metrics();
  arrangement.RightAlign("picScrBut");
  const int buttons = arrangement.At("picScrBut").left;
  ui::Box& list = arrangement.At("lbScripts");
  list.width = buttons - list.left - kListGap;
  // The counter ends with the list, and gives way to Deselect all when a translation widened
  // the buttons before it.
  ui::Box& status = arrangement.At("flScrStat");
  const ui::Box& deselect = arrangement.At("fbScrSel0");
  status.left = std::max(buttons - status.width - kListGap, deselect.left + deselect.width + 5);
  status.width = std::max(buttons - kListGap - status.left, 0);
  // Too narrow there for its caption on one line, it takes two.
  arrangement.FitHeight("flScrStat");
  arrangement.Stretch("fhGen", 1);
  arrangement.Stretch("fhHdr", 6);
  arrangement.StretchArray("flScrDet");
  ui::Box& details = arrangement.At("picScrDet");
  details.width = metrics.width;
  if (metrics.height < arrangement.Pixels(kScriptsPageMinHeight)) return;
  details.top = metrics.height - details.height;
  ui::Box& header = arrangement.At("fhGen", 1);
  header.top = details.top - 5 - header.height;
  ui::Box& selectAll = arrangement.At("fbScrSelAll");
  selectAll.top = header.top - selectAll.height - kListGap;
  arrangement.At("fbScrSel0").top = selectAll.top;
  status.top = selectAll.top;
  list.height = status.top - list.top - 5;
}

// Shift matters only together with Enter; the other keys do the same with or without it.
ScriptListKey ScriptListKeyAction(int virtualKey, bool shift) {
  constexpr int kReturn = 0x0D;
  constexpr int kDelete = 0x2E;
  constexpr int kNumpadAdd = 0x6B;
  constexpr int kF5 = 0x74;
  switch (virtualKey) {
    case kDelete:
      return ScriptListKey::kRemove;
    case kNumpadAdd:
      return ScriptListKey::kNew;
    case kF5:
      return ScriptListKey::kReload;
    case kReturn:
      return shift ? ScriptListKey::kRun : ScriptListKey::kEdit;
    default:
      return ScriptListKey::kNone;
  }
}

// Rebuilds the list from the folder, so the files decide which items exist and the selection only
// which of them are checked. A selected name without a file gets no item. While loading_ is set,
// CheckChanged writes no file and ShowScriptDetails does nothing, so a half-filled list is neither
// saved nor shown.
void ScriptPage::LoadScriptList() {
  loading_ = true;
  bool present = false;
  std::vector<std::string> selection = LoadScriptSelection(program_, &present);
  // Names are compared in lower case on both sides, so a selection saved as "Daily" still checks a
  // file named "daily.txt".
  for (std::string& name : selection) name = LowerCase(name);
  items_.clear();
  FileSearch search;
  for (std::string file = search.First(program_.system, program_.values.ScriptsFolder + "*.txt");
       !file.empty(); file = search.Next()) {
    // The pattern also matches folders whose names end in ".txt"; they are no scripts.
    if (search.Current().attributes & kAttrDirectory) continue;
    const std::string name = BaseNameOf(file);
    if (name.empty()) continue;
    const std::string lowered = LowerCase(name);
    bool checked = false;
    for (const std::string& selected : selection) checked = checked || selected == lowered;
    items_.push_back({name, checked});
  }
  // By name, whatever order the file system lists them in.
  std::sort(items_.begin(), items_.end(), [](const ScriptListItem& a, const ScriptListItem& b) {
    return LowerCase(a.name) < LowerCase(b.name);
  });
  // The first item becomes current whichever one was before, and -1 stands for an empty list.
  current_ = items_.empty() ? -1 : 0;
  loading_ = false;
  ShowList();
}

void ScriptPage::ShowScriptDetails(int index) {
  if (loading_) return;
  if (index < 0) index = current_;
  // An index outside the list gives an empty name instead of an early return, so that the details
  // and the count are refreshed when the last item has gone too.
  const std::string name =
      index >= 0 && index < static_cast<int>(items_.size()) ? items_[index].name : std::string();
  if (view_) {
    view_->ShowDetails(ReadScriptHeader(program_, ScriptFilePath(program_, name)));
    int checked = 0;
    // A check mark adds 1 and its absence 0; two marks among three items fill the text with "2"
    // and "3".
    for (const ScriptListItem& item : items_) checked += item.checked;
    view_->ShowSelectionStatus(
        FillInserts(program_.strings.Text("Selected_Items"),
                    {std::to_string(checked), std::to_string(items_.size())}));
  }
}

void ScriptPage::ItemClicked(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  current_ = index;
  ShowScriptDetails(current_);
}

// Only the item and the selection file change here. The count in the status text follows with the
// next ShowScriptDetails.
void ScriptPage::CheckChanged(int index, bool checked) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  items_[index].checked = checked;
  if (!loading_) SaveSelection();
}

// The file is written once, after the last mark is set, and the view is told at the end.
// Unchecking everything writes an empty selection.
void ScriptPage::SelectAll(bool checked) {
  loading_ = true;
  for (ScriptListItem& item : items_) item.checked = checked;
  loading_ = false;
  SaveSelection();
  ShowList();
}

// `name` is a copy: the item it may come from goes before the file does.
bool ScriptPage::RemoveScript(std::string name, int index) {
  const std::string question = ReplaceAll(program_.strings.Text("Script_Remove"), "%1", name);
  if (program_.reporter.ShowMessage(question, kMbYesNo | kMbIconQuestion, {},
                                    program_.reporter.MainWindow()) != kIdYes) {
    return false;
  }
  RemoveItem(index);
  const std::string path = ScriptFilePath(program_, name);
  program_.system.SetAttributes(path, kAttrNormal);
  const int result = program_.system.DeleteFile(path);
  ShowScriptDetails(current_);
  if (result != kOk) program_.reporter.ReportError(result);
  return true;
}

bool ScriptPage::RemoveCurrent() {
  if (current_ < 0) return false;
  return RemoveScript(items_[current_].name, current_);
}

ScriptOutcome ScriptPage::RunCurrent() {
  // With no current item the caller gets a default outcome and no script is run.
  if (current_ < 0) return {};
  return RunScript(program_, items_[current_].name, false);
}

void ScriptPage::Reload() {
  // The list comes first, since loading also chooses the current item whose details are shown
  // next.
  LoadScriptList();
  ShowScriptDetails(current_);
}

std::string ScriptPage::CurrentName() const {
  return current_ >= 0 ? items_[current_].name : std::string();
}

// The new item goes to the end, whatever its name, and takes its sorted place at the next
// LoadScriptList. The current item changes only if there was none. Added to a list of two, it gets
// index 2.
int ScriptPage::AddItem(const std::string& name) {
  items_.push_back({name, false});
  if (current_ < 0) current_ = 0;
  ShowList();
  return static_cast<int>(items_.size()) - 1;
}

void ScriptPage::RemoveItem(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  items_.erase(items_.begin() + index);
  // Keeps the current index inside the list: removing the last of three items while it is current
  // moves it from 2 to 1, and removing the only item gives -1, which means none.
  if (current_ >= static_cast<int>(items_.size())) current_ = static_cast<int>(items_.size()) - 1;
  ShowList();
}

// Saves the names as the list spells them, in list order; LoadScriptList ignores case when it
// matches them again.
void ScriptPage::SaveSelection() {
  std::vector<std::string> checked;
  for (const ScriptListItem& item : items_) {
    if (item.checked) checked.push_back(item.name);
  }
  SaveScriptSelection(program_, checked);
}

void ScriptPage::ShowList() {
  // The page also works without a view, so every change to the list may call this unconditionally.
  if (view_) view_->ShowList(items_, current_);
}

}  // namespace nimbra
