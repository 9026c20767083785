// Encrypting and decrypting files in the "CVX" format, chunk by chunk, with progress and abort.
#include "protect/encrypted_file.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "app/hot_keys.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/text.h"
#include "protect/blowfish.h"
#include "protect/crypto_primitives.h"

namespace nimbra {
namespace {

// Files move in units of this many bytes: large enough that a 256 MiB file costs a few hundred
// reads and writes, small enough to stay in the processor's cache.
constexpr size_t kIoChunkBytes = 1 << 20;
constexpr long long kIoChunkBlocks = kIoChunkBytes / Blowfish::kBlockBytes;

// Reads exactly `count` bytes unless the file ends first; *got says how many arrived.
int ReadFully(FileHandle& file, uint8_t* buffer, size_t count, size_t* got) {
  *got = 0;
  while (*got < count) {
    size_t part = 0;
    const int result = file.Read(buffer + *got, count - *got, &part);
    if (result != kOk) return result;
    if (part == 0) break;
    *got += part;
  }
  return kOk;
}

void StoreLittleEndian32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t LoadLittleEndian32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void StoreLittleEndian64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t LoadLittleEndian64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 8; i-- > 0;) v = v << 8 | p[i];
  return v;
}

uint64_t LoadBigEndian64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = v << 8 | p[i];
  return v;
}

// Where the fields of a method-2 header lie.
constexpr size_t kIterationsAt = 4;
constexpr size_t kSaltAt = 8;
constexpr size_t kIvAt = kSaltAt + kCryptSaltBytes;
constexpr size_t kLengthAt = kIvAt + kCryptIvBytes;
static_assert(kLengthAt + 8 == kCryptAuthenticatedHeaderBytes, "the header ends with the length");

// The two keys of a method-2 file.
struct FileKeys {
  uint8_t cipher[Blowfish::kMaxKeyBytes];
  uint8_t tag[kSha256Bytes];
  FileKeys() = default;
  FileKeys(const FileKeys&) = delete;
  FileKeys& operator=(const FileKeys&) = delete;
  ~FileKeys() {
    volatile uint8_t* bytes = reinterpret_cast<volatile uint8_t*>(this);
    for (size_t i = 0; i < sizeof *this; ++i) bytes[i] = 0;
  }
};

// One slow derivation gives a single 32-byte block (each further block would cost the whole
// derivation again); HMAC-SHA256 then expands it into both keys, as HKDF-Expand does.
bool DeriveFileKeys(std::string_view passwordBytes, const uint8_t* salt, uint32_t iterations,
                    FileKeys* keys) {
  static constexpr char kInfo[] = "CVX method 2 keys";
  uint8_t secret[kSha256Bytes];
  if (!DeriveKeyPbkdf2Sha256(passwordBytes, salt, kCryptSaltBytes, iterations, secret,
                             sizeof secret)) {
    return false;
  }
  uint8_t expanded[3 * kSha256Bytes];
  bool ok = true;
  for (uint8_t i = 0; i < 3 && ok; ++i) {
    HmacSha256 block(secret, sizeof secret);
    if (i > 0) block.Update(expanded + (i - 1) * kSha256Bytes, kSha256Bytes);
    block.Update(kInfo, sizeof kInfo - 1);
    const uint8_t counter = static_cast<uint8_t>(i + 1);
    block.Update(&counter, 1);
    ok = block.Finish(expanded + i * kSha256Bytes);
  }
  static_assert(sizeof keys->cipher + sizeof keys->tag <= sizeof expanded, "three blocks suffice");
  std::memcpy(keys->cipher, expanded, sizeof keys->cipher);
  std::memcpy(keys->tag, expanded + sizeof keys->cipher, sizeof keys->tag);
  volatile uint8_t* wipe = expanded;
  for (size_t i = 0; i < sizeof expanded; ++i) wipe[i] = 0;
  wipe = secret;
  for (size_t i = 0; i < sizeof secret; ++i) wipe[i] = 0;
  return ok;
}

