// The caret position text of a multi-line text box.
#include "app/caret_position.h"

#include "app/text.h"

namespace nimbra {

std::string CaretPositionText(const std::string& text, size_t caret, const std::string& pattern) {
  // Character indexes count code points, as the edit control counts its characters.
  size_t line = 1;
  size_t lineStart = 0;
  size_t index = 0;
  for (size_t i = 0; i < text.size() && index < caret; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;
    ++index;
    if (c == '\n') {
      ++line;
      lineStart = index;
    }
  }
  return FillInserts(pattern, {std::to_string(line), std::to_string(caret - lineStart + 1)});
}

}  // namespace nimbra
