// Tests of the lock password's stored form and the password dialog's checks.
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
  // The default "<missing>" tells an absent entry from an empty one. The limit of 1000 is well
  // above the 128 digits of the longest password accepted, so a stored form that is too long would
  // be seen in full.
  std::string Stored() {
    program().profile.SelectProfile(program().values.SettingsFile, "General");
    return program().profile.ReadText("LockPassw", "<missing>", 1000);
  }
  // The value as the settings file holds it.
  std::string RawValue() {
    // Reads the file's bytes past the profile functions, because those turn the marker {none} back
    // into an empty text. The 10 is the length of "LockPassw=". If no line end follows, the count
    // becomes huge and substr stops at the end of the file.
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

  std::unique_ptr<test::CryptProgram> crypt_;
  Blowfish cipher_;
};

// Two states count as no password: no entry at all, and an entry written with an empty text, which
// the file holds as {none}.
TEST_F(LockPasswordTest, NoStoredPasswordReadsAsEmpty) {
  EXPECT_EQ("", ReadLockPassword(program(), cipher_));
  EXPECT_FALSE(LockPasswordIsSet(program(), cipher_));
  Store("");
  EXPECT_EQ("{none}", RawValue());
  EXPECT_EQ("", ReadLockPassword(program(), cipher_));
}

// The stored form is the enciphered password padded to whole blocks, in hexadecimal; passwords
// up to 64 characters come back whole from the 128-digit read.
TEST_F(LockPasswordTest, PasswordsRoundTripThroughTheirHexadecimalForm) {
  // The cipher works on blocks of 8 bytes and each byte takes two digits. One to eight bytes fill
  // one block, so 16 digits. "123456789" has nine bytes, is padded to 16 and takes 32 digits.
  const struct {
    std::string password;
    size_t digits;
  } cases[] = {
      {"a", 16},
      {"12345678", 16},
      {"123456789", 32},
      {"Passwort mit Umlaut \xC3\xA4", 48},
      {std::string(64, 'z'), 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    ASSERT_TRUE(WriteLockPassword(program(), cipher_, c.password));
    const std::string stored = Stored();
    EXPECT_EQ(c.digits, stored.size());
    // Decoding and encoding again must give the same text, which also fails if the stored form
    // holds anything that is not a digit pair.
    EXPECT_EQ(stored, HexEncode(HexDecode(stored)));  // uppercase digits only
    EXPECT_EQ(c.password, ReadLockPassword(program(), cipher_));
    EXPECT_TRUE(LockPasswordIsSet(program(), cipher_));
  }
}

// 65 characters are padded to 72 bytes, which need 144 digits, more than the 128 that are read
// back. The write is refused before anything is stored, so the earlier password stays valid.
TEST_F(LockPasswordTest, PasswordThatCouldNotBeReadBackIsRefused) {
  ASSERT_TRUE(WriteLockPassword(program(), cipher_, "kept"));
  EXPECT_FALSE(WriteLockPassword(program(), cipher_, std::string(65, 'z')));
  // Whether these letters are refused depends on the system's code page, so the check runs only
  // where the code page can't hold them.
  if (!test::CodePageHolds(sys(), test::kChinesePassword)) {
    EXPECT_FALSE(WriteLockPassword(program(), cipher_, test::kChinesePassword));
  }
  EXPECT_EQ("kept", ReadLockPassword(program(), cipher_));
}

// The storage key is set for every use, whatever key the engine held before.
TEST_F(LockPasswordTest, StorageSetsItsOwnKeyEveryTime) {
  ASSERT_TRUE(WriteLockPassword(program(), cipher_, "mine"));
  // Leaves a foreign key in the shared engine. If reading relied on the key set by the write
  // before it, the password would come back garbled.
  cipher_.SetCipherKey("a file password");
  EXPECT_EQ("mine", ReadLockPassword(program(), cipher_));
}

// Builds with the default settings read each other's stored passwords.
TEST_F(LockPasswordTest, DefaultBuildSettingsGiveTheDocumentedStoredForm) {
  // The stored form depends on both the storage key and the cipher's key mask. A build that
  // changes either gives other digits for the same password, so the fixed sample below applies
  // only when both have their default values.
  if (StorageKeyText() != "42DEAD7128146A9875D979CFD3164CC3" ||
      HexEncode(std::string(Blowfish::KeyMask().begin(), Blowfish::KeyMask().end())) !=
          "78961123C5941E50BF70A7CA4808E812") {
    GTEST_SKIP() << "built with other key settings";
  }
  // Six characters fill one padded block, hence the 16 digits.
  Store("C4EBAF91C0D22BDD");
  EXPECT_EQ("secret", ReadLockPassword(program(), cipher_));
}

TEST_F(LockPasswordTest, StoredFormThatIsNotHexadecimalReadsAsSomethingElse) {
  ASSERT_TRUE(WriteLockPassword(program(), cipher_, "secret"));
  // The samples are text without hexadecimal meaning, an odd number of digits, and a text of the
  // right length with wrong letters in it. The only promise is that none of them reads as the old
  // password; what they do read as is left open.
  for (const char* stored : {"not hex at all!", "ABC", "0G0G0G0G0G0G0G0G"}) {
    Store(stored);
    EXPECT_NE("secret", ReadLockPassword(program(), cipher_)) << stored;
  }
}

TEST_F(LockPasswordTest, DialogChecksTheCurrentPasswordAndTheConfirmation) {
  // The value only serves as the owner window handed on to the dialog's messages; no real window
  // is needed.
  const intptr_t dialog = 0x77;
  // First use: no current password to check.
  EXPECT_EQ(PasswordChangeResult::kStored,
            ConfirmPasswordChange(program(), cipher_, {false, "", "Secret", "Secret"}, dialog));
  EXPECT_EQ("Secret", ReadLockPassword(program(), cipher_));

  // The rows give the fields as: a password is set, the current one typed, the new one, its
  // confirmation. Each row breaks one rule only. The 65-character password, for example, is
  // confirmed correctly, so that length and not a mismatch must be the reason for the refusal.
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
      {"too long to read back",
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
    // A refusal must give its own result, log its own error number and leave the stored password
    // alone. "Secret" therefore stays the right current password for the rows after it.
    EXPECT_EQ(c.result, ConfirmPasswordChange(program(), cipher_, c.fields, dialog));
    EXPECT_NE(std::string::npos, crypt_->LastLogLine().find(c.logged)) << crypt_->LastLogLine();
    EXPECT_EQ("Secret", ReadLockPassword(program(), cipher_));
  }

  // Both new fields empty remove the password.
  EXPECT_EQ(PasswordChangeResult::kStored,
            ConfirmPasswordChange(program(), cipher_, {true, "Secret", "", ""}, dialog));
  // Removal goes through the same confirmation as a change, with the current password still
  // required to be right. It leaves the {none} marker in the file instead of deleting the entry.
  EXPECT_EQ("{none}", RawValue());
  EXPECT_FALSE(LockPasswordIsSet(program(), cipher_));
}

}  // namespace
}  // namespace nimbra
