// Tests of the Encrypt and Decrypt buttons' flows: checks, questions, the same-name temporary
// file, input deletion, and what survives each kind of failure.
#include "protect/encryption_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "protect/deletion.h"
#include "tests/backend.h"
#include "tests/protect/crypt_fixture.h"

namespace nimbra {
namespace {

using test::CryptProgram;
using test::RecordingCryptView;
using test::Sample;

// Returns a set so that a test can compare the folder's whole content at once: a temporary file
// left behind, or an output that should not exist, fails the comparison without being looked for
// by name.
std::set<std::string> NamesIn(System& system, const std::string& folder) {
  std::vector<DirEntry> entries;
  system.ListFolder(folder, &entries);
  std::set<std::string> names;
  for (const DirEntry& entry : entries) {
    if (entry.name != "." && entry.name != "..") names.insert(entry.name);
  }
  return names;
}

// --- Against both backends: real files under Wine.

class EncryptionPageTest : public test::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    crypt_ = std::make_unique<CryptProgram>(sys());
    crypt_->program.settings.EncryptedDeleteMode = Simple;
    page_ = std::make_unique<EncryptionPage>(crypt_->program, cipher_, view_);
    page_->SetNewFileParameters(test::QuickNewFormat());
  }

  CryptRequest Request(const std::string& in, const std::string& out, bool deleteInput = false) {
    return CryptRequest{root() + in, root() + out, "pass word", "pass word", deleteInput};
  }
  // Works on a copy, because the request deletes its input. The file under test stays, check.tmp
  // goes with a successful run, and check.out is removed after reading, so Names() is then
  // unchanged. A failed run gives a marker text that cannot be mistaken for an empty plain text.
  std::string Decrypted(const std::string& name) {
    PutFile("check.tmp", ReadFile(name));
    const CryptOutcome outcome = page_->Decrypt(Request("check.tmp", "check.out", true));
    const std::string plain = ReadFile("check.out");
    sys().DeleteFile(root() + "check.out");
    return outcome == CryptOutcome::kDone ? plain : "<not decrypted>";
  }
  std::set<std::string> Names() { return NamesIn(sys(), root()); }

  std::unique_ptr<CryptProgram> crypt_;
  Blowfish cipher_;
  RecordingCryptView view_;
  std::unique_ptr<EncryptionPage> page_;
};

TEST_F(EncryptionPageTest, EncryptsAndDecryptsLoggingEachRun) {
  const std::string plain = Sample(70000);
  PutFile("report.txt", plain);
  ASSERT_EQ(CryptOutcome::kDone, page_->Encrypt(Request("report.txt", "report.enc")));
  // regex_match has to cover the whole line, so anything extra before the bracketed number or
  // after "sec." fails. The folder is left to .* and only the file name is fixed.
  EXPECT_TRUE(std::regex_match(
      crypt_->LastLogLine(), std::regex(R"(\[\d+\] \d\d:\d\d:\d\d - Encryption of ".*report\.txt")"
                                        R"( successful\. Time: \d+\.\d\d sec\.)")))
      << crypt_->LastLogLine();
  EXPECT_EQ((std::vector<bool>{false, true}), view_.buttonStates);
  EXPECT_EQ(StatusReady, crypt_->program.reporter.GetStatus().State());

  ASSERT_EQ(CryptOutcome::kDone, page_->Decrypt(Request("report.enc", "copy.txt")));
  EXPECT_NE(std::string::npos, crypt_->LastLogLine().find("- Decryption of \""));
  EXPECT_TRUE(ReadFile("copy.txt") == plain);
  EXPECT_EQ((std::set<std::string>{"copy.txt", "report.enc", "report.txt"}), Names());
}

TEST_F(EncryptionPageTest, DeleteInputRemovesTheInputAfterASuccessfulRun) {
  PutFile("a.txt", "some text");
  ASSERT_EQ(CryptOutcome::kDone, page_->Encrypt(Request("a.txt", "a.enc", true)));
  EXPECT_EQ((std::set<std::string>{"a.enc"}), Names());
  ASSERT_EQ(CryptOutcome::kDone, page_->Decrypt(Request("a.enc", "a.txt", true)));
  EXPECT_EQ((std::set<std::string>{"a.txt"}), Names());
  EXPECT_EQ("some text", ReadFile("a.txt"));
}

