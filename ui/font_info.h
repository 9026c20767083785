// A control's font as its properties describe it: face, size in points and styles.
#pragma once

#include <cmath>
#include <string>

namespace nimbra::ui {

struct FontInfo {
  std::string name = "Tahoma";
  double size = 8.25;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;

  bool operator==(const FontInfo& other) const {
    return name == other.name && size == other.size && bold == other.bold &&
           italic == other.italic && underline == other.underline &&
           strikethrough == other.strikethrough;
  }
  bool operator!=(const FontInfo& other) const { return !(*this == other); }
};

// The cell height the flat button asks for: the size in points times 1.6, halves to even.
inline int ButtonFontCellHeight(const FontInfo& font) {
  return static_cast<int>(std::nearbyint(font.size * 1.6));
}
inline int FontWeight(const FontInfo& font) { return font.bold ? 700 : 400; }

}  // namespace nimbra::ui
