// The profile engine (the Windows profile functions over the system seam) and the accessor.
#include "app/profile.h"

#include <algorithm>
#include <iterator>

#include "app/file_io.h"
#include "app/profile_document.h"
#include "app/text.h"

namespace nimbra {
namespace {

// Sizes here count UTF-16 units and include the NUL after each string and the one that closes the
// list.
constexpr size_t kSectionLinesBuffer = 32767;
constexpr size_t kSectionNamesBuffer = 16384;
// WriteText stores this in place of an empty text and ReadText turns it back, so a text equal to
// it also reads as empty.
constexpr const char* kEmptyPlaceholder = "{none}";

// The Windows functions count characters in UTF-16 units.
size_t Utf16Length(std::string_view text) {
  size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // A two-byte "é" adds 1; a four-byte character adds 1 here and 1 below, 2 in all.
    if ((byte & 0xC0) != 0x80) ++units;  // a lead byte starts a character
    if (byte >= 0xF0) ++units;           // four-byte sequences need a surrogate pair
  }
  return units;
}

// The longest start of text that fits `units` UTF-16 units, never splitting a character.
std::string FirstUnits(std::string_view text, size_t units) {
  size_t end = 0;
  size_t used = 0;
  while (end < text.size()) {
    const auto lead = static_cast<unsigned char>(text[end]);
    const size_t width = lead >= 0xF0 ? 2 : 1;
    // Stops at the first character that does not fit. With 2 units, "a" followed by a four-byte
    // character gives just "a", because the pair would make 3.
    if (used + width > units) break;
    used += width;
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(text.substr(0, end));
}

// A value enclosed in matching single or double quotes is read without them.
std::string WithoutQuotes(std::string_view value) {
  // The size check keeps a lone quote from matching itself. One pair at most is removed, so quotes
  // nested inside stay.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// The caller's default loses its trailing blanks, as the Windows functions cut them off.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The strings that a double-NUL-terminated list in a buffer of bufferChars characters holds:
// everything when it fits, else the first bufferChars - 2 characters of the list (the last
// string cut short), as the Windows functions fill a buffer that is too small.
std::vector<std::string> FitToBuffer(std::vector<std::string> strings, size_t bufferChars) {
  // Starts at 1 for the NUL that closes the list. "ab" and "c" need 1 + 3 + 2 = 6; in a buffer of
  // 5 the room is 3, which "ab" and its NUL use up, so "c" is dropped.
  size_t needed = 1;
  for (const std::string& text : strings) needed += Utf16Length(text) + 1;
  if (needed <= bufferChars) return strings;
  std::vector<std::string> fitted;
  size_t room = bufferChars > 2 ? bufferChars - 2 : 0;
  for (const std::string& text : strings) {
    if (room == 0) break;
    const size_t length = Utf16Length(text);
    fitted.push_back(length <= room ? text : FirstUnits(text, room));
    room -= std::min(length, room);
    if (room > 0) --room;  // the NUL after the string
  }
  return fitted;
}

// Accepts leading blanks or tabs, one sign, then a digit; what follows is not checked. " -5x"
// passes, while "-", "x5" and an empty text do not.
bool StartsWithNumber(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
  return pos < text.size() && text[pos] >= '0' && text[pos] <= '9';
}

const std::string_view* Lookup(const ProfileDocument* document, const std::string& section,
                               const std::string& key) {
  return document != nullptr ? document->FindValue(section, key) : nullptr;
}

}  // namespace

// --- Reads on one parsed file.

std::string ProfileSnapshot::GetString(const std::string& section, const std::string& key,
                                       const std::string& defaultText, size_t maxChars) const {
  // maxChars counts the closing NUL, so 4 returns at most 3 units. Without this exit, maxChars - 1
  // below would wrap round to a huge limit.
  if (maxChars == 0) return std::string();
  const std::string_view* value = Lookup(document_.get(), section, key);
  // The default loses its quotes just as a stored value does. A key that is present but empty
  // gives an empty text, not the default.
  const std::string text = WithoutQuotes(value ? *value : WithoutTrailingBlanks(defaultText));
  return FirstUnits(text, maxChars - 1);
}

// Pass null for value to ask only whether the key exists. When it does not, *value is left
// untouched.
bool ProfileSnapshot::FindValue(const std::string& section, const std::string& key,
                                std::string* value) const {
  const std::string_view* found = Lookup(document_.get(), section, key);
  if (found == nullptr) return false;
  if (value != nullptr) *value = WithoutQuotes(*found);
  return true;
}

int ProfileSnapshot::GetInt(const std::string& section, const std::string& key,
                            int defaultValue) const {
  std::string value;
  if (!FindValue(section, key, &value) || value.empty()) return defaultValue;
  // Keeps the low 32 bits, so a result of 4294967295 becomes -1 instead of being clamped.
  return static_cast<int32_t>(static_cast<uint32_t>(LeadingInteger(value)));
}

// When the buffer is too small the last line may be cut short; GetWholeLines drops such a line.
std::vector<std::string> ProfileSnapshot::GetSection(const std::string& section,
                                                     size_t bufferChars) const {
  if (document_ == nullptr) return {};
  return FitToBuffer(document_->SectionLines(section), bufferChars);
}

std::vector<std::string> ProfileSnapshot::GetWholeLines(const std::string& section,
                                                        size_t bufferChars) const {
  if (document_ == nullptr) return {};
  const std::vector<std::string> whole = document_->SectionLines(section);
  std::vector<std::string> fitted = FitToBuffer(whole, bufferChars);
  // FitToBuffer can shorten only the last string it returns, so one comparison is enough. For
  // "a=1" and "b=22" in a buffer of 9, the second comes back as "b=2" and is removed.
  if (!fitted.empty() && fitted.back() != whole[fitted.size() - 1]) fitted.pop_back();
  return fitted;
}

std::vector<std::string> ProfileSnapshot::GetSectionNames(size_t bufferChars) const {
  if (document_ == nullptr) return {};
  return FitToBuffer(document_->SectionNames(), bufferChars);
}

// --- The engine.

struct ProfileFiles::CacheEntry {
  std::shared_ptr<ProfileDocument> document;
  // The file's times when the document was taken. Load reuses the document only while both still
  // match; for a file pending in a batch they are not looked at.
  uint64_t written = 0;
  uint64_t created = 0;
};

ProfileFiles::ProfileFiles(System& system) : system_(system) {}
ProfileFiles::~ProfileFiles() = default;

std::shared_ptr<const ProfileDocument> ProfileFiles::Load(const std::string& path) {
  const std::string key = LowerCase(path);
  // A file changed in the running batch is what the cache holds, whatever the disk says.
  if (pending_.count(key) > 0) return cache_[key]->document;
  uint64_t created = 0;
  uint64_t accessed = 0;
  uint64_t written = 0;
  if (system_.GetFileTimes(path, &created, &accessed, &written) != kOk) {
    unread_.erase(key);
    if (cache_.erase(key) > 0) ++generation_;
    static const auto missing = std::make_shared<const ProfileDocument>();
    return missing;
  }
  std::unique_ptr<CacheEntry>& entry = cache_[key];
  if (entry && entry->written == written && entry->created == created) return entry->document;
  ++generation_;
  std::string bytes;
  const int read = ReadWholeFile(system_, path, &bytes, kMaxProfileFileBytes);
  if (read != kOk) {
    cache_.erase(key);
    unread_[key] = read;
    return nullptr;
  }
  unread_.erase(key);
  entry = std::make_unique<CacheEntry>();
  std::string text;
  if (!decoder_ || !decoder_(path, bytes, &text)) text = system_.FromAnsi(bytes);
  entry->document = std::make_shared<ProfileDocument>(std::move(text));
  entry->written = written;
  entry->created = created;
  return entry->document;
}

// Gives a document the caller may change: the cached one when nobody else can notice, else a copy.
// Null means the file could not be read.
std::shared_ptr<ProfileDocument> ProfileFiles::Editable(const std::string& path) {
  if (Load(path) == nullptr) return nullptr;
  const auto found = cache_.find(LowerCase(path));
  if (found == cache_.end()) return std::make_shared<ProfileDocument>();  // a missing file
  const std::shared_ptr<ProfileDocument>& cached = found->second->document;
  // A refused write must leave the cached document as the disk has it.
  if (cached.use_count() == 1 && Replaceable(path)) return cached;
  return std::make_shared<ProfileDocument>(*cached);
}

// A path whose attributes cannot be read counts as replaceable, which lets a write create a new
// file.
bool ProfileFiles::Replaceable(const std::string& path) {
  uint32_t attributes = 0;
  return system_.GetAttributes(path, &attributes) != kOk ||
         (attributes & (kAttrReadOnly | kAttrDirectory)) == 0;
}

// Takes the text to ANSI and back, so characters the code page cannot hold already look in memory
// as they will after a reread.
std::string ProfileFiles::AsStored(const std::string& text) {
  return system_.FromAnsi(system_.ToAnsi(text));
}

// Outside a batch this writes at once. Inside one it only updates the cache and marks the file
// pending, so many changes to one file end in a single write.
bool ProfileFiles::Store(const std::string& path, std::shared_ptr<ProfileDocument> document) {
  if (!Replaceable(path)) return false;
  if (batchDepth_ == 0) return WriteToDisk(path, std::move(document));
  const std::string key = LowerCase(path);
  std::unique_ptr<CacheEntry>& entry = cache_[key];
  if (!entry) entry = std::make_unique<CacheEntry>();
  entry->document = std::move(document);
  // The folded key finds the entry; the value keeps the path as last spelled, for the write.
  pending_[key] = path;
  ++generation_;
  return true;
}

bool ProfileFiles::EndBatch() {
  // Only the outermost end writes: at depth 2 the first call just lowers it to 1. A call with no
  // batch running does nothing and leaves the depth at 0.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return true;
  bool written = true;
  std::map<std::string, std::string> pending;
  // Emptied before writing, so that if a write fails, the next Load goes to the disk instead of
  // treating the file as still pending.
  pending.swap(pending_);
  for (const auto& [key, path] : pending) {
    // A failure does not stop the remaining files; the result is false if one or more failed.
    if (!WriteToDisk(path, cache_[key]->document)) written = false;
  }
  return written;
}

bool ProfileFiles::WriteToDisk(const std::string& path, std::shared_ptr<ProfileDocument> document) {
  const std::string key = LowerCase(path);
  // Raised whatever the outcome, because success and failure both replace or drop the cached
  // entry.
  ++generation_;
  // The document may have been edited in place: after a failure only the disk knows the file.
  if (WriteFileAtomically(system_, path, system_.ToAnsi(document->Text())) != kOk) {
    cache_.erase(key);
    return false;
  }
  // Every text the edits wrote went through AsStored, so the document is what a fresh read of
  // the file gives.
  auto entry = std::make_unique<CacheEntry>();
  uint64_t accessed = 0;
  if (system_.GetFileTimes(path, &entry->created, &accessed, &entry->written) != kOk) {
    // The data is on disk, so this still counts as success; without times the entry could not be
    // checked later, and the next Load reads the file anew.
    cache_.erase(key);
    return true;
  }
  entry->document = std::move(document);
  cache_[key] = std::move(entry);
  return true;
}

template <typename Edit>
bool ProfileFiles::Change(const std::string& file, Edit edit) {
  const std::string path = FullPath(file);
  std::shared_ptr<ProfileDocument> document = Editable(path);
  // An unreadable file is refused here; going on with an empty document would overwrite its
  // contents.
  if (document == nullptr) return false;
  // An edit that returns false has nothing to store, which counts as success and leaves the disk
  // alone.
  if (!edit(*document)) return true;
  return Store(path, std::move(document));
}

std::string ProfileFiles::FullPath(const std::string& file) {
  // A bare name such as "a.ini" is placed in the Windows folder, as the Windows functions do; a
  // name with a slash of either kind is used as it stands.
  if (file.find_first_of("\\/") != std::string::npos) return file;
  return system_.WindowsFolder() + "\\" + file;
}

int ProfileFiles::ReadResult(const std::string& file) {
  const auto found = unread_.find(LowerCase(FullPath(file)));
  return found == unread_.end() ? kOk : found->second;
}

// The snapshot shares the cached document, and Editable copies a shared one before a change, so a
// snapshot keeps its values through later writes.
ProfileSnapshot ProfileFiles::Snapshot(const std::string& file) {
  return ProfileSnapshot(Load(FullPath(file)));
}

std::string ProfileFiles::GetString(const std::string& file, const std::string& section,
                                    const std::string& key, const std::string& defaultText,
                                    size_t maxChars) {
  return Snapshot(file).GetString(section, key, defaultText, maxChars);
}

bool ProfileFiles::FindValue(const std::string& file, const std::string& section,
                             const std::string& key, std::string* value) {
  return Snapshot(file).FindValue(section, key, value);
}

bool ProfileFiles::HasKey(const std::string& file, const std::string& section,
                          const std::string& key) {
  // A key with an empty value counts as present.
  return FindValue(file, section, key, nullptr);
}

int ProfileFiles::GetInt(const std::string& file, const std::string& section,
                         const std::string& key, int defaultValue) {
  return Snapshot(file).GetInt(section, key, defaultValue);
}

std::vector<std::string> ProfileFiles::GetSection(const std::string& file,
                                                  const std::string& section, size_t bufferChars) {
  return Snapshot(file).GetSection(section, bufferChars);
}

std::vector<std::string> ProfileFiles::GetSectionNames(const std::string& file,
                                                       size_t bufferChars) {
  return Snapshot(file).GetSectionNames(bufferChars);
}

bool ProfileFiles::WriteString(const std::string& file, const std::string& section,
                               const std::string& key, const std::string& value) {
  return Change(file, [&](ProfileDocument& d) {
    return d.SetValue(AsStored(section), AsStored(key), AsStored(value));
  });
}

bool ProfileFiles::DeleteKey(const std::string& file, const std::string& section,
                             const std::string& key) {
  return Change(file, [&](ProfileDocument& d) { return d.DeleteKey(section, key); });
}

bool ProfileFiles::DeleteSection(const std::string& file, const std::string& section) {
  return Change(file, [&](ProfileDocument& d) { return d.DeleteSection(section); });
}

bool ProfileFiles::WriteSection(const std::string& file, const std::string& section,
                                const std::vector<std::string>& lines) {
  return Change(file, [&](ProfileDocument& d) {
    std::vector<std::string> stored;
    stored.reserve(lines.size());
    // Each line is converted before it enters the document, which keeps the cached text equal to
    // what a reread gives.
    for (const std::string& line : lines) stored.push_back(AsStored(line));
    return d.ReplaceSection(AsStored(section), stored);
  });
}

void ProfileFiles::Flush() {
  // Files changed in a running batch exist only here until it ends.
  for (auto it = cache_.begin(); it != cache_.end();) {
    it = pending_.count(it->first) > 0 ? std::next(it) : cache_.erase(it);
  }
  // Makes the accessors take new snapshots. Those still held elsewhere stay valid, as they share
  // ownership of their documents.
  ++generation_;
}

// --- The accessor.

void ProfileAccessor::SelectProfile(const std::string& file, const std::string& section) {
  if (!file.empty()) {
    file_ = file;
    Release();
  }
  // Needs no Release, because a snapshot covers the whole file and the section is chosen at each
  // read. An empty argument keeps the present choice.
  if (!section.empty()) section_ = section;
}

// Writers go through this first: a snapshot kept here would raise the document's use count and
// make Editable copy the whole document for each write.
ProfileFiles& ProfileAccessor::Release() {
  current_ = ProfileSnapshot();
  haveCurrent_ = false;
  return files_;
}

const ProfileSnapshot& ProfileAccessor::Current() {
  if (!haveCurrent_ || currentGeneration_ != files_.Generation()) {
    current_ = files_.Snapshot(file_);
    // Read after the snapshot is taken, because loading may itself raise the generation; an
    // earlier number would look stale at the next call.
    currentGeneration_ = files_.Generation();
    haveCurrent_ = true;
  }
  return current_;
}

int ProfileAccessor::ReadFlag(const std::string& key, int defaultValue) {
  // A default is reduced to 0 or 1 as well, so -1 gives 1.
  return Current().GetInt(section_, key, defaultValue) != 0 ? 1 : 0;
}

int ProfileAccessor::ReadInt(const std::string& key, int defaultValue) {
  std::string value;
  if (!Current().FindValue(section_, key, &value) || !StartsWithNumber(value)) {
    return defaultValue;
  }
  // Keeps the low 16 bits as a signed number: 40000 becomes -25536 and 65536 becomes 0. The
  // default is returned above without this narrowing.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(LeadingInteger(value))));
}

int ProfileAccessor::ReadIntInRange(const std::string& key, int defaultValue, int minimum,
                                    int maximum) {
  const int value = Current().GetInt(section_, key, defaultValue);
  // The default is limited too: with a range of 0 to 10, a default of 15 gives 10.
  return std::max(minimum, std::min(value, maximum));
}

std::string ProfileAccessor::ReadText(const std::string& key, const std::string& defaultText,
                                      size_t maxLen) {
  // The limit grows so that the default is never cut: maxLen 3 with default "hello" gives 5, and a
  // stored value may then be 5 long too. The 1 added below is for the NUL.
  const size_t limit = std::max(maxLen, Utf16Length(defaultText));
  std::string text = Current().GetString(section_, key, defaultText, limit + 1);
  return text == kEmptyPlaceholder ? std::string() : text;
}

void ProfileAccessor::WriteText(const std::string& key, const std::string& text) {
  Release().WriteString(file_, section_, key, text.empty() ? kEmptyPlaceholder : text);
}

void ProfileAccessor::WriteFlag(const std::string& key, bool flag) {
  Release().WriteString(file_, section_, key, flag ? "1" : "0");
}

void ProfileAccessor::WriteInt(const std::string& key, long long number) {
  WriteText(key, std::to_string(number));
}

// Returns what follows the first '=' of each line, in file order, ignoring the keys: "0=a=b" gives
// "a=b". `present` is false also for a section without such lines.
std::vector<std::string> ProfileAccessor::ReadSectionLines(bool* present) {
  std::vector<std::string> items;
  for (const std::string& line : Current().GetWholeLines(section_, kSectionLinesBuffer)) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) items.push_back(line.substr(equals + 1));
  }
  if (present != nullptr) *present = !items.empty();
  return items;
}

void ProfileAccessor::WriteSectionLines(const std::vector<std::string>& items) {
  std::vector<std::string> lines;
  lines.reserve(items.size());
  // Numbers the items from 0, so "x" and "y" become "0=x" and "1=y", and equal items still get
  // different keys.
  for (size_t i = 0; i < items.size(); ++i) lines.push_back(std::to_string(i) + "=" + items[i]);
  Release().WriteSection(file_, section_, lines);
}

std::vector<std::string> ProfileAccessor::ReadSectionNames() {
  // If the names overflow the buffer, the last one returned may be cut short.
  return Current().GetSectionNames(kSectionNamesBuffer);
}

}  // namespace nimbra
