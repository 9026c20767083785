// The console companion's "wash" and "wipe" verbs: the wash run and the Wiping tool, with the
// questions answered from flags and the lines printed as they come.
#include "wash/wash_cli.h"

#include <algorithm>

#include "app/file_io.h"
#include "app/text.h"
#include "lang/language_file.h"
#include "protect/wiping.h"
#include "scripts/script_page.h"
#include "wash/wash_item_names.h"
#include "wash/wash_preview.h"
#include "wash/wash_run.h"

namespace nimbra {
namespace {

// Returns true when it has printed a problem, so that a verb can leave with kExitUsage at once.
// `known` holds the flags without a value; those with a value are named when `args` is built.
bool UsageError(Console& console, const CliArgs& args, const std::vector<std::string>& known,
                const char* verb) {
  const std::string problem = args.Problem(known);
  if (problem.empty()) return false;
  console.PrintError(std::string("nimbra-cli ") + verb + ": " + problem);
  return true;
}

int PreviewVerb(Program& program, const CliArgs& args, Console& console) {
  ConsoleSession session(program, console, args.Flag("yes"));
  WashPreview preview = PreviewWash(program);
  for (const std::string& line : preview.Describe()) console.Print(line);
  std::string file;
  if (!args.Value("save", &file)) return kExitOk;
  // The rows are read now, as they are at the time of saving.
  const std::vector<std::string> unread = GatherListedRows(program, &preview);
  if (WriteFileAtomically(program.system, file, preview.ToText()) != kOk) {
    console.PrintError("nimbra-cli wash: cannot write " + file);
    return kExitFailed;
  }
  console.Print("Saved to " + file);
  for (const std::string& table : unread) {
    console.PrintError("nimbra-cli wash: not in the list, cannot be read now: the rows of " +
                       table);
  }
  return unread.empty() ? kExitOk : kExitFailed;
}

// A list of a million entries is some hundred megabytes.
constexpr uint64_t kMaxWashListBytes = 1ull << 30;

int FromListVerb(Program& program, const CliArgs& args, Console& console) {
  std::string file;
  args.Value("from-list", &file);
  std::string text;
  WashPreview list;
  std::string problem;
  const int read = ReadWholeFile(program.system, file, &text, kMaxWashListBytes);
  if (read == kFileNotFound || read == kPathNotFound) {
    // No such file is a mistake in the command line, like a missing argument.
    console.PrintError("nimbra-cli wash: " + file + ": no such file");
    return kExitUsage;
  }
  if (read == kFileTooLarge) {
    problem = "is larger than any wash list (1 GB) and is not read";
  } else if (read != kOk) {
    problem = "cannot be read";
  } else {
    WashPreview::FromText(text, &list, &problem);
  }
  if (!problem.empty()) {
    console.PrintError("nimbra-cli wash: " + file + ": " + problem);
    return kExitFailed;
  }
  ConsoleSession session(program, console, args.Flag("yes"));
  // A list is carried out only as far as it is what a preview gives: removals by its items,
  // nothing a hand-made list could add.
  const std::vector<std::string> beyond = ActionsBeyondPreview(list, PreviewWash(program));
  if (!beyond.empty()) {
    for (const std::string& refused : beyond) {
      console.PrintError("nimbra-cli wash: " + file + ": refused: " + refused);
    }
    console.PrintError("nimbra-cli wash: " + file +
                       ": nothing was done; a wash list is made by wash --preview --save");
    return kExitFailed;
  }
  for (const std::string& line : list.Summary()) console.Print(line);
  const std::string question = "Carry out the " + std::to_string(list.Total().Actions()) +
                               " actions of the list " + file + "?";
  if (program.reporter.ShowMessage(question, kMbYesNo | kMbIconQuestion) != kIdYes) {
    return kExitAborted;
  }
  const ListWashReport report = WashFromList(program, list);
  console.Print("Done: " + std::to_string(report.done) + ", skipped: " +
                std::to_string(report.skipped) + ", failed: " + std::to_string(report.failed));
  return report.skipped + report.failed == 0 ? kExitOk : kExitFailed;
}

// The wash scripts of the Scripts folder with their selection, as the Scripts page lists them.
std::vector<WashScriptChoice> WashScripts(Program& program) {
  ScriptPage page(program, nullptr);
  page.LoadScriptList();
  std::vector<WashScriptChoice> scripts;
  for (const ScriptListItem& item : page.Items()) scripts.push_back({item.name, item.checked});
  return scripts;
}

int ListItemsVerb(Program& program, Console& console) {
  LoadWashStrings(program);
  const std::vector<ListedWashItem> items = ListWashItems(program, WashScripts(program));
  size_t width = 0;
  for (const ListedWashItem& item : items) width = std::max(width, item.name.size());
  for (const ListedWashItem& item : items) {
    console.Print(std::string(item.checked ? "[x] " : "[ ] ") + item.name +
                  std::string(width - item.name.size() + 2, ' ') + item.caption);
  }
  return kExitOk;
}

// "--items NAME,NAME": the run takes those alone; false after the usage error of a name that
// names nothing, with nothing chosen.
bool ChooseNamedItems(Program& program, const CliArgs& args, Console& console) {
  std::string list;
  if (!args.Value("items", &list)) return true;
  std::vector<std::string> names;
  for (const std::string& part : SplitText(list, ',')) {
    if (!Trim(part).empty()) names.push_back(Trim(part));
  }
  if (names.empty()) {
    console.PrintError("nimbra-cli wash: --items names no item");
    return false;
  }
  const std::vector<std::string> unknown = ChooseWashItems(program, names, WashScripts(program));
  if (unknown.empty()) return true;
  std::string named;
  for (const std::string& name : unknown) named += (named.empty() ? "\"" : ", \"") + name + "\"";
  console.PrintError(std::string("nimbra-cli wash: unknown item") +
                     (unknown.size() > 1 ? "s " : " ") + named +
                     "; nothing was washed (see wash --list-items)");
  return false;
}

int RunWashVerb(Program& program, const std::vector<std::string>& rawArgs, Console& console) {
  const CliArgs args(rawArgs, {"save", "from-list", "items"});
  if (UsageError(console, args, {"yes", "preview", "list-items"}, "wash")) return kExitUsage;
  if (!args.Positional().empty()) {
    console.PrintError("nimbra-cli wash: takes no arguments");
    return kExitUsage;
  }
  if (args.Flag("list-items")) {
    if (rawArgs.size() == 1) return ListItemsVerb(program, console);
    console.PrintError("nimbra-cli wash: --list-items goes alone");
    return kExitUsage;
  }
  const bool preview = args.Flag("preview");
  const bool fromList = args.Flag("from-list");
  if ((args.Flag("save") && !preview) || (fromList && (preview || args.Flag("items")))) {
    console.PrintError("nimbra-cli wash: --save goes with --preview, --from-list alone");
    return kExitUsage;
  }
  if (!ChooseNamedItems(program, args, console)) return kExitUsage;
  if (preview) return PreviewVerb(program, args, console);
  if (fromList) return FromListVerb(program, args, console);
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
  const std::optional<int> passes = WipePassesOf(passesText);
  if (!passes) {
    console.PrintError("nimbra-cli wipe: --passes takes a number from 1 to 10");
    return kExitUsage;
  }
  ConsoleSession session(program, console, args.Flag("yes"));
  switch (WipeFile(program, args.Positional()[0], *passes, nullptr)) {
    case WipeResult::kWiped:
      return kExitOk;
    case WipeResult::kAborted:
      return kExitAborted;
    case WipeResult::kNotWiped:
    case WipeResult::kFailed:
    case WipeResult::kOtherNames:
    case WipeResult::kNotInPlace:
      break;
  }
  return kExitFailed;
}

}  // namespace

CliVerb WashVerb() {
  return {"wash",
          "[--items NAME,...] [--preview [--save FILE]] [--yes] | --from-list FILE [--yes] | "
          "--list-items",
          "Washes the items checked in the settings file, then the selected scripts; prints each "
          "line. Exit 0 finished, 2 aborted. --preview changes nothing and prints what the wash "
          "would do, by item, each browser profile's items apart with the rows each database "
          "table would lose (--save keeps it as a list, rows by key as they are when it is "
          "saved; exit 3 when a database cannot be read then, its rows left out); --from-list "
          "shows a saved "
          "list's items and counts, then carries out exactly its actions, skipping what changed "
          "since, a database row too (exit 3 "
          "when anything was skipped or failed, or when the list was refused: it asks what a "
          "preview of its items does not do, or a field holds a NUL). --list-items prints each "
          "item's name ([x] when the settings check it), the wash scripts as script.NAME; --items "
          "washes or previews the named items and scripts alone, whatever the settings check, "
          "and leaves the settings file as it is (an unknown name: exit 1, nothing washed).",
          RunWashVerb};
}

CliVerb WipeVerb() {
  return {"wipe", "FILE [--passes N] --yes",
          "Overwrites FILE N times (1-10, default: the Wiping page's) with zeros and deletes it. "
          "Without --yes the confirmation is answered No.",
          RunWipeVerb};
}

}  // namespace nimbra
