// Tips of the day.
#include "lang/tips.h"

#include "app/text.h"
#include "lang/language_file.h"

namespace nimbra {
namespace {

// Picks the next tip from an INI file, steps through that file and remembers where the user
// stopped. ShowTips drives it: ChooseTip fills a selection, the dialog callback steps from there
// through TipDialog, and SaveLastTip writes the final number. Reads and writes share the program's
// one profile object, so the file and section selected last decide where they go.
int ReadTotal(Program& program, const std::string& file) {
  program.profile.SelectProfile(file, "Info");
  return program.profile.ReadInt("Total", 0);
}

}  // namespace

bool ChooseTip(Program& program, TipSelection* selection) {
  std::string file = program.localisation.TipsFolder + kTipsFile;
  int total = ReadTotal(program, file);
  if (total <= 0) {
    file = MainHelpFolder(program) + kTipsFile;
    total = ReadTotal(program, file);
  }
  if (total <= 0) {
    program.reporter.ReportError(-18);
    return false;
  }
  const int last = program.profile.ReadInt("Last", 0);
  // A "Last" below 0 (edited by hand) would name no tip; start again at the first one.
  const int next = last + 1;
  *selection = TipSelection{file, next > total || next < 1 ? 1 : next, total};
  return true;
}

// Passing an end lands on the opposite end and carries no remainder: of 5 tips, 5 and +1 gives 1,
// and 1 and -1 gives 5. A step of 0 leaves a number within 1 to total unchanged.
int StepTip(int number, int total, int step) {
  number += step;
  if (number > total) return 1;
  if (number < 1) return total;
  return number;
}

std::string TipText(Program& program, const std::string& file, int number) {
  program.profile.SelectProfile(file, "Tips");
  const std::string text = program.profile.ReadText(std::to_string(number), "", kTipLength);
  return ReplaceAll(text, "\\n", "\r\n");
}

void SaveLastTip(Program& program, const std::string& file, int number) {
  // Section "Info" has to be selected again, because showing a tip through TipText leaves the
  // profile on "Tips".
  program.profile.SelectProfile(file, "Info");
  program.profile.WriteInt("Last", number);
}

std::string TipDialog::Show(int step) {
  selection_.number = StepTip(selection_.number, selection_.total, step);
  return TipText(program_, selection_.file, selection_.number);
}

bool ShowTips(Program& program, const std::function<int(const TipSelection&)>& showDialog) {
  TipSelection selection;
  if (!ChooseTip(program, &selection)) return false;
  // Without a dialog callback the chosen tip counts as shown, so the next call still moves on by
  // one.
  const int shown = showDialog ? showDialog(selection) : selection.number;
  SaveLastTip(program, selection.file, shown);
  return true;
}

namespace {

ui::WindowDesign MakeTipDialogDesign() {
  using ui::DesignKind;
  using ui::DialogControl;
  constexpr int kWidth = 400;
  ui::WindowDesign design;
  design.name = "frmTip";
  design.caption = "Tip";
  design.width = kWidth;
  design.height = 232;
  auto& c = design.controls;
  ui::AddDialogHeader(c, kWidth, "Did you know that:");
  c.push_back(DialogControl("flTipBase", -1, DesignKind::kLabel, {8, 62, kWidth - 16, 120},
                            "Caption=\nBorder=1"));
  // As large as its picture, which has a margin of the mask colour around the sign.
  c.push_back(DialogControl("picTip", -1, DesignKind::kPicture, {11, 70, 30, 20},
                            "Picture=NAV8\nMaskColor=255"));
  c.push_back(DialogControl("flTip", -1, DesignKind::kLabel, {44, 70, kWidth - 60, 106},
                            "Caption=\nBorder=0\nTextAlign=0\nMultiline=-1\nUseMnemonic=0"));
  c.push_back(DialogControl("chbShowTips", -1, DesignKind::kCheckBox, {10, 196, 150, 18},
                            "Caption=Show tips on startup"));
  c.push_back(DialogControl("fbPrev", -1, DesignKind::kFlatButton, {164, 194, 74, 24},
                            "Caption=\u00AB &Previous"));
  c.push_back(DialogControl("fbNext", -1, DesignKind::kFlatButton, {242, 194, 70, 24},
                            "Caption=&Next \u00BB"));
  c.push_back(DialogControl("fbOK", -1, DesignKind::kFlatButton, {kWidth - 8 - 74, 194, 74, 24},
                            "Caption=OK\nDefaultOK=-1\nDefaultCancel=-1"));
  return design;
}

}  // namespace

const ui::WindowDesign& TipDialogDesign() {
  static const ui::WindowDesign design = MakeTipDialogDesign();
  return design;
}

}  // namespace nimbra
