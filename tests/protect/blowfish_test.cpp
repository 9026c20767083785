// Tests of the Blowfish engine: the published vectors, key setting, the text cipher and the
// interleaved little-endian block runs.
#include "protect/blowfish.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protect/hex_text.h"

namespace nimbra {
namespace {

// These tests check the cipher at three levels: single blocks as two 32-bit halves, whole texts,
// and runs of many blocks processed in place. Keys enter either as raw bytes or as a text that is
// first combined with a mask, and one engine is keyed again and again to show that nothing of an
// earlier key remains. The helpers turn bytes into halves in both byte orders, because blocks and
// texts use big-endian halves and the runs little-endian ones. Bytes 01 23 45 67 read as
// 0x01234567 here.
uint32_t BigEndianWord(const std::string& bytes, size_t at) {
  uint32_t word = 0;
  for (size_t i = 0; i < 4; ++i) word = word << 8 | static_cast<uint8_t>(bytes[at + i]);
  return word;
}

// Goes from the last byte to the first, so the first byte ends up lowest: bytes 01 00 00 00 give
// 1. The test i-- > 0 lets the unsigned index stop after 0 without wrapping into the body.
uint32_t LittleEndianWord(const std::string& bytes, size_t at) {
  uint32_t word = 0;
  for (size_t i = 4; i-- > 0;) word = word << 8 | static_cast<uint8_t>(bytes[at + i]);
  return word;
}

// The block as "HHHHHHHHLLLLLLLL", left half first.
std::string BlockHex(uint32_t left, uint32_t right) {
  // Two halves of eight hex digits each, plus the closing NUL, make 17 characters.
  char text[17];
  std::snprintf(text, sizeof text, "%08X%08X", left, right);
  return text;
}

// All three fields are hex text of eight bytes. The digits are upper case because the results are
// compared as text.
struct Vector {
  const char* key;
  const char* plain;
  const char* cipher;
};

// The published ECB set of 34 key/plain/cipher triples.
const Vector kPublishedVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

TEST(BlowfishTest, ReproducesThePublishedVectorsWithBigEndianHalves) {
  Blowfish engine;
  for (const Vector& v : kPublishedVectors) {
    SCOPED_TRACE(std::string(v.key) + " " + v.plain);
    // The engine is keyed anew for each triple, so a key setup that built on the previous schedule
    // would fail from the second triple on.
    ASSERT_TRUE(engine.SetKeyBytes(HexDecode(v.key)));
    const std::string plain = HexDecode(v.plain);
    uint32_t left = BigEndianWord(plain, 0);
    uint32_t right = BigEndianWord(plain, 4);
    engine.EncryptBlock(left, right);
    EXPECT_EQ(v.cipher, BlockHex(left, right));
    // Both block calls work in place, so the halves now hold the cipher block and must turn back
    // into the plain one.
    engine.DecryptBlock(left, right);
    EXPECT_EQ(v.plain, BlockHex(left, right));
    // The text cipher takes its halves the same way.
    EXPECT_EQ(v.cipher, HexEncode(engine.EncryptText(plain)));
    EXPECT_EQ(v.plain, HexEncode(engine.DecryptText(HexDecode(v.cipher))));
  }
}

// Keys of 1 to 24 bytes (prefixes of one key) over one block: the key bytes cycle through the
// P-array from their start whatever their number.
TEST(BlowfishTest, KeysOfEveryLengthCycleThroughTheKeySchedule) {
  // These 24 bytes divide the 72 bytes of the 18 P-array words evenly, but a 5-byte prefix does
  // not: it fits 14 times and breaks off after 2 bytes of the next round. Lengths like that show
  // whether the cycling runs on across word borders.
  const std::string key = HexDecode("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
  const char* const expected[] = {
      "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
      "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
      "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
      "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
      "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
      "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
  };
  Blowfish engine;
  for (size_t length = 1; length <= key.size(); ++length) {
    ASSERT_TRUE(engine.SetKeyBytes(key.substr(0, length)));
    // The table starts with the one-byte key, hence length - 1. The plain block is the same for
    // every length, so only the key makes the results differ.
    EXPECT_EQ(expected[length - 1], HexEncode(engine.EncryptText(HexDecode("FEDCBA9876543210"))))
        << length << " key bytes";
  }
}

TEST(BlowfishTest, KeysOfNoByteOrMoreThan56BytesAreRefusedAndLeaveTheScheduleAlone) {
  Blowfish engine;
  // 56 bytes is the longest key accepted, so both sides of the limit are covered. This key is also
  // the one that must survive the refusals below.
  ASSERT_TRUE(engine.SetKeyBytes(std::string(56, 'k')));
  const std::string before = engine.EncryptText("12345678");
  EXPECT_FALSE(engine.SetKeyBytes(std::string(57, 'x')));
  EXPECT_FALSE(engine.SetKeyBytes(""));
  EXPECT_FALSE(engine.SetCipherKey(std::string(57, 'x')));
  // An equal result shows that the refused keys were turned down before any part of the schedule
  // changed.
  EXPECT_EQ(before, engine.EncryptText("12345678"));
}

// The key of a text is its bytes XOR the mask, the mask starting again at the 17th character.
TEST(BlowfishTest, CipherKeyIsTheTextXoredWithTheRepeatingMask) {
  const std::array<uint8_t, 16>& mask = Blowfish::KeyMask();
  const std::string text = "abcdefghijklmnopqrst";  // 20 characters
  std::string keyBytes = text;
  for (size_t i = 0; i < keyBytes.size(); ++i) {
    // Builds the expected key by hand: characters 0 to 15 take mask bytes 0 to 15, and character
    // 16, the 'q', takes mask byte 0 again.
    keyBytes[i] = static_cast<char>(static_cast<uint8_t>(keyBytes[i]) ^ mask[i % 16]);
  }
  Blowfish fromText;
  Blowfish fromBytes;
  ASSERT_TRUE(fromText.SetCipherKey(text));
  ASSERT_TRUE(fromBytes.SetKeyBytes(keyBytes));
  // Schedules cannot be compared directly, so equal cipher texts stand for equal keys. The nine
  // characters fill two blocks.
  EXPECT_EQ(fromBytes.EncryptText("any block"), fromText.EncryptText("any block"));

  // An empty text is the single key byte 0.
  ASSERT_TRUE(fromText.SetCipherKey(""));
  // The length is given explicitly because a string made from the literal "\0" alone would be
  // empty, and an empty key is refused.
  ASSERT_TRUE(fromBytes.SetKeyBytes(std::string(1, '\0')));
  EXPECT_EQ(fromBytes.EncryptText("any block"), fromText.EncryptText("any block"));
}

TEST(BlowfishTest, TextCipherPadsWithNulsAndKeepsThePadding) {
  Blowfish engine;
  ASSERT_TRUE(engine.SetCipherKey("secret"));
  // Empty text stays empty; no block made of padding alone is added.
  EXPECT_EQ("", engine.EncryptText(""));
  EXPECT_EQ("", engine.DecryptText(""));

  const std::string cipher = engine.EncryptText("abc");
  ASSERT_EQ(8u, cipher.size());
  // The length 8 keeps the five NULs in the expected string, which would otherwise end at the
  // first of them. A caller gets the padding back and has to know the real length itself.
  EXPECT_EQ(std::string("abc\0\0\0\0\0", 8), engine.DecryptText(cipher));
  // Nine characters round up to two blocks, while exactly eight stay one block without an extra
  // one.
  EXPECT_EQ(16u, engine.EncryptText("123456789").size());
  EXPECT_EQ(8u, engine.EncryptText("12345678").size());
  // A cut-off cipher text is padded before it is deciphered, not read past its end.
  EXPECT_EQ(8u, engine.DecryptText(cipher.substr(0, 5)).size());
}

// The interleaved runs must equal block-by-block encryption with little-endian halves, for
// counts that leave every possible remainder after the groups of blocks.
TEST(BlowfishTest, LittleEndianRunsMatchSingleBlocksForEveryCount) {
  Blowfish engine;
  ASSERT_TRUE(engine.SetCipherKey("run key"));
  // Starts at 0 to show that an empty run is accepted, and goes up to 11 to cover full groups
  // together with single blocks left over.
  for (size_t blocks = 0; blocks <= 11; ++blocks) {
    std::string data(blocks * 8, '\0');
    // Since 37 is odd, the byte values repeat only after 256 positions, and the longest run has 88
    // bytes. No two blocks are alike, so a swapped block shows.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 37 + blocks);
    std::string expected = data;
    for (size_t at = 0; at < expected.size(); at += 8) {
      uint32_t left = LittleEndianWord(expected, at);
      uint32_t right = LittleEndianWord(expected, at + 4);
      engine.EncryptBlock(left, right);
      for (size_t i = 0; i < 4; ++i) {
        // The cast keeps the lowest eight bits, so each half is written back lowest byte first,
        // matching the way it was read.
        expected[at + i] = static_cast<char>(left >> (8 * i));
        expected[at + 4 + i] = static_cast<char>(right >> (8 * i));
      }
    }
    std::string run = data;
    engine.EncryptBlocksLittleEndian(reinterpret_cast<uint8_t*>(&run[0]), blocks);
    EXPECT_EQ(HexEncode(expected), HexEncode(run)) << blocks << " blocks";
    // Decrypting the same buffer must restore the data, which also shows that the run can work in
    // place in both directions.
    engine.DecryptBlocksLittleEndian(reinterpret_cast<uint8_t*>(&run[0]), blocks);
    EXPECT_EQ(HexEncode(data), HexEncode(run)) << blocks << " blocks";
  }
}

// Counter mode XORs in the cipher of the big-endian counter blocks, the published convention:
// under the all-zero key, counter 0 gives the published cipher of the zero block. Any length, in
// pieces or whole, across the counter's wrap from 2^64 - 1 to 0, gives the same stream.
TEST(BlowfishTest, CounterModeIsThePublishedBlockOfEachCounter) {
  Blowfish engine;
  ASSERT_TRUE(engine.SetKeyBytes(std::string(8, '\0')));
  std::string zero(8, '\0');
  engine.CounterModeXor(0, reinterpret_cast<uint8_t*>(&zero[0]), zero.size());
  EXPECT_EQ("4EF997456198DD78", HexEncode(zero));

  ASSERT_TRUE(engine.SetKeyBytes("counter key"));
  constexpr uint64_t kStart = ~uint64_t{0} - 2;
  for (size_t length = 0; length <= 45; ++length) {
    std::string data(length, '\0');
    for (size_t i = 0; i < length; ++i) data[i] = static_cast<char>(i * 29 + 3);
    std::string expected = data;
    for (size_t at = 0; at < length; at += 8) {
      const uint64_t counter = kStart + at / 8;
      uint32_t left = static_cast<uint32_t>(counter >> 32);
      uint32_t right = static_cast<uint32_t>(counter);
      engine.EncryptBlock(left, right);
      const std::string stream = HexDecode(BlockHex(left, right));
      for (size_t i = 0; i < 8 && at + i < length; ++i) expected[at + i] ^= stream[i];
    }
    std::string whole = data;
    engine.CounterModeXor(kStart, reinterpret_cast<uint8_t*>(&whole[0]), length);
    EXPECT_EQ(HexEncode(expected), HexEncode(whole)) << length << " bytes";
    // Two pieces, the second starting on a block boundary with its own counter.
    const size_t split = length / 16 * 8;
    std::string pieces = data;
    engine.CounterModeXor(kStart, reinterpret_cast<uint8_t*>(&pieces[0]), split);
    engine.CounterModeXor(kStart + split / 8, reinterpret_cast<uint8_t*>(&pieces[0]) + split,
                          length - split);
    EXPECT_EQ(HexEncode(expected), HexEncode(pieces)) << length << " bytes";
  }
}

}  // namespace
}  // namespace nimbra
