// What the user is told: the activity log, the status bar, message boxes and the error reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/system.h"
#include "lang/string_table.h"

namespace nimbra {

// The list that shows the activity log (`lbLog`).
class LogView {
 public:
  virtual ~LogView() = default;
  // Adds a line at the end; false when the list cannot take another line.
  virtual bool Append(const std::string& line) = 0;
  virtual void Clear() = 0;
  // Selects the last line, which scrolls it into view.
  virtual void SelectLast() = 0;
  // The horizontal scroll range, in pixels.
  virtual void SetHorizontalExtent(int pixels) = 0;
  // The width of a line in the list's font, in pixels.
  virtual int MeasureText(const std::string& line) = 0;
};

// A log list without a window: it holds up to `capacity` lines and measures every character
// with the same width.
class MemoryLogView : public LogView {
 public:
  static constexpr size_t kUnlimited = std::numeric_limits<size_t>::max();

  explicit MemoryLogView(size_t capacity = kUnlimited, int pixelsPerCharacter = 6)
      : capacity_(capacity), pixelsPerCharacter_(pixelsPerCharacter) {}

  bool Append(const std::string& line) override;
  void Clear() override;
  void SelectLast() override;
  void SetHorizontalExtent(int pixels) override { extent_ = pixels; }
  int MeasureText(const std::string& line) override;

  const std::vector<std::string>& Lines() const { return lines_; }
  int SelectedIndex() const { return selected_; }  // -1 when nothing is selected
  int HorizontalExtent() const { return extent_; }

 private:
  size_t capacity_;
  int pixelsPerCharacter_;
  std::vector<std::string> lines_;
  int selected_ = -1;
  int extent_ = 0;
};

// The activity log: numbered, timed lines, kept here and shown in a LogView.
class ActivityLog {
 public:
  explicit ActivityLog(System& system) : system_(system) {}

  // Shows the log in `view` from now on (null: no list yet); the lines so far are shown in it.
  void SetView(LogView* view);

  // Appends "[n] hh:mm:ss - text". A list that cannot take the line is cleared and the line
  // starts it again as number 1.
  void AddLogLine(const std::string& text);
  // Empties the log; the next line is number 1 (`fbClearLog`).
  void Clear();

  // The lines as shown, in order.
  const std::vector<std::string>& Lines() const { return lines_; }
  int LogLineCount() const { return logLineCount_; }
  int LogWidth() const { return logWidth_; }

 private:
  // Measures, appends and selects one line; false when the list is full.
  bool Show(const std::string& line);
  void Restart();

  System& system_;
  LogView* view_ = nullptr;
  std::vector<std::string> lines_;
  int logLineCount_ = 0;
  int logWidth_ = 0;
};

enum StatusState : int {
  StatusReady = 0,
  StatusWorking = 1,
  StatusError = 2,
};

// The status bar's two panels: "STATE" draws the icon of the state, "ST_TEXT" holds the text.
class StatusView {
 public:
  static constexpr const char* kStatePanel = "STATE";
  static constexpr const char* kTextPanel = "ST_TEXT";

  virtual ~StatusView() = default;
  virtual void RedrawPanel(const std::string& key) = 0;
  virtual void SetPanelText(const std::string& key, const std::string& text) = 0;
};

// The status: ready, working (with the stop hint) or the last error.
class Status {
 public:
  explicit Status(const StringTable& strings) : strings_(strings) {}

  void SetView(StatusView* view) { view_ = view; }
  // The hot-key text shown after "Working..." ("Press F12 to stop"); empty for none.
  void SetStopHintSource(std::function<std::string()> stopHint) { stopHint_ = std::move(stopHint); }

  void SetStatus(StatusState state);
  // Back to the state before the last change, unless the status is ready.
  void RestoreStatus();

  StatusState State() const { return state_; }
  StatusState PreviousStatusState() const { return previous_; }
  const std::string& LastErrorText() const { return lastErrorText_; }
  void SetLastErrorText(std::string text) { lastErrorText_ = std::move(text); }
  // The text of the current state, in the current language.
  std::string Text() const;
  // The hint shown while a long operation runs ("Press F12 to stop"); empty without one.
  std::string StopHint() const { return stopHint_ ? stopHint_() : std::string(); }

