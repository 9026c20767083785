// Explorer's context menu: its verbs on the command line, their registry entries, the collection
// of the paths several processes hand over, and the work once the user has answered.
#include "main/shell_verbs.h"

#include <algorithm>

#include "app/file_search.h"
#include "app/paths.h"
#include "app/real_place.h"
#include "app/text.h"
#include "protect/chosen_crypt_dialog.h"
#include "protect/deletion.h"
#include "protect/encryption_page.h"
#include "protect/password_bytes.h"
#include "protect/wiping.h"
#include "wash/washer_steps.h"

namespace nimbra {
namespace {

struct VerbWord {
  ShellVerb verb;
  const char* word;
};
constexpr VerbWord kVerbWords[] = {
    {ShellVerb::kWipe, "wipe"},
    {ShellVerb::kEncrypt, "encrypt"},
    {ShellVerb::kDecrypt, "decrypt"},
};

ShellVerb VerbOfWord(const std::string& word) {
  for (const VerbWord& entry : kVerbWords) {
    if (word == entry.word) return entry.verb;
  }
  return ShellVerb::kNone;
}

// A path of the command line keeps no quotes: Windows allows none in a name.
std::string WithoutQuotes(const std::string& argument) { return ReplaceAll(argument, "\"", ""); }

bool HasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char ch) { return static_cast<unsigned char>(ch) < 0x20; });
}

}  // namespace

ShellVerbRequest ShellVerbOf(const std::string& arguments) {
  ShellVerbRequest request;
  for (const std::string& argument : SplitCommandLine(arguments, ' ')) {
    if (request.verb == ShellVerb::kNone) {
      const std::string word = LowerCase(argument);
      if (word.size() > 1 && (word[0] == '/' || word[0] == '-')) {
        request.verb = VerbOfWord(word.substr(1));
      }
      continue;
    }
    const std::string path = WithoutQuotes(argument);
    if (!path.empty()) request.paths.push_back(path);
  }
  if (request.paths.empty()) request.verb = ShellVerb::kNone;
  return request;
}

const char* ShellVerbWord(ShellVerb verb) {
  for (const VerbWord& entry : kVerbWords) {
    if (entry.verb == verb) return entry.word;
  }
  return "";
}

std::string HandOverText(const ShellVerbRequest& request) {
  std::string text = ShellVerbWord(request.verb);
  for (const std::string& path : request.paths) text += "\n" + path;
  return text;
}

ShellVerbRequest RequestOfHandOver(const std::string& text) {
  ShellVerbRequest request;
  if (text.size() > kMaxHandOverBytes) return request;
  const std::vector<std::string> lines = SplitText(text, '\n');
  if (lines.size() != 2) return request;
  const ShellVerb verb = VerbOfWord(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty() || HasControlCharacter(lines[i])) return request;
    request.paths.push_back(lines[i]);
  }
  request.verb = verb;
  if (verb == ShellVerb::kNone) request.paths.clear();
  return request;
}

std::string ShellVerbWindowName(const std::string& programFile) {
  return "Nimbra.ShellVerbs." + ReplaceAll(LowerCase(programFile), "\\", "/");
}

void ShellVerbCollector::Add(const ShellVerbRequest& request, uint32_t now) {
  if (request.verb == ShellVerb::kNone) return;
  last_ = now;
  auto batch = std::find_if(batches_.begin(), batches_.end(),
                            [&request](const ShellVerbRequest& b) { return b.verb == request.verb; });
  if (batch == batches_.end()) {
    batches_.push_back({request.verb, {}});
    batch = batches_.end() - 1;
  }
  for (const std::string& path : request.paths) {
    if (batch->paths.size() >= kShellVerbBatchLimit) {
      ++refused_;
      continue;
    }
    const PathPlace place = PlaceOf(path);
    const bool known =
        std::any_of(batch->paths.begin(), batch->paths.end(), [&](const std::string& held) {
          return place.Known() ? SamePlace(PlaceOf(held), place) : EqualsNoCase(held, path);
        });
    if (!known) batch->paths.push_back(path);
  }
}

