// Parsing and editing one profile (INI) file's text.
#include "app/profile_document.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/text.h"

namespace nimbra {
namespace {

// Sections with fewer lines are searched line by line.
constexpr size_t kIndexedSectionLines = 16;

// The blanks of the profile functions; Ctrl-Z counts as one, being the old DOS end-of-file mark.
bool IsProfileBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view TrimLeading(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && IsProfileBlank(text[begin])) ++begin;
  return text.substr(begin);
}

std::string_view TrimBlanks(std::string_view text) {
  text = TrimLeading(text);
  size_t end = text.size();
  while (end > 0 && IsProfileBlank(text[end - 1])) --end;
  return text.substr(0, end);
}

// A name or value ends at a NUL byte, as it does in the Windows functions' result buffers.
std::string_view Clean(std::string_view text) {
  // The cut comes before the trim, so blanks in front of the NUL go too: "a \0b" gives "a".
  // Without a NUL, find returns npos and the whole text is kept.
  return TrimBlanks(text.substr(0, text.find('\0')));
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Only the value's leading blanks are dropped; trailing ones stay in the line's text, though
// ParseLine leaves them out of the value. Key " Size " with value "  10 " gives "Size=10 ", which
// reads as "10".
std::string EntryLine(std::string_view key, std::string_view value) {
  std::string line(TrimBlanks(key));
  line += '=';
  line += TrimLeading(value);
  return line;
}

std::string HeaderLine(std::string_view section) {
  return "[" + std::string(TrimBlanks(section)) + "]";
}

}  // namespace

// Names that NoCaseEqual calls equal must hash alike, or the indexes would miss them: "Mode" and
// "MODE" both hash as "mode".
size_t ProfileDocument::NoCaseHash::operator()(std::string_view name) const {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a over the lower-cased bytes
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Letter case outside ASCII cannot be folded byte by byte, so the hash so far is dropped and
    // the whole lower-cased name is hashed instead.
    if (byte >= 0x80) return std::hash<std::string>()(LowerCase(name));
    hash = (hash ^ static_cast<uint64_t>(byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte)) *
           1099511628211ull;
  }
  return static_cast<size_t>(hash);
}

bool ProfileDocument::NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
  return EqualsNoCase(a, b);
}

// Even an empty document goes through Parse, which gives it the nameless first section that
// DeleteSection and Text count on.
ProfileDocument::ProfileDocument() { Parse(std::string()); }

ProfileDocument::ProfileDocument(std::string text) { Parse(std::move(text)); }

// The views in the result point into the text passed in, which must outlive the line. The order of
// the tests decides mixed cases: ";a=b" is a comment, "[a=b]" a header, and "[a=b", having no
// closing bracket, a key named "[a".
ProfileDocument::Line ProfileDocument::ParseLine(std::string_view text) {
  Line line;
  line.text = text;
  const std::string_view trimmed = TrimBlanks(text);
  if (trimmed.empty()) {
    line.kind = LineKind::kBlank;
  } else if (trimmed.front() == ';') {
    line.kind = LineKind::kComment;
  } else if (const size_t close = trimmed.front() == '[' ? trimmed.rfind(']') : std::string::npos;
             close != std::string_view::npos) {
    line.kind = LineKind::kHeader;
    // The last "]" closes the name and anything after it is ignored: "[a]b] x" names "a]b". The
    // text starts with "[", so close is at least 1 and the length cannot wrap; "[]" gives an empty
    // name.
    line.name = Clean(trimmed.substr(1, close - 1));
  } else if (const size_t equals = trimmed.find('='); equals != std::string_view::npos) {
    line.kind = LineKind::kKey;
    line.name = Clean(trimmed.substr(0, equals));
    // The split is at the first "=", so "a=b=c" has the value "b=c".
    line.value = Clean(trimmed.substr(equals + 1));
  } else {
    line.kind = LineKind::kOther;
    line.name = Clean(trimmed);
  }
  return line;
}

