// Parsing and editing one profile (INI) file's text.
#include "app/profile_document.h"

#include <algorithm>
#include <cstdint>

#include "app/text.h"

namespace nimbra {
namespace {

constexpr size_t kNoHeader = std::string::npos;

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
  return TrimBlanks(text.substr(0, text.find('\0')));
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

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

size_t ProfileDocument::NoCaseHash::operator()(std::string_view name) const {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a over the lower-cased bytes
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) return std::hash<std::string>()(LowerCase(name));
    hash = (hash ^ static_cast<uint64_t>(byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte)) *
           1099511628211ull;
  }
  return static_cast<size_t>(hash);
}

bool ProfileDocument::NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
  return EqualsNoCase(a, b);
}

ProfileDocument::ProfileDocument() { Parse(std::string()); }

ProfileDocument::ProfileDocument(std::string text) { Parse(std::move(text)); }

void ProfileDocument::Parse(std::string text) {
  text_ = std::make_shared<const std::string>(std::move(text));
  lines_.clear();
  sections_.assign(1, Section());
  sections_[0].header = kNoHeader;
  const std::string_view all(*text_);
  size_t start = 0;
  while (start < all.size()) {
    size_t end = start;
    while (end < all.size() && !IsLineEnd(all[end])) ++end;
    AddLine(all.substr(start, end - start));
    if (end == all.size()) break;
    start = end + ((all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n') ? 2 : 1);
  }
  sections_.back().end = lines_.size();
  firstSection_.clear();
  for (size_t i = 0; i < sections_.size(); ++i) firstSection_.emplace(sections_[i].name, i);
}

void ProfileDocument::AddLine(std::string_view text) {
  Line line;
  line.text = text;
  const std::string_view trimmed = TrimBlanks(text);
  const size_t close = trimmed.rfind(']');
  if (trimmed.empty()) {
    line.kind = LineKind::kBlank;
  } else if (trimmed.front() == ';') {
    line.kind = LineKind::kComment;
  } else if (trimmed.front() == '[' && close != std::string_view::npos) {
    line.kind = LineKind::kHeader;
    line.name = Clean(trimmed.substr(1, close - 1));
    sections_.back().end = lines_.size();
    Section section;
    section.name = line.name;
    section.header = lines_.size();
    section.begin = lines_.size() + 1;
    sections_.push_back(std::move(section));
  } else if (const size_t equals = trimmed.find('='); equals != std::string_view::npos) {
    line.kind = LineKind::kKey;
    line.name = Clean(trimmed.substr(0, equals));
    line.value = Clean(trimmed.substr(equals + 1));
    sections_.back().keys.emplace(line.name, lines_.size());  // the first one stays
  } else {
    line.kind = LineKind::kOther;
    line.name = Clean(trimmed);
  }
  lines_.push_back(line);
}

std::string ProfileDocument::Text() const {
  size_t size = 0;
  for (const Line& line : lines_) size += line.text.size() + 2;
  std::string text;
  text.reserve(size);
  for (const Line& line : lines_) {
    text += line.text;
    text += "\r\n";
  }
  return text;
}

std::vector<std::string> ProfileDocument::CopyLines() const {
  std::vector<std::string> lines;
  lines.reserve(lines_.size() + 2);
  for (const Line& line : lines_) lines.emplace_back(line.text);
  return lines;
}

void ProfileDocument::Assign(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  Parse(std::move(text));  // a line holding line ends becomes several lines
}

const ProfileDocument::Section* ProfileDocument::Find(std::string_view section) const {
  const auto found = firstSection_.find(TrimBlanks(section));
  return found == firstSection_.end() ? nullptr : &sections_[found->second];
}

size_t ProfileDocument::InsertionPoint(const Section& section) const {
  size_t point = section.end;
  while (point > section.begin && lines_[point - 1].kind == LineKind::kBlank) --point;
  return point;
}

const std::string_view* ProfileDocument::FindValue(std::string_view section,
                                                   std::string_view key) const {
  const Section* found = Find(section);
  if (found == nullptr) return nullptr;
  const auto line = found->keys.find(TrimBlanks(key));
  return line == found->keys.end() ? nullptr : &lines_[line->second].value;
}

std::vector<std::string> ProfileDocument::SectionLines(std::string_view section) const {
  std::vector<std::string> result;
  const Section* found = Find(section);
  if (found == nullptr) return result;
  for (size_t i = found->begin; i < found->end; ++i) {
    const Line& line = lines_[i];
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
    if (!sections_[i].name.empty()) names.emplace_back(sections_[i].name);
  }
  return names;
}

bool ProfileDocument::SetValue(std::string_view section, std::string_view key,
                               std::string_view value) {
  const Section* found = Find(section);
  std::vector<std::string> lines = CopyLines();
  if (found == nullptr) {
    lines.push_back(HeaderLine(section));
    lines.push_back(EntryLine(key, value));
  } else if (const auto line = found->keys.find(TrimBlanks(key)); line != found->keys.end()) {
    std::string replaced = EntryLine(lines_[line->second].name, value);
    if (replaced == lines_[line->second].text) return false;
    lines[line->second] = std::move(replaced);
  } else {
    const auto at = lines.begin() + static_cast<std::ptrdiff_t>(InsertionPoint(*found));
    lines.insert(at, EntryLine(key, value));
  }
  Assign(lines);
  return true;
}

bool ProfileDocument::DeleteKey(std::string_view section, std::string_view key) {
  const Section* found = Find(section);
  if (found == nullptr) return false;
  const auto line = found->keys.find(TrimBlanks(key));
  if (line == found->keys.end()) return false;
  std::vector<std::string> lines = CopyLines();
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line->second));
  Assign(lines);
  return true;
}

bool ProfileDocument::DeleteSection(std::string_view section) {
  const Section* found = Find(section);
  if (found == nullptr) return false;
  const size_t from = found->header == kNoHeader ? found->begin : found->header;
  if (from == found->end) return false;
  std::vector<std::string> lines = CopyLines();
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from),
              lines.begin() + static_cast<std::ptrdiff_t>(found->end));
  Assign(lines);
  return true;
}

bool ProfileDocument::ReplaceSection(std::string_view section,
                                     const std::vector<std::string>& lines) {
  std::vector<std::string> entries;
  for (const std::string& line : lines) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    entries.push_back(EntryLine(std::string_view(line).substr(0, equals),
                                std::string_view(line).substr(equals + 1)));
  }
  const Section* found = Find(section);
  std::vector<std::string> result = CopyLines();
  if (found == nullptr) {
    if (entries.empty()) return false;
    result.push_back(HeaderLine(section));
    result.insert(result.end(), entries.begin(), entries.end());
    Assign(result);
    return true;
  }
  // Later sections of the same name lose their lines too; from the last one back, so that the
  // line numbers of the earlier ones stay valid.
  const size_t first = static_cast<size_t>(found - sections_.data());
  bool changed = false;
  for (size_t i = sections_.size(); i-- > first;) {
    const Section& same = sections_[i];
    if (!EqualsNoCase(same.name, found->name)) continue;
    const auto from = result.begin() + static_cast<std::ptrdiff_t>(same.begin);
    const auto to = result.begin() + static_cast<std::ptrdiff_t>(InsertionPoint(same));
    if (i == first) {
      if (std::equal(from, to, entries.begin(), entries.end())) break;
      result.insert(result.erase(from, to), entries.begin(), entries.end());
    } else {
      if (from == to) continue;
      result.erase(from, to);
    }
    changed = true;
  }
  if (changed) Assign(result);
  return changed;
}

}  // namespace nimbra
