// Explorer's context-menu verbs: the command line, the hand-over between the processes of one
// choice, the registry entries, and the one question or password run for the items chosen.
#include "main/shell_verbs.h"

#include <gtest/gtest.h>

#include "app/file_search.h"
#include "app/text.h"
#include "protect/encryption_page.h"
#include "tests/backend.h"
#include "tests/protect/crypt_fixture.h"

namespace nimbra {
namespace {

// Follows an Explorer choice from the command line to the finished work. ShellVerbOf reads a verb
// and its paths, the hand-over text carries them between processes, and ShellVerbCollector joins
// what arrives into one batch per verb once nothing new has come for a while. The registry tests
// write, recognise and remove the menu entries under a test key. The last tests run batches
// against real test files: AcceptedPaths sorts out the items, then one question covers a wipe, or
// one password a set of files to encrypt or decrypt.
TEST(ShellVerbs, TheCommandLineNamesTheVerbAndItsItems) {
  struct Case {
    const char* arguments;
    ShellVerb verb;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {R"(/wipe "C:\My files\a b.txt")", ShellVerb::kWipe, {R"(C:\My files\a b.txt)"}},
      {R"(-ENCRYPT C:\x.doc)", ShellVerb::kEncrypt, {R"(C:\x.doc)"}},
      {R"(/decrypt  "C:\a.enc" "C:\b.enc")", ShellVerb::kDecrypt, {R"(C:\a.enc)", R"(C:\b.enc)"}},
      // A verb without an item, another switch, or a longer word start the program as always.
      {"/wipe", ShellVerb::kNone, {}},
      {R"(/wipe "")", ShellVerb::kNone, {}},
      {R"(/min C:\x)", ShellVerb::kNone, {}},
      {R"(/wiper C:\x)", ShellVerb::kNone, {}},
      {"", ShellVerb::kNone, {}},
  };
  for (const Case& c : cases) {
    const ShellVerbRequest request = ShellVerbOf(c.arguments);
    EXPECT_EQ(c.verb, request.verb) << c.arguments;
    EXPECT_EQ(c.paths, request.paths) << c.arguments;
  }
}

TEST(ShellVerbs, AHandOverCarriesItsRequestAndRefusesAnyOtherText) {
  // The path holds a blank, which must pass through the text unchanged and unquoted.
  const ShellVerbRequest sent{ShellVerb::kEncrypt, {R"(D:\b c\d.txt)"}};
  const ShellVerbRequest got = RequestOfHandOver(HandOverText(sent));
  EXPECT_EQ(ShellVerb::kEncrypt, got.verb);
  EXPECT_EQ(sent.paths, got.paths);
  // Any process may send one: Explorer's carry one path, and nothing longer than a path needs.
  const std::string tooLong = "wipe\nC:\\" + std::string(kMaxHandOverBytes, 'a');
  // Refused are an unknown or missing verb, a missing path, a carriage return in the path, a
  // second path and a text over the limit. The c_str call gives the long text the same type as the
  // literals; a braced list of mixed types would not compile here.
  for (const std::string text : {"format\nC:\\a", "wipe", "wipe\n", "wipe\nC:\\a\rb", "",
                                 "\nC:\\a", "wipe\nC:\\a\nC:\\b", tooLong.c_str()}) {
    EXPECT_EQ(ShellVerb::kNone, RequestOfHandOver(text).verb) << text.substr(0, 40);
  }
}

TEST(ShellVerbs, ItemsChosenTogetherMakeOneBatchPerVerbOnceTheyStopComing) {
  // The collector waits for 1000 ticks of quiet, counted from the latest item. While empty it is
  // never due.
  ShellVerbCollector collector(1000);
  EXPECT_FALSE(collector.Due(5000));
  // The tick count wraps during the choice: the time since still counts.
  const uint32_t start = 0xFFFFFF00u;
  // The start lies 256 ticks before the 32-bit wrap, so the second item, 300 later, arrives at
  // tick 44. Only an unsigned difference of the times gives the right wait.
  collector.Add({ShellVerb::kWipe, {R"(C:\a.txt)"}}, start);
  collector.Add({ShellVerb::kEncrypt, {R"(C:\e.txt)"}}, start + 300);
  collector.Add({ShellVerb::kWipe, {R"(C:\Docs\)", R"(c:\A.TXT)"}}, start + 600);
  // Both this folder and the A.TXT before it are already in the batch: case, slash direction and a
  // trailing backslash make no difference. The item still restarts the wait, so the batch is due
  // at 900 + 1000 = 1900.
  collector.Add({ShellVerb::kWipe, {"C:/docs", R"(C:\b.txt)"}}, start + 900);
  EXPECT_FALSE(collector.Due(start + 1899));
  EXPECT_TRUE(collector.Due(start + 1900));
  const std::vector<ShellVerbRequest> batches = collector.Take();
  ASSERT_EQ(2u, batches.size());
  EXPECT_EQ(ShellVerb::kWipe, batches[0].verb);
  // Of two spellings of one item the first to arrive is kept.
  EXPECT_EQ((std::vector<std::string>{R"(C:\a.txt)", R"(C:\Docs\)", R"(C:\b.txt)"}),
            batches[0].paths);
  // The encrypt item came at 300 but waited for the last wipe item: all verbs share one quiet
  // time.
  EXPECT_EQ(ShellVerb::kEncrypt, batches[1].verb);
  EXPECT_TRUE(collector.Empty());
  EXPECT_FALSE(collector.Due(start + 5000));
}

// However many hand-overs come, a batch holds no more than the question can be asked of; what
// is left out is counted, for one message.
TEST(ShellVerbs, ABatchTakesNoMoreThanItsLimitAndCountsTheRest) {
  ShellVerbCollector collector(1000);
  for (size_t i = 0; i < kShellVerbBatchLimit + 5; ++i) {
    collector.Add({ShellVerb::kWipe, {"C:\\f" + std::to_string(i) + ".txt"}}, 0);
  }
  // The limit holds for each verb on its own: the full wipe batch does not keep this item out.
  collector.Add({ShellVerb::kEncrypt, {R"(C:\e.txt)"}}, 0);
  EXPECT_EQ(5, collector.TakeRefused());
  // Taking the count resets it, so the same refusals are not reported twice.
  EXPECT_EQ(0, collector.TakeRefused());
  const std::vector<ShellVerbRequest> batches = collector.Take();
  ASSERT_EQ(2u, batches.size());
  EXPECT_EQ(kShellVerbBatchLimit, batches[0].paths.size());
  EXPECT_EQ(1u, batches[1].paths.size());
}

TEST(ShellVerbs, TheOutputNameOfAChosenFileKeepsItsName) {
  // The flag is true for encrypting, which appends .enc. Decrypting drops the ending again, but
  // only from the file's own name: .enc as the whole name would leave nothing, and .enc on a
  // folder does not count, so both get .decrypted instead.
  const std::pair<std::pair<const char*, bool>, const char*> cases[] = {
      {{R"(C:\d\a.txt)", true}, R"(C:\d\a.txt.enc)"},
      {{R"(C:\d\a.txt.enc)", false}, R"(C:\d\a.txt)"},
      {{R"(C:\d\a.E)", false}, R"(C:\d\a)"},
      {{R"(C:\d\.enc)", false}, R"(C:\d\.enc.decrypted)"},
      {{R"(C:\d.enc\a)", false}, R"(C:\d.enc\a.decrypted)"},
  };
  for (const auto& [input, output] : cases) {
    EXPECT_EQ(output, ChosenCryptOutput(input.first, input.second)) << input.first;
  }
}

class ShellMenuTest : public test::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    program_ = std::make_unique<Program>(sys());
  }
  // Reads the command line stored below one verb, for files under the class * and for folders
  // under Directory.
  std::string Command(const char* fileClass, const char* verbKey) {
    return program_->registry.ReadRegString(
        kHkeyCurrentUser, regBase() + "\\" + fileClass + "\\shell\\" + verbKey + "\\command", "",
        1024);
  }
  std::unique_ptr<Program> program_;
};

