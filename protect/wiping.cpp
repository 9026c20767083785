// The Wiping tool.
#include "protect/wiping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/file_search.h"
#include "app/hot_keys.h"
#include "app/program.h"
#include "app/real_place.h"
#include "app/text.h"
#include "protect/deletion.h"

namespace nimbra {
namespace {

// The page's display, or nothing when there is no page.
class Display {
 public:
  explicit Display(WipeView* view) : view_(view) {}
  void Maximum(int bar, int64_t value) {
    // Kept so that Full can fill a bar without being told the length again.
    maximum_[bar] = value;
    if (view_) view_->SetBarMaximum(bar, value);
  }
  void Value(int bar, int64_t value) {
    if (view_) view_->SetBarValue(bar, value);
  }
  void Label(int bar, const std::string& text) {
    if (view_) view_->SetPercentLabel(bar, text);
  }
  void Full(int bar) {
    Value(bar, maximum_[bar]);
    Label(bar, "100%");
  }
  void Empty(int bar) {
    Value(bar, 0);
    Label(bar, "0%");
  }

 private:
  // Not owned, and null when the wipe runs without a page.
  WipeView* view_;
  int64_t maximum_[2] = {0, 0};
};

// How the overwriting ended. It is kept apart from WipeResult because after kDone the deletion can
// still fail.
enum class PassesEnd { kDone, kAborted, kFileError };

}  // namespace

// Missing and linked files are turned away before the question, so the user is not asked about a
// file that will not be wiped. The link is checked again when WipeConfirmedFile opens the file, as
// the path may change while the question is open.
WipeResult WipeFile(Program& program, const std::string& path, int requestedPasses,
                    WipeView* view) {
  System& system = program.system;
  Reporter& reporter = program.reporter;
  if (!FileExists(system, path)) {
    reporter.ReportError(-6, path);
    return WipeResult::kNotWiped;
  }
  if (IsLinkedFile(system, path)) {
    // The zeros would land in the file the link leads to.
    reporter.ReportError(kErrReachedThroughLink, path);
    return WipeResult::kFailed;
  }
  if (reporter.ShowMessage(FillInserts(program.strings.Text("Wipe_Ask"), {path}),
                           kMbYesNo | kMbIconQuestion, {}, kForegroundWindow) != kIdYes) {
    return WipeResult::kNotWiped;
  }
  return WipeConfirmedFile(program, path, requestedPasses, view);
}

// Opens and classifies the file, overwrites it, then removes it. Once the status is StatusWorking,
// each return has to set StatusReady first.
WipeResult WipeConfirmedFile(Program& program, const std::string& path, int requestedPasses,
                             WipeView* view) {
  // Fewer than one pass would delete the file without overwriting it and still log success.
  const int passes = WipePasses(requestedPasses);
  System& system = program.system;
  Reporter& reporter = program.reporter;
  const StringTable& strings = program.strings;
  const HotKeyCombination& abortKey = program.hotKeys.AbortHotKey;
  reporter.GetStatus().SetStatus(StatusWorking);
  // A press from before the run must not count as a request to abort it.
  ClearKeyPresses(system, abortKey.key, true);
  const uint32_t start = system.TickCount();

  Display display(view);
  WipeTarget target(system);
  int error = kOk;
  const WipeTarget::Check check = target.Open(path, std::string(), &error);
  if (check == WipeTarget::Check::kThroughLink) {
    reporter.ReportError(kErrReachedThroughLink, path);
    reporter.GetStatus().SetStatus(StatusReady);
    return WipeResult::kFailed;
  }
  // Zeros written to a file with several names would destroy it under the others too, and those
  // written to a compressed, sparse or encrypted file may land elsewhere on the disk. So the name
  // is removed without overwriting, and the log and the result say which case it was.
  if (check == WipeTarget::Check::kOtherNames || check == WipeTarget::Check::kNotInPlace) {
    const bool otherNames = check == WipeTarget::Check::kOtherNames;
    WipeResult result = otherNames ? WipeResult::kOtherNames : WipeResult::kNotInPlace;
    const int deleted = target.Remove();
    if (deleted == kOk) {
      reporter.AddLogLine(
          FillInserts(strings.Text(otherNames ? "Wipe_OtherNames" : "Wipe_NotInPlace"), {path}));
    } else {
      reporter.ReportError(deleted);
      result = WipeResult::kFailed;
    }
    reporter.GetStatus().SetStatus(StatusReady);
    return result;
  }
  const uint64_t length = target.Length();
  // In units of 10 bytes, a file of 1,000,000 bytes gives 100,000 here and 300,000 for the total
  // of three passes.
  display.Maximum(0, static_cast<int64_t>(length / 10));
  display.Maximum(1, static_cast<int64_t>(passes * (length / 10)));

  PassesEnd end = PassesEnd::kDone;
  if (check == WipeTarget::Check::kReady) {
    FileHandle& file = target.Contents();
    reporter.AddLogLine(FillInserts(strings.Text("Wiping"), {path}) + "...");
    // This one block of zeros serves the full blocks, the remainder and the file's other streams.
    const std::vector<char> zeros(kOverwriteBlock, 0);
    const uint64_t fullBlocks = length / kOverwriteBlock;
    const size_t remainder = static_cast<size_t>(length % kOverwriteBlock);
    const double passLength = static_cast<double>(fullBlocks * kOverwriteBlock);
    for (int pass = 1; pass <= passes && end == PassesEnd::kDone; ++pass) {
      const uint32_t passStart = system.TickCount();
      // Each pass starts over at the beginning. If the seek fails, the error skips all writing
      // below and ends the run as kFileError.
      error = file.Seek(0);
      // A file shorter than one block skips this loop: its bytes are written as the remainder,
      // without progress and without a look at the abort key.
      for (uint64_t j = 1; j <= fullBlocks && error == kOk; ++j) {
        error = file.Write(zeros.data(), zeros.size());
        if (error != kOk) break;
        const double done = static_cast<double>(j * kOverwriteBlock);
        // Calculated from j each time so that rounding does not add up: 13107, 26214 and 39322
        // after the first three blocks.
        display.Value(0, static_cast<int64_t>(std::nearbyint(13107.2 * static_cast<double>(j))));
        display.Label(0, PercentText(100.0 * done / static_cast<double>(length)));
        // Finished passes count with their full blocks only. Where these make up the whole file,
        // the middle of pass 3 of 4 shows 50% on the first label and 62.5, rounded to the even
        // 62%, on this one.
        display.Label(1, PercentText(100.0 * ((pass - 1) * passLength + done) /
                                 (static_cast<double>(passes) * static_cast<double>(length))));
        // A finished pass counts as length / 10, rounded down just as in the maximum, so the sum
        // cannot go past the end of the bar.
        display.Value(1, static_cast<int64_t>((length / 10) * static_cast<uint64_t>(pass - 1) +
                                              (j * kOverwriteBlock) / 10));
        if (IsAbortKeyDown(system, program.hotKeys)) {
          const int answer =
              reporter.ShowMessage(FillInserts(strings.Text("Wipe_Abort"), {path}),
                                   kMbYesNo | kMbIconQuestion, {}, reporter.MainWindow());
          if (answer == kIdYes) {
            reporter.AddLogLine(FillInserts(strings.Text("Wiping_Of"), {path}) + " " +
                                strings.Text("Aborted"));
            end = PassesEnd::kAborted;
            break;
          }
          // After a No, the press that raised the question must be forgotten, or the next block
          // would ask again.
          ClearKeyPresses(system, abortKey.key, true);
        }
      }
      // The break above leaves only the block loop. An abort leaves error at kOk, so without this
      // line the remainder and the other streams would still be overwritten and the pass logged.
      if (end != PassesEnd::kDone) break;
      if (error == kOk && remainder != 0) error = file.Write(zeros.data(), remainder);
      // Flushed in every pass: otherwise several passes could meet in the cache and reach the disk
      // as one.
      if (error == kOk) error = file.Flush();
      // The file's other streams hold its data as much as the main one.
      if (error == kOk) error = target.OverwriteStreams(zeros);
      if (error != kOk) {
        end = PassesEnd::kFileError;
        break;
      }
      // The unsigned difference stays right when the tick count wraps to 0 during a pass, provided
      // the pass takes less than about 49 days.
      reporter.AddLogLine(
          FillInserts(strings.Text("Wipe_Pass"),
                      {std::to_string(pass), SecondsText(system.TickCount() - passStart)}));
    }
    // The passes are over, but the total bar waits until the file is removed.
    if (end == PassesEnd::kDone) display.Full(0);
  } else {
    // Nothing was overwritten and the file is not removed; the error that Open stored is reported
    // below.
    end = PassesEnd::kFileError;
  }

  WipeResult result = WipeResult::kWiped;
  if (end == PassesEnd::kDone) {
    const int deleted = target.Remove();
    if (deleted == kOk) {
      // Only a file that is gone was wiped.
      reporter.AddLogLine(FillInserts(strings.Text("Wipe_Successful"),
                                      {path, SecondsText(system.TickCount() - start)}));
      display.Full(0);
      display.Full(1);
    } else {
      // A file that was zeroed but could not be removed counts as failed, so both bars go back to
      // 0.
      display.Empty(0);
      display.Empty(1);
      reporter.ReportError(deleted);
      result = WipeResult::kFailed;
    }
  } else {
    display.Empty(0);
    display.Empty(1);
    // An abort was logged when the user confirmed it, so only a file error is reported here.
    if (end == PassesEnd::kFileError) {
      reporter.ReportError(error);
      result = WipeResult::kFailed;
    } else {
      result = WipeResult::kAborted;
    }
  }
  reporter.GetStatus().SetStatus(StatusReady);
  return result;
}

// Strips the blanks around the text and then accepts digits alone: " 7 " and "07" give 7, while
// "0", "11", "+5" and "1 0" give nothing.
std::optional<int> WipePassesOf(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  const size_t last = text.find_last_not_of(" \t");
  const std::string digits = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  // At most three digits reach std::stoi, so it cannot overflow and throw. Anything refused here
  // becomes 0, which the range check below turns away.
  const bool whole = !digits.empty() && digits.size() <= 3 &&
                     digits.find_first_not_of("0123456789") == std::string::npos;
  const int passes = whole ? std::stoi(digits) : 0;
  if (passes < kMinWipePasses || passes > kMaxWipePasses) return std::nullopt;
  return passes;
}

// The setting changes only when the number is accepted; a refused text is quoted in the message
// along with the range.
std::optional<int> TakeWipePasses(Program& program, const std::string& text) {
  const std::optional<int> passes = WipePassesOf(text);
  if (!passes) {
    program.reporter.ShowMessage(
        FillInserts(program.strings.Text("Wipe_Times"), {std::to_string(kMinWipePasses),
                                                         std::to_string(kMaxWipePasses), text}),
        kMbOk | kMbIconWarning, {}, kForegroundWindow);
    return std::nullopt;
  }
  program.settings.WipeTimes = std::to_string(*passes);
  return passes;
}

std::string SecondsText(uint32_t milliseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", milliseconds / 1000.0);
  return text;
}

// Halves go to the even number in the default rounding mode: 42.5 gives 42% and 43.5 gives 44%.
std::string PercentText(double value) {
  return std::to_string(static_cast<long long>(std::nearbyint(value))) + "%";
}

// Clamped as long long before the cast, so a huge request becomes 10 instead of being cut to some
// other int; 0 and negative numbers become 1.
int WipePasses(long long requested) {
  return static_cast<int>(std::clamp<long long>(requested, kMinWipePasses, kMaxWipePasses));
}

// Unlike WipePassesOf this refuses nothing: 25 becomes 10.
std::string NormalisedPasses(const std::string& text) {
  return std::to_string(WipePasses(LeadingInteger(text)));
}

}  // namespace nimbra
