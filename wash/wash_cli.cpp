// The console companion's "wash" and "wipe" verbs: the wash run and the Wiping tool, with the
// questions answered from flags and the lines printed as they come.
#include "wash/wash_cli.h"

#include "app/text.h"
#include "protect/wiping.h"
#include "wash/wash_run.h"

namespace nimbra {
namespace {

bool UsageError(Console& console, const CliArgs& args, const std::vector<std::string>& known,
                const char* verb) {
  const std::string problem = args.Problem(known);
  if (problem.empty()) return false;
  console.PrintError(std::string("nimbra-cli ") + verb + ": " + problem);
  return true;
}

int RunWashVerb(Program& program, const std::vector<std::string>& rawArgs, Console& console) {
  const CliArgs args(rawArgs);
  if (UsageError(console, args, {"yes"}, "wash")) return kExitUsage;
  if (!args.Positional().empty()) {
    console.PrintError("nimbra-cli wash: takes no arguments");
    return kExitUsage;
  }
  // The session prints each line once, as the activity log numbers and times it; a wash window
  // would show the same lines a second time.
  ConsoleSession session(program, console, args.Flag("yes"));
  return RunWash(program, nullptr) == WashOutcome::kFinished ? kExitOk : kExitAborted;
}

int RunWipeVerb(Program& program, const std::vector<std::string>& rawArgs, Console& console) {
  const CliArgs args(rawArgs, {"passes"});
  if (UsageError(console, args, {"yes"}, "wipe")) return kExitUsage;
  if (args.Positional().size() != 1) {
    console.PrintError("nimbra-cli wipe: name exactly one file");
    return kExitUsage;
  }
  std::string passesText = program.settings.WipeTimes;
  args.Value("passes", &passesText);
  const long long passes = LeadingInteger(passesText);
  if (passes < kMinWipePasses || passes > kMaxWipePasses ||
      Trim(passesText) != std::to_string(passes)) {
    console.PrintError("nimbra-cli wipe: --passes takes a number from 1 to 10");
    return kExitUsage;
  }
  ConsoleSession session(program, console, args.Flag("yes"));
  switch (WipeFile(program, args.Positional()[0], static_cast<int>(passes), nullptr)) {
    case WipeResult::kWiped:
      return kExitOk;
    case WipeResult::kAborted:
      return kExitAborted;
    case WipeResult::kNotWiped:
    case WipeResult::kFailed:
      break;
  }
  return kExitFailed;
}

}  // namespace

CliVerb WashVerb() {
  return {"wash", "[--yes]",
          "Washes the items checked in the settings file, then the selected scripts; prints each "
          "line. Exit 0 finished, 2 aborted.",
          RunWashVerb};
}

CliVerb WipeVerb() {
  return {"wipe", "FILE [--passes N] --yes",
          "Overwrites FILE N times (1-10, default: the Wiping page's) with zeros and deletes it. "
          "Without --yes the confirmation is answered No.",
          RunWipeVerb};
}

}  // namespace nimbra
