// Tests of the encrypted file format and the two file operations: layout, chunking, progress,
// refused inputs, abort and write failures.
#include "protect/encrypted_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/file_search.h"
#include "protect/hex_text.h"
#include "tests/backend.h"
#include "tests/protect/crypt_fixture.h"

namespace nimbra {
namespace {

using test::CryptProgram;
using test::RecordingCryptView;
using test::Sample;

// Gives the 12 bytes a file is expected to start with when the magic has three letters: the magic,
// one method byte, the plain length as a 32-bit number with its lowest byte first, and four zero
// bytes. Length 13 becomes 0D 00 00 00.
std::string Header(const std::string& magic, int method, uint32_t length) {
  std::string header = magic;
  header += static_cast<char>(method);
  for (int i = 0; i < 4; ++i) header += static_cast<char>(length >> (8 * i));
  header += std::string(4, '\0');
  return header;
}

class EncryptedFileTest : public test::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    crypt_ = std::make_unique<CryptProgram>(sys());
  }

  Program& program() { return crypt_->program; }
  // Method 1 unless told otherwise; outputs are new files, so an earlier one is removed first.
  CryptState Encrypt(const std::string& in, const std::string& out,
                     const CryptNewFile& parameters = test::OldFormat()) {
    sys().DeleteFile(root() + out);
    return EncryptFile(program(), cipher_, view_, root() + in, root() + out, password_, parameters);
  }
  CryptState Decrypt(const std::string& in, const std::string& out) {
    sys().DeleteFile(root() + out);
    return DecryptFile(program(), cipher_, view_, root() + in, root() + out, password_);
  }

  std::unique_ptr<CryptProgram> crypt_;
  Blowfish cipher_;
  RecordingCryptView view_;
  std::string password_ = "password";
};

TEST_F(EncryptedFileTest, EmptyFileIsTheHeaderAloneAndComesBackEmpty) {
  PutFile("empty", "");
  ASSERT_EQ(0, Encrypt("empty", "empty.enc").CryptResult);
  EXPECT_EQ(HexEncode(Header("CVX", 1, 0)), HexEncode(ReadFile("empty.enc")));
  ASSERT_EQ(0, Decrypt("empty.enc", "back").CryptResult);
  EXPECT_TRUE(FileExists(sys(), root() + "back"));
  EXPECT_EQ("", ReadFile("back"));
}

TEST_F(EncryptedFileTest, ThirteenBytesTakeTwoBlocksAndComeBackExactly) {
  const std::string plain = "thirteen byte";
  PutFile("plain", plain);
  ASSERT_EQ(0, Encrypt("plain", "plain.enc").CryptResult);
  const std::string encrypted = ReadFile("plain.enc");
  // Thirteen bytes are padded to two 8-byte blocks: 12 + 16 = 28. The stored length is what lets
  // decryption drop the three padding bytes.
  ASSERT_EQ(28u, encrypted.size());
  EXPECT_EQ(HexEncode(Header("CVX", 1, 13)), HexEncode(encrypted.substr(0, 12)));
  ASSERT_EQ(0, Decrypt("plain.enc", "back").CryptResult);
  EXPECT_EQ(plain, ReadFile("back"));
}

// Builds with the default settings read each other's files.
TEST_F(EncryptedFileTest, DefaultBuildSettingsGiveTheDocumentedFile) {
  // The cipher bytes below depend on the key mask built in, so a build with a different mask
  // cannot be expected to decrypt them and skips the test.
  if (HexEncode(std::string(Blowfish::KeyMask().begin(), Blowfish::KeyMask().end())) !=
      "78961123C5941E50BF70A7CA4808E812") {
    GTEST_SKIP() << "built with another key mask";
  }
  // The file is put together by hand, not by EncryptFile, so a change made alike to both
  // directions, which a round trip would not notice, fails here.
  PutFile("golden.enc", Header("CVX", 1, 8) + HexDecode("FE6242A0896B0B59"));
  ASSERT_EQ(0, Decrypt("golden.enc", "golden").CryptResult);
  EXPECT_EQ("Nimbra!\n", ReadFile("golden"));
}