// The run lets messages through between its blocks; a verb's batch that a tick would start
// there must find the program busy.
TEST_F(EncryptionPageTest, ARunCountsAsBusyWhileItLetsMessagesThrough) {
  PutFile("a.txt", Sample(70000));
  std::vector<bool> busyAtPumps;
  view_.onPump = [&] { busyAtPumps.push_back(crypt_->program.reporter.BusyRunOpen()); };
  ASSERT_EQ(CryptOutcome::kDone, page_->Encrypt(Request("a.txt", "a.enc", true)));
  ASSERT_FALSE(busyAtPumps.empty());
  EXPECT_EQ(std::vector<bool>(busyAtPumps.size(), true), busyAtPumps);
  EXPECT_FALSE(crypt_->program.reporter.BusyRunOpen());
}

// Onto itself, in any letter case: through a temporary file, the plain file removed even though
// "Delete input file" is off.
TEST_F(EncryptionPageTest, EncryptsAndDecryptsAFileOntoItselfInAnyLetterCase) {
  const std::string plain = Sample(40000);
  PutFile("Doc.TXT", plain);
  ASSERT_EQ(CryptOutcome::kDone, page_->Encrypt(Request("Doc.TXT", "doc.txt")));
  EXPECT_TRUE(crypt_->questions.empty());
  ASSERT_EQ(1u, Names().size());
  EXPECT_EQ(0u, ReadFile("doc.txt").find("CVX\x02"));
  ASSERT_EQ(CryptOutcome::kDone, page_->Decrypt(Request("DOC.txt", "doc.TXT")));
  ASSERT_EQ(1u, Names().size());
  EXPECT_TRUE(ReadFile("doc.txt") == plain);
}

// An output that is the input under another spelling must not be removed before the encrypted
// copy is complete.
TEST_F(EncryptionPageTest, OutputThatIsTheInputUnderAnotherSpellingLosesNothing) {
  const std::string plain = Sample(5000);
  for (const bool deleteInput : {false, true}) {
    SCOPED_TRACE(deleteInput);
    PutFile("same.txt", plain);
    crypt_->answers = {kIdYes};  // "already exists, overwrite?"
    // Compared as text, even ignoring case, same.txt and .\same.txt differ, so the existing output
    // brings up the overwrite question. With deleteInput on, removing the input after the run
    // would remove the result, which the next two checks rule out.
    ASSERT_EQ(CryptOutcome::kDone, page_->Encrypt(Request("same.txt", ".\\same.txt", deleteInput)));
    EXPECT_EQ((std::set<std::string>{"same.txt"}), Names());
    EXPECT_TRUE(Decrypted("same.txt") == plain);
  }
}

TEST_F(EncryptionPageTest, ExistingOutputIsReplacedOnlyAfterYes) {
  PutFile("in.txt", "plain");
  PutFile("out.enc", "older file");
  crypt_->answers = {kIdNo};
  EXPECT_EQ(CryptOutcome::kDeclined, page_->Encrypt(Request("in.txt", "out.enc")));
  ASSERT_EQ(1u, crypt_->questions.size());
  EXPECT_EQ("File \"" + root() + "out.enc\" already exists.\r\nDo you want to overwrite it?",
            crypt_->questions[0]);
  EXPECT_EQ("older file", ReadFile("out.enc"));

  crypt_->answers = {kIdYes};
  EXPECT_EQ(CryptOutcome::kDone, page_->Encrypt(Request("in.txt", "out.enc")));
  EXPECT_EQ("plain", Decrypted("out.enc"));
  EXPECT_EQ((std::set<std::string>{"in.txt", "out.enc"}), Names());
}