TEST_F(ShellMenuTest, TheEntriesAreWrittenReadBackAndRemovedInTheRegistry) {
  const std::string exe = R"(C:\Program Files\Nimbra\nimbra.exe)";
  Registry& registry = program_->registry;
  // Another program's verb beside ours stays.
  ASSERT_EQ(kOk, registry.WriteRegString(kHkeyCurrentUser, regBase() + "\\*\\shell\\open", "", "x"));
  EXPECT_FALSE(ShellMenuRegistered(registry, regBase(), exe));
  ASSERT_EQ(kOk, RegisterShellMenu(*program_, regBase(), exe));
  // Explorer puts the chosen path in place of %1. The quotes around it keep a path with blanks in
  // one argument, as those around the program do.
  EXPECT_EQ(R"("C:\Program Files\Nimbra\nimbra.exe" /wipe "%1")", Command("*", "NimbraWipe"));
  EXPECT_EQ(R"("C:\Program Files\Nimbra\nimbra.exe" /wipe "%1")", Command("Directory", "NimbraWipe"));
  EXPECT_EQ(R"("C:\Program Files\Nimbra\nimbra.exe" /encrypt "%1")", Command("*", "NimbraEncrypt"));
  EXPECT_EQ(R"("C:\Program Files\Nimbra\nimbra.exe" /decrypt "%1")", Command("*", "NimbraDecrypt"));
  EXPECT_EQ("Wipe with Nimbra",
            registry.ReadRegString(kHkeyCurrentUser, regBase() + "\\Directory\\shell\\NimbraWipe", ""));
  EXPECT_TRUE(ShellMenuRegistered(registry, regBase(), exe));
  // Windows paths ignore case, so an entry written in another case is still this program's.
  EXPECT_TRUE(ShellMenuRegistered(registry, regBase(), LowerCase(exe)));
  // Another copy's entries, or entries gone in part, are not this program's menu.
  EXPECT_FALSE(ShellMenuRegistered(registry, regBase(), R"(C:\Old\nimbra.exe)"));
  // One missing verb is enough to make the menu count as not registered.
  ASSERT_EQ(kOk, registry.DeleteRegTree(kHkeyCurrentUser, regBase() + "\\*\\shell\\NimbraDecrypt"));
  EXPECT_FALSE(ShellMenuRegistered(registry, regBase(), exe));

  // Runs with the decrypt entry already gone, so removal has to cope with a menu that is only
  // partly there.
  EXPECT_EQ(kOk, RemoveShellMenu(registry, regBase()));
  EXPECT_FALSE(registry.RegKeyExists(kHkeyCurrentUser, regBase() + "\\*\\shell\\NimbraWipe"));
  EXPECT_FALSE(registry.RegKeyExists(kHkeyCurrentUser, regBase() + "\\Directory\\shell\\NimbraWipe"));
  EXPECT_TRUE(registry.RegKeyExists(kHkeyCurrentUser, regBase() + "\\*\\shell\\open"));
  // A second removal finds nothing and still succeeds.
  EXPECT_EQ(kOk, RemoveShellMenu(registry, regBase()));
}

