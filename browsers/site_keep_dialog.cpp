// The "Keep sites" dialog's logic.
#include "browsers/site_keep_dialog.h"

#include <algorithm>

#include "app/program.h"
#include "app/startup.h"
#include "app/text.h"
#include "browsers/cookie_sites.h"

namespace nimbra {
namespace {

ui::WindowDesign MakeDesign() {
  using ui::DesignKind;
  using ui::DialogControl;
  constexpr int kWidth = 470;
  ui::WindowDesign design;
  design.name = "frmSiteKeep";
  design.caption = "Keep sites";
  design.width = kWidth;
  design.height = 380;
  auto& c = design.controls;
  ui::AddDialogHeader(c, kWidth, "Check the sites whose cookies are kept in every browser:");
  c.push_back(DialogControl("fhSites", -1, DesignKind::kHeader, {8, 62, kWidth - 16, 18},
                            "Caption=Sites with cookies:"));
  c.push_back(DialogControl("lbSites", -1, DesignKind::kCheckList, {16, 86, 280, 250}));
  c.push_back(DialogControl("flStatus", -1, DesignKind::kLabel, {306, 86, 148, 34},
                            "Caption=\nBorder=0\nTextAlign=0"));
  c.push_back(DialogControl("fbSelAll", -1, DesignKind::kFlatButton, {336, 286, 118, 22},
                            "Caption=Select &all"));
  c.push_back(DialogControl("fbDeselect", -1, DesignKind::kFlatButton, {336, 314, 118, 22},
                            "Caption=&Deselect all"));
  ui::AddDialogButtons(c, kWidth, 348);
  return design;
}

}  // namespace

std::string SiteKeepItemText(const SiteKeepItem& item) {
  return item.browsers.empty() ? item.site : item.site + " (" + item.browsers + ")";
}

const ui::WindowDesign& SiteKeepDialogDesign() {
  static const ui::WindowDesign design = MakeDesign();
  return design;
}

SiteKeepDialog::SiteKeepDialog(Program& program, SiteKeepDialogView& view)
    : program_(program), view_(view) {}

void SiteKeepDialog::Open() {
  SetModalDialogOpen(program_, true);
  open_ = true;
  // An unreadable list shows nothing checked; OK then leaves the file as it is.
  keepListRead_ = LoadSiteKeepList(program_, &keepList_);
  items_.clear();
  for (const CookieSite& site : ListCookieSites(program_)) {
    SiteKeepItem item{site.site, {}, keepList_.Keeps(site.site)};
    for (const std::string& browser : site.browsers) {
      item.browsers += (item.browsers.empty() ? "" : ", ") + browser;
    }
    items_.push_back(item);
  }
  // Kept sites without cookies now stay in view, so that they can be taken off.
  for (const std::string& kept : keepList_.sites) {
    const bool listed =
        std::any_of(items_.begin(), items_.end(),
                    [&kept](const SiteKeepItem& item) { return item.site == kept; });
    if (!listed) items_.push_back({kept, {}, true});
  }
  std::sort(items_.begin(), items_.end(),
            [](const SiteKeepItem& a, const SiteKeepItem& b) { return a.site < b.site; });
  view_.ShowItems(items_);
  view_.ShowStatus(StatusText());
}

void SiteKeepDialog::SetChecked(int index, bool checked) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  const std::string site = items_[static_cast<size_t>(index)].site;
  const SiteKeepList clicked{{site}};
  // The marks show what the saved list keeps: a site kept keeps its subdomains, and a subdomain
  // can stay only when the sites above it go.
  bool others = false;
  for (SiteKeepItem& item : items_) {
    const bool below = clicked.Keeps(item.site);
    const bool above = SiteKeepList{{item.site}}.Keeps(site);
    if (!(below || (above && !checked)) || item.checked == checked) continue;
    item.checked = checked;
    others = others || item.site != site;
  }
  if (others) view_.ShowItems(items_);
  view_.ShowStatus(StatusText());
}

void SiteKeepDialog::CheckEvery(bool checked) {
  for (SiteKeepItem& item : items_) item.checked = checked;
  view_.ShowItems(items_);
  view_.ShowStatus(StatusText());
}

std::string SiteKeepDialog::StatusText() const {
  const auto checked = std::count_if(items_.begin(), items_.end(),
                                     [](const SiteKeepItem& item) { return item.checked; });
  return FillInserts(program_.strings.Text("Selected_Items"),
                     {std::to_string(checked), std::to_string(items_.size())});
}

void SiteKeepDialog::Ok() {
  if (keepListRead_ != kOk) {
    // The checks were made without the kept sites: saving them would throw the list away.
    program_.reporter.ReportReadError(keepListRead_, SiteKeepListFile(program_), false,
                                      view_.Window());
    Finish();
    return;
  }
  SiteKeepList kept = keepList_;
  for (const SiteKeepItem& item : items_) {
    if (item.checked) continue;
    kept.sites.erase(std::remove_if(kept.sites.begin(), kept.sites.end(),
                                    [&item](const std::string& entry) {
                                      return SiteKeepList{{entry}}.Keeps(item.site);
                                    }),
                     kept.sites.end());
  }
  for (const SiteKeepItem& item : items_) {
    if (item.checked && !kept.Keeps(item.site)) kept.Add(item.site);
  }
  const int saved = SaveSiteKeepList(program_, kept);
  if (saved != kOk) {
    program_.reporter.ReportError(saved, {}, SiteKeepListFile(program_), false, view_.Window());
    return;
  }
  keepList_ = kept;
  Finish();
}

void SiteKeepDialog::Cancel() { Finish(); }

void SiteKeepDialog::Finish() {
  if (!open_) return;
  open_ = false;
  view_.Close();
  SetModalDialogOpen(program_, false);
}

}  // namespace nimbra
