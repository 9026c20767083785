// The wash preview: the dry run, the list it gives, the list's text form and the wash from it.
#include "wash/wash_preview.h"

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "app/hot_keys.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/real_place.h"
#include "app/registry.h"
#include "app/text.h"
#include "browsers/database.h"
#include "browsers/database_files.h"
#include "protect/deletion.h"
#include "wash/wash_run.h"

namespace nimbra {
namespace {

using Kind = PreviewActionKind;

// The saved form is written down in docs/wash-list-format.md.
const char kListHeader[] = "Nimbra wash list 1";

struct KindName {
  Kind kind;
  const char* word;
};
constexpr KindName kKindWords[] = {
    {Kind::kDeleteFile, "file"},          {Kind::kZeroFile, "zero"},
    {Kind::kSetAttributes, "attributes"}, {Kind::kRemoveFolder, "folder"},
    {Kind::kCreateFolder, "newfolder"},   {Kind::kMoveFile, "move"},
    {Kind::kChangeFile, "change"},        {Kind::kDeleteValue, "regvalue"},
    {Kind::kDeleteKey, "regkey"},         {Kind::kSetValue, "regset"},
    {Kind::kCreateKey, "regnewkey"},      {Kind::kEmptyClipboard, "clipboard"},
    {Kind::kDeleteRows, "rows"},
};

// Indexed by the deletion mode of an action, so the order must follow the mode values. ParseAction
// turns the position of a word back into the mode.
const char* const kModeWords[] = {"delete", "wipe", "recycle"};

struct RootWord {
  uint32_t root;
  const char* name;
};
constexpr RootWord kRootWords[] = {
    {kHkeyClassesRoot, "HKEY_CLASSES_ROOT"},
    {kHkeyCurrentUser, "HKEY_CURRENT_USER"},
    {kHkeyLocalMachine, "HKEY_LOCAL_MACHINE"},
    {kHkeyUsers, "HKEY_USERS"},
    {kHkeyCurrentConfig, "HKEY_CURRENT_CONFIG"},
    {kHkeyPerformanceData, "HKEY_PERFORMANCE_DATA"},
    {kHkeyDynData, "HKEY_DYN_DATA"},
};

// Builds the full path that CarryOut later splits again with ParseRootKey. An empty key gives the
// root's name alone, without a trailing "\", and a root that is not in the table is written as its
// decimal number.
std::string RegistryPath(uint32_t root, const std::string& key) {
  std::string name = std::to_string(root);
  for (const RootWord& word : kRootWords) {
    if (word.root == root) name = word.name;
  }
  return key.empty() ? name : name + "\\" + key;
}

// Tells whether an action's path is a registry path. Add uses it to put the root in front,
// CarryOut to decide whether the path must be parsed.
bool IsRegistry(Kind kind) {
  return kind == Kind::kDeleteValue || kind == Kind::kDeleteKey || kind == Kind::kSetValue ||
         kind == Kind::kCreateKey;
}

// --- The text form: tab-separated fields; "%", control characters and every byte outside ASCII
// written as "%XX", so that any path survives any code page exactly.

std::string Escape(const std::string& field) {
  // A tab in a name becomes "%09" and a line feed "%0A", so neither can be taken for a separator,
  // and "%" itself becomes "%25", so that Unescape can tell it from an escape.
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(field.size());
  for (const char c : field) {
    // Where char is signed, a byte such as 0xFC would be negative: it would pass for a control
    // character, and its shifted value could not index kHex.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte == '%' || byte < 0x20 || byte >= 0x7F) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reverses Escape and accepts lower-case digits too. On false, `out` holds the part decoded so far
// and must not be used.
bool Unescape(const std::string& field, std::string* out) {
  out->clear();
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      *out += field[i];
      continue;
    }
    // Both digits must exist: "%41" has size 3 and passes at i = 0, while "%4" has size 2 and is
    // refused.
    if (i + 2 >= field.size()) return false;
    const int high = HexDigit(field[i + 1]);
    const int low = HexDigit(field[i + 2]);
    if (high < 0 || low < 0) return false;
    *out += static_cast<char>(high * 16 + low);
    // Steps over the two digits; the loop's own increment then leaves the escape.
    i += 2;
  }
  return true;
}

// Fields are escaped before they are joined, so the only tabs in the line are the separators and
// the only line end is the final one.
std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += '\t';
    line += Escape(fields[i]);
  }
  return line + "\r\n";
}

// Takes digits only: no sign, blank or empty text. Twenty digits is the length of the largest
// uint64_t, 18446744073709551615. `value` is written only on success.
bool ParseNumber(const std::string& text, uint64_t* value) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<uint64_t>(c - '0');
  }
  *value = number;
  return true;
}

// Without the cast, a negative char would be widened and print as eight digits. The buffer holds
// two digits and the terminating zero.
std::string HexBytes(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(c));
    out += pair;
  }
  return out;
}