// Derives both keys and sets the cipher's; false when the library refuses.
bool KeyTheCipher(Blowfish& cipher, std::string_view passwordBytes, const uint8_t* salt,
                  uint32_t iterations, FileKeys* keys) {
  return DeriveFileKeys(passwordBytes, salt, iterations, keys) &&
         cipher.SetKeyBytes(
             std::string_view(reinterpret_cast<const char*>(keys->cipher), sizeof keys->cipher));
}

// How the blocks of a run are enciphered.
enum class BlockCipher { kEcbEncrypt, kEcbDecrypt, kCounter };

// Enciphers one chunk on a second thread while the caller reads and writes the neighbouring
// chunks, so that file I/O overlaps the cipher instead of adding to it; once its I/O is done the
// caller takes its share of the chunk's pieces too. The worker touches nothing but the buffer it
// is given and the key schedule, which stays unchanged meanwhile. When no thread can be had, the
// caller does all the pieces itself.
class CipherWorker {
 public:
  CipherWorker(const Blowfish& cipher, BlockCipher mode, bool threaded)
      : cipher_(cipher), mode_(mode) {
    if (!threaded) return;
    try {
      thread_ = std::thread([this] { Serve(); });
    } catch (const std::system_error&) {
    }
  }
  ~CipherWorker() {
    if (!thread_.joinable()) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  CipherWorker(const CipherWorker&) = delete;
  CipherWorker& operator=(const CipherWorker&) = delete;

  // Hands over a chunk whose first block has the counter `counter` (counter mode only); the
  // worker starts on its pieces at once.
  void Start(uint8_t* data, size_t blocks, uint64_t counter) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      data_ = data;
      blocks_ = blocks;
      counter_ = counter;
      next_.store(0);
      busy_ = thread_.joinable();
    }
    wake_.notify_all();
  }

  // Enciphers what is left of the chunk in this thread, then waits for the worker's last piece.
  void Finish() {
    TakePieces();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !busy_; });
  }

 private:
  static constexpr size_t kPieceBlocks = 8192;  // 64 KiB

  void TakePieces() {
    while (true) {
      const size_t first = next_.fetch_add(kPieceBlocks);
      if (first >= blocks_) return;
      uint8_t* data = data_ + first * Blowfish::kBlockBytes;
      const size_t count = std::min(kPieceBlocks, blocks_ - first);
      switch (mode_) {
        case BlockCipher::kEcbEncrypt:
          cipher_.EncryptBlocksLittleEndian(data, count);
          break;
        case BlockCipher::kEcbDecrypt:
          cipher_.DecryptBlocksLittleEndian(data, count);
          break;
        case BlockCipher::kCounter:
          cipher_.CounterModeXor(counter_ + first, data, count * Blowfish::kBlockBytes);
          break;
      }
    }
  }

  void Serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return busy_ || stopping_; });
      if (stopping_) return;
      lock.unlock();
      TakePieces();
      lock.lock();
      busy_ = false;
      done_.notify_all();
    }
  }

  const Blowfish& cipher_;
  const BlockCipher mode_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  uint8_t* data_ = nullptr;
  size_t blocks_ = 0;
  uint64_t counter_ = 0;
  std::atomic<size_t> next_{0};
  bool busy_ = false;
  bool stopping_ = false;
};

// One file operation in progress: the two open files and what the block loop needs.
class BlockRun {
 public:
  BlockRun(Program& program, const Blowfish& cipher, CryptProgressView& view,
           CryptDirection direction, std::string inputPath, std::string outputPath)
      : program_(program),
        cipher_(cipher),
        view_(view),
        direction_(direction),
        inputPath_(std::move(inputPath)),
        outputPath_(std::move(outputPath)) {}

  CryptState& state() { return state_; }
  FileHandle& input() { return *input_; }
  FileHandle& output() { return *output_; }

  // Resets the results and clears the abort key's earlier presses.
  void Begin() {
    state_ = CryptState{};
    ClearKeyPresses(program_.system, program_.hotKeys.AbortHotKey.key, true);
  }

