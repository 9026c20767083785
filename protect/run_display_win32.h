// What the tool pages show while a long file run holds the user-interface thread: bars counted
// in 64-bit units, percentage labels, and a window that keeps painting.
#pragma once

#include <cstdint>
#include <string>

#include "app/windows_support_win32.h"
#include "ui/label_win32.h"
#include "ui/progress_win32.h"

namespace nimbra {

// A progress bar driven with byte counts: the control counts in int, so the counts of large
// files are divided down until they fit.
class RunProgress {
 public:
  // The bar takes the colours every bar of the program has.
  explicit RunProgress(ui::QProgress* bar = nullptr);
  void SetMax(int64_t maximum);
  void SetValue(int64_t value);

 private:
  ui::QProgress* bar_;
  int64_t divisor_ = 1;
};

// The label's caption, drawn before the call returns.
void ShowRunText(ui::QLabel* label, const std::string& text);
// Handles the paint messages that are waiting, and nothing else: the page repaints while a run
// holds the thread, and no click meanwhile starts a second run.
void PaintPendingWindows();
// For a long run between its steps, at most every few hundredths of a second: answers what other
// threads and programs send, takes in the waiting input (a key pressed meanwhile reaches the
// keyboard state) and repaints; like PaintPendingWindows, it handles no click.
void AnswerWhileBusy();
// Handles every waiting message once, as the message loop would.
void ProcessWaitingMessages();
// For a run that holds the thread of a dialog: handles every waiting message as the dialog's own
// loop would, except the input meant for `dialog` or its controls and the ticks of the program's
// timers, which are dropped: the hot-key timer would start a whole wash, or the lock, inside the
// run. False once the program is asked to end (the request is posted again for the loops outside).
bool ProcessMessagesOfRun(HWND dialog);

// An edit box's text, and setting it.
std::string EditText(HWND box);
void SetEditText(HWND box, const std::string& text);

}  // namespace nimbra