// Empty text is valid and gives empty data, as a registry value may hold none. An odd length
// cannot be whole bytes and is refused.
bool FromHexBytes(const std::string& text, std::string* bytes) {
  if (text.size() % 2 != 0) return false;
  bytes->clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    *bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

// A table's rows as "key:digest" pairs, the digest in hexadecimal, joined by commas.
std::string RowMarksText(const std::vector<RowMark>& rows) {
  std::string text;
  char digest[17];
  for (const RowMark& row : rows) {
    std::snprintf(digest, sizeof digest, "%016llX", static_cast<unsigned long long>(row.digest));
    if (!text.empty()) text += ',';
    text += std::to_string(row.key) + ":" + digest;
  }
  return text;
}

bool ParseRowMarks(const std::string& text, std::vector<RowMark>* rows) {
  rows->clear();
  if (text.empty()) return false;
  for (const std::string& pair : SplitText(text, ',')) {
    const size_t colon = pair.find(':');
    if (colon == std::string::npos || pair.size() - colon - 1 != 16) return false;
    const bool negative = pair[0] == '-';
    uint64_t magnitude = 0;
    if (!ParseNumber(pair.substr(negative ? 1 : 0, colon - (negative ? 1 : 0)), &magnitude) ||
        magnitude > (negative ? 1ull << 63 : (1ull << 63) - 1)) {
      return false;
    }
    RowMark row;
    row.key = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    for (size_t i = colon + 1; i < pair.size(); ++i) {
      const int digit = HexDigit(pair[i]);
      if (digit < 0) return false;
      row.digest = row.digest * 16 + static_cast<uint64_t>(digit);
    }
    rows->push_back(row);
  }
  return true;
}

std::vector<std::string> ActionFields(const PreviewAction& a) {
  std::string word;
  for (const KindName& k : kKindWords) {
    if (k.kind == a.kind) word = k.word;
  }
  const std::string size = std::to_string(a.size);
  const std::string time = std::to_string(a.writeTime);
  switch (a.kind) {
    case Kind::kDeleteFile:
      return {word,
              a.path,
              size,
              time,
              kModeWords[a.mode >= 0 && a.mode < 3 ? a.mode : 2],
              std::to_string(a.attributes),
              a.link ? "link" : "plain"};
    case Kind::kZeroFile:
      return {word, a.path, size, time};
    case Kind::kSetAttributes:
      return {word, a.path, std::to_string(a.attributes)};
    case Kind::kRemoveFolder:
      return {word, a.path, a.link ? "link" : "plain"};
    case Kind::kMoveFile:
      return {word, a.path, a.name};
    case Kind::kDeleteValue:
      return {word, a.path, a.name};
    case Kind::kSetValue:
      return {word, a.path, a.name, std::to_string(a.value.type), HexBytes(a.value.data)};
    case Kind::kEmptyClipboard:
      return {word};
    case Kind::kDeleteRows:
      return {word, a.path, a.name, RowMarksText(a.rows)};
    case Kind::kCreateFolder:
    case Kind::kChangeFile:
    case Kind::kDeleteKey:
    case Kind::kCreateKey:
      break;
  }
  return {word, a.path};
}

bool ParseAction(const std::vector<std::string>& f, PreviewAction* a) {
  bool known = false;
  for (const KindName& k : kKindWords) {
    if (f[0] == k.word) {
      a->kind = k.kind;
      known = true;
    }
  }
  if (!known) return false;
  const auto count = [&f](size_t n) { return f.size() == n; };
  uint64_t number = 0;
  switch (a->kind) {
    case Kind::kDeleteFile: {
      if (!count(7) || !ParseNumber(f[2], &a->size) || !ParseNumber(f[3], &a->writeTime) ||
          !ParseNumber(f[5], &number)) {
        return false;
      }
      a->attributes = static_cast<uint32_t>(number);
      a->mode = -1;
      for (int mode = 0; mode < 3; ++mode) {
        if (f[4] == kModeWords[mode]) a->mode = mode;
      }
      a->link = f[6] == "link";
      a->path = f[1];
      return a->mode >= 0 && (f[6] == "link" || f[6] == "plain");
    }
    case Kind::kZeroFile:
      a->path = f[1];
      return count(4) && ParseNumber(f[2], &a->size) && ParseNumber(f[3], &a->writeTime);
    case Kind::kSetAttributes:
      if (!count(3) || !ParseNumber(f[2], &number)) return false;
      a->path = f[1];
      a->attributes = static_cast<uint32_t>(number);
      return true;
    case Kind::kRemoveFolder:
      a->path = f[1];
      a->link = count(3) && f[2] == "link";
      return count(3) && (f[2] == "link" || f[2] == "plain");
    case Kind::kMoveFile:
    case Kind::kDeleteValue:
      if (!count(3)) return false;
      a->path = f[1];
      a->name = f[2];
      return true;
    case Kind::kSetValue:
      if (!count(5) || !ParseNumber(f[3], &number)) return false;
      a->path = f[1];
      a->name = f[2];
      a->value.type = static_cast<uint32_t>(number);
      return FromHexBytes(f[4], &a->value.data);
    case Kind::kEmptyClipboard:
      return count(1);
    case Kind::kDeleteRows:
      if (!count(4) || f[2].empty() || !ParseRowMarks(f[3], &a->rows)) return false;
      a->path = f[1];
      a->name = f[2];
      a->rowCount = a->rows.size();
      return true;
    case Kind::kCreateFolder:
    case Kind::kChangeFile:
    case Kind::kDeleteKey:
    case Kind::kCreateKey:
      break;
  }
  if (!count(2)) return false;
  a->path = f[1];
  return true;
}

// "2004-03-05 14:03:09" (UTC) of a FILETIME.
std::string FileTimeText(uint64_t fileTime) {
  // A FILETIME counts steps of 100 ns from 1601, ten million to the second; 11644473600 is the
  // number of seconds from 1601 to 1970. For 2004-03-05 14:03:09 the result is 1078495389.
  const long long seconds = static_cast<long long>(fileTime / 10000000ULL) - 11644473600LL;
  // Rounds down for times before 1970 too: -1 second gives day -1, which leaves 86399 seconds, or
  // 23:59:59. Plain division would give day 0 and a negative time of day.
  long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const long long daySeconds = seconds - days * 86400;
  // Civil date of a day count since 1970-01-01 (proleptic Gregorian).
  days += 719468;
  // The shift above makes the count start at 1 March of year 0, and an era is 400 years or 146097
  // days. 2004-03-05 is day 12482 from 1970, so 731950 after the shift: era 5, day 1465 of it.
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  // Takes out the leap days before dividing by 365, so that the last day of a leap year stays in
  // its year. Day 1465 gives (1465 - 1) / 365 = year 4.
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  // Years run from March here, which puts a leap day at the very end of the year. In the example
  // 1465 - (1460 + 1) = 4, the fifth day of the year.
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Five months from March on have 153 days in a fixed pattern of 31 and 30, so the month follows
  // without a table. Day 4 gives month index 0, which is March, and day 5.
  const long long monthIndex = (5 * dayOfYear + 2) / 153;
  const long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  // Month indexes 10 and 11 are January and February, which belong to the next calendar year. The
  // example stays at 4 + 5 * 400 = 2004.
  const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  char text[128];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", year, month, day,
                daySeconds / 3600, daySeconds / 60 % 60, daySeconds % 60);
  return text;
}