  bool OpenInput() {
    return Check(program_.system.OpenFile(inputPath_, FileMode::kRead, &input_), inputPath_);
  }
  // The output is always a new file: a name that another program took since it was chosen is
  // refused, never emptied.
  bool OpenOutput() {
    return Check(program_.system.OpenFile(outputPath_, FileMode::kCreateNew, &output_),
                 outputPath_);
  }
  bool WriteOutput(const uint8_t* bytes, size_t count) {
    if (writeTag_ != nullptr) writeTag_->Update(bytes, count);
    return Check(output_->Write(bytes, count), outputPath_);
  }
  // From now on the tag takes every byte written to the output (encryption) or every data byte
  // the run reads from the input (decryption).
  void TagWrites(HmacSha256* tag) { writeTag_ = tag; }
  void TagReads(HmacSha256* tag) { readTag_ = tag; }

  // Records a failed file operation; true when `result` is success.
  bool Check(int result, const std::string& path) {
    if (result == kOk) return true;
    state_.CryptResult = result;
    state_.FailedPath = path;
    return false;
  }

  // Runs the cipher over `blocks` blocks: `plainLength` is the length the percentages count,
  // `readable` how many data bytes the input holds (the rest of the last block is zeros),
  // `writable` how many of the resulting bytes go to the output; `counter` is the first block's
  // counter in counter mode. True when every block went through.
  bool Run(long long plainLength, long long blocks, long long readable, long long writable,
           BlockCipher mode, uint64_t counter = 0) {
    const long long width = std::max(view_.ProgressScaleWidth() - 2, 1);
    const long long step = std::max(2 * CeilDiv(blocks, width), 1LL);
    view_.SetProgressMax(blocks - 1);

    // While the worker enciphers chunk n in `current`, this thread writes chunk n - 1 from `other`
    // and then reads chunk n + 1 into it. The buffers outlive the worker.
    const auto unit = static_cast<size_t>(std::min(kIoChunkBlocks, blocks)) * Blowfish::kBlockBytes;
    std::vector<uint8_t> current(unit);
    std::vector<uint8_t> other(unit);
    CipherWorker worker(cipher_, mode, blocks > kIoChunkBlocks);
    size_t pending = 0;  // bytes of `other` still to be written
    if (blocks > 0 && !ReadChunk(current, std::min(kIoChunkBlocks, blocks), &readable)) {
      return false;
    }
    for (long long first = 0; first < blocks;) {
      const long long count = std::min(kIoChunkBlocks, blocks - first);
      // Every block index that is a multiple of the step shows before its block is enciphered.
      for (long long block = CeilDiv(first, step) * step; block < first + count; block += step) {
        if (!ShowProgressAndPoll(block, plainLength)) return false;
      }
      worker.Start(current.data(), static_cast<size_t>(count),
                   counter + static_cast<uint64_t>(first));
      const long long next = first + count;
      const bool moved =
          (pending == 0 || WriteOutput(other.data(), pending)) &&
          (next >= blocks || ReadChunk(other, std::min(kIoChunkBlocks, blocks - next), &readable));
      worker.Finish();
      if (!moved) return false;
      const long long bytes = count * static_cast<long long>(Blowfish::kBlockBytes);
      pending = static_cast<size_t>(std::min(bytes, writable));
      writable -= static_cast<long long>(pending);
      current.swap(other);
      first = next;
    }
    if (pending != 0 && !WriteOutput(other.data(), pending)) return false;
    view_.SetProgressValue(blocks - 1);
    view_.SetProgressText("100%");
    return true;
  }

