// Explorer's context menu on the Windows side: the hidden window of the running instance that
// takes the paths other starts hand over, and each batch's question or password dialog.
#pragma once

#include <memory>

#include "app/windows_support_win32.h"
#include "main/shell_verbs.h"

namespace nimbra {

// Takes requests (its own start's, and what other starts hand over through WM_COPYDATA) and,
// once no more came for the quiet interval, asks once per verb and does the work.
class ShellVerbReceiver {
 public:
  // `owner` owns the questions and dialogs (the main window; none for a start by a verb alone).
  ShellVerbReceiver(Program& program, HWND owner);
  ~ShellVerbReceiver();
  ShellVerbReceiver(const ShellVerbReceiver&) = delete;
  ShellVerbReceiver& operator=(const ShellVerbReceiver&) = delete;

  // Creates the hidden window other starts find; false when it could not be made.
  bool Open();
  void Add(const ShellVerbRequest& request);
  // For a start by a verb alone: runs the messages until every batch has been answered.
  void RunUntilDone();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Tick();
  intptr_t QuestionOwner() const;
  void Run(const ShellVerbRequest& request);

  Program& program_;
  HWND owner_;
  HWND window_ = nullptr;
  ShellVerbCollector collector_;
  bool busy_ = false;
  bool untilDone_ = false;
};

// Hands the request to the instance that runs (waiting a while for its window, which a start a
// moment ago may not have made yet). False when none took it.
bool HandOverShellVerb(Program& program, const ShellVerbRequest& request);

}  // namespace nimbra