std::string Plural(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string CountsText(const PreviewCounts& counts) {
  std::vector<std::string> parts;
  if (counts.files > 0) {
    parts.push_back(Plural(counts.files, "file", "files") + " (" +
                    Plural(static_cast<size_t>(counts.bytes), "byte", "bytes") + ")");
  }
  if (counts.folders > 0) parts.push_back(Plural(counts.folders, "folder", "folders"));
  if (counts.registry > 0) {
    parts.push_back(Plural(counts.registry, "registry entry", "registry entries"));
  }
  if (counts.other > 0) parts.push_back(Plural(counts.other, "other action", "other actions"));
  if (counts.rows > 0) {
    parts.push_back(Plural(static_cast<size_t>(counts.rows), "database row", "database rows") +
                    " (" + Plural(counts.tables, "table", "tables") + ")");
  }
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text.empty() ? "nothing" : text;
}

std::string FileFacts(const PreviewAction& a) {
  return " (" + Plural(static_cast<size_t>(a.size), "byte", "bytes") + ", " +
         FileTimeText(a.writeTime) + ")";
}

std::string ActionText(const PreviewAction& a) {
  switch (a.kind) {
    case Kind::kDeleteFile:
      if (a.attributes & kAttrDirectory) return "recycle folder " + a.path;
      return std::string(a.link ? "remove link"
                                : kModeWords[a.mode >= 0 && a.mode < 3 ? a.mode : 2]) +
             " " + a.path + FileFacts(a);
    case Kind::kZeroFile:
      return "zero " + a.path + FileFacts(a);
    case Kind::kSetAttributes:
      return "set attributes of " + a.path;
    case Kind::kRemoveFolder:
      return (a.link ? "remove folder link " : "remove folder ") + a.path;
    case Kind::kCreateFolder:
      return "make folder " + a.path;
    case Kind::kMoveFile:
      return "move " + a.path + " to " + a.name;
    case Kind::kChangeFile:
      return "change " + a.path;
    case Kind::kDeleteValue:
      return "delete value " + a.path + " : " + (a.name.empty() ? "(default)" : a.name);
    case Kind::kDeleteKey:
      return "delete key " + a.path;
    case Kind::kSetValue:
      return "set value " + a.path + " : " + (a.name.empty() ? "(default)" : a.name);
    case Kind::kCreateKey:
      return "make key " + a.path;
    case Kind::kEmptyClipboard:
      return "empty the clipboard";
    case Kind::kDeleteRows:
      return "delete " + Plural(static_cast<size_t>(a.rowCount), "row", "rows") + " of " + a.name +
             " in " + a.path;
  }
  return {};
}

// --- Folding the recorded changes into actions.

class ActionFolder {
 public:
  // The folder writes straight into the caller's items, which must outlive it.
  explicit ActionFolder(std::vector<PreviewItem>* items) : items_(items) {}

  void Add(const RecordedChange& change) {
    PreviewItem& item = ItemOf(change.owner);
    PreviewAction action;
    action.path = change.path;
    action.size = change.size;
    action.writeTime = change.writeTime;
    action.attributes = change.attributes;
    action.link = change.link;
    switch (change.kind) {
      case ChangeKind::kSetAttributes:
        action.kind = Kind::kSetAttributes;
        return KeepFileStep(item, action);
      case ChangeKind::kWriteFile:
        action.kind = change.zeroPass ? Kind::kZeroFile : Kind::kChangeFile;
        return KeepFileStep(item, action);
      case ChangeKind::kSetFileTimes:
        action.kind = Kind::kChangeFile;
        return KeepFileStep(item, action);
      case ChangeKind::kDeleteFile:
      case ChangeKind::kRecycle:
        action.kind = Kind::kDeleteFile;
        action.mode = change.kind == ChangeKind::kRecycle ? RecycleBin : Simple;
        return EndFile(item, action);
      case ChangeKind::kMove:
        action.kind = Kind::kMoveFile;
        action.name = change.target;
        break;
      case ChangeKind::kCreateFolder:
        action.kind = Kind::kCreateFolder;
        break;
      case ChangeKind::kRemoveFolder:
        action.kind = Kind::kRemoveFolder;
        break;
      case ChangeKind::kRegCreateKey:
        action.kind = Kind::kCreateKey;
        break;
      case ChangeKind::kRegSetValue:
        action.kind = Kind::kSetValue;
        action.name = change.valueName;
        action.value = change.value;
        break;
      case ChangeKind::kRegDeleteValue:
        action.kind = Kind::kDeleteValue;
        action.name = change.valueName;
        break;
      case ChangeKind::kRegDeleteKey:
        action.kind = Kind::kDeleteKey;
        break;
      case ChangeKind::kEmptyClipboard:
        action.kind = Kind::kEmptyClipboard;
        break;
      case ChangeKind::kDeleteRows:
        item.rowTables.emplace_back(change.path, change.valueName);
        // A table that loses no row now is only known as one the item deletes from.
        if (change.rowCount == 0) return;
        action.kind = Kind::kDeleteRows;
        action.name = change.valueName;
        action.rowCount = change.rowCount;
        action.rowStatements = change.rowStatements;
        break;
    }
    if (IsRegistry(action.kind)) action.path = RegistryPath(change.root, change.path);
    item.actions.push_back(std::move(action));
  }

 private:
  // Positions instead of pointers, because both vectors may move their elements as they grow. The
  // positions stay right because actions are replaced in place and not removed.
  struct Pending {
    size_t item;
    size_t action;
  };

  PreviewItem& ItemOf(const ChangeOwner& owner) {
    // The line break keeps the two names apart, so group "ab" with item "c" does not meet group
    // "a" with item "bc".
    const std::string key = owner.group + "\n" + owner.item;
    const auto found = itemIndex_.find(key);
    if (found != itemIndex_.end()) {
      current_ = found->second;
    } else {
      // Items stand in the order of their first change. When an owner comes back after others, its
      // changes join its earlier entry.
      current_ = items_->size();
      itemIndex_[key] = current_;
      items_->push_back(PreviewItem{owner.group, owner.item, {}});
    }
    // The reference holds only until the next item is appended, so Add fetches it anew for each
    // change.
    return (*items_)[current_];
  }

  // A step before a file's deletion: attributes cleared, a zero pass.
  void KeepFileStep(PreviewItem& item, const PreviewAction& action) {
    // Windows compares file names without case, so steps that spell a path differently still meet.
    const std::string key = LowerCase(action.path);
    const auto pending = pending_.find(key);
    // A stored position counts within the actions of its own item. A step another item left on the
    // same file must not be merged, or the wrong action would be overwritten.
    if (pending != pending_.end() && pending->second.item == current_) {
      PreviewAction& earlier = item.actions[pending->second.action];
      // A zero pass over a file whose attributes were cleared for it says it all.
      if (action.kind == Kind::kZeroFile && earlier.kind == Kind::kSetAttributes) {
        earlier.kind = Kind::kZeroFile;
        earlier.size = action.size;
        earlier.writeTime = action.writeTime;
        earlier.attributes = action.attributes;
        return;
      }
      // Further passes over the same file add nothing. The first one is kept, so the action still
      // has the size and time from before any zeros were written.
      if (action.kind == earlier.kind) return;
    }
    pending_[key] = Pending{current_, item.actions.size()};
    item.actions.push_back(action);
  }

  // Closes the steps on a file. Cleared attributes, three zero passes and a delete end as a single
  // "wipe" action, placed where the first step stood. After a change of another kind the deletion
  // is appended as an action of its own.
  void EndFile(PreviewItem& item, PreviewAction action) {
    const std::string key = LowerCase(action.path);
    const auto pending = pending_.find(key);
    if (pending != pending_.end() && pending->second.item == current_) {
      PreviewAction& earlier = item.actions[pending->second.action];
      if (earlier.kind == Kind::kZeroFile && action.mode == Simple) action.mode = Irrecoverable;
      if (earlier.kind == Kind::kZeroFile || earlier.kind == Kind::kSetAttributes) {
        // The file as it was found before its zero pass.
        if (earlier.kind == Kind::kZeroFile) {
          action.size = earlier.size;
          action.writeTime = earlier.writeTime;
          action.attributes = earlier.attributes;
        }
        earlier = action;
        // A file created later under the same name must start afresh and not be merged into the
        // finished action.
        pending_.erase(pending);
        return;
      }
    }
    // Drops a step that was not merged, such as one left by another item. Erasing a key that is
    // not there does nothing.
    pending_.erase(key);
    item.actions.push_back(std::move(action));
  }

  std::vector<PreviewItem>* items_;
  std::map<std::string, size_t> itemIndex_;
  std::map<std::string, Pending> pending_;
  size_t current_ = 0;
};

}  // namespace