 private:
  // Reads the next `count` blocks' worth of input into `buffer`, zero-filled past the data.
  bool ReadChunk(std::vector<uint8_t>& buffer, long long count, long long* readable) {
    const long long bytes = count * static_cast<long long>(Blowfish::kBlockBytes);
    const auto wanted = static_cast<size_t>(std::min(bytes, *readable));
    size_t got = 0;
    if (!Check(ReadFully(*input_, buffer.data(), wanted, &got), inputPath_)) return false;
    if (got < wanted) return Check(kCryptEndOfFile, inputPath_);
    if (readTag_ != nullptr) readTag_->Update(buffer.data(), got);
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got), buffer.end(), 0);
    *readable -= static_cast<long long>(got);
    return true;
  }

  // The display at block `block`, then the abort key; false when the user aborted.
  bool ShowProgressAndPoll(long long block, long long plainLength) {
    view_.SetProgressValue(block);
    view_.SetProgressText(std::to_string(800 * block / plainLength) + "%");
    return !AbortRequested();
  }

 public:
  // The abort key and its question; true (and the display back at 0) when the user aborted.
  bool AbortRequested() {
    if (!IsAbortKeyDown(program_.system, program_.hotKeys)) return false;
    if (!ConfirmCryptAbort(program_, view_, inputPath_, direction_)) return false;
    state_.CryptAborted = true;
    view_.SetProgressValue(0);
    view_.SetProgressText("0%");
    return true;
  }

 private:
  Program& program_;
  const Blowfish& cipher_;
  CryptProgressView& view_;
  CryptDirection direction_;
  std::string inputPath_;
  std::string outputPath_;
  std::unique_ptr<FileHandle> input_;
  std::unique_ptr<FileHandle> output_;
  HmacSha256* writeTag_ = nullptr;
  HmacSha256* readTag_ = nullptr;
  CryptState state_;
};

// Method 1: the masked password keys the cipher; blocks with little-endian halves, zero-filled.
void EncryptEcb(BlockRun& run, Blowfish& cipher, std::string_view passwordBytes, long long length) {
  if (!cipher.SetCipherKey(passwordBytes)) {
    run.Check(kInvalidParameter, {});
    return;
  }
  if (!run.OpenOutput()) return;
  uint8_t header[kCryptHeaderBytes] = {};
  std::memcpy(header, kCryptMagic, 3);
  header[3] = kCryptMethodEcb;
  StoreLittleEndian32(header + 4, static_cast<uint32_t>(length));
  if (!run.WriteOutput(header, sizeof header)) return;
  const long long blocks = CeilDiv(length, Blowfish::kBlockBytes);
  run.Run(length, blocks, length, blocks * static_cast<long long>(Blowfish::kBlockBytes),
          BlockCipher::kEcbEncrypt);
}

// Method 2: header, the body in counter mode, and the tag over both.
void EncryptAuthenticated(BlockRun& run, Blowfish& cipher, std::string_view passwordBytes,
                          long long length, const CryptNewFile& parameters) {
  uint8_t header[kCryptAuthenticatedHeaderBytes] = {};
  std::memcpy(header, kCryptMagic, 3);
  header[3] = kCryptMethodAuthenticated;
  StoreLittleEndian32(header + kIterationsAt, parameters.iterations);
  uint8_t* salt = header + kSaltAt;
  uint8_t* iv = header + kIvAt;
  if (parameters.salt) std::memcpy(salt, parameters.salt->data(), kCryptSaltBytes);
  if (parameters.iv) std::memcpy(iv, parameters.iv->data(), kCryptIvBytes);
  if ((!parameters.salt && !CryptoRandomBytes(salt, kCryptSaltBytes)) ||
      (!parameters.iv && !CryptoRandomBytes(iv, kCryptIvBytes))) {
    run.Check(kCryptNoRandomBytes, {});
    return;
  }
  StoreLittleEndian64(header + kLengthAt, static_cast<uint64_t>(length));

  FileKeys keys;
  if (!KeyTheCipher(cipher, passwordBytes, salt, parameters.iterations, &keys)) {
    run.Check(kInvalidParameter, {});
    return;
  }
  if (!run.OpenOutput()) return;
  HmacSha256 tag(keys.tag, sizeof keys.tag);
  run.TagWrites(&tag);
  if (!run.WriteOutput(header, sizeof header)) return;
  const long long blocks = CeilDiv(length, Blowfish::kBlockBytes);
  if (!run.Run(length, blocks, length, length, BlockCipher::kCounter, LoadBigEndian64(iv))) return;
  run.TagWrites(nullptr);
  uint8_t sealed[kCryptTagBytes];
  if (!tag.Finish(sealed)) {
    run.Check(kInvalidParameter, {});
    return;
  }
  run.WriteOutput(sealed, sizeof sealed);
}

