// The wash window's design and its closing after a run.
#include "wash/wash_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace nimbra {
namespace {

ui::WindowDesign MakeWashWindowDesign() {
  using ui::DesignKind;
  using ui::DialogControl;
  constexpr int kWidth = 440;
  constexpr int kInner = kWidth - 2 * ui::kDialogMargin;
  ui::WindowDesign design;
  design.name = "frmWash";
  design.caption = "Washing...";
  design.width = kWidth;
  design.height = 308;
  auto& c = design.controls;
  ui::AddDialogHeader(c, kWidth, "Washing the computer...");
  c.push_back(DialogControl("lbWash", -1, DesignKind::kListBox, {8, 60, kInner, 164}));
  c.push_back(DialogControl("lblWash", -1, DesignKind::kLabel, {8, 230, kInner, 16},
                            "Caption=\nBorder=0\nTextAlign=0\nUseMnemonic=0"));
  c.push_back(DialogControl("lblStop", -1, DesignKind::kLabel, {8, 248, kInner, 16},
                            "Caption=\nBorder=0\nTextAlign=0"));
  c.push_back(DialogControl("flnSep", -1, DesignKind::kLine, {8, 268, kInner, 2}));
  // Every key goes to Close: Enter and Esc both press it.
  c.push_back(DialogControl("fbClose", -1, DesignKind::kFlatButton,
                            {kWidth - ui::kDialogMargin - 78, 276, 78, 24},
                            "Caption=Close\nDefaultOK=-1\nDefaultCancel=-1"));
  return design;
}

}  // namespace

const ui::WindowDesign& WashWindowDesign() {
  static const ui::WindowDesign design = MakeWashWindowDesign();
  return design;
}

uint32_t AutoCloseWait(const Settings& settings, bool forced) {
  if (!settings.WashAutoClose && !forced) return 0;
  const char* text = settings.WashAutoCloseDelay.c_str();
  char* end = nullptr;
  const double delay = std::strtod(text, &end);
  if (end == text || !std::isfinite(delay) || delay <= 0) return 0;
  return static_cast<uint32_t>(std::min(std::lround(delay), 0x7FFFFFFFL));
}

}  // namespace nimbra
