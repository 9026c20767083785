// The caret position text of a multi-line text box ("Ln %1, Col %2"), from its text and caret.
#pragma once

#include <cstddef>
#include <string>

namespace nimbra {

// `caret` is the character index of the end of the selection in `text` (lines end in CR LF, as in
// a multi-line edit control); "%1" becomes the 1-based line and "%2" the 1-based column.
std::string CaretPositionText(const std::string& text, size_t caret, const std::string& pattern);

}  // namespace nimbra