// Within a block each half is a little-endian word, unlike the published convention.
TEST_F(EncryptedFileTest, BlockHalvesAreLittleEndianWords) {
  PutFile("block", "\x01\x02\x03\x04\x05\x06\x07\x08");
  ASSERT_EQ(0, Encrypt("block", "block.enc").CryptResult);
  const std::string block = ReadFile("block.enc").substr(12);
  ASSERT_EQ(8u, block.size());
  const auto word = [&block](size_t at) {
    uint32_t w = 0;
    for (size_t i = 4; i-- > 0;) w = w << 8 | static_cast<uint8_t>(block[at + i]);
    return w;
  };
  uint32_t left = word(0);
  uint32_t right = word(4);
  ASSERT_TRUE(cipher_.SetCipherKey("password"));
  cipher_.DecryptBlock(left, right);
  EXPECT_EQ(0x04030201u, left);
  EXPECT_EQ(0x08070605u, right);
}

// Files move in 1 MiB units, enciphered on a second thread while the next unit is read.
TEST_F(EncryptedFileTest, RoundTripsAcrossChunkBoundaries) {
  constexpr size_t kMiB = 1 << 20;
  // Lengths on either side of a block and of the 1 MiB unit. The last one needs three units, the
  // third holding 13 bytes.
  for (const size_t length : {size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{32769}, kMiB - 1,
                              kMiB, kMiB + 1, 2 * kMiB + 13}) {
    SCOPED_TRACE(length);
    const std::string plain = Sample(length);
    PutFile("in", plain);
    ASSERT_EQ(0, Encrypt("in", "in.enc").CryptResult);
    const std::string encrypted = ReadFile("in.enc");
    // Adding 7 before the division rounds up to whole blocks: length 9 gives 16 / 8 * 8 = 16,
    // while length 8 gives 15 / 8 * 8 = 8 and so no extra block.
    EXPECT_EQ(12 + (length + 7) / 8 * 8, encrypted.size());
    // ECB: equal plain blocks at different places still give equal cipher blocks, but the
    // content must not simply be copied through.
    EXPECT_NE(plain.substr(0, 8), encrypted.substr(12, 8));
    ASSERT_EQ(0, Decrypt("in.enc", "out").CryptResult);
    EXPECT_TRUE(ReadFile("out") == plain);
  }
}

TEST_F(EncryptedFileTest, WrongPasswordGivesGarbageOfTheStoredLength) {
  const std::string plain = Sample(1000);
  PutFile("in", plain);
  ASSERT_EQ(0, Encrypt("in", "in.enc").CryptResult);
  password_ = "Password";
  const CryptState state = Decrypt("in.enc", "out");
  EXPECT_EQ(0, state.CryptResult);
  EXPECT_FALSE(state.CryptAborted);
  const std::string garbage = ReadFile("out");
  EXPECT_EQ(plain.size(), garbage.size());
  EXPECT_NE(plain, garbage);
}

// A refused input creates no output.
TEST_F(EncryptedFileTest, RefusedInputsWriteNoOutputAndTrailingBytesAreIgnored) {
  PutFile("good", "thirteen byte");
  ASSERT_EQ(0, Encrypt("good", "good.enc").CryptResult);
  const std::string good = ReadFile("good.enc");
  const struct {
    const char* name;
    std::string bytes;
    int result;
  } cases[] = {
      {"empty file", "", kCryptWrongType},
      {"two bytes", "CV", kCryptWrongType},
      {"other magic", Header("CVY", 1, 0), kCryptWrongType},
      {"magic in lower case", Header("cvx", 1, 0), kCryptWrongType},
      {"header cut short", "CVX\x01\x00", kCryptCorrupt},
      {"method 3", Header("CVX", 3, 0), kCryptUnsupportedMethod},
      {"last block cut by a byte", good.substr(0, good.size() - 1), kCryptCorrupt},
      {"blocks missing", good.substr(0, 12), kCryptCorrupt},
      {"negative length", Header("CVX", 1, 0xFFFFFFF8u) + std::string(8, 'x'), kCryptCorrupt},
      {"huge length", Header("CVX", 1, 0x7FFFFFFFu) + std::string(64, 'x'), kCryptCorrupt},
      {"trailing bytes", good + "trailing junk", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PutFile("bad.enc", c.bytes);
    EXPECT_EQ(c.result, Decrypt("bad.enc", "out").CryptResult);
    EXPECT_EQ(c.result == 0, FileExists(sys(), root() + "out"));
    if (c.result == 0) {
      EXPECT_EQ("thirteen byte", ReadFile("out"));
    }
  }
}

// The display moves every D = 2 * ceil(B / (W - 2)) blocks, across chunk boundaries too, and ends
// on the bar's maximum, B - 1.
TEST_F(EncryptedFileTest, ProgressMovesEveryDBlocksAndEndsFull) {
  // For 800 bytes B is 100 and W is 12, so D = 2 * ceil(100 / 10) = 20. Three MiB are 393216
  // blocks, giving 2 * 3933 = 7866. A 1 MiB unit holds 131072 blocks, no multiple of that, so the
  // count must carry over between units.
  const struct {
    size_t length;
    int width;
    long long step;
  } cases[] = {{800, 12, 20}, {40000, 102, 100}, {24, 1000, 2}, {3 << 20, 102, 7866}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    for (const CryptDirection direction : {kEncryption, kDecryption}) {
      view_ = RecordingCryptView{};
      view_.scaleWidth = c.width;
      PutFile("in", Sample(c.length));
      // Decryption reads the in.enc left by the encryption pass before it, so the order of the two
      // directions matters.
      const CryptState state =
          direction == kEncryption ? Encrypt("in", "in.enc") : Decrypt("in.enc", "out");
      ASSERT_EQ(0, state.CryptResult);
      const long long blocks = static_cast<long long>(c.length / 8);
      std::vector<long long> values;
      std::vector<std::string> texts;
      for (long long j = 0; j < blocks; j += c.step) {
        values.push_back(j);
        // j blocks are 8 * j bytes, hence 800 * j / length as a percentage, rounded down. For 24
        // bytes the points 0 and 2 give 0% and 66%.
        texts.push_back(std::to_string(800 * j / static_cast<long long>(c.length)) + "%");
      }
      // The closing move is added even when it repeats a position: with three blocks the values
      // are 0, 2, 2.
      values.push_back(blocks - 1);
      texts.push_back("100%");
      EXPECT_EQ(blocks - 1, view_.maximum);
      EXPECT_EQ(values, view_.values);
      EXPECT_EQ(texts, view_.texts);
    }
  }
}

// --- Method 2.

CryptNewFile FixedNewFile() {
  CryptNewFile parameters = test::QuickNewFormat();
  parameters.salt = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  // The counter passes 2^64 within the file and starts again at 0.
  parameters.iv = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE};
  return parameters;
}