bool ShellVerbCollector::Due(uint32_t now) const {
  // Unsigned: the tick count's wrap after 49 days still gives the time since.
  return !batches_.empty() && now - last_ >= quietMs_;
}

int ShellVerbCollector::TakeRefused() {
  const int refused = refused_;
  refused_ = 0;
  return refused;
}

std::vector<ShellVerbRequest> ShellVerbCollector::Take() {
  std::vector<ShellVerbRequest> taken;
  taken.swap(batches_);
  return taken;
}

const std::vector<ShellMenuEntry>& ShellMenuEntries() {
  static const std::vector<ShellMenuEntry> entries = {
      {"*", "NimbraWipe", "Shell_Wipe", ShellVerb::kWipe},
      {"Directory", "NimbraWipe", "Shell_Wipe", ShellVerb::kWipe},
      {"*", "NimbraEncrypt", "Shell_Encrypt", ShellVerb::kEncrypt},
      {"*", "NimbraDecrypt", "Shell_Decrypt", ShellVerb::kDecrypt},
  };
  return entries;
}

std::string ShellMenuKey(const std::string& classesKey, const ShellMenuEntry& entry) {
  return classesKey + "\\" + entry.fileClass + "\\shell\\" + entry.verbKey;
}

std::string ShellMenuCommand(const std::string& programFile, ShellVerb verb) {
  return "\"" + programFile + "\" /" + ShellVerbWord(verb) + " \"%1\"";
}

bool ShellMenuRegistered(Registry& registry, const std::string& classesKey,
                         const std::string& programFile) {
  for (const ShellMenuEntry& entry : ShellMenuEntries()) {
    const std::string command =
        registry.ReadRegString(kHkeyCurrentUser, ShellMenuKey(classesKey, entry) + "\\command",
                               "", 4096);
    if (!EqualsNoCase(command, ShellMenuCommand(programFile, entry.verb))) return false;
  }
  return true;
}

int RegisterShellMenu(Program& program, const std::string& classesKey,
                      const std::string& programFile) {
  Registry& registry = program.registry;
  for (const ShellMenuEntry& entry : ShellMenuEntries()) {
    const std::string key = ShellMenuKey(classesKey, entry);
    int result = registry.WriteRegString(kHkeyCurrentUser, key, "", program.strings.Text(entry.textKey));
    if (result == kOk) result = registry.WriteRegString(kHkeyCurrentUser, key, "Icon", programFile);
    if (result == kOk) {
      result = registry.WriteRegString(kHkeyCurrentUser, key + "\\command", "",
                                       ShellMenuCommand(programFile, entry.verb));
    }
    if (result != kOk) return result;
  }
  return kOk;
}

int RemoveShellMenu(Registry& registry, const std::string& classesKey) {
  int first = kOk;
  for (const ShellMenuEntry& entry : ShellMenuEntries()) {
    const std::string key = ShellMenuKey(classesKey, entry);
    if (!registry.RegKeyExists(kHkeyCurrentUser, key)) continue;
    const int result = registry.DeleteRegTree(kHkeyCurrentUser, key);
    if (first == kOk) first = result;
  }
  return first;
}

std::vector<std::string> AcceptedPaths(Program& program, const ShellVerbRequest& request) {
  System& system = program.system;
  std::vector<std::string> accepted;
  for (const std::string& path : request.paths) {
    const bool absolute = IsAbsolutePath(path);
    if (absolute && FileExists(system, path)) {
      if (IsLinkedFile(system, path)) {
        // What the link leads to belongs to somebody else.
        program.reporter.ReportError(kErrReachedThroughLink, path);
        continue;
      }
      accepted.push_back(path);
    } else if (absolute && request.verb == ShellVerb::kWipe && FolderExists(system, path)) {
      if (IsProtectedFolder(program, path) || IsFolderLink(program, path)) {
        program.reporter.ShowMessage(FillInserts(program.strings.Text("Shell_Protected"), {path}),
                                     kMbOk | kMbIconWarning, {}, kForegroundWindow);
        continue;
      }
      accepted.push_back(WithoutTrailingSlash(path));
    } else {
      program.reporter.ReportError(-6, path);
    }
  }
  return accepted;
}