// The items chosen, as a program whose boxes are answered from a queue.
class ChosenItemsTest : public test::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    crypt_ = std::make_unique<test::CryptProgram>(sys());
    crypt_->program.settings.WipeTimes = "2";
  }
  Program& program() { return crypt_->program; }
  // Its answers feed the boxes and its questions record them. The questions add up over a whole
  // test, so the counts checked below are totals.
  std::unique_ptr<test::CryptProgram> crypt_;
};

TEST_F(ChosenItemsTest, OnlyExistingItemsAVerbTakesAreAcceptedAndTheRestIsReported) {
  PutFile("a.txt", "a");
  PutFile("d\\f.txt", "f");
  const std::string file = root() + "a.txt";
  const std::string folder = root() + "d";
  // A file, a folder with a trailing backslash, a file that does not exist, and a relative name,
  // which is refused although a.txt exists in the test folder.
  const std::vector<std::string> named = {file, folder + "\\", root() + "gone.txt", "a.txt"};
  EXPECT_EQ((std::vector<std::string>{file, folder}),
            AcceptedPaths(program(), {ShellVerb::kWipe, named}));
  // One message each for gone.txt and the relative name. The folder was accepted, without its
  // backslash.
  EXPECT_EQ(2u, crypt_->questions.size());
  EXPECT_NE(std::string::npos, crypt_->questions[0].find("gone.txt"));
  // Encryption takes files alone.
  EXPECT_EQ(std::vector<std::string>{file}, AcceptedPaths(program(), {ShellVerb::kEncrypt, named}));
  // Three more messages, 2 + 3 = 5: encryption also turns the folder away.
  EXPECT_EQ(5u, crypt_->questions.size());
}

