// Hexadecimal text encoding and its forgiving decoder.
#include "protect/hex_text.h"

namespace nimbra {
namespace {

// Turns bytes into uppercase hexadecimal text and back. Decoding also takes lowercase digits and
// rejects nothing, since a -1 from DigitValue merely ends the current pair.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string HexEncode(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    // Where char is signed, a byte from 0x80 up would otherwise give a negative index.
    const auto byte = static_cast<unsigned char>(c);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

std::string HexDecode(std::string_view text) {
  std::string bytes;
  bytes.reserve((text.size() + 1) / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    const std::string_view pair = text.substr(i, 2);
    int value = 0;
    for (const char c : pair) {
      const int digit = DigitValue(c);
      // "4G" gives 4, while "G4" gives 0.
      if (digit < 0) break;
      value = value * 16 + digit;
    }
    bytes += static_cast<char>(value);
  }
  return bytes;
}

}  // namespace nimbra
