// The command-line companion: argument parsing, the verb dispatcher and the console hook-up.
#include "app/cli.h"

#include <algorithm>
#include <memory>

#include "app/text.h"

namespace nimbra {
namespace {

// The activity log as console lines.
class ConsoleLogView : public LogView {
 public:
  // Keeps a reference only, so the console must outlive this view.
  explicit ConsoleLogView(Console& console) : console_(console) {}
  bool Append(const std::string& line) override {
    console_.Print(line);
    // Console::Print reports no result, so there is no failure to pass on.
    return true;
  }
  // Printed lines cannot be taken back or selected, so this call and the two after it do nothing.
  void Clear() override {}
  void SelectLast() override {}
  void SetHorizontalExtent(int) override {}
  // Counts bytes, not pixels or characters; SetHorizontalExtent ignores its argument, so no layout
  // depends on the number here.
  int MeasureText(const std::string& line) override { return static_cast<int>(line.size()); }

 private:
  Console& console_;
};

// Only the low four bits of `flags` name the button set, so other bits in it do not affect the
// answer. Each case must return a button that its box really has.
int Answer(uint32_t flags, bool yes) {
  switch (flags & 0xF) {
    case kMbYesNo:
      return yes ? kIdYes : kIdNo;
    // Without `yes` the answer is Cancel, not No, although the box has both.
    case kMbYesNoCancel:
      return yes ? kIdYes : kIdCancel;
    case kMbAbortRetryIgnore:
      return yes ? kIdIgnore : kIdAbort;
    case kMbOkCancel:
      return yes ? kIdOk : kIdCancel;
    // Any other button set gets OK, even when `yes` is false.
    default:
      return kIdOk;
  }
}

// The answer is the index into the table, so the names must stay in the order of the answer
// numbers: 6 gives "Yes". The empty entry fills index 0, and a number outside 1 to 7 gives an
// empty name instead of reading past the table.
const char* AnswerName(int answer) {
  static const char* const kNames[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
  return answer >= 1 && answer <= 7 ? kNames[answer] : "";
}

void PrintUsage(Console& console) {
  console.Print("Usage: nimbra-cli VERB [ARGUMENTS]");
  console.Print("Works on the settings file and data folder of nimbra.exe beside it.");
  console.Print("");
  for (const CliVerb& verb : CliVerbs()) {
    // The space is added only before a non-empty usage, so a verb without arguments gets no
    // trailing blank.
    console.Print(std::string("  ") + verb.name + (*verb.usage ? " " : "") + verb.usage);
    console.Print(std::string("      ") + verb.summary);
  }
  console.Print("  --help");
  console.Print("      Shows this list.");
}

}  // namespace

// The CR LF pairs must go first: "a\r\nb" then becomes "a b", while replacing "\n" first would
// leave the CR in the text. A lone CR is kept.
std::string OneLine(const std::string& text) {
  return ReplaceAll(ReplaceAll(text, "\r\n", " "), "\n", " ");
}

CliArgs::CliArgs(const std::vector<std::string>& args, const std::vector<std::string>& valued)
    : valued_(valued) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A bare "--" and words with a single dash fail this test and count as positional.
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      const size_t equals = arg.find('=');
      if (equals != std::string::npos) {
        // Only the first "=" splits, so "--key=a=b" gives the name "key" and the value "a=b". This
        // form works for names outside `valued` too.
        flags_.emplace_back(arg.substr(2, equals - 2), arg.substr(equals + 1));
        continue;
      }
      const std::string name = arg.substr(2);
      // For a name outside `valued` the next word stays positional. A valued option at the very
      // end gets an empty value, which Problem reports.
      const bool takesValue = std::find(valued.begin(), valued.end(), name) != valued.end();
      // The word after a valued option is its value, whatever it looks like.
      flags_.emplace_back(name, takesValue && i + 1 < args.size() ? args[++i] : "");
    } else {
      positional_.push_back(arg);
    }
  }
}

bool CliArgs::Flag(const std::string& name) const {
  for (const auto& flag : flags_) {
    if (flag.first == name) return true;
  }
  return false;
}

// Entries with an empty value are passed over, so "--a= --a=x" yields "x"; of several non-empty
// values the first wins. On false `*value` is left alone, so a caller can put a default there
// beforehand.
bool CliArgs::Value(const std::string& name, std::string* value) const {
  for (const auto& flag : flags_) {
    if (flag.first == name && !flag.second.empty()) {
      *value = flag.second;
      return true;
    }
  }
  return false;
}

std::vector<std::string> CliArgs::Unknown(const std::vector<std::string>& known) const {
  std::vector<std::string> unknown;
  for (const auto& flag : flags_) {
    const auto named = [&flag](const std::vector<std::string>& names) {
      return std::find(names.begin(), names.end(), flag.first) != names.end();
    };
    // Options the verb declared as valued count as known, so callers need not repeat them in
    // `known`.
    if (!named(known) && !named(valued_)) unknown.push_back("--" + flag.first);
  }
  return unknown;
}

// Reports one problem at a time, unknown options before missing values. Every occurrence is
// checked, so "--a= --a=x" is still a problem although Value would find "x".
std::string CliArgs::Problem(const std::vector<std::string>& known) const {
  const std::vector<std::string> unknown = Unknown(known);
  if (!unknown.empty()) return "unknown option " + unknown.front();
  for (const auto& flag : flags_) {
    const bool takesValue = std::find(valued_.begin(), valued_.end(), flag.first) != valued_.end();
    if (takesValue && flag.second.empty()) return "--" + flag.first + " needs a value";
  }
  return {};
}

ConsoleSession::ConsoleSession(Program& program, Console& console, bool yes)
    : program_(program), view_(std::make_unique<ConsoleLogView>(console)) {
  // The log gets a raw pointer while the session owns the view, which is why the destructor has to
  // detach it.
  program.reporter.Log().SetView(view_.get());
  program.hotKeys.AbortHotKey = HotKeyCombination{};
  program.reporter.SetMessageAnswerer(
      [&console, yes](const std::string& text, uint32_t flags, const std::string&) {
        const int answer = Answer(flags, yes);
        // Questions go to the error stream, apart from the log lines that the view sends to
        // standard output.
        console.PrintError(OneLine(text) + " -> " + AnswerName(answer));
        return answer;
      });
}

// The body runs before `view_` is destroyed, so the log never holds a pointer to a dead view. The
// answerer goes too, because it refers to the caller's console.
ConsoleSession::~ConsoleSession() {
  program_.reporter.Log().SetView(nullptr);
  program_.reporter.SetMessageAnswerer(nullptr);
}

int RunCli(Program& program, const std::vector<std::string>& args, Console& console) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "/?") {
    PrintUsage(console);
    return args.empty() ? kExitUsage : kExitOk;
  }
  for (const CliVerb& verb : CliVerbs()) {
    if (args[0] == verb.name) {
      const std::vector<std::string> rest(args.begin() + 1, args.end());
      if (CliArgs(rest).Flag("help")) {
        console.Print(std::string("Usage: nimbra-cli ") + verb.name + " " + verb.usage);
        console.Print(verb.summary);
        if (verb.details != nullptr) verb.details(program, console);
        return kExitOk;
      }
      return verb.run(program, rest, console);
    }
  }
  console.PrintError("nimbra-cli: unknown verb \"" + args[0] + "\" (see --help)");
  return kExitUsage;
}

}  // namespace nimbra