// The folder fills the preview's own items directly, so there is no result to collect from it.
WashPreview WashPreview::FromChanges(const std::vector<RecordedChange>& changes) {
  WashPreview preview;
  ActionFolder folder(&preview.items_);
  for (const RecordedChange& change : changes) folder.Add(change);
  return preview;
}

PreviewCounts WashPreview::CountsOf(const PreviewItem& item) {
  PreviewCounts counts;
  for (const PreviewAction& a : item.actions) {
    if (!a.checked) continue;
    switch (a.kind) {
      case Kind::kDeleteFile:
        if (a.attributes & kAttrDirectory) {
          counts.folders += 1;
          break;
        }
        counts.files += 1;
        counts.bytes += a.size;
        break;
      case Kind::kZeroFile:
        counts.files += 1;
        counts.bytes += a.size;
        break;
      case Kind::kSetAttributes:
      case Kind::kMoveFile:
      case Kind::kChangeFile:
        counts.files += 1;
        break;
      case Kind::kRemoveFolder:
      case Kind::kCreateFolder:
        counts.folders += 1;
        break;
      case Kind::kDeleteValue:
      case Kind::kDeleteKey:
      case Kind::kSetValue:
      case Kind::kCreateKey:
        counts.registry += 1;
        break;
      case Kind::kEmptyClipboard:
        counts.other += 1;
        break;
      case Kind::kDeleteRows:
        counts.rows += a.rowCount;
        counts.tables += a.rowCount == 0 ? 0 : 1;
        break;
    }
  }
  return counts;
}

PreviewCounts WashPreview::Total() const {
  PreviewCounts total;
  for (const PreviewItem& item : items_) {
    const PreviewCounts counts = CountsOf(item);
    total.files += counts.files;
    total.bytes += counts.bytes;
    total.folders += counts.folders;
    total.registry += counts.registry;
    total.other += counts.other;
    total.rows += counts.rows;
    total.tables += counts.tables;
  }
  return total;
}

std::string WashPreview::ToText() const {
  std::string text = std::string(kListHeader) + "\r\n";
  for (const PreviewItem& item : items_) {
    std::string entries;
    for (const PreviewAction& action : item.actions) {
      // Rows not read for a list (GatherListedRows) are not written: none would be deleted.
      if (!action.checked || (action.kind == Kind::kDeleteRows && action.rows.empty())) continue;
      entries += Line(ActionFields(action));
    }
    if (!entries.empty()) text += Line({"item", item.group, item.item}) + entries;
  }
  return text;
}

