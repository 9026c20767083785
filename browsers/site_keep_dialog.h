// The "Keep sites" dialog's logic: every site that has cookies in any browser, a check mark on
// those the keep list keeps, and the one keep list of sites they become. The window only shows
// the model and forwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "browsers/site_keep_list.h"
#include "ui/check_list_dialog.h"
#include "ui/window_design.h"

namespace nimbra {

class Program;

struct SiteKeepItem {
  std::string site;      // normal form
  std::string browsers;  // "Google Chrome, Firefox"; empty for a kept site without cookies now
  bool checked = false;
};

// What the list shows of an item: "example.com (Google Chrome, Firefox)".
std::string SiteKeepItemText(const SiteKeepItem& item);

class SiteKeepDialogView {
 public:
  virtual ~SiteKeepDialogView() = default;
  virtual void ShowItems(const std::vector<SiteKeepItem>& items) = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  virtual void Close() = 0;
  // The dialog's window, which owns the error it reports.
  virtual intptr_t Window() = 0;
};

const ui::WindowDesign& SiteKeepDialogDesign();

class SiteKeepDialog : public ui::CheckListDialogModel {
 public:
  SiteKeepDialog(Program& program, SiteKeepDialogView& view);

  // Opening: the modal flag, the keep list, the sites of every cookie store.
  void Open() override;
  // The user checked or unchecked an item. Checking a site checks its subdomains (the list keeps
  // them with it); unchecking one unchecks them and the sites above it, which would keep it.
  void SetChecked(int index, bool checked) override;
  void SelectAll() override { CheckEvery(true); }
  void DeselectAll() override { CheckEvery(false); }
  // OK: the check marks become the keep list, saved, and the dialog closes: an unchecked site
  // takes off every entry that kept it, a checked one not yet kept is added. A list that cannot
  // be saved is reported and the dialog stays open; one that could not be read is reported and
  // left as it is.
  void Ok() override;
  // Cancel (and every other way of closing): the file is left as it was.
  void Cancel() override;

  const std::vector<SiteKeepItem>& Items() const { return items_; }
  std::string StatusText() const;

 private:
  void CheckEvery(bool checked);
  void Finish();

  Program& program_;
  SiteKeepDialogView& view_;
  SiteKeepList keepList_;
  int keepListRead_ = 0;
  std::vector<SiteKeepItem> items_;
  bool open_ = false;
};

}  // namespace nimbra
