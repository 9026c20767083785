// The "Preview" window's logic.
#include "wash/preview_window.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "app/file_io.h"
#include "app/program.h"
#include "app/startup.h"
#include "app/text.h"
#include "protect/deletion.h"

namespace nimbra {
namespace {

using Kind = PreviewActionKind;

constexpr uint64_t kKilo = 1024;

ui::WindowDesign MakePreviewWindowDesign() {
  using ui::DesignKind;
  using ui::DialogControl;
  constexpr int kWidth = 600;
  constexpr int kHeight = 420;
  constexpr int kInner = kWidth - 2 * ui::kDialogMargin;
  constexpr int kButtonsTop = 388;
  // Room for the longer captions of translations.
  constexpr int kButtonWidth = 110;
  ui::WindowDesign design;
  design.name = "frmPreview";
  design.caption = "Preview";
  design.width = kWidth;
  design.height = kHeight;
  auto& c = design.controls;
  ui::AddDialogHeader(c, kWidth, "What a wash would remove (uncheck what is to stay):");
  c.push_back(DialogControl("lbPreview", -1, DesignKind::kCheckList, {8, 60, kInner, 278}));
  // Two lines: the outcome of the last wash above what is checked now.
  c.push_back(DialogControl("flTotals", -1, DesignKind::kLabel, {8, 342, kInner, 36},
                            "Caption=\nBorder=0\nTextAlign=0\nMultiline=-1\nUseMnemonic=0"));
  c.push_back(DialogControl("flnSep", -1, DesignKind::kLine, {8, 381, kInner, 2}));
  c.push_back(DialogControl("fbHelp", -1, DesignKind::kFlatButton, {8, kButtonsTop + 2, 60, 20},
                            "Caption=&Help\nBorder_Normal=0\nBorder_Over=0\nTextAlign=0"
                            "\nForeColor_Normal=12582912\nMousePointer=99\nMouseIcon=HAND"));
  // Save..., Wash these and Close end at the right margin, 6 pixels apart.
  const char* const buttons[][2] = {{"fbSave", "Caption=&Save..."},
                                    {"fbWash", "Caption=&Wash these"},
                                    {"fbClose", "Caption=Close\nDefaultCancel=-1"}};
  int left = kWidth - ui::kDialogMargin - 3 * kButtonWidth - 2 * 6;
  for (const auto& button : buttons) {
    c.push_back(DialogControl(button[0], -1, DesignKind::kFlatButton,
                              {left, kButtonsTop, kButtonWidth, 24}, button[1]));
    left += kButtonWidth + 6;
  }
  return design;
}

// The string-table key of what an action does.
const char* ActionKey(const PreviewAction& action) {
  switch (action.kind) {
    case Kind::kDeleteFile:
      if (action.link) return "Preview_Link";
      if (action.attributes & kAttrDirectory || action.mode == RecycleBin) return "Preview_Recycle";
      return action.mode == Irrecoverable ? "Preview_Wipe" : "Preview_Delete";
    case Kind::kZeroFile:
      return "Preview_Zero";
    case Kind::kSetAttributes:
      return "Preview_Attributes";
    case Kind::kRemoveFolder:
      return action.link ? "Preview_Link" : "Preview_RemoveFolder";
    case Kind::kCreateFolder:
      return "Preview_MakeFolder";
    case Kind::kMoveFile:
      return "Preview_Move";
    case Kind::kChangeFile:
      return "Preview_Change";
    case Kind::kDeleteValue:
      return "Preview_DeleteValue";
    case Kind::kDeleteKey:
      return "Preview_DeleteKey";
    case Kind::kSetValue:
      return "Preview_SetValue";
    case Kind::kCreateKey:
      return "Preview_MakeKey";
    case Kind::kEmptyClipboard:
      return "Preview_Clipboard";
    case Kind::kDeleteRows:
      return "Preview_Rows";
  }
  return "Preview_Change";
}

// Decides whether an action row shows a size. Folders and links deleted under the file kind show
// none, and neither do registry, attribute or move actions.
bool HasSize(const PreviewAction& action) {
  return (action.kind == Kind::kDeleteFile && !(action.attributes & kAttrDirectory) &&
          !action.link) ||
         action.kind == Kind::kZeroFile;
}

}  // namespace

const ui::WindowDesign& PreviewWindowDesign() {
  static const ui::WindowDesign design = MakePreviewWindowDesign();
  return design;
}

ui::Box PreviewControlPlace(const ui::ControlDesign& control, int width, int height) {
  struct Anchor {
    const char* name;
    bool growWidth, growHeight, followRight, followBottom;
  };
  constexpr Anchor kAnchors[] = {
      {"flHdr", true, false, false, false},   {"lbPreview", true, true, false, false},
      {"flTotals", true, false, false, true}, {"flnSep", true, false, false, true},
      {"fbHelp", false, false, false, true},  {"fbSave", false, false, true, true},
      {"fbWash", false, false, true, true},   {"fbClose", false, false, true, true},
  };
  const ui::WindowDesign& design = PreviewWindowDesign();
  // Growth is measured against the design and never negative, so a smaller client area leaves
  // controls at their designed places. At 700 × 500, dx is 100 and dy is 80: the list becomes 376
  // high, and Close moves 100 right and 80 down.
  const int dx = std::max(0, width - design.width);
  const int dy = std::max(0, height - design.height);
  ui::Box box{control.left, control.top, control.width, control.height};
  // Names tie this table to the design. A control without an entry here keeps its designed box
  // however large the window gets.
  for (const Anchor& anchor : kAnchors) {
    if (!EqualsNoCase(anchor.name, control.name)) continue;
    if (anchor.growWidth) box.width += dx;
    if (anchor.growHeight) box.height += dy;
    if (anchor.followRight) box.left += dx;
    if (anchor.followBottom) box.top += dy;
  }
  return box;
}

std::string PreviewSizeText(const Program& program, uint64_t bytes) {
  // Exact bytes up to 10239; from 10240 on the text switches to whole kilobytes.
  if (bytes < 10 * kKilo) {
    return FillInserts(program.strings.Text("Size_Bytes"), {std::to_string(bytes)});
  }
  // Both larger units round up, so a size is never understated: 10240 bytes give 10 KB and 10241
  // give 11 KB. The last size shown in KB, 10485759 bytes, gives 10240 KB, and one byte more gives
  // 10 MB.
  if (bytes < 10 * kKilo * kKilo) {
    return FillInserts(program.strings.Text("Size_KB"),
                       {std::to_string((bytes + kKilo - 1) / kKilo)});
  }
  const uint64_t mega = kKilo * kKilo;
  return FillInserts(program.strings.Text("Size_MB"), {std::to_string((bytes + mega - 1) / mega)});
}

PreviewWindow::PreviewWindow(Program& program, PreviewWindowView& view, Compute compute, Wash wash)
    : program_(program), view_(view), compute_(std::move(compute)), wash_(std::move(wash)) {}

bool PreviewWindow::Open() {
  // Both flags are tested before either is set, so a refused call changes nothing that belongs to
  // the wash or dialog under way.
  if (program_.wash.WashBusy || program_.ModalDialogOpen) return false;
  open_ = true;
  SetModalDialogOpen(program_, true);
  // Set before the preview is computed and held until Close, so it also covers the washes started
  // from this window.
  program_.wash.WashBusy = true;
  FindPreview();
  return true;
}

void PreviewWindow::FindPreview(const WashPreview* before) {
  view_.EnableWash(false);
  view_.ShowBusy(true);
  busy_ = true;
  preview_ = compute_(program_);
  if (before != nullptr) KeepUncheckedOf(*before);
  busy_ = false;
  view_.ShowBusy(false);
  BuildRows();
  view_.ShowRows(rows_);
  ShowTotals();
}

void PreviewWindow::BuildRows() {
  rows_.clear();
  const std::vector<PreviewItem>& items = preview_.Items();
  for (size_t item = 0; item < items.size(); ++item) {
    // An item without actions gets no rows but still counts in the index. With 2, 0 and 1 actions
    // the rows are header 0, two actions, header 2, one action: five rows, none for item 1.
    if (items[item].actions.empty()) continue;
    rows_.push_back(HeaderRow(item));
    for (size_t action = 0; action < items[item].actions.size(); ++action) {
      rows_.push_back(ActionRow(item, action));
    }
  }
}

PreviewRow PreviewWindow::HeaderRow(size_t item) const {
  const PreviewItem& source = preview_.Items()[item];
  PreviewRow row;
  row.header = true;
  row.item = item;
  row.what = source.group.empty() ? source.item : source.group + ": " + source.item;
  const PreviewCounts counts = WashPreview::CountsOf(source);
  row.detail = CountsText(counts);
  if (counts.files > 0) row.size = PreviewSizeText(program_, counts.bytes);
  const auto checked = std::count_if(source.actions.begin(), source.actions.end(),
                                     [](const PreviewAction& action) { return action.checked; });
  row.checked = static_cast<size_t>(checked) == source.actions.size();
  row.mixed = checked > 0 && !row.checked;
  return row;
}

PreviewRow PreviewWindow::ActionRow(size_t item, size_t index) const {
  const PreviewAction& action = preview_.Items()[item].actions[index];
  PreviewRow row;
  row.item = item;
  row.action = index;
  row.what = program_.strings.Text(ActionKey(action));
  const std::string valueName =
      action.name.empty() ? program_.strings.Text("Preview_Default") : action.name;
  switch (action.kind) {
    case Kind::kDeleteValue:
    case Kind::kSetValue:
      row.detail = action.path + " : " + valueName;
      break;
    case Kind::kMoveFile:
      row.detail = action.path + " -> " + action.name;
      break;
    case Kind::kDeleteRows:
      row.detail = FillInserts(program_.strings.Text("Preview_RowsOf"),
                               {std::to_string(action.rowCount), action.name, action.path});
      break;
    default:
      row.detail = action.path;
      break;
  }
  if (HasSize(action)) row.size = PreviewSizeText(program_, action.size);
  row.checked = action.checked;
  return row;
}

std::string PreviewWindow::CountsText(const PreviewCounts& counts) const {
  const StringTable& strings = program_.strings;
  std::vector<std::string> parts;
  if (counts.files > 0) {
    parts.push_back(
        FillInserts(strings.Text("Preview_Files"),
                    {std::to_string(counts.files), PreviewSizeText(program_, counts.bytes)}));
  }
  if (counts.folders > 0) {
    parts.push_back(FillInserts(strings.Text("Preview_Folders"), {std::to_string(counts.folders)}));
  }
  if (counts.registry > 0) {
    parts.push_back(
        FillInserts(strings.Text("Preview_Registry"), {std::to_string(counts.registry)}));
  }
  if (counts.other > 0) {
    parts.push_back(FillInserts(strings.Text("Preview_Other"), {std::to_string(counts.other)}));
  }
  if (counts.rows > 0) {
    parts.push_back(FillInserts(strings.Text("Preview_RowCount"),
                                {std::to_string(counts.rows), std::to_string(counts.tables)}));
  }
  if (parts.empty()) return strings.Text("Preview_None");
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

std::string PreviewWindow::TotalsText() const {
  if (rows_.empty()) return program_.strings.Text("Preview_Empty");
  size_t entries = 0;
  // Counts all the actions, checked or not, so the line can set what is still checked against the
  // full list.
  for (const PreviewItem& item : preview_.Items()) entries += item.actions.size();
  const PreviewCounts total = preview_.Total();
  return FillInserts(program_.strings.Text("Preview_Total"),
                     {std::to_string(total.Actions()), std::to_string(entries), CountsText(total)});
}

void PreviewWindow::ShowTotals() {
  const std::string totals = TotalsText();
  // The outcome of the last wash and what is checked now are two sentences: a line each.
  view_.ShowTotals(report_.empty() ? totals : report_ + "\n" + totals);
  view_.EnableWash(preview_.Total().Actions() > 0);
}

void PreviewWindow::RefreshItem(size_t item) {
  // An item's rows stand together, its header first.
  size_t first = 0;
  while (first < rows_.size() && !(rows_[first].header && rows_[first].item == item)) ++first;
  // If no header matches, first is already the row count, the loop does not run and the view is
  // told of zero rows.
  size_t end = first;
  for (; end < rows_.size() && rows_[end].item == item; ++end) {
    PreviewRow& row = rows_[end];
    // The header is remade along with the actions, since its mark, counts and size derive from
    // them. The row's action index is read before the row is overwritten, and no row is added or
    // removed, so the view's positions still hold.
    row = row.header ? HeaderRow(item) : ActionRow(item, row.action);
  }
  view_.UpdateRows(rows_, first, end - first);
  ShowTotals();
}

void PreviewWindow::Toggle(size_t row) {
  // Checked here because the row is read on the next line; the busy test is left to SetChecked.
  if (row >= rows_.size()) return;
  SetChecked(row, !rows_[row].checked);
}

void PreviewWindow::SetChecked(size_t row, bool checked) {
  if (busy_ || row >= rows_.size()) return;
  const PreviewRow& target = rows_[row];
  // Marks are changed in the preview, which is what gets washed and saved. The rows are only a
  // copy, brought into line by RefreshItem.
  std::vector<PreviewAction>& actions = preview_.Items()[target.item].actions;
  if (target.header) {
    for (PreviewAction& action : actions) action.checked = checked;
  } else {
    actions[target.action].checked = checked;
  }
  RefreshItem(target.item);
}

void PreviewWindow::WashThese() {
  if (busy_ || !open_ || preview_.Total().Actions() == 0) return;
  view_.EnableWash(false);
  view_.ShowBusy(true);
  busy_ = true;
  const ListWashReport report = wash_(program_, preview_);
  busy_ = false;
  report_ = FillInserts(
      program_.strings.Text("Preview_Report"),
      {std::to_string(report.done), std::to_string(report.skipped), std::to_string(report.failed)});
  if (report.aborted) report_ = program_.strings.Text("Wash_Aborted") + ". " + report_;
  // What is left for a wash now, with the outcome of this one above it.
  const WashPreview before = preview_;
  FindPreview(&before);
}

void PreviewWindow::KeepUncheckedOf(const WashPreview& before) {
  // An entry is the same one when its item and what it does to which path are.
  using Key = std::tuple<std::string, std::string, int, std::string, std::string>;
  const auto key = [](const PreviewItem& item, const PreviewAction& action) {
    return Key{item.group, item.item, static_cast<int>(action.kind), LowerCase(action.path),
               LowerCase(action.name)};
  };
  std::set<Key> unchecked;
  for (const PreviewItem& item : before.Items()) {
    for (const PreviewAction& action : item.actions) {
      if (!action.checked) unchecked.insert(key(item, action));
    }
  }
  if (unchecked.empty()) return;
  for (PreviewItem& item : preview_.Items()) {
    for (PreviewAction& action : item.actions) {
      if (unchecked.count(key(item, action)) != 0) action.checked = false;
    }
  }
}

bool PreviewWindow::Save() {
  if (busy_) return false;
  std::string path;
  const intptr_t owner = view_.Window();
  if (!program_.system.ChooseFile(owner, System::kChooseForSaving,
                                  program_.strings.Text("Preview_Save"),
                                  program_.strings.Text("Preview_SaveFilter"), &path) ||
      path.empty()) {
    return false;
  }
  uint32_t attributes = 0;
  if (program_.system.GetAttributes(path, &attributes) == kOk &&
      program_.reporter.ShowMessage(FillInserts(program_.strings.Text("File_Exists"), {path}),
                                    kMbYesNo | kMbIconQuestion, {}, owner) != kIdYes) {
    return false;
  }
  // The rows are read now, as they are at the time of saving.
  WashPreview list = preview_;
  const std::vector<std::string> unread = GatherListedRows(program_, &list);
  const int result = WriteFileAtomically(program_.system, path, list.ToText());
  if (result != kOk) {
    program_.reporter.ReportError(result, {}, path, false, owner);
    return false;
  }
  if (!unread.empty()) {
    std::string tables;
    for (const std::string& table : unread) tables += (tables.empty() ? "" : "\r\n") + table;
    program_.reporter.ShowMessage(
        FillInserts(program_.strings.Text("Preview_RowsUnread"), {tables}), kMbOk | kMbIconWarning,
        {}, owner);
  }
  return true;
}

void PreviewWindow::Close() {
  // A second call, or one without a successful Open, stops here and so cannot clear flags that
  // another dialog or wash has set.
  if (busy_ || !open_) return;
  // Cleared before the view closes, so a Close call coming back from the view returns at once.
  // Members are still used after view_.Close(), so the view must not destroy this object inside
  // that call.
  open_ = false;
  view_.Close();
  program_.wash.WashBusy = false;
  SetModalDialogOpen(program_, false);
}

}  // namespace nimbra
