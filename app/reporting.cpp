// The activity log, the status, message boxes, the error reports and saving the log.
#include "app/reporting.h"

#include <algorithm>
#include <cstdio>

#include "app/file_io.h"
#include "app/text.h"

namespace nimbra {
namespace {

// Turns events and error numbers into numbered log lines, status text and message boxes. Reporter
// owns the ActivityLog and the Status; an error report composes its text, stores it in the status,
// logs it and then, unless quiet, shows a box while the status is StatusError. The text has to be
// stored before that state is set, because the panel text is read from it at that moment.
// ActivityLog keeps its own lines and mirrors them into a view that may be absent, and SaveLog
// writes those kept lines, not the view's.
constexpr char kProductName[] = "Nimbra 2004";
constexpr char kCrLf[] = "\r\n";

// Pads to at least two digits: 7 gives "07", while 123 stays whole.
std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

// "hh:mm:ss", 24-hour.
std::string TimeOfDay(const LocalTime& time) {
  return TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second);
}

std::string LogLine(int number, const LocalTime& time, const std::string& text) {
  return "[" + std::to_string(number) + "] " + TimeOfDay(time) + " - " + text;
}

// A platform description may end with a full stop or a line break; the box adds its own stop.
std::string BareDescription(const std::string& description) {
  std::string bare = Trim(description);
  // Trimming comes first so that the stop is the last character; one stop is removed, and the
  // second trim takes blanks that stood before it.
  if (!bare.empty() && bare.back() == '.') bare.pop_back();
  return Trim(bare);
}

// The separator written before a log appended to an existing file: 40 hyphens between blanks.
std::string SeparatorLine() {
  std::string line = "-";
  for (int i = 1; i < 40; ++i) line += " -";
  return line;
}

}  // namespace

// --- MemoryLogView

bool MemoryLogView::Append(const std::string& line) {
  // The refusal is what makes ActivityLog start its list again.
  if (lines_.size() >= capacity_) return false;
  lines_.push_back(line);
  return true;
}

void MemoryLogView::Clear() {
  lines_.clear();
  selected_ = -1;
}

// An empty list gives -1, the same as no selection.
void MemoryLogView::SelectLast() { selected_ = static_cast<int>(lines_.size()) - 1; }