bool WashPreview::FromText(const std::string& text, WashPreview* preview, std::string* problem) {
  preview->items_.clear();
  const std::vector<std::string> lines = SplitText(ReplaceAll(text, "\r\n", "\n"), '\n');
  if (lines.empty() || lines[0] != kListHeader) {
    *problem = "not a wash list";
    return false;
  }
  for (size_t number = 1; number < lines.size(); ++number) {
    if (lines[number].empty()) continue;
    std::vector<std::string> fields;
    bool readable = true;
    for (const std::string& raw : SplitText(lines[number], '\t')) {
      std::string field;
      readable = readable && Unescape(raw, &field);
      if (field.find('\0') != std::string::npos) {
        *problem = "line " + std::to_string(number + 1) +
                   " holds a NUL character (%00), which would cut its path short";
        return false;
      }
      fields.push_back(field);
    }
    const bool isItem = readable && fields.size() == 3 && fields[0] == "item";
    PreviewAction action;
    if (isItem) {
      preview->items_.push_back(PreviewItem{fields[1], fields[2], {}});
    } else if (readable && !preview->items_.empty() && ParseAction(fields, &action)) {
      preview->items_.back().actions.push_back(std::move(action));
    } else {
      *problem = "line " + std::to_string(number + 1) + " cannot be read";
      return false;
    }
  }
  return true;
}

namespace {

std::string ItemName(const PreviewItem& item) {
  return item.group.empty() ? item.item : item.group + ": " + item.item;
}

std::vector<std::string> ListLines(const WashPreview& preview, bool withActions) {
  std::vector<std::string> lines;
  for (const PreviewItem& item : preview.Items()) {
    const PreviewCounts counts = WashPreview::CountsOf(item);
    if (counts.Actions() == 0) continue;
    lines.push_back(ItemName(item) + ": " + CountsText(counts));
    if (!withActions) continue;
    for (const PreviewAction& action : item.actions) {
      if (action.checked) lines.push_back("  " + ActionText(action));
    }
  }
  const PreviewCounts total = preview.Total();
  lines.push_back("Total: " + Plural(total.Actions(), "action", "actions") + ": " +
                  CountsText(total));
  return lines;
}

// The kind of an action as far as the check against a preview goes.
std::pair<Kind, bool> CheckedKind(const PreviewAction& action) {
  return {action.kind, action.kind == Kind::kDeleteFile && (action.attributes & kAttrDirectory)};
}

}  // namespace

std::vector<std::string> WashPreview::Describe() const { return ListLines(*this, true); }

std::vector<std::string> WashPreview::Summary() const { return ListLines(*this, false); }

std::vector<std::string> ActionsBeyondPreview(const WashPreview& list, const WashPreview& fresh) {
  using ItemKey = std::pair<std::string, std::string>;  // group, item
  std::map<ItemKey, std::set<std::pair<Kind, bool>>> made;
  // Rows go only from the databases and tables the item deletes from now.
  std::set<std::tuple<std::string, std::string, std::string, std::string>> tables;
  for (const PreviewItem& item : fresh.Items()) {
    std::set<std::pair<Kind, bool>>& kinds = made[{item.group, item.item}];
    for (const PreviewAction& action : item.actions) kinds.insert(CheckedKind(action));
    for (const auto& [path, table] : item.rowTables) {
      tables.insert({item.group, item.item, LowerCase(path), table});
    }
  }
  std::vector<std::string> beyond;
  for (const PreviewItem& item : list.Items()) {
    const std::string name = ItemName(item);
    const auto found = made.find({item.group, item.item});
    std::set<std::pair<Kind, bool>> named;
    for (const PreviewAction& action : item.actions) {
      const std::pair<Kind, bool> kind = CheckedKind(action);
      if (action.kind == Kind::kDeleteRows) {
        if (!action.checked ||
            tables.count({item.group, item.item, LowerCase(action.path), action.name}) > 0) {
          continue;
        }
        beyond.push_back("\"" + name + "\" asks to " + ActionText(action) +
                         ", and a wash of this item deletes no rows of that table now");
        continue;
      }
      if (!action.checked || (found != made.end() && found->second.count(kind) > 0) ||
          !named.insert(kind).second) {
        continue;
      }
      beyond.push_back("\"" + name + "\" asks to " + ActionText(action) + ", and " +
                       (found == made.end() ? "a wash now has nothing to do for this item"
                                            : "a wash of this item makes no such change now"));
    }
  }
  return beyond;
}

std::vector<std::string> GatherListedRows(Program& program, WashPreview* preview) {
  std::vector<std::string> unread;
  const std::shared_ptr<DatabaseFiles> files = ReadingDatabaseFiles(program);
  // Each database is opened once for all its tables.
  std::map<std::string, std::unique_ptr<DatabaseSession>> sessions;
  for (PreviewItem& item : preview->Items()) {
    for (PreviewAction& action : item.actions) {
      if (action.kind != Kind::kDeleteRows || !action.checked || action.rowStatements.empty()) {
        continue;
      }
      DatabaseStatus status;
      std::unique_ptr<DatabaseSession>& session = sessions[LowerCase(action.path)];
      if (!session) session = files->Open(action.path, &status);
      if (session) status = session->database().MarkDeletions(action.rowStatements, &action.rows);
      if (!session || !status.ok()) {
        action.rows.clear();
        unread.push_back(
            action.name + " in " + action.path + ": " +
            (status.state == DatabaseState::kMissing ? "no such file" : status.detail));
      }
      action.rowCount = action.rows.size();
    }
  }
  return unread;
}

WashPreview PreviewWash(Program& program) {
  PreviewSystem preview(program.system);
  Program shadow(preview);
  shadow.values = program.values;
  shadow.switches = program.switches;
  shadow.settings = program.settings;
  shadow.strings = program.strings;
  shadow.hotKeys = program.hotKeys;
  shadow.localisation = program.localisation;
  shadow.wash.runScript = program.wash.runScript;
  shadow.wash.chosenScripts = program.wash.chosenScripts;
  // Questions (the abort question) go to whoever answers the program's own.
  shadow.reporter.SetMessageAnswerer(
      [&program](const std::string& text, uint32_t flags, const std::string& title) {
        return program.reporter.ShowMessage(text, flags, title);
      });
  ShareDatabaseFiles(program, shadow);
  // Each browser profile's items are items of their own.
  preview.SetOwnerSource([&shadow] {
    const WashState& wash = shadow.wash;
    return ChangeOwner{wash.WashGroup, wash.WashSubject.empty()
                                           ? wash.WashItem
                                           : wash.WashSubject + " - " + wash.WashItem};
  });
  RunWash(shadow, nullptr);
  return WashPreview::FromChanges(preview.Changes());
}

