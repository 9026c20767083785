// The wash run: item bookkeeping, the numbered result lines and the user's abort.
#include "wash/wash_run.h"

#include <algorithm>

#include "app/file_search.h"
#include "app/hot_keys.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/settings.h"
#include "app/text.h"
#include "lang/language_file.h"
#include "browsers/browser_catalogue.h"
#include "browsers/browser_wash_items.h"
#include "wash/office_tracks.h"
#include "wash/wash_catalogue.h"
#include "wash/washer_steps.h"

namespace nimbra {

// Resets the status to OK before each item, so a failure or custom text left by the previous item
// cannot show up in this item's result line. The caption stored here is also what the abort
// question names, so this must run before IsAbortRequested.
void BeginWashItem(Program& program, const std::string& caption) {
  WashState& wash = program.wash;
  wash.WashItem = caption;
  wash.ItemStatus = ItemOk;
  if (wash.view) wash.view->SetCurrentOperation(wash.WashGroup + ": " + caption + " ...");
}

std::string WashAbortQuestion(Program& program) {
  const WashState& wash = program.wash;
  return FillInserts(program.strings.Text("Wash_Abort"), {wash.WashGroup + ": " + wash.WashItem});
}

intptr_t WashQuestionOwner(Program& program) {
  if (program.wash.view != nullptr && program.wash.view->Window() != 0) {
    return program.wash.view->Window();
  }
  return program.reporter.MainWindow();
}

bool IsAbortRequested(Program& program) {
  const HotKeyCombination& abort = program.hotKeys.AbortHotKey;
  if (!IsAbortKeyDown(program.system, program.hotKeys)) return false;
  const int answer = program.reporter.ShowMessage(
      WashAbortQuestion(program), kMbYesNo | kMbIconQuestion, {}, WashQuestionOwner(program));
  if (answer == kIdYes) return true;
  ClearKeyPresses(program.system, abort.key, true);
  return false;
}

// Builds the body once and uses it twice: the window gets it behind the running number, the log
// without it. With group "G", text "T", status OK and a count of 2, the window shows "[3] G: T ...
// " plus the OK text. The counter advances even without a view.
void AddWashLine(Program& program, const std::string& text, bool withStatus) {
  WashState& wash = program.wash;
  std::string body = (wash.WashGroup.empty() ? "" : wash.WashGroup + ": ") + text;
  if (withStatus) {
    switch (wash.ItemStatus) {
      case ItemOk:
        body += " ... " + program.strings.Text("Wash_OK");
        break;
      case ItemFailed:
        body += " ... " + program.strings.Text("Wash_Error");
        break;
      case ItemCustom:
        body += " ... " + wash.ItemCustomText;
        break;
      default:
        body += " ... ";
        break;
    }
  }
  wash.WashLineCount += 1;
  const std::string line = "[" + std::to_string(wash.WashLineCount) + "] " + body;
  if (wash.view) {
    // The extent follows the widest line so far and never shrinks during a run: widths of 120, 300
    // and 200 give extents of 122, 302 and 302.
    wash.WashListWidth = std::max(wash.WashListWidth, wash.view->MeasureLine(line));
    wash.view->AddLine(line);
    wash.view->SetHorizontalExtent(wash.WashListWidth + 2);
  }
  program.reporter.AddLogLine(body);
}

// Keeps the first part and the last two: "C:\Users\Public\default\abc.slt" has five parts and 31
// characters and becomes "C:\...\default\abc.slt". Paths with fewer than four parts or 26
// characters come back unchanged. The result is for display only; file access needs the full path.
std::string ShortenPath(const std::string& path) {
  if (path.empty()) return std::string();
  const std::vector<std::string> parts = SplitText(path, '\\');
  if (parts.size() < 4 || CharacterCount(path) < 26) return path;
  return parts.front() + "\\...\\" + parts[parts.size() - 2] + "\\" + parts.back();
}

void RaiseItemStatus(Program& program, int status) {
  int& current = program.wash.ItemStatus;
  // Aborted wins over everything; a failure over OK; a custom text over OK only.
  if (current == ItemAborted) return;
  // The numeric values are no ranking: ItemAborted (2) replaces ItemCustom (4), and so does
  // ItemFailed (1), while a custom status arriving after a failure is dropped.
  if (status == ItemAborted || (status == ItemFailed && current != ItemFailed) ||
      current == ItemOk) {
    current = status;
  }
}

}  // namespace nimbra

