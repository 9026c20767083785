// nimbra-cli wipe-free: the free-space wipe of one drive, its question answered by --yes.
#include "protect/free_space_cli.h"

#include "protect/free_space_wipe.h"

namespace nimbra {
namespace {

int RunWipeFreeVerb(Program& program, const std::vector<std::string>& rawArgs, Console& console) {
  const CliArgs args(rawArgs, {"passes"});
  const std::string problem = args.Problem({"yes"});
  if (!problem.empty()) {
    console.PrintError("nimbra-cli wipe-free: " + problem);
    return kExitUsage;
  }
  if (args.Positional().size() != 1 || DriveRootOf(args.Positional()[0]).empty()) {
    console.PrintError("nimbra-cli wipe-free: name exactly one drive, such as D:");
    return kExitUsage;
  }
  std::string passesText = program.settings.WipeTimes;
  args.Value("passes", &passesText);
  const std::optional<int> passes = WipePassesOf(passesText);
  if (!passes) {
    console.PrintError("nimbra-cli wipe-free: --passes takes a number from 1 to 10");
    return kExitUsage;
  }
  ConsoleSession session(program, console, args.Flag("yes"));
  switch (WipeFreeSpace(program, args.Positional()[0], *passes, nullptr)) {
    case FreeSpaceResult::kWiped:
      return kExitOk;
    case FreeSpaceResult::kAborted:
      return kExitAborted;
    case FreeSpaceResult::kNotWiped:
    case FreeSpaceResult::kFailed:
      break;
  }
  return kExitFailed;
}

}  // namespace

CliVerb WipeFreeVerb() {
  return {"wipe-free", "DRIVE [--passes N] --yes",
          "Fills the free space of a local fixed drive N times (1-10, default: the Wiping page's; "
          "zeros first, then random bytes) with files that are flushed and deleted again, and on "
          "NTFS its free file records with small files. Without --yes the question is answered "
          "No.",
          RunWipeFreeVerb};
}

}  // namespace nimbra