// The first pass of a method-2 decryption: the tag of the whole input, written nowhere. It shows
// no progress (the bar counts the blocks of the second pass) but takes the abort key after each
// unit, leaving kOk with the run marked aborted.
int ComputeInputTag(BlockRun& run, const uint8_t* keys, size_t keyBytes, uint64_t length,
                    uint8_t tag[kCryptTagBytes], uint8_t stored[kCryptTagBytes]) {
  FileHandle& input = run.input();
  int result = input.Seek(0);
  if (result != kOk) return result;
  HmacSha256 mac(keys, keyBytes);
  std::vector<uint8_t> buffer(kIoChunkBytes);
  for (uint64_t left = kCryptAuthenticatedHeaderBytes + length; left > 0;) {
    const auto wanted = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
    size_t got = 0;
    result = ReadFully(input, buffer.data(), wanted, &got);
    if (result != kOk) return result;
    if (got < wanted) return kCryptEndOfFile;
    mac.Update(buffer.data(), got);
    left -= got;
    if (run.AbortRequested()) return kOk;
  }
  size_t got = 0;
  result = ReadFully(input, stored, kCryptTagBytes, &got);
  if (result != kOk) return result;
  if (got < kCryptTagBytes) return kCryptEndOfFile;
  return mac.Finish(tag) ? kOk : kInvalidParameter;
}

void DecryptAuthenticated(BlockRun& run, Blowfish& cipher, std::string_view passwordBytes,
                          const uint8_t* header, size_t headerBytes, uint64_t inputLength,
                          const std::string& inputPath) {
  const auto refuse = [&run] { run.state().CryptResult = kCryptNotAuthentic; };
  if (headerBytes < kCryptAuthenticatedHeaderBytes) return refuse();
  const uint32_t iterations = LoadLittleEndian32(header + kIterationsAt);
  const uint64_t length = LoadLittleEndian64(header + kLengthAt);
  // Nothing else is worth a derivation: a count out of range or a length that is not the
  // file's own cannot come from a whole file.
  if (iterations < kCryptMinIterations || iterations > kCryptMaxIterations ||
      inputLength < kCryptAuthenticatedHeaderBytes + kCryptTagBytes ||
      length != inputLength - kCryptAuthenticatedHeaderBytes - kCryptTagBytes) {
    return refuse();
  }

  FileKeys keys;
  if (!KeyTheCipher(cipher, passwordBytes, header + kSaltAt, iterations, &keys)) {
    run.Check(kInvalidParameter, {});
    return;
  }
  uint8_t expected[kCryptTagBytes];
  uint8_t stored[kCryptTagBytes];
  if (!run.Check(ComputeInputTag(run, keys.tag, sizeof keys.tag, length, expected, stored),
                 inputPath) ||
      run.state().CryptAborted) {
    return;
  }
  if (!EqualInConstantTime(expected, stored, kCryptTagBytes)) return refuse();

  // The second pass deciphers what it reads and tags it again: an input changed since the first
  // pass shows at its end, and the caller discards the output.
  if (!run.Check(run.input().Seek(0), inputPath)) return;
  uint8_t again[kCryptAuthenticatedHeaderBytes];
  size_t got = 0;
  if (!run.Check(ReadFully(run.input(), again, sizeof again, &got), inputPath)) return;
  if (got < sizeof again) {
    run.Check(kCryptEndOfFile, inputPath);
    return;
  }
  if (!run.OpenOutput()) return;
  HmacSha256 tag(keys.tag, sizeof keys.tag);
  tag.Update(again, sizeof again);
  run.TagReads(&tag);
  const auto plain = static_cast<long long>(length);
  const long long blocks = CeilDiv(plain, Blowfish::kBlockBytes);
  if (!run.Run(plain, blocks, plain, plain, BlockCipher::kCounter,
               LoadBigEndian64(header + kIvAt))) {
    return;
  }
  run.TagReads(nullptr);
  uint8_t storedAgain[kCryptTagBytes];
  if (!run.Check(ReadFully(run.input(), storedAgain, sizeof storedAgain, &got), inputPath)) return;
  uint8_t recomputed[kCryptTagBytes];
  const bool whole = got == sizeof storedAgain && tag.Finish(recomputed) &&
                     EqualInConstantTime(recomputed, storedAgain, kCryptTagBytes) &&
                     EqualInConstantTime(recomputed, expected, kCryptTagBytes);
  if (!whole) refuse();
}

}  // namespace