// --- The wash from a list.

namespace {

class ListWash {
 public:
  // Program and list are held by reference and must outlive the run.
  ListWash(Program& program, const WashPreview& list)
      : program_(program), system_(program.system), list_(list) {}

  ListWashReport Run() {
    // Presses of the abort key made before the run are cleared, so that only a press during it
    // raises the question.
    ClearKeyPresses(system_, program_.hotKeys.AbortHotKey.key, true);
    for (const PreviewItem& item : list_.Items()) {
      if (report_.aborted) break;
      RunItem(item);
    }
    // Nothing that happens after the run should be put down to its last item.
    program_.wash.WashGroup.clear();
    program_.wash.WashItem.clear();
    return report_;
  }

 private:
  void RunItem(const PreviewItem& item) {
    itemName_ = item.group.empty() ? item.item : item.group + ": " + item.item;
    // The abort question names the item as the wash's own does.
    program_.wash.WashGroup = item.group;
    program_.wash.WashItem = item.item;
    size_t total = 0;
    size_t done = 0;
    for (const PreviewAction& action : item.actions) {
      if (!action.checked) continue;
      // Asked before each action, so one that has begun is always completed and the rest of the
      // list is left untouched.
      if (IsAbortRequested(program_)) {
        report_.aborted = true;
        break;
      }
      total += 1;
      // Skipped actions have already written their own log line in Skip; a failure gets its line
      // here.
      switch (CarryOut(action)) {
        case Result::kDone:
          done += 1;
          report_.done += 1;
          break;
        case Result::kSkipped:
          report_.skipped += 1;
          break;
        case Result::kFailed:
          Say(FillInserts(program_.strings.Text("Preview_Failed"), {action.path}));
          report_.failed += 1;
          break;
      }
    }
    // An item without an attempted action gets no summary line.
    if (total == 0) return;
    program_.reporter.AddLogLine(
        itemName_ + " ... " +
        (done == total ? program_.strings.Text("Wash_OK")
                       : FillInserts(program_.strings.Text("Preview_Done_Of"),
                                     {std::to_string(done), std::to_string(total)})));
  }

  // Skipped means that the action was not carried out because things differ from the list or it
  // cannot be repeated; failed means that it was tried and did not succeed.
  enum class Result { kDone, kSkipped, kFailed };

  void Say(const std::string& text) { program_.reporter.AddLogLine(itemName_ + ": " + text); }
  // Logs the reason and returns the result, so that a check can end with it in one statement. The
  // count itself is raised in RunItem.
  Result Skip(const std::string& why, const std::string& path) {
    Say(FillInserts(program_.strings.Text(why), {path}));
    return Result::kSkipped;
  }
  static Result DoneIf(bool done) { return done ? Result::kDone : Result::kFailed; }

  // The entries of a folder by case-folded name, from one listing kept for every entry of the
  // list that stands in it.
  using Listing = std::map<std::string, DirEntry>;

  // Returns a reference into the cache, which holds only until another folder is looked up. A
  // folder that cannot be listed gives an empty listing, so entries in it count as gone.
  const Listing& ListingOf(const std::string& folder) {
    const std::string key = LowerCase(folder);
    auto found = listings_.find(key);
    if (found != listings_.end()) return found->second;
    // A folder's listing goes when the folder is removed, so a list in the order of a walk keeps
    // about one per level; this bounds any other order.
    if (listings_.size() >= 64) listings_.clear();
    Listing& listing = listings_[key];
    std::vector<DirEntry> listed;
    system_.ListFolder(folder, &listed);
    for (DirEntry& entry : listed) listing.emplace(LowerCase(entry.name), std::move(entry));
    return listing;
  }

  // The entry of a file or folder in the listing of its folder (a copy: finding another folder's
  // entry may drop the kept listings).
  std::optional<DirEntry> Listed(const std::string& path) {
    const Listing& listing = ListingOf(ParentFolder(path));
    const auto entry = listing.find(LowerCase(FileNameOf(path)));
    if (entry == listing.end()) return std::nullopt;
    return entry->second;
  }

  // Where a folder leads when no link is on the way, as the system's long form of the path
  // says: the parent's long form and the long name its listing shows, so that the system is
  // asked only below a drive or for a folder that no listing shows.
  std::string LongFolderPath(const std::string& folder) {
    // Climbs to the folder below the drive and builds the path up again on the way back. For
    // "C:\Docs\Old" the system is asked only for "C:\Docs"; "Old" is added with the spelling its
    // listing shows. Each result is kept, so files in the same folder cost no further question.
    const std::string key = LowerCase(folder);
    const auto known = longPaths_.find(key);
    if (known != longPaths_.end()) return known->second;
    const std::string parent = ParentFolder(folder);
    const bool belowDrive = parent.size() == 2 && parent[1] == ':';
    const std::optional<DirEntry> entry =
        belowDrive || parent.empty() ? std::nullopt : Listed(folder);
    std::string found = entry ? LongFolderPath(parent) + "\\" + entry->name
                              : WithoutTrailingSlash(system_.LongPath(folder));
    // Bounds the memory for long lists. `found` is already a string of its own, so clearing the
    // map cannot touch it.
    if (longPaths_.size() >= 4096) longPaths_.clear();
    return longPaths_[key] = std::move(found);
  }

  // The link state of a listed entry, with the place its path leads to when no link is on the
  // way taken from its folder's long form (the long form of each entry's path costs the
  // system a search per component).
  LinkState LinkStateOfListed(const std::string& path, const DirEntry& entry) {
    return LinkStateOf(system_, path, entry.attributes, UnlinkedPlace(path, entry));
  }

