// The wash run: its state, the washer contract, the numbered result lines and the user's abort.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nimbra {

class Program;
struct BrowserProfile;

// The outcome of the current item. A washer only ever raises it.
enum ItemStatusValue : int {
  ItemOk = 0,
  ItemFailed = 1,
  ItemAborted = 2,
  ItemCustom = 4,
};

// The wash window as the run sees it: its list of lines, the current-operation label, the stop
// hint and the Close button.
class WashView {
 public:
  virtual ~WashView() = default;
  // Appends a line, selects it and repaints the list.
  virtual void AddLine(const std::string& line) = 0;
  // The width of a line in the list's font, in pixels.
  virtual int MeasureLine(const std::string& line) = 0;
  virtual void SetHorizontalExtent(int pixels) = 0;
  virtual void SetCurrentOperation(const std::string& text) = 0;
  virtual void SetStopHint(const std::string& text) = 0;
  virtual void EnableClose(bool enabled) = 0;
  // The window that owns the run's questions (0: the main window).
  virtual intptr_t Window() = 0;
};

// The run state: one wash at a time.
struct WashState {
  std::string WashGroup;
  std::string WashItem;
  // Whose items run now, where that is no group of its own ("Google Chrome: Person 1").
  std::string WashSubject;
  int ItemStatus = ItemOk;
  std::string ItemCustomText;
  int WashLineCount = 0;
  int WashListWidth = 0;
  bool WashBusy = false;
  bool WashRunning = false;
  WashView* view = nullptr;
  // Runs one selected script as part of a wash (set by the script runner).
  std::function<void(Program& program, const std::string& name)> runScript;
  // The scripts a run takes instead of those of the selection file (the console's chosen items).
  std::optional<std::vector<std::string>> chosenScripts;
};

// What a washer is called with: the fillLocked flag, a profile folder or the Office version,
// as its catalogue entry says.
struct WasherCall {
  bool fillLocked = false;
  std::string profileFolder;
  std::string officeVersion;
  const BrowserProfile* browserProfile = nullptr;  // today's browsers
};

using Washer = std::function<void(Program& program, const WasherCall& call)>;

// Opens an item: its caption becomes the current item and the current-operation label.
void BeginWashItem(Program& program, const std::string& caption);
// Asks the abort question when the abort combination is down; true when the user said Yes.
bool IsAbortRequested(Program& program);
// Adds a numbered line to the wash window and, without its number, to the activity log.
void AddWashLine(Program& program, const std::string& text, bool withStatus);
// "C:\...\default\abc.slt" for long paths of four parts or more.
std::string ShortenPath(const std::string& path);
// The abort question of the current item (also asked by folder deletions inside washers).
std::string WashAbortQuestion(Program& program);
// The window a run's questions belong to, so that nothing behind them takes input meanwhile: the
// wash window while one shows the run, else the main window (none in the console).
intptr_t WashQuestionOwner(Program& program);

enum class WashOutcome { kFinished, kAborted };

// The run: every checked item of the catalogue in order, then the selected scripts.
WashOutcome PerformWashRun(Program& program);
// A wash without the wash window's own life: busy flag, wash texts, the run (the console
// companion and the windowed program's wash window both end up here). A busy flag raised before
// the call stays raised.
WashOutcome RunWash(Program& program, WashView* view);
// The wash window's life around its run: WashBusy from before the window shows until it has
// closed, so that neither the wash combination nor a Wash Now opens a second window over one
// whose run has ended. `showWindow` shows the window modally and returns once it has closed.
// False, with nothing shown, while a wash or its preview is open already.
bool StartWash(Program& program, const std::function<void()>& showWindow);

// Raises the item's status (a washer never lowers it).
void RaiseItemStatus(Program& program, int status);

}  // namespace nimbra
