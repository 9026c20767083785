// The cryptographic primitives against published vectors (RFC 4231 for HMAC-SHA256, RFC 7914's
// PBKDF2-HMAC-SHA256 vectors), in both builds.
#include "protect/crypto_primitives.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

#include "protect/hex_text.h"

namespace nimbra {
namespace {

// Lower-case hexadecimal, as the published vectors are written.
std::string Hex(const uint8_t* bytes, size_t count) {
  // The count is passed along because the bytes are binary and a zero among them must not end the
  // text.
  std::string text = HexEncode(std::string_view(reinterpret_cast<const char*>(bytes), count));
  // The cast to unsigned char matters because std::tolower is undefined for negative values other
  // than EOF.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(CryptoPrimitivesTest, HmacSha256MatchesRfc4231AcrossPieces) {
  const std::string key = "Jefe";
  const std::string data = "what do ya want for nothing?";
  const char* expected = "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843";
  // Whole, and fed in uneven pieces: the tag must not depend on how the data arrive.
  for (size_t piece : {data.size(), size_t{1}, size_t{5}}) {
    // Each piece size needs its own object, since a finished one gives no further tag.
    HmacSha256 mac(reinterpret_cast<const uint8_t*>(key.data()), key.size());
    for (size_t at = 0; at < data.size(); at += piece) {
      // The minimum trims the last piece: 28 bytes in pieces of 5 make five full updates and one
      // of 3.
      mac.Update(data.data() + at, std::min(piece, data.size() - at));
    }
    uint8_t tag[kSha256Bytes];
    ASSERT_TRUE(mac.Finish(tag));
    EXPECT_EQ(Hex(tag, sizeof tag), expected) << "piece " << piece;
    EXPECT_FALSE(mac.Finish(tag)) << "a spent HMAC gives no second tag";
  }
}

TEST(CryptoPrimitivesTest, Pbkdf2Sha256MatchesPublishedVectors) {
  struct Case {
    const char* password;
    const char* salt;
    uint32_t iterations;
    size_t length;
    const char* expected;
  };
  // The lengths exercise the output blocks of 32 bytes each: 64 bytes need two blocks, 32 exactly
  // one, and 16 a block cut short. The last case also has an empty password.
  const Case cases[] = {
      {"passwd", "salt", 1, 64,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
      {"password", "salt", 4096, 32,
       "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
      {"", "salt", 1, 16, "f135c27993baf98773c5cdb40a5706ce"},
  };
  for (const Case& c : cases) {
    std::string salt = c.salt;
    // The buffer's size is the length asked for, so 16 bytes are compared as 32 hexadecimal
    // digits.
    std::vector<uint8_t> out(c.length);
    ASSERT_TRUE(DeriveKeyPbkdf2Sha256(c.password, reinterpret_cast<const uint8_t*>(salt.data()),
                                      salt.size(), c.iterations, out.data(), out.size()));
    EXPECT_EQ(Hex(out.data(), out.size()), c.expected) << c.password;
  }
}

TEST(CryptoPrimitivesTest, RandomBytesDifferAndCompareInConstantTime) {
  uint8_t a[32] = {};
  uint8_t b[32] = {};
  ASSERT_TRUE(CryptoRandomBytes(a, sizeof a));
  ASSERT_TRUE(CryptoRandomBytes(b, sizeof b));
  // Both buffers start as zeros, so a generator that reported success without writing would fail
  // here. Two random draws of 32 bytes being equal is too unlikely to matter.
  EXPECT_FALSE(EqualInConstantTime(a, b, sizeof a));
  std::copy(a, a + sizeof a, b);
  EXPECT_TRUE(EqualInConstantTime(a, b, sizeof a));
  // One bit of the last byte changes, so a comparison that stopped before the end would still call
  // the buffers equal.
  b[31] ^= 1;
  EXPECT_FALSE(EqualInConstantTime(a, b, sizeof a));
}

}  // namespace
}  // namespace nimbra
