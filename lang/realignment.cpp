// Re-alignment of the main window's pages after a language change.
#include "lang/realignment.h"

#include <algorithm>

namespace nimbra {
namespace {

// Both ends are included: `Range("lblOpt", 6, 8)` gives elements 6, 7 and 8.
std::vector<ControlId> Range(const char* name, int first, int last) {
  std::vector<ControlId> ids;
  for (int i = first; i <= last; ++i) ids.push_back(ControlId{name, i});
  return ids;
}

ControlId One(const char* name) { return ControlId{name, -1}; }
ControlId Element(const char* name, int index) { return ControlId{name, index}; }

std::vector<AlignmentRule> BuildRules() {
  std::vector<ControlId> crypt = Range("txtCrFile", 0, 1);
  crypt.push_back(One("chCrDelSrc"));
  return {
      {{Element("lblOpt", 9)}, 5, {One("txtAutClDelay")}},
      {{Element("lblOpt", 0)}, 7, {One("cmbLang")}},
      {{One("cmbLang"), Element("lblOpt", 1)}, 7, {One("fbRefreshLang"), One("fbPassw")}},
      {{Element("lblOpt", 2)}, 5, {One("txtLockAlpha")}},
      {Range("lblOpt", 6, 8), 7, Range("cmbOptDel", 0, 2)},
      {Range("lblOpt", 3, 5), 7, {One("picOptkeys")}},
      {Range("lblWipe", 2, 3), 7, Range("fpWipe", 0, 1)},
      {Range("lblWipe", 0, 1), 7, Range("txtWipe", 0, 1)},
      {Range("lblGen", 0, 1), 5, Range("txtIESetting", 0, 1)},
      {Range("lblGen", 2, 7), 5, Range("txtIEPath", 0, 5)},
      {Range("lblGen", 11, 12), 7, crypt},
      {Range("lblGen", 13, 14), 7, Range("txtCrPass", 0, 1)},
      {{Element("txtCrPass", 0)}, 7, {Element("lblGen", 15)}},
      {Range("lblGen", 16, 18), 7, Range("txtAutDetVal", 0, 2)},
      {Range("lblGen", 8, 10), 5, Range("flScrDet", 0, 2)},
      // Deselect all follows Select all once a translation has widened it.
      {{One("fbScrSelAll")}, 5, {One("fbScrSel0")}},
      {{One("fbAutSelAll")}, 5, {One("fbAutDeselect")}},
  };
}

LocalisedControl* Lookup(LocalisedWindow& window, const ControlId& id) {
  return id.index < 0 ? window.Find(id.name) : window.FindElement(id.name, id.index);
}

}  // namespace

const std::vector<AlignmentRule>& ReAlignmentRules() {
  static const std::vector<AlignmentRule> rules = BuildRules();
  return rules;
}

// For references (100, 900) and (100, 1200), a gap of 7 pixels and 15 twips per pixel, the widest
// edge is 1300 and the result 1300 + 105 = 1405. Without references `*left` is not written.
bool AlignedLeft(const std::vector<Span>& references, int gapPixels, int twipsPerPixelX,
                 int* left) {
  if (references.empty()) return false;
  // Starts from a real edge instead of 0, so the result is also right when all the edges are
  // negative.
  int edge = references.front().left + references.front().width;
  for (const Span& span : references) edge = std::max(edge, span.left + span.width);
  *left = edge + gapPixels * twipsPerPixelX;
  return true;
}

const std::vector<ControlId>& FittedButtons() {
  static const std::vector<ControlId> buttons = {
      One("fbEncrypt"), One("fbDecrypt"),   One("fbWipe"),        One("fbIEApply"),
      One("fbIEReset"), One("fbAutApply"),  One("fbAutReset"),    One("fbScrSelAll"),
      One("fbScrSel0"), One("fbAutSelAll"), One("fbAutDeselect"), One("fbRefreshLang"),
      One("fbPassw"),   One("fbWipeFree"),  One("fbKeepSites"),
  };
  return buttons;
}

void ReAlignPages(LocalisedWindow& window, int twipsPerPixelX) {
  for (const ControlId& id : FittedButtons()) {
    LocalisedControl* button = Lookup(window, id);
    Span span;
    int needed = 0;
    if (button != nullptr && button->Span(&span.left, &span.width) &&
        button->CaptionWidth(&needed) && needed > span.width) {
      button->SetWidth(needed);
    }
  }
  for (const AlignmentRule& rule : ReAlignmentRules()) {
    std::vector<Span> spans;
    for (const ControlId& id : rule.references) {
      Span span;
      LocalisedControl* control = Lookup(window, id);
      if (control == nullptr || !control->Span(&span.left, &span.width)) continue;
      int needed = 0;
      if (control->CaptionWidth(&needed) && needed > span.width && control->SetWidth(needed)) {
        span.width = needed;
      }
      spans.push_back(span);
    }
    int left = 0;
    if (!AlignedLeft(spans, rule.gapPixels, twipsPerPixelX, &left)) continue;
    for (const ControlId& id : rule.aligned) {
      if (LocalisedControl* control = Lookup(window, id)) control->SetLeft(left);
    }
  }
}

}  // namespace nimbra
