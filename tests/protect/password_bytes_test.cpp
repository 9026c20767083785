// A password's key bytes: exact conversions keep the bytes they always had, the others are refused.
#include "protect/password_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/backend.h"
#include "tests/protect/crypt_fixture.h"

namespace nimbra {
namespace {

class PasswordBytesTest : public test::SystemTest {};

TEST_F(PasswordBytesTest, ExactConversionsKeepTheirBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"open sesame", "open sesame"},
      {"Passwort mit Umlaut \xC3\xA4", "Passwort mit Umlaut \xE4"},
      {"\xE2\x82\xAC 100", "\x80 100"},  // the euro sign of the Western code page
      {"", ""},
  };
  if (real() && !test::CodePageHolds(sys(), "\xC3\xA4\xE2\x82\xAC")) {
    GTEST_SKIP() << "the system's code page is not a Western one";
  }
  for (const auto& [password, bytes] : cases) {
    std::string key = "<untouched>";
    EXPECT_TRUE(PasswordBytes(sys(), password, &key)) << password;
    EXPECT_EQ(bytes, key) << password;
  }
}

// Any such characters would turn into "?" and give one key for many passwords.
TEST_F(PasswordBytesTest, CharactersOutsideTheCodePageAreRefused) {
  const std::string cases[] = {
      test::kChinesePassword,
      test::kCyrillicPassword,
      std::string("abc") + test::kChinesePassword,
  };
  for (const std::string& password : cases) {
    if (real() && test::CodePageHolds(sys(), password)) continue;
    std::string key = "<untouched>";
    EXPECT_FALSE(PasswordBytes(sys(), password, &key)) << password;
    EXPECT_EQ("", key) << password;
  }
}

}  // namespace
}  // namespace nimbra
