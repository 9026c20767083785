// The command-line companion: verbs that run the program's operations on the same settings file,
// data folder and engine as the windowed program, answering its questions from flags.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/program.h"

namespace nimbra {

// Exit codes shared by every verb.
enum CliExit : int {
  kExitOk = 0,
  kExitUsage = 1,
  kExitAborted = 2,
  kExitFailed = 3,
};

struct CliVerb {
  const char* name;
  const char* usage;    // arguments, as shown by --help
  const char* summary;  // one line
  int (*run)(Program& program, const std::vector<std::string>& args, Console& console);
  // What the verb's --help shows after its summary, when it needs the program to say it.
  void (*details)(Program& program, Console& console) = nullptr;
};

// Every verb of the companion, in the order --help lists them.
const std::vector<CliVerb>& CliVerbs();

// Runs the command line (without the program name) and returns the exit code.
int RunCli(Program& program, const std::vector<std::string>& args, Console& console);

// The arguments of one verb, split into flags ("--name" or "--name=value") and the rest. An
// option the verb names in `valued` takes its value as "--name=value" or "--name value".
class CliArgs {
 public:
  explicit CliArgs(const std::vector<std::string>& args,
                   const std::vector<std::string>& valued = {});
  bool Flag(const std::string& name) const;
  // The value of "--name=value" or of "--name value"; false when absent.
  bool Value(const std::string& name, std::string* value) const;
  const std::vector<std::string>& Positional() const { return positional_; }
  // Flags that no verb asked about, for usage errors.
  std::vector<std::string> Unknown(const std::vector<std::string>& known) const;
  // What is wrong with the options, for a usage error: an option outside `known` and the valued
  // ones, or a valued option without its value; empty when nothing is.
  std::string Problem(const std::vector<std::string>& known) const;

 private:
  std::vector<std::pair<std::string, std::string>> flags_;
  std::vector<std::string> positional_;
  std::vector<std::string> valued_;
};

// While it lives, prints every activity-log line as it is added (the console's one copy of each
// line: numbered and timed), and answers the program's questions without a window: Yes (Ignore
// for Abort/Retry/Ignore boxes) when `yes`, otherwise No, Cancel or Abort; each question and its
// answer are printed. The abort hot key is switched off: the console stops a run with Ctrl+C
// instead.
class ConsoleSession {
 public:
  ConsoleSession(Program& program, Console& console, bool yes);
  ~ConsoleSession();
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

 private:
  Program& program_;
  std::unique_ptr<LogView> view_;
};

// Prints the text of the program's questions in one line each.
std::string OneLine(const std::string& text);

}  // namespace nimbra