// A mistyped password or a changed byte: one clear error, no output, and the encrypted input is
// kept even when it was to be deleted or replaced.
TEST_F(EncryptionPageTest, WrongPasswordOrChangedFileCostsNothing) {
  PutFile("a.txt", "the only copy");
  ASSERT_EQ(CryptOutcome::kDone, page_->Encrypt(Request("a.txt", "a.enc", true)));
  const std::string encrypted = ReadFile("a.enc");
  std::string changed = encrypted;
  changed[45] = static_cast<char>(changed[45] ^ 0x20);
  const struct {
    const char* name;
    std::string bytes;
    const char* password;
    const char* output;
  } cases[] = {
      {"wrong password onto itself", encrypted, "pass Word", "A.ENC"},
      {"wrong password, input to be deleted", encrypted, "pass Word", "a.txt"},
      {"changed byte, input to be deleted", changed, "pass word", "a.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PutFile("a.enc", c.bytes);
    CryptRequest request = Request("a.enc", c.output, true);
    request.password = c.password;
    EXPECT_EQ(CryptOutcome::kFailed, page_->Decrypt(request));
    EXPECT_NE(std::string::npos,
              crypt_->LastLogLine().find("Error #A22 - The password is wrong, or file \"" + root() +
                                         "a.enc\" has been changed"))
        << crypt_->LastLogLine();
    EXPECT_EQ((std::set<std::string>{"a.enc"}), Names());
    EXPECT_TRUE(ReadFile("a.enc") == c.bytes);
  }
}

// A file of the old format decrypts as before, but nothing can tell whether its password was
// right: its encrypted file is never deleted, and decrypting it onto itself is refused.
TEST_F(EncryptionPageTest, OldFormatIsWrittenOnRequestAndItsInputIsAlwaysKept) {
  crypt_->program.settings.EncryptionMethod = kCryptMethodEcb;
  PutFile("old.txt", "older readers");
  ASSERT_EQ(CryptOutcome::kDone, page_->Encrypt(Request("old.txt", "old.enc", true)));
  const std::string encrypted = ReadFile("old.enc");
  EXPECT_EQ(0u, encrypted.find("CVX\x01"));

  ASSERT_EQ(CryptOutcome::kDone, page_->Decrypt(Request("old.enc", "old.txt", true)));
  EXPECT_EQ("older readers", ReadFile("old.txt"));
  EXPECT_NE(std::string::npos,
            crypt_->LastLogLine().find("File \"" + root() + "old.enc\" is in the old format"));
  EXPECT_EQ((std::set<std::string>{"old.enc", "old.txt"}), Names());

  EXPECT_EQ(CryptOutcome::kRefused, page_->Decrypt(Request("old.enc", "OLD.enc")));
  EXPECT_NE(std::string::npos, crypt_->LastLogLine().find("Error #A23"));
  EXPECT_EQ((std::set<std::string>{"old.enc", "old.txt"}), Names());
  EXPECT_TRUE(ReadFile("old.enc") == encrypted);
}

// Files encrypted under a password's code-page bytes, as every earlier version made them, open
// with the password typed as before.
TEST_F(EncryptionPageTest, NeitherInputNorOutputIsReachedThroughALink) {
  if (!memory()) GTEST_SKIP() << "links to files are built by the Wine end-to-end scenarios";
  PutFile("elsewhere\\letter.txt", "precious");
  PutFile("plain.txt", "plain");
  memory()->MakeFileLink(root() + "letter.txt", root() + "elsewhere\\letter.txt");
  // A link as both input and output, as the input alone, and as the output alone. Each request
  // also asks for the input to be deleted, so the checks after the loop would catch a deletion as
  // well as a write.
  const std::pair<const char*, const char*> cases[] = {
      {"letter.txt", "letter.txt"}, {"letter.txt", "letter.enc"}, {"plain.txt", "letter.txt"}};
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(CryptOutcome::kRefused, page_->Encrypt(Request(in, out, true))) << in << " " << out;
  }
  EXPECT_EQ("precious", ReadFile("elsewhere\\letter.txt"));
  EXPECT_EQ("plain", ReadFile("plain.txt"));
  EXPECT_FALSE(FileExists(sys(), root() + "letter.enc"));
}