  std::string UnlinkedPlace(const std::string& path, const DirEntry& entry) {
    return LongFolderPath(ParentFolder(path)) + "\\" + entry.name;
  }

  // A file is carried out only when it is the one the preview saw.
  Result CheckFile(const PreviewAction& action, std::optional<DirEntry>* entry, LinkState* state) {
    *entry = Listed(action.path);
    if (!*entry) return Skip("Preview_Skip_Gone", action.path);
    *state = LinkStateOfListed(action.path, **entry);
    // The link state must match in both directions. A plain file that has become a link, or now
    // lies behind one, could lead the action to another place than the one previewed.
    const LinkState expected = action.link ? LinkState::kOwnLink : LinkState::kPlain;
    if (*state != expected) {
      return Skip(*state == LinkState::kPlain ? "Preview_Skip_NoLink" : "Preview_Skip_Link",
                  action.path);
    }
    // Kind, size and write time must all agree: a file listed with 120 bytes that now has 130 is
    // skipped, and so is one of equal size that was written since.
    if (((*entry)->attributes & kAttrDirectory) != (action.attributes & kAttrDirectory) ||
        (*entry)->size != action.size || (*entry)->writeTime != action.writeTime) {
      return Skip("Preview_Skip_Changed", action.path);
    }
    return Result::kDone;
  }

  Result CarryOut(const PreviewAction& action) {
    std::optional<DirEntry> entry;
    LinkState state = LinkState::kPlain;
    const ParsedRegPath reg = IsRegistry(action.kind) ? ParseRootKey(action.path) : ParsedRegPath{};
    switch (action.kind) {
      case Kind::kDeleteFile:
        if (action.attributes & kAttrDirectory) return RecycleFolder(action);
        if (CheckFile(action, &entry, &state) != Result::kDone) return Result::kSkipped;
        if (state == LinkState::kThroughLink) return DoneIf(false);
        return DoneIf(
            NameRemoved(RemoveFileByMode(program_, action.path, entry->attributes, action.mode,
                                         UnlinkedPlace(action.path, *entry))));
      case Kind::kZeroFile:
        if (CheckFile(action, &entry, &state) != Result::kDone) return Result::kSkipped;
        return DoneIf(OverwriteWithZeros(program_, action.path) == 0);
      case Kind::kSetAttributes: {
        uint32_t attributes = 0;
        if (system_.GetAttributes(action.path, &attributes) != kOk) {
          return Skip("Preview_Skip_Gone", action.path);
        }
        return DoneIf(system_.SetAttributes(action.path, action.attributes) == kOk);
      }
      case Kind::kRemoveFolder:
        return RemoveFolder(action);
      case Kind::kCreateFolder:
        ForgetListingOf(ParentFolder(WithoutTrailingSlash(action.path)));
        return DoneIf(system_.CreateFolder(action.path) == kOk);
      case Kind::kMoveFile:
        ForgetListingOf(ParentFolder(action.path));
        ForgetListingOf(ParentFolder(action.name));
        return DoneIf(system_.MoveFile(action.path, action.name, false) == kOk);
      case Kind::kChangeFile:
        return Skip("Preview_Skip_Unrepeatable", action.path);
      case Kind::kDeleteValue: {
        RegValue value;
        if (system_.RegQueryValue(reg.root, reg.rest, action.name, &value) != kOk) {
          return Skip("Preview_Skip_Gone", action.path + " : " + action.name);
        }
        return DoneIf(program_.registry.DeleteRegValue(reg.root, reg.rest, action.name) == kOk);
      }
      case Kind::kDeleteKey:
        return DeleteKey(action, reg);
      case Kind::kSetValue:
        return DoneIf(system_.RegSetValue(reg.root, reg.rest, action.name, action.value) == kOk);
      case Kind::kCreateKey:
        return DoneIf(system_.RegCreateKey(reg.root, reg.rest) == kOk);
      case Kind::kEmptyClipboard:
        return DoneIf(system_.EmptyClipboard());
      case Kind::kDeleteRows:
        return DeleteRows(action);
    }
    return Result::kFailed;
  }

  // The checked paths of the list, gathered the first time a holder is named.
  const std::set<std::string>& ListedPaths() {
    // A flag marks the work as done, because an empty set could also be a finished result. Paths
    // of all items are gathered, as a folder may hold files that belong to another item.
    if (!listedGathered_) {
      for (const PreviewItem& item : list_.Items()) {
        for (const PreviewAction& action : item.actions) {
          if (action.checked) listed_.insert(LowerCase(action.path));
        }
      }
      listedGathered_ = true;
    }
    return listed_;
  }

  // Names what keeps a folder or key from going: whatever was never listed is reported once.
  Result KeepHolder(const std::string& path, const std::vector<std::string>& children) {
    // The results of these skips are dropped on purpose: they only write log lines. A folder with
    // three unlisted files gives four lines but counts as one skipped action.
    for (const std::string& child : children) {
      const std::string childPath = path + "\\" + child;
      if (!ListedPaths().count(LowerCase(childPath))) Skip("Preview_Skip_Unlisted", childPath);
    }
    return Skip("Preview_Skip_Holds", path);
  }

  // A folder (or folder link) is removed only when it is the one the preview saw: a folder, a
  // link or none as it was.
  Result CheckFolder(const std::string& path, bool link) {
    // Unlike CheckFile, this does not compare the time: removing the files inside a folder changes
    // its write time, so the folder would hardly ever match.
    const std::optional<DirEntry> entry = Listed(path);
    if (!entry) return Skip("Preview_Skip_Gone", path);
    if (!(entry->attributes & kAttrDirectory)) return Skip("Preview_Skip_Changed", path);
    const LinkState state = LinkStateOfListed(path, *entry);
    const LinkState expected = link ? LinkState::kOwnLink : LinkState::kPlain;
    if (state != expected) {
      return Skip(state == LinkState::kPlain ? "Preview_Skip_NoLink" : "Preview_Skip_Link", path);
    }
    return Result::kDone;
  }

