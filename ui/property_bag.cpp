// Design-time property storage by name, defaults left out.
#include "ui/property_bag.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace nimbra::ui {
namespace {

// Stores named values as text in an ordered list and reads them back by type. Writers drop a value
// equal to its default and hand the rest to Store as text; typed readers fetch the text with Find
// and let ReadOr choose between the parsed value and the default. Serialise and Parse carry the
// list to and from lines of text, with Escape and Unescape keeping line breaks in values from
// splitting a line.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '%') {
      out += "%25";
    } else if (c == '\n') {
      out += "%0A";
    } else if (c == '\r') {
      out += "%0D";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Needs two characters after the "%"; a lone "%" or an unknown code such as "%41" is copied
    // unchanged.
    if (text[i] == '%' && i + 2 < text.size()) {
      const std::string code = text.substr(i + 1, 2);
      if (code == "25" || code == "0A" || code == "0D") {
        out += code == "25" ? '%' : (code == "0A" ? '\n' : '\r');
        // Together with the loop's own step this passes the whole code, so a decoded "%" is not
        // read again: "%250A" becomes "%0A", not a line break.
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The stored text read by `read`, or the default when there is none or it does not read.
template <typename T, typename Reader>
T ReadOr(const std::string* text, const T& byDefault, Reader read) {
  // The reader works on a copy, so a failed read cannot alter what is returned.
  T value = byDefault;
  return text != nullptr && read(*text, &value) ? value : byDefault;
}

}  // namespace

std::string FontText(const FontInfo& font) {
  std::ostringstream out;
  // ReadFontText reverses this form: size 8.25 in bold gives "Sans;8.25;bold" for a face named
  // Sans.
  out << font.name << ';' << font.size;
  if (font.bold) out << ";bold";
  if (font.italic) out << ";italic";
  if (font.underline) out << ";underline";
  if (font.strikethrough) out << ";strikethrough";
  return out.str();
}

bool ReadIntText(const std::string& text, int64_t* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  // strtoll stops at the first character it cannot use, so "12px" fails here, and so does text
  // without digits, where it stops at the start.
  if (end == nullptr || *end != '\0') return false;
  *value = parsed;
  return true;
}

bool ReadInt32Text(const std::string& text, int* value) {
  int64_t parsed = 0;
  // Digits too long for 64 bits come back from strtoll as its limit, which this range test then
  // refuses.
  if (!ReadIntText(text, &parsed) || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  *value = static_cast<int>(parsed);
  return true;
}

bool ReadBoolText(const std::string& text, bool* value) {
  // The match is exact, so "true" in lower case does not read.
  if (text == "True" || text == "-1" || text == "1") {
    *value = true;
  } else if (text == "False" || text == "0") {
    *value = false;
  } else {
    return false;
  }
  return true;
}

bool ReadColourText(const std::string& text, uint32_t* value) {
  int64_t parsed = 0;
  // Compared in 64 bits before narrowing: 4294967295 passes, while −1 is refused instead of
  // wrapping round to it.
  if (!ReadIntText(text, &parsed) || parsed < 0 || parsed > UINT32_MAX) return false;
  *value = static_cast<uint32_t>(parsed);
  return true;
}

bool ReadFontText(const std::string& text, FontInfo* value) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ';')) parts.push_back(part);
  if (parts.size() < 2 || parts[0].empty()) return false;
  char* end = nullptr;
  const double size = std::strtod(parts[1].c_str(), &end);
  // An empty size parses as 0 and is refused by the last test, which also turns away NaN.
  if (end == nullptr || *end != '\0' || !(size > 0)) return false;
  // Filled apart from *value, so an unknown style word further on leaves the caller's font
  // untouched.
  FontInfo parsed;
  parsed.name = parts[0];
  parsed.size = size;
  for (size_t i = 2; i < parts.size(); ++i) {
    if (parts[i] == "bold") {
      parsed.bold = true;
    } else if (parts[i] == "italic") {
      parsed.italic = true;
    } else if (parts[i] == "underline") {
      parsed.underline = true;
    } else if (parts[i] == "strikethrough") {
      parsed.strikethrough = true;
    } else {
      return false;
    }
  }
  *value = parsed;
  return true;
}

const std::string* PropertyBag::Find(const std::string& name) const {
  for (const Entry& entry : entries_) {
    // Points into entries_, so the result holds only until the next Store, which may move or
    // replace the entry.
    if (entry.name == name) return &entry.value;
  }
  return nullptr;
}

void PropertyBag::Store(const std::string& name, std::string value) {
  for (Entry& entry : entries_) {
    if (entry.name == name) {
      entry.value = std::move(value);
      return;
    }
  }
  entries_.push_back(Entry{name, std::move(value)});
}

void PropertyBag::WriteText(const std::string& name, const std::string& value,
                            const std::string& byDefault) {
  if (value != byDefault) Store(name, value);
}

void PropertyBag::WriteInt(const std::string& name, int64_t value, int64_t byDefault) {
  if (value != byDefault) Store(name, std::to_string(value));
}

void PropertyBag::WriteBool(const std::string& name, bool value, bool byDefault) {
  if (value != byDefault) Store(name, value ? "True" : "False");
}

void PropertyBag::WriteColour(const std::string& name, uint32_t value, uint32_t byDefault) {
  if (value != byDefault) Store(name, std::to_string(value));
}

void PropertyBag::WriteFont(const std::string& name, const FontInfo& value,
                            const FontInfo& byDefault) {
  if (value != byDefault) Store(name, FontText(value));
}

std::string PropertyBag::ReadText(const std::string& name, const std::string& byDefault) const {
  const std::string* value = Find(name);
  return value != nullptr ? *value : byDefault;
}

int64_t PropertyBag::ReadInt(const std::string& name, int64_t byDefault) const {
  return ReadOr(Find(name), byDefault, ReadIntText);
}

int PropertyBag::ReadInt32(const std::string& name, int byDefault) const {
  return ReadOr(Find(name), byDefault, ReadInt32Text);
}

bool PropertyBag::ReadBool(const std::string& name, bool byDefault) const {
  return ReadOr(Find(name), byDefault, ReadBoolText);
}

uint32_t PropertyBag::ReadColour(const std::string& name, uint32_t byDefault) const {
  return ReadOr(Find(name), byDefault, ReadColourText);
}

FontInfo PropertyBag::ReadFont(const std::string& name, const FontInfo& byDefault) const {
  return ReadOr(Find(name), byDefault, ReadFontText);
}

std::vector<std::string> PropertyBag::Names() const {
  std::vector<std::string> names;
  for (const Entry& entry : entries_) names.push_back(entry.name);
  return names;
}

std::string PropertyBag::Serialise() const {
  std::string text;
  // Names are written unescaped, so they must contain neither "=" nor a line break.
  for (const Entry& entry : entries_) text += entry.name + "=" + Escape(entry.value) + "\n";
  return text;
}

PropertyBag PropertyBag::Parse(const std::string& text) {
  PropertyBag bag;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Accepts text with CR LF line ends; a carriage return belonging to a value is stored as "%0D"
    // and is not lost.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Splits at the first "=", so a value may contain more of them.
    const size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    // Unescaping waits until the line is split, and of repeated names the last value wins, in the
    // first one's position.
    bag.Store(line.substr(0, equals), Unescape(line.substr(equals + 1)));
  }
  return bag;
}

}  // namespace nimbra::ui
