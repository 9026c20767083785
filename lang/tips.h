// Tips of the day: which tips file and which tip, the tip dialog's stepping, and the number of
// the tip seen last, written back for the next time.
#pragma once

#include <functional>
#include <string>

#include "app/program.h"
#include "ui/window_design.h"

namespace nimbra {

inline constexpr const char* kTipsFile = "tips.ini";
inline constexpr size_t kTipLength = 512;

// The tip to show: the tips file, the tip's number (1 to total) and the number of tips.
struct TipSelection {
  std::string file;
  int number = 0;
  int total = 0;
};

// The language's tips file, or the data folder's "Help\tips.ini" when that one has none; the tip
// after the one shown last. False, after reporting program error -18, when neither has tips.
bool ChooseTip(Program& program, TipSelection* selection);
// The number `step` tips on (+1 Next, -1 Previous, 0 the same), wrapping round at both ends.
int StepTip(int number, int total, int step);
// A tip's text with its "\n" made line breaks.
std::string TipText(Program& program, const std::string& file, int number);
// Writes the number of the tip on screen as "Last" of the file.
void SaveLastTip(Program& program, const std::string& file, int number);

// The "Tip" window as designed.
const ui::WindowDesign& TipDialogDesign();

// The tip dialog's state: the tip on screen and its stepping.
class TipDialog {
 public:
  TipDialog(Program& program, TipSelection selection)
      : program_(program), selection_(std::move(selection)) {}

  // Previous and Next do nothing useful with a single tip, so they are disabled.
  bool StepsEnabled() const { return selection_.total != 1; }
  // Steps and returns the text of the tip now on screen.
  std::string Show(int step);
  int Number() const { return selection_.number; }

 private:
  Program& program_;
  TipSelection selection_;
};

// Chooses the tip, shows the dialog (which returns the number on screen when it closes) and
// writes that number back. False when there are no tips.
bool ShowTips(Program& program, const std::function<int(const TipSelection&)>& showDialog);

}  // namespace nimbra