TEST_F(EncryptionPageTest, PasswordsThatConvertExactlyOpenEarlierFiles) {
  const std::string password = "Kl\xC3\xA4ger \xE2\x82\xAC";
  if (!test::CodePageHolds(sys(), password)) GTEST_SKIP() << "not a Western code page";
  const std::string plain = Sample(1000);
  PutFile("old.txt", plain);
  Blowfish cipher;
  ASSERT_EQ(0, EncryptFile(crypt_->program, cipher, view_, root() + "old.txt", root() + "old.enc",
                           sys().ToAnsi(password), test::OldFormat())
                   .CryptResult);
  EXPECT_EQ(CryptOutcome::kDone,
            page_->Decrypt(CryptRequest{root() + "old.enc", root() + "back.txt", password, ""}));
  EXPECT_TRUE(ReadFile("back.txt") == plain);
}

// --- Against the substitute: checks, questions and injected failures.

class EncryptionPageFlowTest : public test::MemoryTest {
 protected:
  static constexpr char kFolder[] = "C:\\data";
  static constexpr char kIn[] = "C:\\data\\in.doc";
  static constexpr char kOut[] = "C:\\data\\in.enc";

  void SetUp() override {
    crypt_.program.settings.EncryptedDeleteMode = Simple;
    sys().PutFile(kIn, plain_);
    page_.SetNewFileParameters(test::QuickNewFormat());
  }

  CryptRequest Request(const std::string& out, bool deleteInput = false) {
    return CryptRequest{kIn, out, "secret", "secret", deleteInput};
  }
  std::set<std::string> Names() { return NamesIn(sys(), kFolder); }
  std::string Decrypted(const std::string& path) {
    Blowfish cipher;
    RecordingCryptView view;
    sys().ClearFailures();
    sys().SetDiskFullAfter(UINT64_MAX);
    sys().DeleteFile("C:\\check");
    DecryptFile(crypt_.program, cipher, view, path, "C:\\check", "secret");
    return sys().FileBytes("C:\\check");
  }
  std::string LastBox() { return crypt_.questions.empty() ? "" : crypt_.questions.back(); }
  // The input encrypted under "secret" into kOut, whose bytes are returned.
  std::string EncryptedInput(const CryptNewFile& parameters = test::QuickNewFormat()) {
    Blowfish cipher;
    RecordingCryptView view;
    sys().DeleteFile(kOut);
    EncryptFile(crypt_.program, cipher, view, kIn, kOut, "secret", parameters);
    return sys().FileBytes(kOut);
  }
  // The abort key held, and Yes to the abort question.
  void HoldAbortKey() {
    crypt_.program.hotKeys.AbortHotKey = HotKeyCombination{0x7B, 0, 0, 0};
    sys().HoldKey(0x7B, true);
    crypt_.answers = {kIdYes};
  }
  // No failure injected, no key held, no answer queued.
  void ClearFaults() {
    sys().ClearFailures();
    sys().SetDiskFullAfter(UINT64_MAX);
    sys().HoldKey(0x7B, false);
    crypt_.answers.clear();
  }

  // Three I/O units: failures strike while the second thread enciphers.
  const std::string plain_ = Sample((5 << 20) / 2);
  // Members are initialised in the order written: page_ takes the program, cipher_ and view_, so
  // it has to stay below them.
  CryptProgram crypt_{sys()};
  Blowfish cipher_;
  RecordingCryptView view_;
  EncryptionPage page_{crypt_.program, cipher_, view_};
};