// The platform libraries of both builds give the file that docs/encrypted-file-format.md
// describes, byte for byte (the bytes come from the independent implementation in
// tests/protect/crypt_interop.py).
TEST_F(EncryptedFileTest, KnownAnswerOfTheAuthenticatedMethod) {
  const std::string expected = HexDecode(
      "43565802A0860100000102030405060708090A0B0C0D0E0FFFFFFFFFFFFFFFFE"
      "260000000000000021C671631CFC906CA8151728EA25C5AD64465505269D4325"
      "FE3DF55EEE733FC18EB51A949B64114C41FCB3571B25DDDC7A63CD1A6666C99C"
      "68D814CE7B3BCE58476AD82BF4D3");
  password_ = "correct horse battery";
  PutFile("plain", "Nimbra encrypts this, block by block.\n");
  const CryptState state = Encrypt("plain", "plain.enc", FixedNewFile());
  ASSERT_EQ(0, state.CryptResult);
  EXPECT_EQ(kCryptMethodAuthenticated, state.method);
  EXPECT_EQ(HexEncode(expected), HexEncode(ReadFile("plain.enc")));
  PutFile("given.enc", expected);
  ASSERT_EQ(0, Decrypt("given.enc", "back").CryptResult);
  EXPECT_EQ("Nimbra encrypts this, block by block.\n", ReadFile("back"));
}

// The body is exactly as long as the plain file, between a 40-byte header and a 32-byte tag; salt
// and IV differ from file to file.
TEST_F(EncryptedFileTest, AuthenticatedFilesRoundTripAcrossChunkBoundaries) {
  constexpr size_t kMiB = 1 << 20;
  std::string previousHeader;
  for (const size_t length : {size_t{0}, size_t{13}, kMiB + 1, 2 * kMiB + 13}) {
    SCOPED_TRACE(length);
    const std::string plain = Sample(length);
    PutFile("in", plain);
    ASSERT_EQ(0, Encrypt("in", "in.enc", test::QuickNewFormat()).CryptResult);
    const std::string encrypted = ReadFile("in.enc");
    ASSERT_EQ(72 + length, encrypted.size());
    EXPECT_EQ(HexEncode(std::string("CVX\x02\xA0\x86\x01\x00", 8)),
              HexEncode(encrypted.substr(0, 8)));
    if (!previousHeader.empty()) {
      EXPECT_NE(previousHeader.substr(8, 24), encrypted.substr(8, 24));
    }
    previousHeader = encrypted.substr(0, 40);
    if (length > 0) {
      EXPECT_NE(plain.substr(0, 8), encrypted.substr(40, 8));
    }
    const CryptState state = Decrypt("in.enc", "out");
    ASSERT_EQ(0, state.CryptResult);
    EXPECT_EQ(kCryptMethodAuthenticated, state.method);
    EXPECT_TRUE(ReadFile("out") == plain);
  }
}