  // A listing that no longer shows what is there, after an entry of the list added to it.
  void ForgetListingOf(const std::string& folder) { listings_.erase(LowerCase(folder)); }

  // A removed folder goes with its listing and long form.
  void Forget(const std::string& path) {
    ForgetListingOf(path);
    longPaths_.erase(LowerCase(path));
  }

  Result RemoveFolder(const PreviewAction& action) {
    // The trailing "\" must go, or the path could not be split into parent and name.
    const std::string path = WithoutTrailingSlash(action.path);
    if (CheckFolder(path, action.link) != Result::kDone) {
      return Result::kSkipped;
    }
    // Done before the attempt; if the folder stays after all, its listing is simply read again
    // when needed.
    Forget(path);
    // An empty folder simply goes; only a refusal needs a look at what is in it now.
    if (system_.RemoveFolder(path) == kOk) return Result::kDone;
    uint32_t attributes = 0;
    if (system_.GetAttributes(path, &attributes) != kOk) return Skip("Preview_Skip_Gone", path);
    if (!(attributes & kAttrDirectory)) return Skip("Preview_Skip_Changed", path);
    // Listing a folder link would show the contents of the place it leads to, which do not keep
    // the link from going.
    if (!action.link) {
      std::vector<DirEntry> entries;
      system_.ListFolder(path, &entries);
      std::vector<std::string> children;
      for (const DirEntry& entry : entries) {
        if (entry.name != "." && entry.name != "..") children.push_back(entry.name);
      }
      if (!children.empty()) return KeepHolder(path, children);
    }
    // Still there and holding nothing that would explain it, so the refusal is a real failure.
    return Result::kFailed;
  }

  // The folder goes to the recycle bin in one step, with whatever it holds, so its contents are
  // not compared with the list; only its presence and link state are.
  Result RecycleFolder(const PreviewAction& action) {
    const std::string path = WithoutTrailingSlash(action.path);
    const std::optional<DirEntry> entry = Listed(path);
    if (!entry) return Skip("Preview_Skip_Gone", action.path);
    if (LinkStateOfListed(path, *entry) !=
        (action.link ? LinkState::kOwnLink : LinkState::kPlain)) {
      return Skip("Preview_Skip_Link", action.path);
    }
    Forget(path);
    return DoneIf(system_.RecycleFile(action.path) == kOk);
  }

  // The listed rows that are still what the preview saw, in one transaction; a row gone or
  // changed stays and is counted as skipped. SQLite writes where the path leads, so a database
  // reached through a link is left as the wash leaves it.
  Result DeleteRows(const PreviewAction& action) {
    if (action.rows.empty() && action.rowStatements.empty()) return Result::kDone;
    if (IsLinkedFile(system_, action.path)) return Skip("Preview_Skip_Link", action.path);
    DatabaseStatus status;
    std::unique_ptr<DatabaseSession> session = DatabaseFilesOf(program_).Open(action.path, &status);
    if (!session) {
      if (status.state == DatabaseState::kMissing) return Skip("Preview_Skip_Gone", action.path);
      if (status.state == DatabaseState::kInUse) return Skip("Preview_Skip_InUse", action.path);
      return DoneIf(false);
    }
    Database& db = session->database();
    // A preview's entry (the Preview window's "Wash these") names its rows by the statements
    // that counted them: the rows they select now are the ones deleted.
    std::vector<RowMark> selected;
    if (action.rows.empty()) status = db.MarkDeletions(action.rowStatements, &selected);
    const std::vector<RowMark>& rows = action.rows.empty() ? selected : action.rows;
    size_t deleted = 0;
    if (status.ok()) status = db.DeleteRows(action.name, rows, &deleted);
    if (status.ok()) status = db.Checkpoint();
    if (status.state == DatabaseState::kInUse) return Skip("Preview_Skip_InUse", action.path);
    if (!status.ok()) return DoneIf(false);
    const size_t stayed = rows.size() - deleted;
    if (stayed == 0) return Result::kDone;
    Say(FillInserts(program_.strings.Text("Preview_Skip_Rows"),
                    {std::to_string(stayed), action.name, action.path}));
    return Result::kSkipped;
  }

  // A key that still has subkeys is kept, so the list must name subkeys before their parent.
  // Values do not hold a key back. Failing to list the subkeys is taken to mean that the key has
  // gone.
  Result DeleteKey(const PreviewAction& action, const ParsedRegPath& reg) {
    std::vector<std::string> subkeys;
    if (system_.RegListSubkeys(reg.root, reg.rest, &subkeys) != kOk) {
      return Skip("Preview_Skip_Gone", action.path);
    }
    if (!subkeys.empty()) return KeepHolder(action.path, subkeys);
    return DoneIf(program_.registry.DeleteRegKey(reg.root, reg.rest) == kOk);
  }

  Program& program_;
  System& system_;
  const WashPreview& list_;
  std::set<std::string> listed_;
  bool listedGathered_ = false;
  std::map<std::string, Listing> listings_;
  std::map<std::string, std::string> longPaths_;  // case-folded folder -> its long form
  std::string itemName_;
  ListWashReport report_;
};

}  // namespace

// Frames the run with the same status changes and log lines whatever its outcome: an aborted run
// logs "Wash_Aborted" and then "Wash_Finished" too, and the status returns to ready.
ListWashReport WashFromList(Program& program, const WashPreview& list) {
  Status& status = program.reporter.GetStatus();
  status.SetStatus(StatusWorking);
  program.reporter.AddLogLine(program.strings.Text("Wash_Started"));
  const ListWashReport report = ListWash(program, list).Run();
  if (report.aborted) program.reporter.AddLogLine(program.strings.Text("Wash_Aborted"));
  program.reporter.AddLogLine(program.strings.Text("Wash_Finished"));
  status.SetStatus(StatusReady);
  return report;
}

}  // namespace nimbra