TEST_F(EncryptionPageFlowTest, ChecksComeFirstAndWriteNothing) {
  // The logged texts may be just beginnings, since they are searched for within the line. The
  // 57-character password is one more than the 56 bytes Blowfish takes as a key. A folder as input
  // counts as a file that doesn't exist. A differing confirmation is refused without moving the
  // focus to the password field.
  const struct {
    const char* name;
    CryptRequest request;
    bool decrypt;
    const char* logged;
    bool focus;
  } cases[] = {
      {"empty password", {kIn, kOut, "", "", false}, false, "Error #A3 - Password is empty", true},
      {"empty password, decryption", {kIn, kOut, "", "x", false}, true, "Error #A3", true},
      {"confirmation differs in case",
       {kIn, kOut, "Secret", "secret", false},
       false,
       "Error #A4 - Password and its confirmation don't coincide",
       false},
      {"missing input",
       {"C:\\data\\gone.doc", kOut, "s", "s", false},
       false,
       "Error #A6 - File \"C:\\data\\gone.doc\" doesn't exist",
       false},
      {"folder as input", {kFolder, kOut, "s", "s", false}, false, "Error #A6", false},
      {"password longer than 56",
       {kIn, kOut, std::string(57, 'p'), std::string(57, 'p'), false},
       false,
       "Error #87",
       true},
      {"plain file to decrypt",
       {kIn, kOut, "s", "", false},
       true,
       "Error #A1 - Wrong file type",
       false},
      {"password outside the code page",
       {kIn, kOut, test::kChinesePassword, test::kChinesePassword, false},
       false,
       "Error #A19 - The password contains characters outside the system's code page",
       true},
      {"password outside the code page, decryption",
       {kIn, kOut, test::kCyrillicPassword, "", false},
       true,
       "Error #A19",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The view counts focus calls, so the count is reset to let each case expect exactly 0 or 1.
    view_.passwordFocused = 0;
    const CryptOutcome outcome = c.decrypt ? page_.Decrypt(c.request) : page_.Encrypt(c.request);
    EXPECT_EQ(CryptOutcome::kRefused, outcome);
    EXPECT_NE(std::string::npos, crypt_.LastLogLine().find(c.logged)) << crypt_.LastLogLine();
    EXPECT_EQ(c.focus ? 1 : 0, view_.passwordFocused);
    EXPECT_EQ((std::set<std::string>{"in.doc"}), Names());
    // Nothing recorded means that the request was refused before the buttons were disabled, so
    // there is nothing to enable again.
    EXPECT_TRUE(view_.buttonStates.empty());
  }
}

TEST_F(EncryptionPageFlowTest, AlreadyEncryptedInputIsEncryptedAgainOnlyAfterYes) {
  // The four leading bytes, the magic and method 1, are enough to raise the question, although the
  // rest does not make a valid encrypted file.
  sys().PutFile(kIn, "CVX\x01 looks encrypted");
  EXPECT_EQ(CryptOutcome::kDeclined, page_.Encrypt(Request(kOut)));
  EXPECT_EQ(
      "File \"C:\\data\\in.doc\" seems to be already encrypted.\r\nDo you want to encrypt "
      "it anyway?",
      LastBox());
  EXPECT_EQ((std::set<std::string>{"in.doc"}), Names());
  crypt_.answers = {kIdYes};
  EXPECT_EQ(CryptOutcome::kDone, page_.Encrypt(Request(kOut)));
  // One decryption gives back the input with its own magic still in front, so a single layer was
  // added.
  EXPECT_EQ("CVX\x01 looks encrypted", Decrypted(kOut));
}

TEST_F(EncryptionPageFlowTest, SameNameRemovesThePlainFileInTheEncryptedDeletionMode) {
  crypt_.program.settings.EncryptedDeleteMode = RecycleBin;
  ASSERT_EQ(CryptOutcome::kDone, page_.Encrypt(Request("c:\\DATA\\IN.DOC")));
  EXPECT_EQ(std::vector<std::string>{kIn}, sys().RecycledPaths());
  EXPECT_EQ((std::set<std::string>{"IN.DOC"}), Names());  // named as the output was spelled
  EXPECT_TRUE(Decrypted(kIn) == plain_);

  // Decryption deletes plainly, whatever the mode.
  ASSERT_EQ(CryptOutcome::kDone, page_.Decrypt(Request(kIn)));
  EXPECT_EQ(1u, sys().RecycledPaths().size());
  EXPECT_TRUE(sys().FileBytes(kIn) == plain_);
}

// The temporary file is the output name, a dot and six random digits, drawn again while a file of
// that name exists. A failed rename after the input is gone keeps it: it is the only copy.
TEST_F(EncryptionPageFlowTest, FailedRenameKeepsTheTemporaryFileAsTheOnlyCopy) {
  // Each draw is cut to its last six digits and padded with zeros: 123 gives 000123, which is
  // taken, and 4567890 gives 567890. The lambda removes one value per call and does not check for
  // an empty list, so the list must hold a value for each draw.
  std::vector<uint32_t> draws = {123, 4567890};
  page_.SetRandomSource([&draws] {
    const uint32_t next = draws.front();
    draws.erase(draws.begin());
    return next;
  });
  sys().PutFile("C:\\data\\in.doc.000123", "someone else's");
  sys().FailOn(FaultOp::kMove, "", kAccessDenied);
  EXPECT_EQ(CryptOutcome::kFailed, page_.Encrypt(Request(kIn)));
  EXPECT_EQ((std::set<std::string>{"in.doc.000123", "in.doc.567890"}), Names());
  EXPECT_NE(std::string::npos, LastBox().find(" #75 - "));
  // The message must give the full path of the file that was kept: its ending is random, so the
  // user could not know it otherwise.
  EXPECT_NE(std::string::npos, LastBox().find("\r\n\r\nC:\\data\\in.doc.567890"));
  EXPECT_TRUE(Decrypted("C:\\data\\in.doc.567890") == plain_);
  EXPECT_EQ("someone else's", sys().FileBytes("C:\\data\\in.doc.000123"));
}

// Every failure before the input's deletion leaves the input as it was and no partial output; an
// existing output that the user agreed to replace survives a failed run too.
TEST_F(EncryptionPageFlowTest, FailuresBeforeTheInputDeletionLoseNothing) {
  // 3 << 19 is 1.5 MiB while the output needs about 2.5 MiB, so the disk fills up when part of the
  // output is already written and has to be removed. The faults are functions because they are
  // applied anew for each target.
  const struct {
    const char* name;
    std::function<void()> fault;
    CryptOutcome outcome;
  } cases[] = {
      {"disk full", [this] { sys().SetDiskFullAfter(3 << 19); }, CryptOutcome::kFailed},
      {"output cannot be written", [this] { sys().FailOn(FaultOp::kOpenWrite, "", 5); },
       CryptOutcome::kFailed},
      {"abort answered Yes", [this] { HoldAbortKey(); }, CryptOutcome::kAborted},
  };
  // The same name, a new output name, and an existing output the user agreed to replace.
  enum Target { kSameName, kNewOutput, kExistingOutput };
  for (const auto& c : cases) {
    for (const Target target : {kSameName, kNewOutput, kExistingOutput}) {
      const bool outputExists = target == kExistingOutput;
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(target));
      ClearFaults();
      sys().DeleteFile(kOut);
      std::set<std::string> before = {"in.doc"};
      if (outputExists) {
        sys().PutFile(kOut, "previous output");
        before.insert("in.enc");
      }
      // Injected after the files are in place, so that it strikes in the encryption and not in the
      // preparation.
      c.fault();
      // Comes after the fault, because HoldAbortKey replaces the queue: the overwrite question
      // takes this Yes, the abort question the one behind it.
      if (outputExists) crypt_.answers.push_front(kIdYes);  // "already exists, overwrite?"
      EXPECT_EQ(c.outcome, page_.Encrypt(Request(target == kSameName ? kIn : kOut, true)));
      EXPECT_EQ(before, Names());
      EXPECT_TRUE(sys().FileBytes(kIn) == plain_);
      if (outputExists) {
        EXPECT_EQ("previous output", sys().FileBytes(kOut));
      }
      // The view keeps the states of earlier runs too, so the last two are the ones to check:
      // disabled, then enabled again even though the run failed.
      EXPECT_EQ((std::vector<bool>{false, true}),
                std::vector<bool>(view_.buttonStates.end() - 2, view_.buttonStates.end()));
    }
  }
}

