// Tests of the lock password's stored form, its check, and the password dialog's checks.
#include "lock/lock_password.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/file_io.h"
#include "app/program.h"
#include "protect/blowfish.h"
#include "protect/hex_text.h"
#include "tests/backend.h"
#include "tests/protect/crypt_fixture.h"

namespace nimbra {
namespace {

// Few rounds keep the tests quick; the form names its rounds, so the check takes them from there.
constexpr uint32_t kRounds = 1000;

class LockPasswordTest : public test::SystemTest {
 protected:
  // The base class is set up before sys() and root() are used. The settings file lies under the
  // test's own root, so each password written stays there.
  void SetUp() override {
    SystemTest::SetUp();
    crypt_ = std::make_unique<test::CryptProgram>(sys());
    program().values.SettingsFile = root() + "nimbra.ini";
  }

  Program& program() { return crypt_->program; }
  std::string Stored() {
    program().profile.SelectProfile(program().values.SettingsFile, "General");
    return program().profile.ReadText("LockPassw", "<missing>", 1000);
  }
  // The value as the settings file holds it.
  std::string RawValue() {
    std::string bytes;
    ReadWholeFile(sys(), program().values.SettingsFile, &bytes);
    const size_t at = bytes.find("LockPassw=");
    if (at == std::string::npos) return "<missing>";
    const size_t start = at + 10;
    return bytes.substr(start, bytes.find_first_of("\r\n", start) - start);
  }
  void Store(const std::string& text) {
    program().profile.SelectProfile(program().values.SettingsFile, "General");
    program().profile.WriteText("LockPassw", text);
  }
  StoredLockPassword Read() {
    StoredLockPassword stored;
    EXPECT_EQ(StoredFormRead::kRead, ReadStoredLockPassword(program(), &stored));
    return stored;
  }
  bool Matches(const std::string& typed) { return CheckLockPassword(Read(), typed, kRounds).match; }