// A wrong password, any changed byte, a file cut short or grown, and counts no writer uses: one
// refusal, and no output at all.
TEST_F(EncryptedFileTest, AuthenticatedFileRefusesWrongPasswordsAndChangedBytes) {
  PutFile("in", Sample(100));
  ASSERT_EQ(0, Encrypt("in", "good.enc", FixedNewFile()).CryptResult);
  const std::string good = ReadFile("good.enc");
  const auto changed = [&good](size_t at) {
    std::string bytes = good;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
  };
  const auto withIterations = [&good](uint32_t count) {
    std::string bytes = good;
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>(count >> (8 * i));
    return bytes;
  };
  const struct {
    const char* name;
    std::string bytes;
    const char* password;
  } cases[] = {
      {"wrong password", good, "Password"},
      {"iteration count", withIterations(kCryptMinIterations + 1), "password"},
      {"salt", changed(8), "password"},
      {"IV", changed(24), "password"},
      {"length", changed(32), "password"},
      {"first body byte", changed(40), "password"},
      {"last body byte", changed(139), "password"},
      {"tag", changed(good.size() - 1), "password"},
      {"cut by a byte", good.substr(0, good.size() - 1), "password"},
      {"a byte more", good + "x", "password"},
      {"header cut short", good.substr(0, 39), "password"},
      {"too few iterations", withIterations(kCryptMinIterations - 1), "password"},
      {"too many iterations", withIterations(kCryptMaxIterations + 1), "password"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PutFile("bad.enc", c.bytes);
    password_ = c.password;
    EXPECT_EQ(kCryptNotAuthentic, Decrypt("bad.enc", "out").CryptResult);
    EXPECT_FALSE(FileExists(sys(), root() + "out"));
  }
}

class EncryptedFileFaultTest : public test::MemoryTest {
 protected:
  static constexpr int kF12 = 0x7B;
  static constexpr size_t kLength = (5 << 20) / 2;  // two and a half I/O units

  void SetUp() override {
    crypt_.program.hotKeys.AbortHotKey = HotKeyCombination{kF12, 0, 0, 0};
    sys().PutFile("C:\\data\\in", Sample(kLength));
  }

  CryptProgram crypt_{sys()};
  Blowfish cipher_;
  RecordingCryptView view_;
};

TEST_F(EncryptedFileFaultTest, AbortAnsweredYesStopsAndLogsIt) {
  sys().HoldKey(kF12, true);
  crypt_.answers = {kIdYes};
  const CryptState state = EncryptFile(crypt_.program, cipher_, view_, "C:\\data\\in",
                                       "C:\\data\\in.enc", "password", test::OldFormat());
  EXPECT_TRUE(state.CryptAborted);
  EXPECT_EQ(0, state.CryptResult);
  ASSERT_EQ(1u, crypt_.questions.size());
  EXPECT_EQ("Abort the current operation?\r\n\r\nEncryption of \"C:\\data\\in\"",
            crypt_.questions[0]);
  EXPECT_NE(std::string::npos,
            crypt_.LastLogLine().find("- Encryption of \"C:\\data\\in\" aborted"));
  EXPECT_EQ(0, view_.values.back());
  EXPECT_EQ("0%", view_.texts.back());
  EXPECT_EQ(1, view_.messagePumps);
}

TEST_F(EncryptedFileFaultTest, AbortAnsweredNoGoesOnToTheEnd) {
  ASSERT_EQ(0, EncryptFile(crypt_.program, cipher_, view_, "C:\\data\\in", "C:\\data\\in.enc",
                           "password", test::OldFormat())
                   .CryptResult);
  sys().HoldKey(kF12, true);
  view_.scaleWidth = 1000;  // several progress points, each asking while the key is held
  const CryptState state =
      DecryptFile(crypt_.program, cipher_, view_, "C:\\data\\in.enc", "C:\\data\\out", "password");
  EXPECT_FALSE(state.CryptAborted);
  EXPECT_EQ(0, state.CryptResult);
  EXPECT_GT(crypt_.questions.size(), 1u);
  EXPECT_EQ(0u, crypt_.questions[0].find("Abort the current operation?\r\n\r\nDecryption of"));
  EXPECT_TRUE(sys().FileBytes("C:\\data\\out") == Sample(kLength));
}

TEST_F(EncryptedFileFaultTest, FullDiskEndsWithTheSystemErrorNamingTheOutput) {
  sys().SetDiskFullAfter(kLength / 2);
  const CryptState state = EncryptFile(crypt_.program, cipher_, view_, "C:\\data\\in",
                                       "C:\\data\\in.enc", "password", test::OldFormat());
  EXPECT_EQ(kDiskFull, state.CryptResult);
  EXPECT_EQ("C:\\data\\in.enc", state.FailedPath);
  EXPECT_FALSE(state.CryptAborted);
}

// A length the system cannot tell is an error, never an empty file.
TEST_F(EncryptedFileFaultTest, FailedLengthQueryEndsWithTheSystemError) {
  sys().PutFile("C:\\data\\in.enc", "CVX\x01" + std::string(8 + kLength, '\0'));
  for (const CryptNewFile& parameters : {test::OldFormat(), test::QuickNewFormat()}) {
    SCOPED_TRACE(static_cast<int>(parameters.method));
    sys().FailOn(FaultOp::kFileSize, "C:\\data\\in", kAccessDenied);
    CryptState state = EncryptFile(crypt_.program, cipher_, view_, "C:\\data\\in",
                                   "C:\\data\\out.enc", "password", parameters);
    EXPECT_EQ(kAccessDenied, state.CryptResult);
    EXPECT_EQ("C:\\data\\in", state.FailedPath);
    EXPECT_FALSE(sys().Exists("C:\\data\\out.enc"));
    sys().ClearFailures();
  }
  sys().FailOn(FaultOp::kFileSize, "C:\\data\\in.enc", kAccessDenied);
  const CryptState state =
      DecryptFile(crypt_.program, cipher_, view_, "C:\\data\\in.enc", "C:\\data\\out", "password");
  EXPECT_EQ(kAccessDenied, state.CryptResult);
  EXPECT_FALSE(sys().Exists("C:\\data\\out"));
}

// The pass that checks the tag takes the abort key too, before any output exists.
TEST_F(EncryptedFileFaultTest, AbortDuringTheTagCheckLeavesNoOutput) {
  ASSERT_EQ(0, EncryptFile(crypt_.program, cipher_, view_, "C:\\data\\in", "C:\\data\\in.enc",
                           "password", test::QuickNewFormat())
                   .CryptResult);
  sys().HoldKey(kF12, true);
  crypt_.answers = {kIdYes};
  view_.onProgressMax = [] { FAIL() << "the second pass began"; };
  const CryptState state =
      DecryptFile(crypt_.program, cipher_, view_, "C:\\data\\in.enc", "C:\\data\\out", "password");
  EXPECT_TRUE(state.CryptAborted);
  EXPECT_EQ(0, state.CryptResult);
  ASSERT_EQ(1u, crypt_.questions.size());
  EXPECT_EQ(0u, crypt_.questions[0].find("Abort the current operation?\r\n\r\nDecryption of"));
  EXPECT_FALSE(sys().Exists("C:\\data\\out"));
}

// An input that changes after its tag was checked shows as the second pass reads it again.
TEST_F(EncryptedFileFaultTest, InputChangedBetweenThePassesIsRefused) {
  ASSERT_EQ(0, EncryptFile(crypt_.program, cipher_, view_, "C:\\data\\in", "C:\\data\\in.enc",
                           "password", test::QuickNewFormat())
                   .CryptResult);
  view_.onProgressMax = [this] { test::FlipByteOfFile(sys(), "C:\\data\\in.enc", kLength / 2); };
  const CryptState state =
      DecryptFile(crypt_.program, cipher_, view_, "C:\\data\\in.enc", "C:\\data\\out", "password");
  EXPECT_EQ(kCryptNotAuthentic, state.CryptResult);
}

TEST_F(EncryptedFileFaultTest, UnreadableInputEndsWithTheSystemErrorNamingTheInput) {
  sys().LockFile("C:\\data\\in");
  const CryptState state = EncryptFile(crypt_.program, cipher_, view_, "C:\\data\\in",
                                       "C:\\data\\in.enc", "password", test::OldFormat());
  EXPECT_EQ(kSharingViolation, state.CryptResult);
  EXPECT_EQ("C:\\data\\in", state.FailedPath);
  EXPECT_FALSE(sys().Exists("C:\\data\\in.enc"));
}

}  // namespace
}  // namespace nimbra
