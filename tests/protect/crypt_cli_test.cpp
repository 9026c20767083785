// Tests of the console companion's "encrypt" and "decrypt" verbs: password entry, questions,
// exit codes, and that the password never shows.
#include "protect/crypt_cli.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli.h"
#include "app/program.h"
#include "tests/backend.h"
#include "tests/protect/crypt_fixture.h"

namespace nimbra {
namespace {

// Drives the command line's encrypt and decrypt verbs end to end over an in-memory system and
// console. A test queues password lines in the console's input or typed answers in its secrets,
// calls Run() with the arguments, then checks the exit code, the files left behind and the text
// from Shown(). The program and console live as long as the test, so a file made by one run feeds
// the next, and prompts and messages add up across runs.
class CryptCliTest : public test::MemoryTest {
 protected:
  void SetUp() override { sys().PutFile("C:\\d\\a.txt", plain_); }

  int Run(const std::vector<std::string>& args) { return RunCli(program_, args, console_); }
  // Everything the console showed, one line each.
  std::string Shown() const {
    // Output lines come first, then error lines, so the order between the two is not kept. Nothing
    // here clears them between runs, so a search that finds no password covers every run so far.
    std::string all;
    for (const auto* lines : {&console_.out, &console_.err}) {
      for (const std::string& line : *lines) all += line + "\n";
    }
    return all;
  }

  const std::string plain_ = test::Sample(50000);
  Program program_{sys()};
  MemoryConsole console_;
};

TEST_F(CryptCliTest, RoundTripsWithThePasswordOnStandardInput) {
  console_.input = {"open sesame"};
  ASSERT_EQ(kExitOk, Run({"encrypt", "C:\\d\\a.txt", "C:\\d\\a.enc", "--password-stdin"}));
  EXPECT_NE(std::string::npos, Shown().find("Encryption of \"C:\\d\\a.txt\" successful"));
  // A mistyped password fails and costs nothing.
  console_.input = {"open sesame!"};
  // The run asks for the input to be deleted, yet after a wrong password the encrypted file must
  // remain and no output may appear.
  EXPECT_EQ(kExitFailed,
            Run({"decrypt", "C:\\d\\a.enc", "C:\\d\\b.txt", "--password-stdin", "--delete-input"}));
  EXPECT_NE(std::string::npos, Shown().find("#A22 - The password is wrong"));
  EXPECT_TRUE(sys().Exists("C:\\d\\a.enc"));
  EXPECT_FALSE(sys().Exists("C:\\d\\b.txt"));
  console_.input = {"open sesame"};
  ASSERT_EQ(kExitOk,
            Run({"decrypt", "C:\\d\\a.enc", "C:\\d\\b.txt", "--password-stdin", "--delete-input"}));
  // Compared inside EXPECT_TRUE so that a failure does not print 50000 bytes.
  EXPECT_TRUE(sys().FileBytes("C:\\d\\b.txt") == plain_);
  EXPECT_FALSE(sys().Exists("C:\\d\\a.enc"));
  EXPECT_TRUE(console_.prompts.empty());
  // Both the right and the mistyped password contain this word, so one search covers both.
  EXPECT_EQ(std::string::npos, Shown().find("sesame"));
}

TEST_F(CryptCliTest, TypedPasswordIsConfirmedForEncryptionOnly) {
  console_.secrets = {"typed", "typed"};
  ASSERT_EQ(kExitOk, Run({"encrypt", "C:\\d\\a.txt", "C:\\d\\a.enc"}));
  EXPECT_EQ((std::vector<std::string>{"Password: ", "Password confirmation: "}), console_.prompts);
  console_.secrets = {"typed"};
  ASSERT_EQ(kExitOk, Run({"decrypt", "C:\\d\\a.enc", "C:\\d\\b.txt"}));
  // Two prompts came from the encryption, so a total of three means that decryption asked once.
  EXPECT_EQ(3u, console_.prompts.size());
  EXPECT_TRUE(sys().FileBytes("C:\\d\\b.txt") == plain_);

  // The two entries differ only in case, which must already count as a mismatch.
  console_.secrets = {"typed", "Typed"};
  EXPECT_EQ(kExitFailed, Run({"encrypt", "C:\\d\\a.txt", "C:\\d\\c.enc"}));
  EXPECT_NE(std::string::npos, Shown().find("#A4"));
  // The part common to "typed" and "Typed", so neither entry may show.
  EXPECT_EQ(std::string::npos, Shown().find("yped"));
  EXPECT_FALSE(sys().Exists("C:\\d\\c.enc"));
}

TEST_F(CryptCliTest, ExistingOutputIsReplacedOnlyWithYes) {
  sys().PutFile("C:\\d\\a.enc", "keep me");
  console_.input = {"pw"};
  EXPECT_EQ(kExitAborted, Run({"encrypt", "C:\\d\\a.txt", "C:\\d\\a.enc", "--password-stdin"}));
  EXPECT_EQ("keep me", sys().FileBytes("C:\\d\\a.enc"));
  console_.input = {"pw"};
  EXPECT_EQ(kExitOk, Run({"encrypt", "C:\\d\\a.txt", "C:\\d\\a.enc", "--password-stdin", "--yes"}));
  // Position 0 means the new file starts with these letters, so "keep me" is gone.
  EXPECT_EQ(0u, sys().FileBytes("C:\\d\\a.enc").find("CVX"));
}

// Nothing is written when the password cannot be had, is too long, or the command is malformed;
// a password is never taken from the command line.
TEST_F(CryptCliTest, RefusesWithoutAUsablePasswordOrWithBadArguments) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> input;
  } cases[] = {
      {"no console, no --password-stdin", {"encrypt", "C:\\d\\a.txt", "C:\\d\\x.enc"}, {}},
      {"empty standard input", {"decrypt", "C:\\d\\a.txt", "C:\\d\\x", "--password-stdin"}, {}},
      {"longer than 56",
       {"encrypt", "C:\\d\\a.txt", "C:\\d\\x.enc", "--password-stdin"},
       {std::string(57, 'p')}},
      {"outside the code page",
       {"encrypt", "C:\\d\\a.txt", "C:\\d\\x.enc", "--password-stdin"},
       {test::kChinesePassword}},
      {"password as an option", {"encrypt", "C:\\d\\a.txt", "C:\\d\\x.enc", "--password=p"}, {}},
      {"one path", {"encrypt", "C:\\d\\a.txt", "--password-stdin"}, {"p"}},
      {"three paths", {"decrypt", "C:\\d\\a", "C:\\d\\b", "C:\\d\\c", "--password-stdin"}, {"p"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the whole queue, so a line that an earlier case left unread cannot serve as this
    // one's password.
    console_.input.assign(c.input.begin(), c.input.end());
    EXPECT_EQ(kExitUsage, Run(c.args));
    EXPECT_FALSE(sys().Exists("C:\\d\\x.enc"));
    EXPECT_FALSE(sys().Exists("C:\\d\\x"));
  }
  // The text of all the cases is searched at once, so these hold if any one of them gave the
  // message.
  EXPECT_NE(std::string::npos, Shown().find("--password-stdin"));
  EXPECT_NE(std::string::npos,
            Shown().find("nimbra-cli: The password contains characters outside"));
  // A single "p" occurs in ordinary messages; five in a row would come from the 57-character
  // password.
  EXPECT_EQ(std::string::npos, Shown().find("ppppp"));
}

}  // namespace
}  // namespace nimbra