TEST_F(ChosenItemsTest, OneQuestionNamesEveryItemAndYesWipesThemAll) {
  PutFile("a.txt", std::string(300000, 'a'));
  PutFile("b.txt", "b");
  PutFile("d\\sub\\c.txt", "c");
  const std::vector<std::string> items = {root() + "a.txt", root() + "b.txt", root() + "d"};

  // The answer has to be queued before the call that asks. With No, nothing may be touched, which
  // the check on the first file confirms.
  crypt_->answers = {kIdNo};
  ShellWipeOutcome outcome = WipeChosenItems(program(), items, 0, nullptr);
  EXPECT_FALSE(outcome.confirmed);
  ASSERT_EQ(1u, crypt_->questions.size());
  EXPECT_NE(std::string::npos, crypt_->questions[0].find("these 3 items"));
  for (const std::string& item : items) {
    EXPECT_NE(std::string::npos, crypt_->questions[0].find("\"" + item + "\"")) << item;
  }
  EXPECT_TRUE(FileExists(sys(), items[0]));

  crypt_->answers = {kIdYes};
  outcome = WipeChosenItems(program(), items, 0, nullptr);
  EXPECT_EQ(2u, crypt_->questions.size());
  // A folder counts as one item, whatever it holds: two files and one folder make 3.
  EXPECT_EQ(3, outcome.wiped);
  EXPECT_EQ(0, outcome.failed);
  EXPECT_FALSE(FileExists(sys(), items[0]));
  EXPECT_FALSE(FileExists(sys(), items[1]));
  EXPECT_FALSE(FolderExists(sys(), items[2]));
}

TEST_F(ChosenItemsTest, ASingleItemIsAskedForByItsKind) {
  PutFile("d\\c.txt", "c");
  PutFile("a.txt", "a");
  // A single file gets the same question text as the program's own wipe, a single folder one of
  // its own.
  EXPECT_EQ(FillInserts(program().strings.Text("Wipe_Ask"), {root() + "a.txt"}),
            WipeQuestion(program(), {root() + "a.txt"}));
  EXPECT_EQ(FillInserts(program().strings.Text("Shell_WipeFolderAsk"), {root() + "d"}),
            WipeQuestion(program(), {root() + "d"}));
  // A long choice lists its first items and counts the rest.
  std::vector<std::string> many;
  for (int i = 0; i < 20; ++i) many.push_back(root() + "f" + std::to_string(i));
  const std::string question = WipeQuestion(program(), many);
  // The items 0 to 10 are named, eleven in all, which leaves 20 - 11 = 9 to be counted. The quotes
  // in the search make sure that a whole path is matched.
  EXPECT_NE(std::string::npos, question.find("\"" + many[10] + "\""));
  EXPECT_EQ(std::string::npos, question.find("\"" + many[11] + "\""));
  EXPECT_NE(std::string::npos, question.find("... and 9 more"));
}

TEST_F(ChosenItemsTest, ChosenFilesAreEncryptedBesideThemselvesAndDecryptedBack) {
  PutFile("a.txt", "first file");
  PutFile("b.doc", std::string(40000, 'b'));
  test::RecordingCryptView view;
  Blowfish cipher;
  EncryptionPage page(program(), cipher, view);
  CryptNewFile quick;
  // The lowest iteration count keeps the test quick. It has to be set before the first file is
  // encrypted.
  quick.iterations = kCryptMinIterations;
  page.SetNewFileParameters(quick);
  const std::vector<std::string> files = {root() + "a.txt", root() + "b.doc"};

  // The first flag chooses encryption, the second removes the source after success. With a.txt
  // gone, the decrypted file can take the old name again.
  ShellCryptOutcome outcome = CryptChosenFiles(page, files, "secret", true, true);
  EXPECT_EQ(2, outcome.done);
  EXPECT_FALSE(FileExists(sys(), files[0]));
  ASSERT_TRUE(FileExists(sys(), files[0] + ".enc"));

  // Both flags are false now: the files are decrypted and the encrypted ones stay, as the last
  // check shows.
  outcome = CryptChosenFiles(page, {files[0] + ".enc", files[1] + ".enc"}, "secret", false, false);
  EXPECT_EQ(2, outcome.done);
  EXPECT_EQ("first file", ReadFile("a.txt"));
  EXPECT_EQ(std::string(40000, 'b'), ReadFile("b.doc"));
  EXPECT_TRUE(FileExists(sys(), files[1] + ".enc"));
}

}  // namespace
}  // namespace nimbra