  std::unique_ptr<test::CryptProgram> crypt_;
};

TEST_F(LockPasswordTest, NoStoredPasswordIsNoneAndTakesAnEmptyEntry) {
  EXPECT_FALSE(Read().IsSet());
  EXPECT_FALSE(LockPasswordIsSet(program()));
  Store("");
  EXPECT_EQ("{none}", RawValue());
  EXPECT_FALSE(Read().IsSet());
  EXPECT_TRUE(Matches(""));
  EXPECT_FALSE(Matches("x"));
}

// The stored form is a salted hash that names its own method and rounds: nothing in it gives the
// password back, and the same password stored twice looks different.
TEST_F(LockPasswordTest, PasswordsAreStoredAsASaltedHash) {
  for (const std::string& password :
       {std::string("a"), std::string("Passwort mit Umlaut \xC3\xA4"), std::string(64, 'z')}) {
    SCOPED_TRACE(password);
    ASSERT_TRUE(WriteLockPassword(program(), password, kRounds));
    const std::string first = Stored();
    ASSERT_EQ(0u, first.rfind("PBKDF2-SHA256:1000:", 0)) << first;
    // 16 bytes of salt and 32 of hash, in hexadecimal.
    EXPECT_EQ(19u + 32 + 1 + 64, first.size());
    EXPECT_TRUE(Read().IsHashed());
    EXPECT_TRUE(LockPasswordIsSet(program()));
    EXPECT_TRUE(Matches(sys().ToAnsi(password)));
    EXPECT_FALSE(Matches(sys().ToAnsi(password + "x")));
    ASSERT_TRUE(WriteLockPassword(program(), password, kRounds));
    EXPECT_NE(first, Stored());
  }
  // Letter case counts.
  ASSERT_TRUE(WriteLockPassword(program(), "Secret", kRounds));
  EXPECT_FALSE(Matches("secret"));
  EXPECT_TRUE(Matches("Secret"));
}

// The shipped rounds are the build's, never fewer than 600,000; a hash stored with them checks.
TEST_F(LockPasswordTest, ShippedRoundsAreAtLeast600000) {
  EXPECT_GE(LockHashIterations(), 600000u);
  const std::string form = HashedLockPasswordForm("pw", LockHashIterations());
  EXPECT_EQ(0u, form.rfind("PBKDF2-SHA256:" + std::to_string(LockHashIterations()) + ":", 0));
  EXPECT_TRUE(CheckLockPassword(StoredLockPassword(form), "pw", kRounds).match);
}

TEST_F(LockPasswordTest, PasswordThatCouldNotBeStoredIsRefused) {
  ASSERT_TRUE(WriteLockPassword(program(), "kept", kRounds));
  EXPECT_FALSE(WriteLockPassword(program(), std::string(65, 'z'), kRounds));
  if (!test::CodePageHolds(sys(), test::kChinesePassword)) {
    EXPECT_FALSE(WriteLockPassword(program(), test::kChinesePassword, kRounds));
  }
  EXPECT_TRUE(Matches("kept"));
}

// The enciphered form of earlier versions still opens with its password, which is then given its
// hashed form; a wrong password gets neither.
TEST_F(LockPasswordTest, EarlierEncipheredFormMatchesAndIsGivenItsHash) {
  if (StorageKeyText() != "42DEAD7128146A9875D979CFD3164CC3" ||
      HexEncode(std::string(Blowfish::KeyMask().begin(), Blowfish::KeyMask().end())) !=
          "78961123C5941E50BF70A7CA4808E812") {
    GTEST_SKIP() << "built with other key settings";
  }
  Store("C4EBAF91C0D22BDD");  // "secret"
  const StoredLockPassword stored = Read();
  EXPECT_TRUE(stored.IsSet());
  EXPECT_FALSE(stored.IsHashed());
  for (const char* wrong : {"Secret", "secre", "secrets", ""}) {
    const LockPasswordCheck check = CheckLockPassword(stored, wrong, kRounds);
    EXPECT_FALSE(check.match) << wrong;
    EXPECT_EQ("", check.upgradedForm);
  }
  const LockPasswordCheck check = CheckLockPassword(stored, "secret", kRounds);
  ASSERT_TRUE(check.match);
  EXPECT_EQ(0u, check.upgradedForm.rfind("PBKDF2-SHA256:1000:", 0));
  const StoredLockPassword upgraded(check.upgradedForm);
  EXPECT_TRUE(CheckLockPassword(upgraded, "secret", kRounds).match);
  EXPECT_FALSE(CheckLockPassword(upgraded, "Secret", kRounds).match);
}

// A damaged stored form opens with nothing, not even an empty entry.
TEST_F(LockPasswordTest, DamagedFormsMatchNothing) {
  const std::string good = HashedLockPasswordForm("pw", kRounds);
  const std::string salt = good.substr(19, 32);
  const std::string hash = good.substr(52);
  for (const std::string& form : {
           "PBKDF2-SHA256:0:" + salt + ":" + hash,
           "PBKDF2-SHA256:x1000:" + salt + ":" + hash,
           "PBKDF2-SHA256:1000:" + salt.substr(2) + ":" + hash,
           "PBKDF2-SHA256:1000:" + salt + ":" + hash.substr(0, 62) + "ZZ",
           "PBKDF2-SHA256:1000:" + salt + hash,
           std::string("PBKDF2-SHA256:"),
           std::string("not hex at all!"),
       }) {
    SCOPED_TRACE(form);
    for (const char* typed : {"pw", ""}) {
      EXPECT_FALSE(CheckLockPassword(StoredLockPassword(form), typed, kRounds).match);
    }
  }
  EXPECT_TRUE(CheckLockPassword(StoredLockPassword(good), "pw", kRounds).match);
}

TEST_F(LockPasswordTest, DialogChecksTheCurrentPasswordAndTheConfirmation) {
  const intptr_t dialog = 0x77;
  // First use: no current password to check.
  EXPECT_EQ(PasswordChangeResult::kStored,
            ConfirmPasswordChange(program(), {false, "", "Secret", "Secret"}, dialog, kRounds));
  EXPECT_TRUE(Matches("Secret"));

  const struct {
    const char* name;
    PasswordChange fields;
    PasswordChangeResult result;
    const char* logged;
  } refused[] = {
      {"current differs in case",
       {true, "secret", "new", "new"},
       PasswordChangeResult::kWrongCurrent,
       "Error #A11 - The current password you typed is incorrect"},
      {"confirmation differs",
       {true, "Secret", "new", "New"},
       PasswordChangeResult::kMismatch,
       "Error #A4 - Password and its confirmation don't coincide"},
      {"too long to set again in an earlier version",
       {true, "Secret", std::string(65, 'n'), std::string(65, 'n')},
       PasswordChangeResult::kTooLong,
       "Error #A13"},
      {"outside the code page: it could never be typed again",
       {true, "Secret", test::kCyrillicPassword, test::kCyrillicPassword},
       PasswordChangeResult::kOutsideCodePage,
       "Error #A19 - The password contains characters outside the system's code page"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    if (c.result == PasswordChangeResult::kOutsideCodePage &&
        test::CodePageHolds(sys(), c.fields.newPassword)) {
      continue;  // a code page of those letters takes them
    }
    EXPECT_EQ(c.result, ConfirmPasswordChange(program(), c.fields, dialog, kRounds));
    EXPECT_NE(std::string::npos, crypt_->LastLogLine().find(c.logged)) << crypt_->LastLogLine();
    EXPECT_TRUE(Matches("Secret"));
  }

  // Both new fields empty remove the password.
  EXPECT_EQ(PasswordChangeResult::kStored,
            ConfirmPasswordChange(program(), {true, "Secret", "", ""}, dialog, kRounds));
  EXPECT_EQ("{none}", RawValue());
  EXPECT_FALSE(LockPasswordIsSet(program()));
}

// A settings file that exists but cannot be read, or that went with its drive, is no "none set":
// the lock must not stand on it. A file that never was, in a folder that is there, is none.
TEST(StoredLockPasswordRead, UnreadableSettingsFileIsNotNoPassword) {
  const struct {
    const char* name;
    bool held;
    bool folderGone;
    StoredFormRead read;
  } cases[] = {
      {"readable", false, false, StoredFormRead::kRead},
      {"held by another program", true, false, StoredFormRead::kUnreadable},
      {"its drive removed", false, true, StoredFormRead::kUnreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySystem system;
    test::CryptProgram crypt(system);
    Program& program = crypt.program;
    system.CreateFolder("C:\\Stick");
    program.values.SettingsFile = "C:\\Stick\\nimbra.ini";
    ASSERT_TRUE(WriteLockPassword(program, "pw", kRounds));
    if (c.held) system.LockFile(program.values.SettingsFile);
    if (c.folderGone) {
      ASSERT_EQ(0, system.DeleteFile(program.values.SettingsFile));
      ASSERT_EQ(0, system.RemoveFolder("C:\\Stick"));
    }
    StoredLockPassword stored;
    EXPECT_EQ(c.read, ReadStoredLockPassword(program, &stored));
    EXPECT_EQ(c.read == StoredFormRead::kRead, stored.IsSet());
  }
  MemorySystem system;
  test::CryptProgram crypt(system);
  system.CreateFolder("C:\\Stick");
  crypt.program.values.SettingsFile = "C:\\Stick\\nimbra.ini";
  StoredLockPassword stored;
  EXPECT_EQ(StoredFormRead::kRead, ReadStoredLockPassword(crypt.program, &stored));
  EXPECT_FALSE(stored.IsSet());
}

}  // namespace
}  // namespace nimbra
