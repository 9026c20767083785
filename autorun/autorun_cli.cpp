// The "autorun" verb of the console companion.
#include "autorun/autorun_cli.h"

#include "app/cli.h"
#include "app/text.h"
#include "autorun/autorun_entries.h"

namespace nimbra {
namespace {

// Runs one autorun action per call and turns its outcome into an exit code. The arguments are
// checked first, then a console session is opened and a command object loads the full autorun list
// before choosing the action. Actions that take a name look it up in that list, narrowed by the
// optional location, and leave the actual change to the manager. The location is also where a new
// entry goes.
const std::vector<std::string> kKnownFlags = {"disabled", "yes"};
const std::vector<std::string> kValuedOptions = {"location", "name", "command"};

bool ParseLocation(const std::string& text, int* location) {
  // The size and digit tests come before the conversion, so it cannot throw: "7" and "07" both
  // give 7, while "-1", "123" and an empty text are refused.
  if (text.empty() || text.size() > 2 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  *location = std::stoi(text);
  return *location < kAutorunLocationCount;
}

// Tab-separated columns: name, location number with its text, state, command line. The command
// line is read from the registry or the link file at this moment.
std::string ItemLine(AutorunManager& manager, const AutorunItem& item) {
  return item.text + "\t" + std::to_string(item.location) + ": " +
         manager.Locations()[item.location].displayText + "\t" +
         (item.checked ? "enabled" : "disabled") + "\t" + manager.CommandLineOf(item);
}

class AutorunCommand {
 public:
  AutorunCommand(Program& program, const CliArgs& args, Console& console)
      : args_(args), console_(console), manager_(program) {}

  int Run() {
    const std::vector<std::string>& words = args_.Positional();
    std::string locationText;
    if (args_.Value("location", &locationText) && !ParseLocation(locationText, &location_)) {
      return Usage("--location takes a location index from 0 to 19");
    }
    manager_.InitAutorunLocations();
    manager_.LoadAutorunList();
    if (words.empty()) return Usage("expects list, or an action and a name");
    const std::string& action = words[0];
    // Each action with the words it takes after it.
    struct Shape {
      const char* action;
      std::vector<const char*> takes;
    };
    const Shape kShapes[] = {{"list", {}},           {"add", {"NAME", "COMMAND"}},
                             {"disable", {"NAME"}},  {"enable", {"NAME"}},
                             {"remove", {"NAME"}},   {"edit", {"NAME"}}};
    const Shape* shape = nullptr;
    for (const Shape& known : kShapes) {
      if (action == known.action) shape = &known;
    }
    if (shape == nullptr) return Usage("unknown action \"" + action + "\"");
    const size_t given = words.size() - 1;
    if (given != shape->takes.size()) {
      std::string form = "autorun " + action;
      std::string missing;
      for (size_t i = 0; i < shape->takes.size(); ++i) {
        form += std::string(" ") + shape->takes[i];
        if (i >= given) missing += (missing.empty() ? "" : " and ") + std::string(shape->takes[i]);
      }
      return Usage((missing.empty() ? "too many arguments" : missing + " missing") + " for " +
                   form);
    }
    if (action == "list") return List();
    if (action == "add") return Add(words[1], words[2]);
    if (action == "disable" || action == "enable") return Toggle(words[1], action == "enable");
    if (action == "remove") return Remove(words[1]);
    return Edit(words[1]);
  }

 private:
  int Usage(const std::string& problem) {
    console_.PrintError("nimbra-cli autorun: " + problem + " (see nimbra-cli autorun --help)");
    return kExitUsage;
  }

  int List() {
    for (const AutorunItem& item : manager_.List().Items()) {
      if (location_ < 0 || item.location == location_) console_.Print(ItemLine(manager_, item));
    }
    return kExitOk;
  }

  // The one item of that name (and location, when given); -1 after telling why not.
  int FindItem(const std::string& name) {
    std::vector<int> found;
    // One name can occur in several places, so matches are filtered by location and acted on only
    // when exactly one is left. Listing the others with their numbers lets the user repeat the
    // command with --location.
    for (const int index : manager_.List().Find(name)) {
      if (location_ < 0 || manager_.List().Item(index).location == location_)
        found.push_back(index);
    }
    if (found.size() == 1) return found.front();
    if (found.empty()) {
      console_.PrintError("nimbra-cli autorun: no autorun entry \"" + name + "\"");
      return -1;
    }
    console_.PrintError("nimbra-cli autorun: several entries \"" + name +
                        "\"; choose one with --location N:");
    for (const int index : found)
      console_.PrintError("  " + ItemLine(manager_, manager_.List().Item(index)));
    return -1;
  }

  int Toggle(const std::string& name, bool enable) {
    const int index = FindItem(name);
    if (index < 0) return kExitFailed;
    AutorunItem& item = manager_.List().Item(index);
    const std::string text = item.text;
    if (item.checked == enable) {
      console_.Print(text + " is already " + (enable ? "enabled" : "disabled"));
      return kExitOk;
    }
    // The wanted state is set first because the manager works out the target place from the item's
    // current location and its checked flag.
    item.checked = enable;
    if (!manager_.ToggleAutorunItem(index)) return kExitFailed;
    console_.Print(text + (enable ? " enabled" : " disabled"));
    return kExitOk;
  }

  int Remove(const std::string& name) {
    const int index = FindItem(name);
    if (index < 0) return kExitFailed;
    // Copied because a successful removal takes the item out of the list before the message is
    // printed.
    const std::string text = manager_.List().Item(index).text;
    const int result = manager_.RemoveAutorunItem(index, text);
    if (result == kCancelled) return kExitAborted;
    if (result != kOk) return kExitFailed;
    console_.Print(text + " removed");
    return kExitOk;
  }

  int Add(const std::string& name, const std::string& commandLine) {
    // Without --location a new entry goes to place 0.
    const int location = location_ < 0 ? 0 : location_;
    // Allowed are the two Startup link places and the even registry places. Place 3, for example,
    // is a parking place and is refused; a disabled entry is requested with --disabled instead.
    if (location != kUserStartupLinks && location != kCommonStartupLinks &&
        (location >= kFirstFolderLocation || location % 2 != 0)) {
      return Usage("a new entry goes to location 0, 2, 4, 6, 8, 10, 12 or 16");
    }
    if (!manager_.AddAutorunItem(name, location, commandLine, !args_.Flag("disabled"))) {
      return kExitFailed;
    }
    console_.Print(name + " added");
    return kExitOk;
  }

  int Edit(const std::string& name) {
    const int index = FindItem(name);
    if (index < 0) return kExitFailed;
    // The manager writes the new name into the selected item after an edit, so the item must be
    // selected first.
    manager_.List().SetListIndex(index);
    // A copy keeps the old name intact for the edit and the final message, even when the list item
    // is renamed or the list reloaded.
    const AutorunItem item = manager_.List().Item(index);
    // The present name and command line are the starting values, so an edit may give just one of
    // the two options.
    std::string newName = item.text;
    std::string commandLine = manager_.CommandLineOf(item);
    args_.Value("name", &newName);
    args_.Value("command", &commandLine);
    if (!manager_.ApplyAutorunEdit(item.text, item.location, newName, commandLine)) {
      return kExitFailed;
    }
    console_.Print(item.text + " changed");
    return kExitOk;
  }

  const CliArgs& args_;
  Console& console_;
  AutorunManager manager_;
  // -1 means that no location was given: searches then cover all places.
  int location_ = -1;
};

}  // namespace

void PrintAutorunLocations(Program& program, Console& console) {
  AutorunManager manager(program);
  manager.InitAutorunLocations();
  console.Print("Locations (--location N):");
  // The display texts name a registry key's parking place and a folder's other files as the
  // place itself: the help says which is which.
  const std::string disabled = " " + program.strings.Text("Autorun_Disabled");
  for (int index = 0; index < kAutorunLocationCount; ++index) {
    std::string line = "  " + std::to_string(index) + ": " + manager.Locations()[index].displayText;
    const AutorunKind kind = KindOfLocation(index);
    if (kind == AutorunKind::kRegistry && !IsEnabledLocation(index)) line += disabled;
    if (kind != AutorunKind::kRegistry) line += kind == AutorunKind::kLink ? ", links" : ", other files";
    console.Print(line);
  }
}

int RunAutorunVerb(Program& program, const std::vector<std::string>& args, Console& console) {
  const CliArgs cli(args, kValuedOptions);
  const std::string problem = cli.Problem(kKnownFlags);
  if (!problem.empty()) {
    console.PrintError("nimbra-cli autorun: " + problem);
    return kExitUsage;
  }
  // Opened only after the arguments have passed, and kept alive until the command has finished.
  ConsoleSession session(program, console, cli.Flag("yes"));
  return AutorunCommand(program, cli, console).Run();
}

}  // namespace nimbra
