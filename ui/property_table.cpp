// Reading a property's value from the text designs and language files give it.
#include "ui/property_table.h"

namespace nimbra::ui {
namespace {

// Turns a property's text into a typed value. ReadPropertyText picks the reader for the type, and
// ReadAs runs it and wraps the result, or gives an empty optional when the text is refused.
template <typename T>
std::optional<PropertyValue> ReadAs(const std::string& text, bool (*read)(const std::string&, T*)) {
  T value{};
  if (!read(text, &value)) return std::nullopt;
  return PropertyValue(std::move(value));
}

bool ReadAnyText(const std::string& text, std::string* value) {
  *value = text;
  return true;
}

}  // namespace

std::optional<PropertyValue> ReadPropertyText(PropertyType type, const std::string& text) {
  switch (type) {
    case PropertyType::kText:
      return ReadAs<std::string>(text, ReadAnyText);
    case PropertyType::kInt:
      // The type named here decides which alternative is held, and ApplyText's std::get relies on
      // it.
      return ReadAs<int>(text, ReadInt32Text);
    case PropertyType::kBool:
      return ReadAs<bool>(text, ReadBoolText);
    case PropertyType::kColour:
      return ReadAs<uint32_t>(text, ReadColourText);
    case PropertyType::kFont:
      return ReadAs<FontInfo>(text, ReadFontText);
  }
  return std::nullopt;
}

}  // namespace nimbra::ui