 private:
  const StringTable& strings_;
  StatusView* view_ = nullptr;
  std::function<std::string()> stopHint_;
  StatusState state_ = StatusReady;
  StatusState previous_ = StatusReady;
  std::string lastErrorText_;
};

// The owner value of a box that has no window of the program to belong to: it is shown without
// an owner and brought to the front.
constexpr intptr_t kForegroundWindow = -1;

// The reporting channels together: the activity log, the status and the message boxes, with the
// standard error reports that feed all three.
class Reporter {
 public:
  Reporter(System& system, const StringTable& strings)
      : system_(system), strings_(strings), log_(system), status_(strings) {}

  ActivityLog& Log() { return log_; }
  const ActivityLog& Log() const { return log_; }
  Status& GetStatus() { return status_; }
  const Status& GetStatus() const { return status_; }
  // The owner of the boxes and dialogs that name no other owner.
  void SetMainWindow(intptr_t window) { mainWindow_ = window; }
  intptr_t MainWindow() const { return mainWindow_; }

  void AddLogLine(const std::string& text) { log_.AddLogLine(text); }

  // Answers every message box instead of showing it (the console companion answers from its
  // command-line flags); an empty function shows boxes again.
  using MessageAnswerer =
      std::function<int(const std::string& text, uint32_t flags, const std::string& title)>;
  void SetMessageAnswerer(MessageAnswerer answerer) { answerer_ = std::move(answerer); }

  // Counts the runs that hand the user a loop of their own (a message box, a modal dialog, an
  // encryption or wipe that answers messages): work started by a timer waits while any is open,
  // since that timer's tick is dispatched inside them. Nests.
  void BeginBusyRun() { ++busyRuns_; }
  void EndBusyRun() { --busyRuns_; }
  bool BusyRunOpen() const { return busyRuns_ > 0; }

  // A message box; an empty title gives the product name. Returns the button (kIdOk ... kIdNo).
  int ShowMessage(const std::string& text, uint32_t flags, const std::string& title = {},
                  intptr_t owner = 0);

  // The standard error report: a program error (-1 to -23, `insert` fills its %1) or a system
  // error (the platform's description). `extra` goes below the message in the box. The error
  // always reaches the log; `quiet` suppresses the box. Owner 0 is the main window.
  void ReportError(int number, const std::string& insert = {}, const std::string& extra = {},
                   bool quiet = false, intptr_t owner = 0);
  // The error of a file that could not be read: one too large for its kind as the program
  // error naming it, any other as the system's error with the path below it.
  void ReportReadError(int result, const std::string& path, bool quiet = false, intptr_t owner = 0);
  // Reports an error of a running script; returns kIdAbort, kIdRetry or kIdIgnore (always
  // kIdIgnore when quiet).
  int ReportScriptError(int number, const std::string& scriptName, int line,
                        const std::string& extra, bool quiet);

  // Saves the log to a file the user chooses (`fbSaveLog`), appending to or replacing an existing
  // one. `versionText` goes into the header line. True when the log was written.
  bool SaveLog(const std::string& versionText);

 private:
  // Shows a box while the status shows the error, then restores the status.
  int ShowErrorBox(const std::string& text, uint32_t flags, intptr_t owner);

  System& system_;
  const StringTable& strings_;
  ActivityLog log_;
  Status status_;
  intptr_t mainWindow_ = 0;
  MessageAnswerer answerer_;
  int busyRuns_ = 0;
};

// Holds the reporter's busy count raised for its lifetime.
class BusyRun {
 public:
  explicit BusyRun(Reporter& reporter) : reporter_(reporter) { reporter_.BeginBusyRun(); }
  ~BusyRun() { reporter_.EndBusyRun(); }
  BusyRun(const BusyRun&) = delete;
  BusyRun& operator=(const BusyRun&) = delete;

 private:
  Reporter& reporter_;
};

}  // namespace nimbra
