// The design-time properties of a control: stored by name, in the order the control writes them,
// a value only when it differs from its default. Window designs are read through it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/font_info.h"

namespace nimbra::ui {

// The text forms the bag keeps values in. Each reader is false, leaving `value` alone, for text
// that is no value of its kind.
std::string FontText(const FontInfo& font);
bool ReadIntText(const std::string& text, int64_t* value);
bool ReadInt32Text(const std::string& text, int* value);
// "True", "-1" or "1"; "False" or "0".
bool ReadBoolText(const std::string& text, bool* value);
// A decimal number from 0 to 2^32 - 1.
bool ReadColourText(const std::string& text, uint32_t* value);
// "face;size" followed by any of ";bold", ";italic", ";underline", ";strikethrough".
bool ReadFontText(const std::string& text, FontInfo* value);

class PropertyBag {
 public:
  struct Entry {
    std::string name;
    std::string value;  // the value as text (see the writers)
    bool operator==(const Entry& other) const { return name == other.name && value == other.value; }
  };

  // Each writer stores the value unless it equals the default. Writing a name a second time
  // replaces its value where it stands.
  void WriteText(const std::string& name, const std::string& value, const std::string& byDefault);
  void WriteInt(const std::string& name, int64_t value, int64_t byDefault);
  void WriteBool(const std::string& name, bool value, bool byDefault);
  void WriteColour(const std::string& name, uint32_t value, uint32_t byDefault);
  void WriteFont(const std::string& name, const FontInfo& value, const FontInfo& byDefault);

  // Each reader gives the stored value, or the default when the name is missing or its text
  // does not read as a value of the kind asked for.
  std::string ReadText(const std::string& name, const std::string& byDefault) const;
  int64_t ReadInt(const std::string& name, int64_t byDefault) const;
  int ReadInt32(const std::string& name, int byDefault) const;
  bool ReadBool(const std::string& name, bool byDefault) const;
  uint32_t ReadColour(const std::string& name, uint32_t byDefault) const;
  FontInfo ReadFont(const std::string& name, const FontInfo& byDefault) const;

  bool Has(const std::string& name) const { return Find(name) != nullptr; }
  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<std::string> Names() const;

  // One "name=value" line per entry; line breaks and "%" inside values are escaped.
  std::string Serialise() const;
  // The reverse of Serialise; lines without "=" are skipped.
  static PropertyBag Parse(const std::string& text);

 private:
  const std::string* Find(const std::string& name) const;
  void Store(const std::string& name, std::string value);

  std::vector<Entry> entries_;
};

}  // namespace nimbra::ui