CryptState EncryptFile(Program& program, Blowfish& cipher, CryptProgressView& view,
                       const std::string& input, const std::string& output,
                       std::string_view passwordBytes, const CryptNewFile& parameters) {
  BlockRun run(program, cipher, view, kEncryption, input, output);
  run.Begin();
  if (!run.OpenInput()) return run.state();
  uint64_t size = 0;
  if (!run.Check(run.input().Size(&size), input)) return run.state();
  const long long length = static_cast<long long>(size);
  const bool ecb = parameters.method == kCryptMethodEcb;
  // A longer file cannot be counted by the header and would come back cut short.
  if (length < 0 || (ecb && length > kCryptMaxPlainBytes)) {
    run.Check(kCryptFileTooLarge, input);
    return run.state();
  }
  run.state().method = ecb ? kCryptMethodEcb : kCryptMethodAuthenticated;
  if (ecb) {
    EncryptEcb(run, cipher, passwordBytes, length);
  } else {
    EncryptAuthenticated(run, cipher, passwordBytes, length, parameters);
  }
  return run.state();
}

CryptState DecryptFile(Program& program, Blowfish& cipher, CryptProgressView& view,
                       const std::string& input, const std::string& output,
                       std::string_view passwordBytes) {
  BlockRun run(program, cipher, view, kDecryption, input, output);
  run.Begin();
  if (!run.OpenInput()) return run.state();

  uint8_t header[kCryptAuthenticatedHeaderBytes] = {};
  size_t got = 0;
  if (!run.Check(ReadFully(run.input(), header, sizeof header, &got), input)) return run.state();
  uint64_t inputSize = 0;
  if (!run.Check(run.input().Size(&inputSize), input)) return run.state();
  const auto refuse = [&run](int code) {
    run.state().CryptResult = code;
    return run.state();
  };
  if (got < 3 || std::memcmp(header, kCryptMagic, 3) != 0) return refuse(kCryptWrongType);
  if (got < 4) return refuse(kCryptCorrupt);
  run.state().method = header[3];
  if (header[3] == kCryptMethodAuthenticated) {
    DecryptAuthenticated(run, cipher, passwordBytes, header, got, inputSize, input);
    return run.state();
  }
  if (got < kCryptHeaderBytes) return refuse(kCryptCorrupt);
  if (header[3] != kCryptMethodEcb) return refuse(kCryptUnsupportedMethod);
  const auto inputLength = static_cast<long long>(inputSize);
  const auto length = static_cast<long long>(static_cast<int32_t>(LoadLittleEndian32(header + 4)));
  const long long blocks = CeilDiv(std::max(length, 0LL), Blowfish::kBlockBytes);
  const long long dataBytes = blocks * static_cast<long long>(Blowfish::kBlockBytes);
  // A negative length counts nothing that could be restored.
  if (length < 0 || inputLength - static_cast<long long>(kCryptHeaderBytes) < dataBytes) {
    return refuse(kCryptCorrupt);
  }
  if (!cipher.SetCipherKey(passwordBytes)) return refuse(kInvalidParameter);
  if (!run.Check(run.input().Seek(kCryptHeaderBytes), input)) return run.state();

  // Only a file that will be deciphered gets an output: a refused one leaves no empty file.
  if (!run.OpenOutput()) return run.state();
  run.Run(length, blocks, dataBytes, length, BlockCipher::kEcbDecrypt);
  return run.state();
}

bool ConfirmCryptAbort(Program& program, CryptProgressView& view, const std::string& path,
                       CryptDirection direction) {
  const std::string operation =
      program.strings.Text(direction == kEncryption ? "Encryption" : "Decryption") + " \"" + path +
      "\"";
  const int answer =
      program.reporter.ShowMessage(program.strings.Text("Abort") + "\r\n\r\n" + operation,
                                   kMbYesNo | kMbIconQuestion, {}, view.OwnerWindow());
  const bool abort = answer == kIdYes;
  if (abort) program.reporter.AddLogLine(operation + " " + program.strings.Text("Aborted"));
  ClearKeyPresses(program.system, program.hotKeys.AbortHotKey.key, true);
  view.ProcessPendingMessages();
  return abort;
}