namespace nimbra {
namespace {

bool IsChecked(const Program& program, OptionArray options, int index) {
  const Settings& s = program.settings;
  switch (options) {
    case OptionArray::kWindows:
      return s.WindowsOptions[static_cast<size_t>(index)];
    case OptionArray::kIE:
      return s.IEOptions[static_cast<size_t>(index)];
    case OptionArray::kOther:
      return s.OtherOptions[static_cast<size_t>(index)];
    case OptionArray::kBrowsers:
      return s.BrowserOptions[static_cast<size_t>(index)];
  }
  return false;
}

// An item with neither the clipboard flag nor a washer is filtered out here, because RunItem calls
// the washer unchecked and an empty std::function would throw.
bool RunsHere(const Program& program, const WashItemEntry& item) {
  if (item.xpOnly && program.values.OsFamily != "WIN_XP" && program.values.OsFamily != "WIN_XP+") {
    return false;
  }
  return item.clipboard || static_cast<bool>(item.washer);
}

// The items of a group that will run: checked, and with something to run them.
std::vector<const WashItemEntry*> ItemsToRun(const Program& program, const WashGroupEntry& group) {
  // The pointers refer into the group's own item list, so they hold only as long as the catalogue
  // entry does.
  std::vector<const WashItemEntry*> items;
  for (const WashItemEntry& item : group.items) {
    if (IsChecked(program, group.options, item.checkBox) && RunsHere(program, item)) {
      items.push_back(&item);
    }
  }
  return items;
}

// The five steps of one item; false when the run must end as aborted.
bool RunItem(Program& program, const WashItemEntry& item, const WasherCall& call) {
  const std::string caption = program.strings.Text(item.captionKey);
  BeginWashItem(program, caption);
  // The clipboard item runs without an abort check; for the others the question comes before the
  // washer has touched anything.
  if (!item.clipboard && IsAbortRequested(program)) return false;
  if (item.clipboard) {
    program.system.EmptyClipboard();
  } else {
    item.washer(program, call);
  }
  // A washer reports an abort through the status, having no return value. The item then gets no
  // result line, and false travels up through RunItems and RunGroup to end the run.
  if (program.wash.ItemStatus == ItemAborted) return false;
  AddWashLine(program, caption, true);
  return true;
}

bool RunItems(Program& program, const std::vector<const WashItemEntry*>& items, WasherCall call) {
  const bool fillLocked = program.settings.IEOptions[kFillLockedCheckBox];
  for (const WashItemEntry* item : items) {
    // Set afresh for each item: both the catalogue entry and the user's setting must allow it. The
    // call is taken by value, so the caller's copy stays as it was.
    call.fillLocked = item->fillLocked && fillLocked;
    if (!RunItem(program, *item, call)) return false;
  }
  return true;
}

// Washes profile by profile, running all items in one before moving on: two usable profiles and
// three items make six item runs. A missing profile costs one line and the run continues; only an
// abort returns false.
bool RunProfileGroup(Program& program, const std::vector<const WashItemEntry*>& items,
                     const ProfileList& profiles) {
  if (!profiles.present) {
    AddWashLine(program, program.strings.Text("Wash_NoProfiles"), false);
    return true;
  }
  for (const std::string& folder : profiles.folders) {
    const std::string shown = ShortenPath(folder);
    // A folder whose place would depend on the current folder is not washed.
    if (!IsAbsolutePath(folder) || !FolderExists(program.system, folder)) {
      AddWashLine(program, FillInserts(program.strings.Text("Wash_PrNotFound"), {shown}), false);
      continue;
    }
    AddWashLine(program, FillInserts(program.strings.Text("Wash_CurProf"), {shown}), false);
    WasherCall call;
    call.profileFolder = folder;
    if (!RunItems(program, items, call)) return false;
  }
  return true;
}

// Each browser profile found is its own line, followed by the lines of its family's items.
bool RunBrowserGroup(Program& program, const std::vector<const WashItemEntry*>& items) {
  const std::vector<BrowserProfile> profiles = FindAllBrowserProfiles(program);
  if (profiles.empty()) {
    AddWashLine(program, program.strings.Text("Browsers_NoneFound"), false);
    return true;
  }
  for (const BrowserProfile& profile : profiles) {
    std::vector<const WashItemEntry*> own;
    for (const WashItemEntry* item : items) {
      if (BrowserRunsItem(*profile.browser, item->checkBox)) own.push_back(item);
    }
    if (own.empty()) continue;
    AddWashLine(program,
                FillInserts(program.strings.Text("Browsers_CurProf"),
                            {profile.browser->name, profile.name}),
                false);
    if (RefuseProtectedProfile(program, profile.folder)) continue;
    WasherCall call;
    call.browserProfile = &profile;
    program.wash.WashSubject =
        FillInserts(program.strings.Text("Browsers_PageProfile"), {profile.browser->name, profile.name});
    const bool finished = RunItems(program, own, call);
    program.wash.WashSubject.clear();
    if (!finished) return false;
  }
  return true;
}

bool RunGroup(Program& program, const WashGroupEntry& group) {
  const std::vector<const WashItemEntry*> items = ItemsToRun(program, group);
  switch (group.kind) {
    case GroupKind::kPlain:
      program.wash.WashGroup = program.strings.Text(group.captionKey);
      return RunItems(program, items, WasherCall{});
    case GroupKind::kNSProfiles:
    case GroupKind::kOperaProfiles:
      if (items.empty()) return true;
      program.wash.WashGroup = program.strings.Text(group.captionKey);
      return RunProfileGroup(program, items,
                             group.kind == GroupKind::kNSProfiles ? LoadNSProfiles(program)
                                                                  : LoadOperaProfiles(program));
    case GroupKind::kBrowsers:
      if (items.empty()) return true;
      program.wash.WashGroup = program.strings.Text(group.captionKey);
      return RunBrowserGroup(program, items);
    case GroupKind::kOffice: {
      program.wash.WashGroup = program.strings.Text(group.captionKey);
      if (items.empty()) return true;
      WasherCall call;
      call.officeVersion = FindOfficeVersion(program);
      if (!call.officeVersion.empty()) return RunItems(program, items, call);
      // Without a registered version only the items that find their versions themselves run.
      std::vector<const WashItemEntry*> versionless;
      for (const WashItemEntry* item : items) {
        if (item->everyOfficeVersion) versionless.push_back(item);
      }
      if (versionless.size() < items.size()) {
        AddWashLine(program,
                    FillInserts(program.strings.Text("Wash_NotInst"), {"Microsoft Office"}), false);
      }
      return RunItems(program, versionless, call);
    }
  }
  return true;
}

bool RunScripts(Program& program) {
  program.wash.WashGroup = program.strings.Text("Wash_Scripts");
  if (!program.wash.runScript) return true;
  bool present = false;
  const std::vector<std::string> names = program.wash.chosenScripts
                                             ? *program.wash.chosenScripts
                                             : LoadScriptSelection(program, &present);
  for (const std::string& name : names) {
    BeginWashItem(program, name);
    AddWashLine(program, name, false);
    if (IsAbortRequested(program)) return false;
    program.wash.runScript(program, name);
  }
  return true;
}

}  // namespace

WashOutcome PerformWashRun(Program& program) {
  WashState& wash = program.wash;
  Status& status = program.reporter.GetStatus();
  wash.WashRunning = true;
  status.SetStatus(StatusWorking);
  wash.WashListWidth = 0;
  if (wash.view) {
    wash.view->SetStopHint(status.StopHint());
    wash.view->EnableClose(false);
  }
  wash.WashGroup.clear();
  AddWashLine(program, program.strings.Text("Wash_Started"), false);
  // Presses made before the start are cleared, so they do not abort the new run at its first item.
  ClearKeyPresses(program.system, program.hotKeys.AbortHotKey.key, true);

  bool finished = true;
  for (const WashGroupEntry& group : WashCatalogue()) {
    finished = RunGroup(program, group);
    // An abort skips the remaining groups and, through the flag, the scripts too.
    if (!finished) break;
  }
  if (finished) finished = RunScripts(program);
  // Added before the group name is cleared, so the line shows in which group the run stopped. The
  // closing line below follows in either case.
  if (!finished) AddWashLine(program, program.strings.Text("Wash_Aborted"), false);

  wash.WashGroup.clear();
  const std::string done = program.strings.Text("Wash_Finished");
  AddWashLine(program, done, false);
  // Reset only after the last line, so that the next run numbers from 1 again.
  wash.WashLineCount = 0;
  status.SetStatus(StatusReady);
  if (wash.view) {
    wash.view->SetCurrentOperation(done);
    wash.view->SetStopHint("");
    wash.view->EnableClose(true);
  }
  wash.WashRunning = false;
  return finished ? WashOutcome::kFinished : WashOutcome::kAborted;
}

WashOutcome RunWash(Program& program, WashView* view) {
  WashState& wash = program.wash;
  const bool busyBefore = wash.WashBusy;
  wash.WashBusy = true;
  wash.view = view;
  LoadWashStrings(program);
  const WashOutcome outcome = PerformWashRun(program);
  wash.view = nullptr;
  wash.WashBusy = busyBefore;
  return outcome;
}

bool StartWash(Program& program, const std::function<void()>& showWindow) {
  WashState& wash = program.wash;
  // A wash beside a free-space wipe would find the disk full.
  if (wash.WashBusy || program.FreeSpaceWipeRunning) return false;
  wash.WashBusy = true;
  showWindow();
  wash.WashBusy = false;
  return true;
}

}  // namespace nimbra