std::string WipeQuestion(Program& program, const std::vector<std::string>& paths) {
  constexpr size_t kShownItems = 12;
  const StringTable& strings = program.strings;
  if (paths.size() == 1) {
    const bool folder = FolderExists(program.system, paths[0]);
    return FillInserts(strings.Text(folder ? "Shell_WipeFolderAsk" : "Wipe_Ask"), {paths[0]});
  }
  return FillInserts(strings.Text("Shell_WipeAsk"),
                     {std::to_string(paths.size()), ChosenItemList(strings, paths, kShownItems)});
}

ShellWipeOutcome WipeChosenItems(Program& program, const std::vector<std::string>& paths,
                                 intptr_t owner, WipeView* view) {
  ShellWipeOutcome outcome;
  if (paths.empty()) return outcome;
  Reporter& reporter = program.reporter;
  outcome.asked = true;
  outcome.confirmed = reporter.ShowMessage(WipeQuestion(program, paths),
                                           kMbYesNo | kMbIconQuestion, {}, owner) == kIdYes;
  if (!outcome.confirmed) return outcome;
  const int passes = WipePasses(LeadingInteger(program.settings.WipeTimes));
  for (const std::string& path : paths) {
    if (!FolderExists(program.system, path)) {
      const WipeResult result = WipeConfirmedFile(program, path, passes, view);
      if (result == WipeResult::kAborted) break;
      const bool gone = result == WipeResult::kWiped || result == WipeResult::kOtherNames ||
                        result == WipeResult::kNotInPlace;
      ++(gone ? outcome.wiped : outcome.failed);
      continue;
    }
    const uint32_t start = program.system.TickCount();
    BeginFolderDeletion(program, FillInserts(program.strings.Text("Wipe_Abort"), {path}), owner);
    DeleteFolderTree(program, path, Irrecoverable, false);
    const FolderDeletionState& state = program.folderDeletion;
    if (state.Outcome == 2) {
      reporter.AddLogLine(FillInserts(program.strings.Text("Wiping_Of"), {path}) + " " +
                          program.strings.Text("Aborted"));
      break;
    }
    if (state.Outcome == 0) {
      reporter.AddLogLine(FillInserts(program.strings.Text("Wipe_Successful"),
                                      {path, SecondsText(program.system.TickCount() - start)}));
      ++outcome.wiped;
    } else {
      reporter.ShowMessage(FillInserts(program.strings.Text("Shell_FolderLeft"),
                                       {std::to_string(state.FailedFiles), path}),
                           kMbOk | kMbIconWarning, {}, owner);
      ++outcome.failed;
    }
  }
  return outcome;
}

std::string ChosenCryptOutput(const std::string& path, bool encrypt) {
  if (encrypt) return path + ".enc";
  const std::string name = FileNameOf(path);
  for (const char* extension : {".enc", ".e"}) {
    const size_t length = std::char_traits<char>::length(extension);
    if (name.size() > length && EndsWithNoCase(name, extension)) {
      return path.substr(0, path.size() - length);
    }
  }
  return path + ".decrypted";
}

ShellCryptOutcome CryptChosenFiles(EncryptionPage& page, const std::vector<std::string>& paths,
                                   const std::string& password, bool encrypt, bool deleteInput) {
  ShellCryptOutcome outcome;
  for (const std::string& path : paths) {
    CryptRequest request;
    request.input = path;
    request.output = ChosenCryptOutput(path, encrypt);
    request.password = password;
    request.confirmation = password;
    request.deleteInput = deleteInput;
    const CryptOutcome result = encrypt ? page.Encrypt(request) : page.Decrypt(request);
    WipeSecret(request.password);
    WipeSecret(request.confirmation);
    if (result == CryptOutcome::kAborted) break;
    ++(result == CryptOutcome::kDone ? outcome.done : outcome.notDone);
  }
  return outcome;
}

}  // namespace nimbra