int MemoryLogView::MeasureText(const std::string& line) {
  const auto characters = std::count_if(line.begin(), line.end(), [](char c) {
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once and
    // measures 6 pixels at the default width.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  return static_cast<int>(characters) * pixelsPerCharacter_;
}

// --- ActivityLog

void ActivityLog::SetView(LogView* view) {
  // The view is not owned: it has to stay alive until another view or null is set.
  view_ = view;
  if (!view_) return;
  view_->Clear();
  // The width restarts at zero because the new list may measure the same lines differently.
  logWidth_ = 0;
  view_->SetHorizontalExtent(0);
  for (const std::string& line : lines_) Show(line);
}

bool ActivityLog::Show(const std::string& line) {
  // Without a view the line counts as shown, so AddLogLine still keeps it.
  if (!view_) return true;
  const int width = view_->MeasureText(line);
  // The scroll range only grows here, to the widest line plus 2 pixels; Clear and SetView reset
  // it.
  if (width > logWidth_) {
    logWidth_ = width;
    view_->SetHorizontalExtent(logWidth_ + 2);
  }
  if (!view_->Append(line)) return false;
  view_->SelectLast();
  return true;
}

void ActivityLog::AddLogLine(const std::string& text) {
  // The time is taken once, so a line composed again after a full list keeps its time.
  const LocalTime now = system_.Now();
  ++logLineCount_;
  std::string line = LogLine(logLineCount_, now, text);
  if (!Show(line)) {
    // The list is full: start it again with this line.
    Clear();
    // The number is part of the text, so the line has to be composed again as "[1]".
    logLineCount_ = 1;
    line = LogLine(logLineCount_, now, text);
    if (!Show(line)) return;
  }
  // Kept only once Show has accepted it; a line that even an emptied list refuses is dropped.
  lines_.push_back(std::move(line));
}

void ActivityLog::Clear() {
  lines_.clear();
  logLineCount_ = 0;
  logWidth_ = 0;
  if (view_) {
    view_->Clear();
    view_->SetHorizontalExtent(0);
  }
}

// --- Status

std::string Status::Text() const {
  switch (state_) {
    case StatusReady:
      return strings_.Text("Ready");
    case StatusWorking: {
      std::string text = strings_.Text("Working");
      // The hint is fetched on each call, so the text follows the source's present answer.
      const std::string hint = stopHint_ ? stopHint_() : std::string();
      if (!hint.empty()) text += " " + hint;
      return text;
    }
    case StatusError:
      return lastErrorText_;
  }
  return {};
}

void Status::SetStatus(StatusState state) {
  // One step back is remembered. Both fields change before the view is told, because Text() reads
  // state_.
  previous_ = state_;
  state_ = state;
  if (!view_) return;
  view_->RedrawPanel(StatusView::kStatePanel);
  view_->SetPanelText(StatusView::kTextPanel, Text());
}

void Status::RestoreStatus() {
  // Going through SetStatus makes the state being left the new previous one: Working, Error, then
  // a restore gives Working with Error behind it.
  if (state_ != StatusReady) SetStatus(previous_);
}

// --- Reporter

int Reporter::ShowMessage(const std::string& text, uint32_t flags, const std::string& title,
                          intptr_t owner) {
  const std::string& shownTitle = title.empty() ? kProductName : title;
  BusyRun open(*this);
  if (answerer_) return answerer_(text, flags, shownTitle);
  return system_.MessageBox(text, flags, shownTitle, owner);
}

int Reporter::ShowErrorBox(const std::string& text, uint32_t flags, intptr_t owner) {
  // The state changes before the box blocks, so the error text is in the panel while the user
  // reads it.
  status_.SetStatus(StatusError);
  const int button = ShowMessage(text, flags, {}, owner);
  status_.RestoreStatus();
  return button;
}

void Reporter::ReportError(int number, const std::string& insert, const std::string& extra,
                           bool quiet, intptr_t owner) {
  std::string boxText;
  if (number < 0) {
    const std::string k = std::to_string(-static_cast<long long>(number));
    const std::string message = FillInserts(strings_.Text("Err_A" + k), {insert});
    boxText = strings_.Text("AppError") + ":" + kCrLf + "#A" + k + " - " + message + ".";
    status_.SetLastErrorText(strings_.Text("Error") + " #A" + k + " - " + message);
  } else {
    const std::string n = std::to_string(number);
    const std::string description = BareDescription(system_.ErrorDescription(number));
    boxText = strings_.Text("GenError") + ":" + kCrLf + " #" + n + " - " + description + ".";
    status_.SetLastErrorText(strings_.Text("Error") + " #" + n + " - " + description);
  }
  if (!extra.empty()) boxText += kCrLf + std::string(kCrLf) + extra;
  log_.AddLogLine(status_.LastErrorText());
  if (quiet) return;
  ShowErrorBox(boxText, kMbIconError, owner != 0 ? owner : mainWindow_);
}

void Reporter::ReportReadError(int result, const std::string& path, bool quiet, intptr_t owner) {
  if (result == kFileTooLarge) {
    ReportError(kErrFileTooLarge, path, {}, quiet, owner);
  } else {
    ReportError(result, {}, path, quiet, owner);
  }
}

int Reporter::ReportScriptError(int number, const std::string& scriptName, int line,
                                const std::string& extra, bool quiet) {
  const std::string message =
      FillInserts(strings_.Text("Script_Err"),
                  {"#S" + std::to_string(number), scriptName, std::to_string(line)});
  log_.AddLogLine(message);
  if (quiet) return kIdIgnore;
  status_.SetLastErrorText(message);
  std::string boxText = message;
  if (!extra.empty()) {
    boxText +=
        kCrLf + std::string(kCrLf) + FillInserts(strings_.Text("Script_Error_Data"), {extra});
  }
  return ShowErrorBox(boxText, kMbIconError | kMbAbortRetryIgnore, mainWindow_);
}

bool Reporter::SaveLog(const std::string& versionText) {
  std::string path;
  if (!system_.ChooseFile(mainWindow_, System::kChooseForSaving, strings_.Text("Browse_Log"),
                          strings_.Text("Browse_LogFilter"), &path) ||
      path.empty()) {
    return false;
  }

  bool append = false;
  uint32_t attributes = 0;
  if (system_.GetAttributes(path, &attributes) == kOk) {
    const int answer = ShowMessage(FillInserts(strings_.Text("Log_Append"), {path}),
                                   kMbYesNoCancel | kMbIconQuestion, {}, mainWindow_);
    if (answer != kIdYes && answer != kIdNo) return false;
    append = answer == kIdYes;
  }

  // The whole text is composed first and written in one go, so that a failure never leaves a
  // half-written log; a replaced file is swapped in only once the new one is complete.
  const LocalTime now = system_.Now();
  std::string text;
  if (append) text += SeparatorLine() + kCrLf;
  text += std::string("[") + kProductName + " / " + versionText + "]" + kCrLf;
  text += "[" + TwoDigits(now.day) + " " + system_.MonthName(now.month) + " " +
          std::to_string(now.year) + " " + TimeOfDay(now) + "]" + kCrLf;
  for (const std::string& line : log_.Lines()) text += line + kCrLf;

  const std::string bytes = system_.ToAnsi(text);
  const int result =
      append ? AppendToFile(system_, path, bytes) : WriteFileAtomically(system_, path, bytes);
  if (result != kOk) {
    ReportError(result, {}, path, false, mainWindow_);
    return false;
  }
  log_.AddLogLine(FillInserts(strings_.Text("Log_Saved"), {path}));
  return true;
}

}  // namespace nimbra
