// Translation of property colours to concrete colours.
#include "ui/colour_value.h"

namespace nimbra::ui {

std::optional<uint32_t> TranslateColour(uint32_t value, uint32_t (*systemColour)(int index)) {
  if (IsSystemColour(value)) {
    // Only the low byte may name the index.
    if ((value & 0x7FFFFF00u) != 0) return std::nullopt;
    const int index = static_cast<int>(value & 0xFFu);
    if (index > kLastSystemColourIndex || systemColour == nullptr) return std::nullopt;
    return systemColour(index) & 0xFFFFFFu;
  }
  if ((value & 0xFF000000u) != 0) return std::nullopt;
  return value;
}

}  // namespace nimbra::ui