// A deletion that fails before touching the input leaves it whole, so the temporary file goes; one
// that fails after the zero pass has begun leaves the temporary file as the only complete copy.
TEST_F(EncryptionPageFlowTest, FailedInputDeletionKeepsTheOnlyCompleteCopy) {
  const struct {
    const char* name;
    int mode;
    FaultOp fault;
    bool inputWhole;
  } cases[] = {
      {"plain delete refused", Simple, FaultOp::kDeleteFile, true},
      {"zero pass refused", Irrecoverable, FaultOp::kOpenWrite, true},
      {"delete refused after the zero pass", Irrecoverable, FaultOp::kDeleteFile, false},
      {"recycle refused", RecycleBin, FaultOp::kRecycle, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sys().ClearFailures();
    for (const std::string& name : Names()) sys().DeleteFile(std::string(kFolder) + "\\" + name);
    sys().PutFile(kIn, plain_);
    crypt_.program.settings.EncryptedDeleteMode = c.mode;
    sys().FailOn(c.fault, kIn, kAccessDenied);

    EXPECT_EQ(CryptOutcome::kFailed, page_.Encrypt(Request(kIn)));
    EXPECT_NE(std::string::npos, LastBox().find(" #75 - "));
    EXPECT_NE(std::string::npos, LastBox().find("\r\n\r\nC:\\data\\in.doc"));
    const std::set<std::string> names = Names();
    if (c.inputWhole) {
      EXPECT_EQ((std::set<std::string>{"in.doc"}), names);
      EXPECT_TRUE(sys().FileBytes(kIn) == plain_);
    } else {
      ASSERT_EQ(2u, names.size());
      const std::string temporary = std::string(kFolder) + "\\" + *names.rbegin();
      EXPECT_TRUE(std::regex_match(temporary, std::regex(R"(C:\\data\\in\.doc\.\d{6})")));
      EXPECT_NE(std::string::npos,
                LastBox().find("The complete result is kept in \"" + temporary + "\""));
      EXPECT_TRUE(Decrypted(temporary) == plain_);
    }
  }
}

TEST_F(EncryptionPageFlowTest, FailedDecryptionNeverDeletesItsInput) {
  const std::string encrypted = EncryptedInput();

  // Cut short: Err_A22 with the input's path, and the input stays.
  sys().PutFile(kOut, encrypted.substr(0, encrypted.size() - 1));
  EXPECT_EQ(CryptOutcome::kFailed,
            page_.Decrypt(CryptRequest{kOut, "C:\\data\\x", "secret", "", true}));
  EXPECT_NE(std::string::npos,
            crypt_.LastLogLine().find("Error #A22 - The password is wrong, or file "
                                      "\"C:\\data\\in.enc\" has been changed"));
  EXPECT_EQ((std::set<std::string>{"in.doc", "in.enc"}), Names());

  // Disk full onto itself: the encrypted input stays whole and no temporary file is left.
  sys().PutFile(kOut, encrypted);
  sys().SetDiskFullAfter(3 << 19);
  EXPECT_EQ(CryptOutcome::kFailed, page_.Decrypt(CryptRequest{kOut, kOut, "secret", "", true}));
  EXPECT_EQ((std::set<std::string>{"in.doc", "in.enc"}), Names());
  EXPECT_TRUE(sys().FileBytes(kOut) == encrypted);

  // The input cannot be deleted: the plain result was only a temporary file, which goes.
  sys().SetDiskFullAfter(UINT64_MAX);
  sys().FailOn(FaultOp::kDeleteFile, kOut, kAccessDenied);
  EXPECT_EQ(CryptOutcome::kFailed, page_.Decrypt(CryptRequest{kOut, kOut, "secret", "", true}));
  EXPECT_EQ((std::set<std::string>{"in.doc", "in.enc"}), Names());
  EXPECT_TRUE(sys().FileBytes(kOut) == encrypted);
}

// A decryption that does not complete leaves no file behind under a new output name, and an
// existing output the user agreed to replace stays as it was.
TEST_F(EncryptionPageFlowTest, IncompleteDecryptionLeavesNoOutputBehind) {
  const std::string encrypted = EncryptedInput();
  constexpr char kPlain[] = "C:\\data\\plain.doc";
  const struct {
    const char* name;
    std::function<void()> fault;
    CryptOutcome outcome;
  } cases[] = {
      {"corrupt", [&] { sys().PutFile(kOut, encrypted.substr(0, encrypted.size() - 1)); },
       CryptOutcome::kFailed},
      {"unsupported method", [&] { sys().PutFile(kOut, "CVX\x03" + encrypted.substr(4)); },
       CryptOutcome::kFailed},
      {"disk full", [this] { sys().SetDiskFullAfter(3 << 19); }, CryptOutcome::kFailed},
      {"abort answered Yes", [this] { HoldAbortKey(); }, CryptOutcome::kAborted},
  };
  for (const auto& c : cases) {
    for (const bool outputExists : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (outputExists ? ", output exists" : ", new output"));
      ClearFaults();
      sys().DeleteFile(kPlain);
      sys().PutFile(kOut, encrypted);
      std::set<std::string> before = {"in.doc", "in.enc"};
      if (outputExists) {
        sys().PutFile(kPlain, "previous output");
        before.insert("plain.doc");
      }
      c.fault();
      if (outputExists) crypt_.answers.push_front(kIdYes);  // "already exists, overwrite?"
      EXPECT_EQ(c.outcome, page_.Decrypt(CryptRequest{kOut, kPlain, "secret", "", true}));
      EXPECT_EQ(before, Names());
      if (outputExists) {
        EXPECT_EQ("previous output", sys().FileBytes(kPlain));
      }
    }
  }
}