int ReadCryptMagic(Program& program, const std::string& path, bool* magic, int* method) {
  *magic = false;
  if (method != nullptr) *method = 0;
  std::unique_ptr<FileHandle> file;
  int result = program.system.OpenFile(path, FileMode::kRead, &file);
  if (result != kOk) return result;
  uint8_t bytes[4] = {};
  size_t got = 0;
  result = ReadFully(*file, bytes, sizeof bytes, &got);
  *magic = result == kOk && got >= 3 && std::memcmp(bytes, kCryptMagic, 3) == 0;
  if (*magic && got == 4 && method != nullptr) *method = bytes[3];
  return result;
}

bool IsEncryptedFormOf(Program& program, const Blowfish& cipher, const std::string& plain,
                       const std::string& encrypted) {
  std::unique_ptr<FileHandle> plainFile;
  std::unique_ptr<FileHandle> encryptedFile;
  if (program.system.OpenFile(plain, FileMode::kRead, &plainFile) != kOk ||
      program.system.OpenFile(encrypted, FileMode::kRead, &encryptedFile) != kOk) {
    return false;
  }
  uint64_t plainSize = 0;
  if (plainFile->Size(&plainSize) != kOk) return false;
  const long long length = static_cast<long long>(plainSize);
  uint8_t header[kCryptAuthenticatedHeaderBytes] = {};
  size_t got = 0;
  if (ReadFully(*encryptedFile, header, kCryptHeaderBytes, &got) != kOk ||
      got != kCryptHeaderBytes || std::memcmp(header, kCryptMagic, 3) != 0) {
    return false;
  }
  const bool counterMode = header[3] == kCryptMethodAuthenticated;
  if (counterMode) {
    const size_t rest = sizeof header - kCryptHeaderBytes;
    if (ReadFully(*encryptedFile, header + kCryptHeaderBytes, rest, &got) != kOk || got != rest ||
        LoadLittleEndian64(header + kLengthAt) != plainSize) {
      return false;
    }
  } else if (header[3] != kCryptMethodEcb ||
             static_cast<long long>(LoadLittleEndian32(header + 4)) != length) {
    return false;
  }
  uint64_t counter = LoadBigEndian64(header + kIvAt);
  const auto unit =
      static_cast<size_t>(std::min<long long>(length + 7, kIoChunkBytes)) & ~size_t{7};
  std::vector<uint8_t> mine(unit);
  std::vector<uint8_t> theirs(unit);
  for (long long left = length; left > 0;) {
    const size_t wanted = static_cast<size_t>(std::min<long long>(left, kIoChunkBytes));
    const size_t blockBytes = static_cast<size_t>(CeilDiv(static_cast<long long>(wanted), 8)) * 8;
    // Counter mode stores exactly the plain bytes; method 1 whole blocks.
    const size_t stored = counterMode ? wanted : blockBytes;
    size_t plainGot = 0;
    size_t encryptedGot = 0;
    std::fill(mine.begin(), mine.end(), 0);
    if (ReadFully(*plainFile, mine.data(), wanted, &plainGot) != kOk || plainGot != wanted ||
        ReadFully(*encryptedFile, theirs.data(), stored, &encryptedGot) != kOk ||
        encryptedGot != stored) {
      return false;
    }
    if (counterMode) {
      cipher.CounterModeXor(counter, mine.data(), wanted);
      counter += blockBytes / Blowfish::kBlockBytes;
    } else {
      cipher.EncryptBlocksLittleEndian(mine.data(), blockBytes / Blowfish::kBlockBytes);
    }
    if (std::memcmp(mine.data(), theirs.data(), stored) != 0) return false;
    left -= static_cast<long long>(wanted);
  }
  return true;
}

}  // namespace nimbra
