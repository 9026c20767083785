// The "Preview" window's logic: what a wash would do, as rows grouped by item with their counts
// and sizes, check marks the user takes off single entries or whole items, the totals of what
// stays checked, and the wash of exactly the checked list. The window only shows and forwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/window_design.h"
#include "wash/wash_preview.h"

namespace nimbra {

class Program;

// One line of the list: an item's header or one of its actions.
struct PreviewRow {
  bool header = false;
  size_t item = 0;
  size_t action = 0;     // the action within its item (actions only)
  std::string what;      // header: "Group: Item"; action: what is done ("delete", "remove key")
  std::string detail;    // header: the counts of its checked actions; action: the path
  std::string size;      // a file's size, an item's bytes; empty when there are none
  bool checked = false;  // a header is checked while every action of its item is
  bool mixed = false;    // a header whose item has checked and unchecked actions
};

// The window as the model sees it.
class PreviewWindowView {
 public:
  virtual ~PreviewWindowView() = default;
  // While the preview is found: the busy cursor and the working text in place of the totals.
  virtual void ShowBusy(bool busy) = 0;
  virtual void ShowRows(const std::vector<PreviewRow>& rows) = 0;
  // Only the check marks and the texts of `count` rows from `first`, which already show.
  virtual void UpdateRows(const std::vector<PreviewRow>& rows, size_t first, size_t count) = 0;
  virtual void ShowTotals(const std::string& text) = 0;
  virtual void EnableWash(bool enabled) = 0;
  virtual intptr_t Window() = 0;
  virtual void Close() = 0;
};

// The "Preview" window as designed.
const ui::WindowDesign& PreviewWindowDesign();

// Where a control of the window goes in a client area of `width` × `height` design pixels (at
// least the design's size): the list takes what the window grows by; the totals, the line and the
// buttons keep to the bottom, the buttons on the right to the right.
ui::Box PreviewControlPlace(const ui::ControlDesign& control, int width, int height);

// A size as the list shows it: bytes below 10 KB, then KB, then MB.
std::string PreviewSizeText(const Program& program, uint64_t bytes);

class PreviewWindow {
 public:
  using Compute = std::function<WashPreview(Program&)>;
  using Wash = std::function<ListWashReport(Program&, const WashPreview&)>;

  PreviewWindow(Program& program, PreviewWindowView& view, Compute compute = PreviewWash,
                Wash wash = WashFromList);

  // Opening: the modal flag and the wash's busy flag (no wash starts meanwhile), then the
  // preview. False when a wash or another dialog is already under way: nothing opens.
  bool Open();
  // Every action of the row's item when it is a header (on unless all are on already), else the
  // one action.
  void Toggle(size_t row);
  void SetChecked(size_t row, bool checked);
  // "Wash these": the list with its check marks goes to the wash, whose report stays in the
  // totals line above the preview found again afterwards, where what the user had unchecked
  // stays unchecked. Nothing else is done meanwhile.
  void WashThese();
  // "Save...": the checked list in its saved form, to a file the user picks; false when
  // nothing was written.
  bool Save();
  void Close();

  const std::vector<PreviewRow>& Rows() const { return rows_; }
  const WashPreview& Preview() const { return preview_; }
  std::string TotalsText() const;
  const std::string& ReportText() const { return report_; }

 private:
  // `before`: the list shown until now, whose unchecked entries stay unchecked.
  void FindPreview(const WashPreview* before = nullptr);
  // The user's unchecked entries of the list before, unchecked again where the new one has them.
  void KeepUncheckedOf(const WashPreview& before);
  void BuildRows();
  // The rows of one item, after its check marks changed.
  void RefreshItem(size_t item);
  void ShowTotals();
  PreviewRow HeaderRow(size_t item) const;
  PreviewRow ActionRow(size_t item, size_t action) const;
  std::string CountsText(const PreviewCounts& counts) const;

  Program& program_;
  PreviewWindowView& view_;
  Compute compute_;
  Wash wash_;
  WashPreview preview_;
  std::vector<PreviewRow> rows_;
  std::string report_;
  bool open_ = false;
  // While the preview is found or the list washed: the window may still answer meanwhile, and
  // what it asks then (close, wash again, check marks, save) is ignored.
  bool busy_ = false;
};

}  // namespace nimbra