void ProfileDocument::Parse(std::string text) {
  auto kept = std::make_shared<const std::string>(std::move(text));
  const std::string_view all(*kept);
  // The string sits on the heap behind a shared pointer, so the views stay valid when lines and
  // sections are moved about. This drops the document's hold on earlier texts, so every section
  // and index is rebuilt below.
  texts_.assign(1, std::move(kept));
  // All lines first, into one list, then each section's lines copied out at their final size:
  // a few allocations per section however long the file, which keeps large files linear.
  std::vector<Line> lines;
  lines.reserve(static_cast<size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
  std::vector<size_t> headers;  // the indexes of the header lines
  size_t start = 0;
  while (start < all.size()) {
    size_t end = start;
    while (end < all.size() && !IsLineEnd(all[end])) ++end;
    lines.push_back(ParseLine(all.substr(start, end - start)));
    if (lines.back().kind == LineKind::kHeader) headers.push_back(lines.size() - 1);
    // A line end at the very end of the text adds no blank line: "a=1\r\n" is one line, while
    // "a=1\r\n\nb" is three, the middle one blank.
    if (end == all.size()) break;
    start = end + ((all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n') ? 2 : 1);
  }
  sections_.clear();
  // One more than the headers, so the nameless section exists even when it has no lines.
  sections_.resize(headers.size() + 1);
  for (size_t s = 0; s < sections_.size(); ++s) {
    const size_t first = s == 0 ? 0 : headers[s - 1] + 1;
    const size_t last = s < headers.size() ? headers[s] : lines.size();
    if (s > 0) sections_[s].header = lines[first - 1];
    sections_[s].lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(first),
                              lines.begin() + static_cast<std::ptrdiff_t>(last));
  }
  for (Section& section : sections_) IndexKeys(section);
  IndexSections();
  unsettled_ = false;
}

// The index holds line positions, so it must be rebuilt whenever lines move or are removed. Every
// line counts towards the limit, blanks and comments too: 15 lines are scanned, 16 are indexed.
void ProfileDocument::IndexKeys(Section& section) {
  section.keys.clear();
  section.indexed = section.lines.size() >= kIndexedSectionLines;
  if (!section.indexed) return;
  section.keys.reserve(section.lines.size());
  for (size_t i = 0; i < section.lines.size(); ++i) {
    const Line& line = section.lines[i];
    if (line.kind == LineKind::kKey) section.keys.emplace(line.name, i);  // the first one stays
  }
}

void ProfileDocument::IndexSections() {
  firstSection_.clear();
  firstSection_.reserve(sections_.size());
  // An existing name is not overwritten, so the first section wins. The nameless section goes in
  // first under the empty name, which hides a later "[]" from lookups.
  for (size_t i = 0; i < sections_.size(); ++i) firstSection_.emplace(sections_[i].header.name, i);
}

std::string ProfileDocument::Text() const {
  size_t size = 0;
  for (const Section& section : sections_) {
    size += section.header.text.size() + 2;
    for (const Line& line : section.lines) size += line.text.size() + 2;
  }
  std::string text;
  text.reserve(size);
  for (size_t i = 0; i < sections_.size(); ++i) {
    // The nameless section has no header; writing its empty one would put a blank line at the top
    // of the file.
    if (i > 0) {
      text += sections_[i].header.text;
      text += "\r\n";
    }
    for (const Line& line : sections_[i].lines) {
      text += line.text;
      text += "\r\n";
    }
  }
  return text;
}

// The pointer leads into sections_, so adding or erasing a section, or a reparse by Settle, makes
// it invalid.
const ProfileDocument::Section* ProfileDocument::Find(std::string_view section) const {
  const auto found = firstSection_.find(TrimBlanks(section));
  return found == firstSection_.end() ? nullptr : &sections_[found->second];
}

ProfileDocument::Section* ProfileDocument::Find(std::string_view section) {
  return const_cast<Section*>(static_cast<const ProfileDocument*>(this)->Find(section));
}

size_t ProfileDocument::FindKey(const Section& section, std::string_view key) {
  key = TrimBlanks(key);
  if (section.indexed) {
    const auto found = section.keys.find(key);
    return found == section.keys.end() ? std::string::npos : found->second;
  }
  for (size_t i = 0; i < section.lines.size(); ++i) {
    const Line& line = section.lines[i];
    if (line.kind == LineKind::kKey && EqualsNoCase(line.name, key)) return i;
  }
  return std::string::npos;
}

size_t ProfileDocument::InsertionPoint(const Section& section) {
  size_t point = section.lines.size();
  while (point > 0 && section.lines[point - 1].kind == LineKind::kBlank) --point;
  return point;
}

ProfileDocument::Section& ProfileDocument::AddSection(std::string_view name) {
  Section added;
  added.header = NewLine(HeaderLine(name), LineKind::kHeader);
  sections_.push_back(std::move(added));
  // The index stores positions, not pointers, so it survives the vector growing in push_back.
  firstSection_.emplace(sections_.back().header.name, sections_.size() - 1);
  return sections_.back();
}

ProfileDocument::Line ProfileDocument::NewLine(std::string text, LineKind kind) {
  auto kept = std::make_shared<const std::string>(std::move(text));
  const Line line = ParseLine(*kept);
  texts_.push_back(std::move(kept));
  // A value "1\r\nb=2" holds a line end, key ";x" makes a comment, and key "[a" with value "b]"
  // makes the header "[a=b]". Each needs the reparse in Settle.
  if (line.kind != kind || line.text.find_first_of("\r\n") != std::string_view::npos) {
    unsettled_ = true;
  }
  return line;
}

// A reparse replaces every section and line, so an edit calls this last and uses no pointer or
// reference taken earlier.
void ProfileDocument::Settle() {
  if (unsettled_) Parse(Text());
}

const std::string_view* ProfileDocument::FindValue(std::string_view section,
                                                   std::string_view key) const {
  const Section* found = Find(section);
  if (found == nullptr) return nullptr;
  const size_t line = FindKey(*found, key);
  // A key with an empty value gives a pointer to an empty view, not null.
  return line == std::string::npos ? nullptr : &found->lines[line].value;
}

std::vector<std::string> ProfileDocument::SectionLines(std::string_view section) const {
  std::vector<std::string> result;
  const Section* found = Find(section);
  if (found == nullptr) return result;
  for (const Line& line : found->lines) {
    if (line.kind == LineKind::kKey) {
      result.push_back(std::string(line.name) + "=" + std::string(line.value));
    } else if (line.kind == LineKind::kOther && !line.name.empty()) {
      result.emplace_back(line.name);
    }
  }
  return result;
}

std::vector<std::string> ProfileDocument::SectionNames() const {
  std::vector<std::string> names;
  for (size_t i = 1; i < sections_.size(); ++i) {
    if (!sections_[i].header.name.empty()) names.emplace_back(sections_[i].header.name);
  }
  return names;
}

bool ProfileDocument::SetValue(std::string_view section, std::string_view key,
                               std::string_view value) {
  Section* found = Find(section);
  if (found == nullptr) {
    Section& added = AddSection(section);
    added.lines.push_back(NewLine(EntryLine(key, value), LineKind::kKey));
  } else if (const size_t at = FindKey(*found, key); at != std::string::npos) {
    Line& line = found->lines[at];
    std::string replaced = EntryLine(line.name, value);
    // The file's own spelling of the key is kept. The comparison is on the whole text, so writing
    // 10 over "Size = 10" still counts as a change, to "Size=10".
    if (replaced == line.text) return false;
    // The index's key still views the old line's text, which texts_ keeps alive.
    line = NewLine(std::move(replaced), LineKind::kKey);  // the same name: the index stands
  } else {
    const size_t point = InsertionPoint(*found);
    const Line& line =
        *found->lines.insert(found->lines.begin() + static_cast<std::ptrdiff_t>(point),
                             NewLine(EntryLine(key, value), LineKind::kKey));
    // Only blank lines follow, so no indexed line moved.
    if (found->indexed) {
      found->keys.emplace(line.name, point);
    } else {
      // The added line may be the sixteenth, which switches the index on.
      IndexKeys(*found);
    }
  }
  Settle();
  return true;
}

bool ProfileDocument::DeleteKey(std::string_view section, std::string_view key) {
  Section* found = Find(section);
  if (found == nullptr) return false;
  const size_t at = FindKey(*found, key);
  if (at == std::string::npos) return false;
  found->lines.erase(found->lines.begin() + static_cast<std::ptrdiff_t>(at));
  // The lines after the erased one moved up, and the section may have fallen below the limit. A
  // later line with the same key now becomes the one found.
  IndexKeys(*found);
  return true;
}

bool ProfileDocument::DeleteSection(std::string_view section) {
  Section* found = Find(section);
  if (found == nullptr) return false;
  if (found == &sections_.front()) {  // the nameless section has only its lines to lose
    if (found->lines.empty()) return false;
    found->lines.clear();
    IndexKeys(*found);
    return true;
  }
  sections_.erase(sections_.begin() + (found - sections_.data()));
  // The sections after the erased one moved down by one, and a later section of the same name now
  // becomes the first.
  IndexSections();
  return true;
}

bool ProfileDocument::ReplaceSection(std::string_view section,
                                     const std::vector<std::string>& lines) {
  std::vector<Line> entries;
  for (const std::string& line : lines) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    entries.push_back(NewLine(EntryLine(std::string_view(line).substr(0, equals),
                                        std::string_view(line).substr(equals + 1)),
                              LineKind::kKey));
  }
  Section* found = Find(section);
  if (found == nullptr) {
    if (entries.empty()) return false;
    Section& added = AddSection(section);
    added.lines = std::move(entries);
    IndexKeys(added);
    Settle();
    return true;
  }
  bool changed = false;
  // Later sections of the same name lose their lines too.
  for (Section* same = found + 1; same != sections_.data() + sections_.size(); ++same) {
    if (!EqualsNoCase(same->header.name, found->header.name)) continue;
    const auto end = same->lines.begin() + static_cast<std::ptrdiff_t>(InsertionPoint(*same));
    if (end == same->lines.begin()) continue;
    same->lines.erase(same->lines.begin(), end);
    IndexKeys(*same);
    changed = true;
  }
  const auto end = found->lines.begin() + static_cast<std::ptrdiff_t>(InsertionPoint(*found));
  const auto sameText = [](const Line& a, const Line& b) { return a.text == b.text; };
  if (!std::equal(found->lines.begin(), end, entries.begin(), entries.end(), sameText)) {
    // The erase returns the place where the blank tail now starts, so the entries go in ahead of
    // it: "a=1" and a blank, replaced by "b=2", become "b=2" and the blank. Comments above the
    // tail are replaced too.
    found->lines.insert(found->lines.erase(found->lines.begin(), end), entries.begin(),
                        entries.end());
    IndexKeys(*found);
    changed = true;
  }
  if (changed) {
    Settle();
  } else {
    // An entry with key ";x" sets the flag even when the section already holds that same text as a
    // comment; left set, it would make the next edit that settles reparse for nothing.
    unsettled_ = false;  // the lines written were not kept
  }
  return changed;
}

}  // namespace nimbra
