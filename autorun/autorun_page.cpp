// The Autorun Manager page's design, layout and the work behind its controls.
#include "autorun/autorun_page.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "app/program.h"

namespace nimbra {
namespace {

// Lays out the Autorun page and turns the events of its controls into calls on the manager, then
// shows the manager's list model in the view. The model is the shared state: handlers change it or
// have the manager change it, and redraw from it afterwards. Two of its flags guard against events
// the program causes itself: loading makes clicks and check changes be ignored, and filling keeps
// freshly shown details from enabling Apply.
constexpr int kReturn = 0x0D;
constexpr int kDelete = 0x2E;
constexpr int kNumpadAdd = 0x6B;
constexpr int kF5 = 0x74;
// The file-open dialog's flag that the chosen file must exist (OFN_FILEMUSTEXIST).
constexpr uint32_t kChooseMustExist = 0x1000;

constexpr int kFieldLeft = 110;
constexpr int kButtonWidth = 85;

ui::WindowDesign MakeDesign() {
  using ui::DesignKind;
  ui::WindowDesign design;
  design.name = "frmMain";
  auto& c = design.controls;
  const auto button = [&c](const char* name, int index, const ui::Box& box, const char* caption) {
    c.push_back(ui::PageControl(name, index, DesignKind::kFlatButton, box,
                                std::string("Caption=") + caption));
  };
  c.push_back(ui::PageControl("fhAutorun", 0, DesignKind::kHeader, {5, 6, 520, 18},
                              "Caption=Programs in autorun:"));
  c.push_back(ui::PageControl("lbAutorun", -1, DesignKind::kCheckList, {14, 30, 406, 86}));
  button("fbAutAdd", -1, {435, 30, kButtonWidth, 22}, "Add...");
  button("fbAutRemove", -1, {435, 57, kButtonWidth, 22}, "Remove");
  button("fbAutReread", -1, {435, 84, kButtonWidth, 22}, "Reload");
  button("fbAutSelAll", -1, {14, kAutorunAnchoredTop, kButtonWidth, 22}, "Select all");
  button("fbAutDeselect", -1, {104, kAutorunAnchoredTop, kButtonWidth, 22}, "Deselect all");
  c.push_back(
      ui::PageControl("flAutStat", -1, DesignKind::kLabel, {220, kAutorunAnchoredTop + 3, 200, 16},
                      "Caption=0 of 0 items selected\nBorder=0\nTextAlign=2\nMultiline=-1"));
  c.push_back(
      ui::PageControl("fhAutorun", 1, DesignKind::kHeader, {5, 151, 520, 18}, "Caption=Details:"));
  const char* const labels[] = {"Name:", "Command line:", "Location:"};
  for (int i = 0; i < static_cast<int>(std::size(labels)); ++i) {
    const int top = 183 + 25 * i;
    c.push_back(ui::PageControl("lblGen", 16 + i, DesignKind::kLabel,
                                {14, top + 3, kFieldLeft - 16, 16},
                                std::string("Caption=") + labels[i] + "\nBorder=0\nTextAlign=0"));
    c.push_back(ui::PageControl("txtAutDetVal", i, DesignKind::kTextBox,
                                {kFieldLeft, top, i == 1 ? 345 : 410, 20},
                                i == 2 ? "Locked=-1" : ""));
    if (i == 1) button("fbBrowse", 2, {460, top, 60, 20}, "...");
  }
  button("fbAutApply", -1, {360, 262, 75, 22}, "Apply");
  button("fbAutReset", -1, {445, 262, 75, 22}, "Reset");
  return design;
}

}  // namespace

const ui::WindowDesign& AutorunPageDesign() {
  // Built on the first call and kept, so the returned reference stays valid for the rest of the
  // run.
  static const ui::WindowDesign design = MakeDesign();
  return design;
}

void ArrangeAutorunPage(ui::PageArrangement& arrangement) {
  const ui::PageMetrics& metrics = arrangement.metrics();
  arrangement.RightAlign("fbBrowse", 2);
  arrangement.RightAlign("fbAutAdd");
  ui::Box& command = arrangement.At("txtAutDetVal", 1);
  command.width = arrangement.At("fbBrowse", 2).left - command.left - 5;
  arrangement.Stretch("txtAutDetVal", 0);
  arrangement.Stretch("txtAutDetVal", 2);
  arrangement.StretchArray("fhAutorun");
  const int buttonsLeft = arrangement.At("fbAutAdd").left;
  arrangement.At("fbAutRemove").left = buttonsLeft;
  arrangement.At("fbAutReread").left = buttonsLeft;
  ui::Box& list = arrangement.At("lbAutorun");
  list.width = metrics.width - list.left - arrangement.At("fbAutAdd").width - metrics.Margin() - 10;
  arrangement.RightAlign("fbAutReset");
  ui::Box& apply = arrangement.At("fbAutApply");
  apply.left = arrangement.At("fbAutReset").left - apply.width - 5;
  // The counter ends with the list, and gives way to Deselect all on a narrow page.
  ui::Box& counter = arrangement.At("flAutStat");
  const ui::Box& deselect = arrangement.At("fbAutDeselect");
  const int listRight = list.left + list.width;
  counter.left = std::max(listRight - counter.width, deselect.left + deselect.width + 5);
  counter.width = std::max(listRight - counter.left, 0);
  // Too narrow there for its caption on one line, it takes two, level with the buttons' tops.
  const int oneLine = counter.height;
  arrangement.FitHeight("flAutStat");
  if (counter.height > oneLine) counter.top = deselect.top;

  // A page too low for its design scrolls, with every control at its design place.
  if (metrics.height < arrangement.Pixels(kAutorunPageHeight)) return;
  const int grown = metrics.height - arrangement.Pixels(kAutorunPageHeight);
  list.height += grown;
  for (const ui::Placement& placement : arrangement.All()) {
    ui::Box& box = arrangement.At(placement.name, placement.index);
    if (box.top >= arrangement.Pixels(kAutorunAnchoredTop)) box.top += grown;
  }
}

AutorunKey AutorunListKeyAction(int virtualKey) {
  switch (virtualKey) {
    case kDelete:
      return AutorunKey::kRemove;
    case kNumpadAdd:
      return AutorunKey::kAdd;
    case kF5:
      return AutorunKey::kReload;
    default:
      return AutorunKey::kNone;
  }
}

// F5 differs by focus: in a field it puts the details back, in the list it reads the entries
// again.
AutorunKey AutorunFieldKeyAction(int virtualKey) {
  switch (virtualKey) {
    case kReturn:
      return AutorunKey::kApply;
    case kF5:
      return AutorunKey::kReset;
    default:
      return AutorunKey::kNone;
  }
}

std::string ChooseAutorunProgram(Program& program, intptr_t owner, const std::string& commandLine) {
  const std::string chosen =
      program.choosers.ChooseFile(owner, kChooseMustExist, program.strings.Text("Browse_Folder"),
                                  program.strings.Text("Browse_AutorunFilter"), commandLine);
  if (program.choosers.DialogCancelled() || chosen.empty()) return std::string();
  // The chosen path is quoted when it contains a blank, and arguments from the old command line
  // are not carried over.
  return LinkCommandLine(chosen, std::string());
}

AutorunPage::AutorunPage(Program& program, AutorunManager& manager, AutorunPageView& view)
    : program_(program), manager_(manager), view_(view) {
  // The callback holds the address of this page, so the manager must not call it after the page is
  // gone. A second page on the same manager would take the callback over.
  manager_.fitExtent = [this] { view_.FitExtent(); };
}

void AutorunPage::Load() {
  manager_.LoadAutorunList();
  ShowAll();
}

void AutorunPage::Relabel() {
  manager_.SetAutorunTexts();
  Load();
}

void AutorunPage::ShowAll() {
  view_.ShowList(manager_.List());
  ShowCurrentDetails();
  view_.FitExtent();
}

void AutorunPage::ShowCurrentDetails() {
  AutorunListModel& list = manager_.List();
  // Raised before the view is filled, because setting the boxes can raise change events, which
  // DetailChanged then ignores. With no current item the index is -1 and the manager fills in the
  // details for none.
  list.filling = true;
  list.applyEnabled = false;
  manager_.ShowAutorunDetails(list.ListIndex());
  view_.ShowDetails(list.details);
  list.filling = false;
  view_.EnableApply(false);
}

void AutorunPage::ItemClicked(int index) {
  AutorunListModel& list = manager_.List();
  if (list.loading || !list.Valid(index)) return;
  list.SetListIndex(index);
  ShowCurrentDetails();
}

void AutorunPage::CheckChanged(int index, bool checked) {
  AutorunListModel& list = manager_.List();
  if (list.loading || program_.localisation.Localising || !list.Valid(index)) return;
  // An event that only repeats the mark the model already has must not move the entry again.
  if (list.Item(index).checked == checked) return;
  // The new mark has to be in the model before the call, since the manager is given only the index
  // and works from the item.
  list.Item(index).checked = checked;
  // A failed move reads the list again, with the entry where it stayed.
  manager_.ToggleAutorunItem(index);
  // A reloaded list may be shorter, and SetListIndex keeps the index within it: 7 in a list of
  // five items becomes 4.
  list.SetListIndex(index);
  view_.ShowList(list);
  ShowCurrentDetails();
}

void AutorunPage::SetEveryCheck(bool checked) {
  AutorunListModel& list = manager_.List();
  // The entries to change, by name and place: a move that fails reads the list again, in an
  // order of its own, so positions taken before it would name other entries.
  std::vector<std::pair<std::string, int>> entries;
  for (const AutorunItem& item : list.Items()) {
    if (item.checked != checked) entries.emplace_back(item.text, item.location);
  }
  for (const auto& [name, location] : entries) {
    for (const int index : list.Find(name)) {
      if (list.Item(index).location != location || list.Item(index).checked == checked) continue;
      list.Item(index).checked = checked;
      manager_.ToggleAutorunItem(index);
      break;
    }
  }
  Load();
}

void AutorunPage::DetailChanged() {
  AutorunListModel& list = manager_.List();
  // Only the first change after a fill gets through; Apply then stays enabled until the details
  // are filled again.
  if (list.filling || list.applyEnabled) return;
  list.applyEnabled = true;
  view_.EnableApply(true);
}

bool AutorunPage::FieldKey(int virtualKey, const std::string& name,
                           const std::string& commandLine) {
  manager_.List().filling = false;
  switch (AutorunFieldKeyAction(virtualKey)) {
    case AutorunKey::kApply:
      // Return with nothing to apply is reported as not handled, leaving the key to the caller.
      if (!manager_.List().applyEnabled) return false;
      Apply(name, commandLine);
      return true;
    case AutorunKey::kReset:
      Reset();
      return true;
    default:
      return false;
  }
}

bool AutorunPage::Apply(const std::string& name, const std::string& commandLine) {
  AutorunListModel& list = manager_.List();
  const int index = list.ListIndex();
  if (!list.Valid(index)) return false;
  // A copy, not a reference: the edit can reload the list, which would destroy the item while its
  // name is still in use as an argument.
  const AutorunItem item = list.Item(index);
  if (!manager_.ApplyAutorunEdit(item.text, item.location, name, commandLine)) {
    // The typed values stay for the user to correct; the list shows where the entries are.
    view_.ShowList(list);
    return false;
  }
  // Also fills the details from the model again, which disables Apply.
  ShowAll();
  return true;
}

// Drops typed changes by filling the details again from the current item; the list itself is not
// read again.
void AutorunPage::Reset() { ShowCurrentDetails(); }

void AutorunPage::RemoveCurrent() {
  AutorunListModel& list = manager_.List();
  const int index = list.ListIndex();
  if (!list.Valid(index)) return;
  // A declined question and a reported error both leave the view as it was.
  if (manager_.RemoveAutorunItem(index, list.Item(index).text) == kOk) ShowAll();
}

std::string AutorunPage::BrowseCommandLine(const std::string& commandLine) {
  // Cleared so that putting the returned text into its box counts as a change by the user and can
  // enable Apply.
  manager_.List().filling = false;
  const std::string chosen = ChooseAutorunProgram(program_, view_.OwnerWindow(), commandLine);
  // A cancelled dialog hands back the text it was given, so the caller can store the result either
  // way.
  return chosen.empty() ? commandLine : chosen;
}

// Adding an entry has already reloaded the model, so it only needs showing.
void AutorunPage::Added() { ShowAll(); }

}  // namespace nimbra
