// The Wiping tool: several passes of zero bytes over one chosen file, then its deletion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nimbra {

class Program;

// The Wiping page's progress display: bar 0 "Current pass", bar 1 "Total", each with a
// percentage label. Bars count in units of 10 bytes.
class WipeView {
 public:
  virtual ~WipeView() = default;
  virtual void SetBarMaximum(int bar, int64_t maximum) = 0;
  virtual void SetBarValue(int bar, int64_t value) = 0;
  // Sets the label and repaints it at once.
  virtual void SetPercentLabel(int bar, const std::string& text) = 0;
  // How much a free-space wipe has written; only that wipe tells it.
  virtual void SetWrittenText(const std::string& /*text*/) {}
};

enum class WipeResult {
  kWiped,       // overwritten and deleted
  kNotWiped,    // missing file, or the user said No
  kAborted,     // stopped by the user; the file stays, partly zeroed
  kFailed,      // a file error; reported to the user
  kOtherNames,  // the file has other names: only this name was removed, nothing overwritten
  kNotInPlace,  // compressed, sparse or encrypted: deleted, but not overwritten in place
};

constexpr int kMinWipePasses = 1;
constexpr int kMaxWipePasses = 10;

// Asks for confirmation, overwrites the file `passes` times with zeros and deletes it; reports to
// the user itself (questions, log lines, progress, errors). A count outside 1 to 10 is brought
// to the nearer end.
WipeResult WipeFile(Program& program, const std::string& path, int passes, WipeView* view);
// The same once the user has said Yes (a question asked for several files at once): nothing is
// asked but the abort question.
WipeResult WipeConfirmedFile(Program& program, const std::string& path, int passes,
                             WipeView* view);

// The passes the page's box asks for when it holds a whole number from 1 to 10 (blanks around
// it allowed), which becomes the setting; otherwise the user is told the allowed range and
// nothing is returned.
std::optional<int> TakeWipePasses(Program& program, const std::string& text);
// The same without a word: nothing when the text is no such number.
std::optional<int> WipePassesOf(const std::string& text);
// A duration as the log lines show it: seconds with two decimals ("1.25").
std::string SecondsText(uint32_t milliseconds);
// A share as the percentage labels show it, rounded half to even ("43%").
std::string PercentText(double value);

// A requested number of passes brought into 1 to 10.
int WipePasses(long long requested);
// The passes box's text when it is left: 1 to 10, written in normalised form.
std::string NormalisedPasses(const std::string& text);

}  // namespace nimbra
