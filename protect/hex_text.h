// Hexadecimal text: how cipher bytes are kept in the settings file.
#pragma once

#include <string>
#include <string_view>

namespace nimbra {

// Each byte as two uppercase hexadecimal digits, without separators.
std::string HexEncode(std::string_view bytes);
// Two characters at a time: a pair that is not valid hexadecimal gives the value of its valid
// leading digit (0 when there is none); a final single character is read on its own.
std::string HexDecode(std::string_view text);

}  // namespace nimbra
