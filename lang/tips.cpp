// Tips of the day.
#include "lang/tips.h"

#include "app/text.h"

namespace nimbra {
namespace {

int ReadTotal(Program& program, const std::string& file) {
  program.profile.SelectProfile(file, "Info");
  return program.profile.ReadInt("Total", 0);
}

}  // namespace

bool ChooseTip(Program& program, TipSelection* selection) {
  std::string file = program.localisation.TipsFolder + kTipsFile;
  int total = ReadTotal(program, file);
  if (total <= 0) {
    file = program.values.DataFolder + "Help\\" + kTipsFile;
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
  const int shown = showDialog ? showDialog(selection) : selection.number;
  SaveLastTip(program, selection.file, shown);
  return true;
}

}  // namespace nimbra