// A decryption output that is discarded holds plaintext: it is zeroed before it goes, so that a
// deletion that fails leaves zeros rather than the data.
TEST_F(EncryptionPageFlowTest, DiscardedDecryptionOutputIsZeroedFirst) {
  EncryptedInput();
  page_.SetRandomSource([] { return 7u; });
  constexpr char kTemporary[] = "C:\\data\\plain.doc.000007";
  view_.onProgressMax = [this] {
    // Another program changes the encrypted file after its tag was checked.
    test::FlipByteOfFile(sys(), kOut, 100);
  };
  sys().FailOn(FaultOp::kDeleteFile, kTemporary, kAccessDenied);
  EXPECT_EQ(CryptOutcome::kFailed,
            page_.Decrypt(CryptRequest{kOut, "C:\\data\\plain.doc", "secret", "", true}));
  EXPECT_NE(std::string::npos, crypt_.LastLogLine().find("Error #A22"));
  EXPECT_TRUE(sys().FileBytes(kTemporary) == std::string(plain_.size(), '\0'));
  EXPECT_FALSE(sys().Exists("C:\\data\\plain.doc"));
  EXPECT_TRUE(sys().Exists(kOut));
}

// A name another program takes between the checks and the run is refused, and its file is neither
// emptied nor removed.
TEST_F(EncryptionPageFlowTest, TargetTakenMeanwhileIsLeftToItsOwner) {
  page_.SetRandomSource([] { return 42u; });
  for (const std::string& target : {std::string(kOut), std::string(kIn) + ".000042"}) {
    SCOPED_TRACE(target);
    view_.onPump = [this, target] { sys().PutFile(target, "someone else's"); };
    const bool sameName = target != kOut;
    EXPECT_EQ(CryptOutcome::kFailed, page_.Encrypt(Request(sameName ? kIn : kOut, true)));
    EXPECT_NE(std::string::npos, LastBox().find(" #80 - "));
    EXPECT_EQ("someone else's", sys().FileBytes(target));
    EXPECT_TRUE(sys().FileBytes(kIn) == plain_);
    sys().DeleteFile(target);
  }
}

TEST_F(EncryptionPageFlowTest, BrowseProposesTheEncryptedNameBesideTheInput) {
  std::string input = "C:\\old.txt";
  std::string output = "C:\\old.enc";
  sys().QueueChooseFileAnswer("");  // cancelled
  page_.BrowseInput(&input, &output);
  EXPECT_EQ("C:\\old.txt", input);
  EXPECT_EQ("C:\\old.enc", output);

  // Only the last extension gives way, so a.b.txt becomes a.b.enc, and the folder comes from the
  // new input, not from the old output.
  sys().QueueChooseFileAnswer("C:\\docs\\a.b.txt");
  page_.BrowseInput(&input, &output);
  EXPECT_EQ("C:\\docs\\a.b.txt", input);
  EXPECT_EQ("C:\\docs\\a.b.enc", output);

  // The chosen output is taken as it is: no .enc is added to x.e.
  sys().QueueChooseFileAnswer("D:\\safe\\x.e");
  page_.BrowseOutput(&output);
  EXPECT_EQ("D:\\safe\\x.e", output);
}

}  // namespace
}  // namespace nimbra
