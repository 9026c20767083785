// Tests of the hexadecimal text encoding and its forgiving decoder.
#include "protect/hex_text.h"

#include <gtest/gtest.h>

#include <string>

namespace nimbra {
namespace {

TEST(HexTextTest, EncodesEachByteAsTwoUppercaseDigits) {
  EXPECT_EQ("", HexEncode(""));
  EXPECT_EQ("0AFF", HexEncode("\x0A\xFF"));
  EXPECT_EQ("00616263", HexEncode(std::string("\0abc", 4)));
}

TEST(HexTextTest, DecodesPairsAndToleratesWhatIsNotHex) {
  const struct {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"", ""},
      {"0AFF", "\x0A\xFF"},
      {"0aff", "\x0A\xFF"},              // either letter case
      {"4", "\x04"},                     // a final single digit stands alone
      {"ABC", "\xAB\x0C"},               //
      {"4G", "\x04"},                    // the valid leading digit of a pair
      {"G4", std::string(1, '\0')},      // no valid leading digit
      {"ZZ41", std::string("\0A", 2)},   // a bad pair does not shift the ones after it
      {"-1 2", std::string("\0\0", 2)},  // signs and blanks are not digits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HexEncode(c.bytes), HexEncode(HexDecode(c.text))) << '"' << c.text << '"';
  }
}

TEST(HexTextTest, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(512u, HexEncode(all).size());
  EXPECT_EQ(all, HexDecode(HexEncode(all)));
}

}  // namespace
}  // namespace nimbra
