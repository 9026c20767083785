// Explorer's context menu: the verbs it starts the program with ("/wipe", "/encrypt", "/decrypt"
// and a path), their registry entries for the current user, the hand-over of paths from the
// processes Explorer starts one per chosen item to the one that asks, and the work each verb does
// once the user has answered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/program.h"

namespace nimbra {

class EncryptionPage;
class WipeView;

enum class ShellVerb { kNone, kWipe, kEncrypt, kDecrypt };

// One start of the program by a menu entry, or what several of them handed over together.
struct ShellVerbRequest {
  ShellVerb verb = ShellVerb::kNone;
  std::vector<std::string> paths;
};

// The verb and paths of a command line such as `/wipe "C:\a b.txt"`: the switch (with "/" or
// "-", any case) and every argument after it, quotes removed. kNone when no verb switch is there
// or no path follows it.
ShellVerbRequest ShellVerbOf(const std::string& arguments);
// The switch word of a verb ("wipe").
const char* ShellVerbWord(ShellVerb verb);

// What one process hands to the one that asks: the verb's word and the paths, a line each.
std::string HandOverText(const ShellVerbRequest& request);
// The request in a hand-over text; kNone for a text that is none (an unknown verb, no path or
// more than one, a path with a control character, a text longer than kMaxHandOverBytes). Any
// process of the desktop can send one: Explorer's carry one path each.
inline constexpr size_t kMaxHandOverBytes = 64 * 1024;
ShellVerbRequest RequestOfHandOver(const std::string& text);

// The title of the running instance's hidden window that takes the hand-overs: one per program
// file, as the single-instance guard is.
std::string ShellVerbWindowName(const std::string& programFile);

// Explorer starts the processes of one choice together, but each needs its own time to start:
// the one that asks waits until no path came for this long.
inline constexpr uint32_t kShellVerbQuietMs = 1500;
// The most items one question takes: far beyond a choice by hand, and a bound on the work of
// each hand-over that arrives.
inline constexpr size_t kShellVerbBatchLimit = 1000;

// Collects the requests that arrive close together, so that one choice of several items makes
// one question per verb.
class ShellVerbCollector {
 public:
  explicit ShellVerbCollector(uint32_t quietMs = kShellVerbQuietMs) : quietMs_(quietMs) {}
  // Adds the request's paths to its verb's batch, each place once (case, "/" for "\" and a
  // trailing "\" do not make another place), up to kShellVerbBatchLimit items a batch; the
  // paths beyond are counted as refused. `now` is the tick count.
  void Add(const ShellVerbRequest& request, uint32_t now);
  // The paths refused since the last call, and the count set to 0.
  int TakeRefused();
  // True when a batch waits and nothing came for the quiet interval.
  bool Due(uint32_t now) const;
  // The waiting batches, in the order their verbs first came, and the collector emptied.
  std::vector<ShellVerbRequest> Take();
  bool Empty() const { return batches_.empty(); }

 private:
  uint32_t quietMs_;
  uint32_t last_ = 0;
  int refused_ = 0;
  std::vector<ShellVerbRequest> batches_;
};

// --- The menu's registry entries, below `classesKey` of the current user (no administrator
// rights are needed there).
inline constexpr const char* kUserClassesKey = "Software\\Classes";

struct ShellMenuEntry {
  const char* fileClass;  // "*" every file, "Directory" every folder
  const char* verbKey;    // the key below the class's "shell"
  const char* textKey;    // the string-table key of the menu text
  ShellVerb verb;
};
const std::vector<ShellMenuEntry>& ShellMenuEntries();
// "Software\Classes\*\shell\NimbraWipe".
std::string ShellMenuKey(const std::string& classesKey, const ShellMenuEntry& entry);
// The command Explorer runs: the quoted program file, the switch and the quoted item.
std::string ShellMenuCommand(const std::string& programFile, ShellVerb verb);
// True when every entry is there and starts this program file (its command as written here, the
// path in any case).
bool ShellMenuRegistered(Registry& registry, const std::string& classesKey,
                         const std::string& programFile);
// Writes every entry (texts of the language in use) or removes them; the first failure's result
// code, 0 when all went.
int RegisterShellMenu(Program& program, const std::string& classesKey,
                      const std::string& programFile);
int RemoveShellMenu(Registry& registry, const std::string& classesKey);

// --- The work, once the paths are collected.

// The paths a verb can take: an existing file (or, for wiping, folder) named by an absolute
// path; every other one is reported (once each) and left out.
std::vector<std::string> AcceptedPaths(Program& program, const ShellVerbRequest& request);
// The one question of a batch: a single file as the Wiping page asks; several items with their
// count and names, the first ones listed.
std::string WipeQuestion(Program& program, const std::vector<std::string>& paths);
struct ShellWipeOutcome {
  bool asked = false;
  bool confirmed = false;
  int wiped = 0;
  int failed = 0;
};
// Asks once for all the paths (owner as the message box takes it), then wipes each file with the
// Wiping page's passes and empties each folder irrecoverably, removing it. Protected folders and
// folder links are refused before the question.
ShellWipeOutcome WipeChosenItems(Program& program, const std::vector<std::string>& paths,
                                 intptr_t owner, WipeView* view);

// The file an encryption writes ("a.txt" gives "a.txt.enc") or a decryption writes (".enc" or
// ".e" taken off, or ".decrypted" added to a name without either).
std::string ChosenCryptOutput(const std::string& path, bool encrypt);

struct ShellCryptOutcome {
  int done = 0;
  int notDone = 0;
};
// Encrypts or decrypts each file into ChosenCryptOutput with one password, through the Files
// Encryption page's flow (its questions and reports); `deleteInput` as its check box.
ShellCryptOutcome CryptChosenFiles(EncryptionPage& page, const std::vector<std::string>& paths,
                                   const std::string& password, bool encrypt, bool deleteInput);

}  // namespace nimbra
