// The wash preview: what a wash would do, item by item, found by running the wash itself over a
// system that records instead of changing; its text form; and a wash that carries out exactly
// the actions of such a list.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/preview_system.h"
#include "app/system.h"

namespace nimbra {

class Program;

enum class PreviewActionKind {
  kDeleteFile,     // `mode` says how: Simple, Irrecoverable (a zero pass first) or RecycleBin
  kZeroFile,       // one zero pass; the file stays
  kSetAttributes,  // the file stays with `attributes`
  kRemoveFolder,
  kCreateFolder,
  kMoveFile,     // to `name`
  kChangeFile,   // contents or times written in a way a list cannot repeat
  kDeleteValue,  // registry value `name` of key `path` ("HKEY_CURRENT_USER\...")
  kDeleteKey,
  kSetValue,
  kCreateKey,
  kEmptyClipboard,
  kDeleteRows,  // rows of table `name` of the database file `path`, by their keys
};

struct PreviewAction {
  PreviewActionKind kind = PreviewActionKind::kDeleteFile;
  std::string path;        // file, folder or registry key
  std::string name;        // registry value, or where a file moves
  uint64_t size = 0;       // a file's size when previewed
  uint64_t writeTime = 0;  // a file's last write when previewed (FILETIME)
  uint32_t attributes = 0;
  int mode = 0;         // DeleteMode of a file deletion
  bool link = false;    // the path is a link itself: only the link goes
  RegValue value;       // what kSetValue writes
  bool checked = true;  // unchecked entries are neither saved nor carried out
  // kDeleteRows: how many rows go; each row's key and content digest, which a list holds and a
  // preview leaves to be read from the statements that counted them (`GatherListedRows`).
  uint64_t rowCount = 0;
  std::vector<RowMark> rows;
  std::vector<std::string> rowStatements;
};

// The actions of one wash item, in the order the wash takes them.
struct PreviewItem {
  std::string group;
  std::string item;
  std::vector<PreviewAction> actions;
  // The database tables the item deletes rows from (path, table), whether any row would go now
  // or not: a list's rows are taken only from these.
  std::vector<std::pair<std::string, std::string>> rowTables;
};

struct PreviewCounts {
  size_t files = 0;     // files deleted, zeroed or changed
  uint64_t bytes = 0;   // their sizes together
  size_t folders = 0;   // folders removed or made
  size_t registry = 0;  // registry values and keys
  size_t other = 0;
  uint64_t rows = 0;     // database rows deleted
  size_t tables = 0;     // database tables that lose rows: one action each
  size_t Actions() const { return files + folders + registry + other + tables; }
};

class WashPreview {
 public:
  // Groups recorded changes by item and folds the steps of one file deletion (attributes
  // cleared, a zero pass, the delete) into one action.
  static WashPreview FromChanges(const std::vector<RecordedChange>& changes);

  std::vector<PreviewItem>& Items() { return items_; }
  const std::vector<PreviewItem>& Items() const { return items_; }
  // Checked actions only.
  static PreviewCounts CountsOf(const PreviewItem& item);
  PreviewCounts Total() const;

  // The saved form: checked actions only, one line each, readable as ASCII in any code page.
  std::string ToText() const;
  // False (with a reason) when the text is no saved wash list, or a field of it holds a NUL,
  // which would cut a path short at the system.
  static bool FromText(const std::string& text, WashPreview* preview, std::string* problem);

  // The list as the console prints it: each item with its counts, then its actions.
  std::vector<std::string> Describe() const;
  // Only the items with their counts, and the total.
  std::vector<std::string> Summary() const;

 private:
  std::vector<PreviewItem> items_;
};

// Runs the whole wash (every checked item, the selected scripts) over a recording layer of the
// program's system: nothing is changed, and what would be is returned.
WashPreview PreviewWash(Program& program);

// Reads the keys and digests of the rows of each checked row entry of a preview, from the
// statements that counted them, as a list saved now holds them: a row that came, went or changed
// since the preview is listed as it is now, and the entry's count follows. An entry whose
// database cannot be read now keeps no rows, so a list leaves it out; one text each
// ("TABLE in PATH: why") is returned for them. Only reads.
std::vector<std::string> GatherListedRows(Program& program, WashPreview* preview);

// What a list asks beyond what the wash of its items does: one text for each kind of action of
// an item that `fresh` (a preview made now) has no action of for the same item, naming the item,
// the kind and its first such action. A list from anywhere but a preview could otherwise set
// values, make keys and move files in the name of a wash item. Recycling a folder and deleting a
// file count as kinds of their own.
std::vector<std::string> ActionsBeyondPreview(const WashPreview& list, const WashPreview& fresh);

// What became of a wash from a list.
struct ListWashReport {
  size_t done = 0;
  size_t skipped = 0;  // changed since the preview, or not carried out to keep something unlisted
  size_t failed = 0;
  bool aborted = false;  // the user stopped it by the abort combination; the rest was not done
};

// Carries out the checked actions of the list and nothing else, in its order, through the wash's
// own deletion (the item's deletion mode, links never followed). The rows of a preview's entry
// are read just before they are deleted, in the same session. An entry that changed since the
// preview (size or time, now a link, gone) is skipped, and so is a folder or key that holds
// anything that is not removed with it; each skip is written to the activity log. The abort
// combination, held between two entries, asks the wash's abort question; Yes ends the wash there.
ListWashReport WashFromList(Program& program, const WashPreview& list);

}  // namespace nimbra
