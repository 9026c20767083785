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

// Enciphers one chunk on a second thread while the caller reads and writes the neighbouring
// chunks, so that file I/O overlaps the cipher instead of adding to it; once its I/O is done the
// caller takes its share of the chunk's pieces too. The worker touches nothing but the buffer it
// is given and the key schedule, which stays unchanged meanwhile. When no thread can be had, the
// caller does all the pieces itself.
class CipherWorker {
 public:
  CipherWorker(const Blowfish& cipher, CryptDirection direction, bool threaded)
      : cipher_(cipher), direction_(direction) {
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

  // Hands over a chunk; the worker starts on its pieces at once.
  void Start(uint8_t* data, size_t blocks) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      data_ = data;
      blocks_ = blocks;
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
      if (direction_ == kEncryption) {
        cipher_.EncryptBlocksLittleEndian(data, count);
      } else {
        cipher_.DecryptBlocksLittleEndian(data, count);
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
  const CryptDirection direction_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  uint8_t* data_ = nullptr;
  size_t blocks_ = 0;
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
  bool OpenOutput() {
    return Check(program_.system.OpenFile(outputPath_, FileMode::kCreateAlways, &output_),
                 outputPath_);
  }
  bool WriteOutput(const uint8_t* bytes, size_t count) {
    return Check(output_->Write(bytes, count), outputPath_);
  }

  // Records a failed file operation; true when `result` is success.
  bool Check(int result, const std::string& path) {
    if (result == kOk) return true;
    state_.CryptResult = result;
    state_.FailedPath = path;
    return false;
  }

  // Runs the cipher over `blocks` blocks: `plainLength` is the length the percentages count,
  // `readable` how many data bytes the input holds (the rest of the last block is zeros),
  // `writable` how many of the resulting bytes go to the output.
  void Run(long long plainLength, long long blocks, long long readable, long long writable) {
    const long long width = std::max(view_.ProgressScaleWidth() - 2, 1);
    const long long step = std::max(2 * CeilDiv(blocks, width), 1LL);
    view_.SetProgressMax(blocks - 1);

    // While the worker enciphers chunk n in `current`, this thread writes chunk n - 1 from `other`
    // and then reads chunk n + 1 into it. The buffers outlive the worker.
    const auto unit = static_cast<size_t>(std::min(kIoChunkBlocks, blocks)) * Blowfish::kBlockBytes;
    std::vector<uint8_t> current(unit);
    std::vector<uint8_t> other(unit);
    CipherWorker worker(cipher_, direction_, blocks > kIoChunkBlocks);
    size_t pending = 0;  // bytes of `other` still to be written
    if (blocks > 0 && !ReadChunk(current, std::min(kIoChunkBlocks, blocks), &readable)) return;
    for (long long first = 0; first < blocks;) {
      const long long count = std::min(kIoChunkBlocks, blocks - first);
      // Every block index that is a multiple of the step shows before its block is enciphered.
      for (long long block = CeilDiv(first, step) * step; block < first + count; block += step) {
        if (!ShowProgressAndPoll(block, plainLength)) return;
      }
      worker.Start(current.data(), static_cast<size_t>(count));
      const long long next = first + count;
      const bool moved =
          (pending == 0 || WriteOutput(other.data(), pending)) &&
          (next >= blocks || ReadChunk(other, std::min(kIoChunkBlocks, blocks - next), &readable));
      worker.Finish();
      if (!moved) return;
      const long long bytes = count * static_cast<long long>(Blowfish::kBlockBytes);
      pending = static_cast<size_t>(std::min(bytes, writable));
      writable -= static_cast<long long>(pending);
      current.swap(other);
      first = next;
    }
    if (pending != 0 && !WriteOutput(other.data(), pending)) return;
    view_.SetProgressValue(blocks - 1);
    view_.SetProgressText("100%");
  }

 private:
  // Reads the next `count` blocks' worth of input into `buffer`, zero-filled past the data.
  bool ReadChunk(std::vector<uint8_t>& buffer, long long count, long long* readable) {
    const long long bytes = count * static_cast<long long>(Blowfish::kBlockBytes);
    const auto wanted = static_cast<size_t>(std::min(bytes, *readable));
    size_t got = 0;
    if (!Check(ReadFully(*input_, buffer.data(), wanted, &got), inputPath_)) return false;
    if (got < wanted) return Check(kCryptEndOfFile, inputPath_);
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got), buffer.end(), 0);
    *readable -= static_cast<long long>(got);
    return true;
  }

  // The display at block `block`, then the abort key; false when the user aborted.
  bool ShowProgressAndPoll(long long block, long long plainLength) {
    view_.SetProgressValue(block);
    view_.SetProgressText(std::to_string(800 * block / plainLength) + "%");
    if (!IsAbortKeyDown(program_.system, program_.hotKeys)) return true;
    if (!ConfirmCryptAbort(program_, view_, inputPath_, direction_)) return true;
    state_.CryptAborted = true;
    view_.SetProgressValue(0);
    view_.SetProgressText("0%");
    return false;
  }

  Program& program_;
  const Blowfish& cipher_;
  CryptProgressView& view_;
  CryptDirection direction_;
  std::string inputPath_;
  std::string outputPath_;
  std::unique_ptr<FileHandle> input_;
  std::unique_ptr<FileHandle> output_;
  CryptState state_;
};

}  // namespace

CryptState EncryptFile(Program& program, const Blowfish& cipher, CryptProgressView& view,
                       const std::string& input, const std::string& output) {
  BlockRun run(program, cipher, view, kEncryption, input, output);
  run.Begin();
  if (!run.OpenInput()) return run.state();
  uint64_t size = 0;
  if (!run.Check(run.input().Size(&size), input)) return run.state();
  const long long length = static_cast<long long>(size);
  // A longer file cannot be counted by the header and would come back cut short.
  if (length > kCryptMaxPlainBytes) {
    run.Check(kCryptFileTooLarge, input);
    return run.state();
  }
  if (!run.OpenOutput()) return run.state();

  uint8_t header[kCryptHeaderBytes] = {};
  std::memcpy(header, kCryptMagic, 3);
  header[3] = kCryptMethod;
  StoreLittleEndian32(header + 4, static_cast<uint32_t>(length));
  if (!run.WriteOutput(header, sizeof header)) return run.state();

  const long long blocks = CeilDiv(length, Blowfish::kBlockBytes);
  run.Run(length, blocks, length, blocks * static_cast<long long>(Blowfish::kBlockBytes));
  return run.state();
}

CryptState DecryptFile(Program& program, const Blowfish& cipher, CryptProgressView& view,
                       const std::string& input, const std::string& output) {
  BlockRun run(program, cipher, view, kDecryption, input, output);
  run.Begin();
  if (!run.OpenInput()) return run.state();

  uint8_t header[kCryptHeaderBytes] = {};
  size_t got = 0;
  if (!run.Check(ReadFully(run.input(), header, sizeof header, &got), input)) return run.state();
  uint64_t inputSize = 0;
  if (!run.Check(run.input().Size(&inputSize), input)) return run.state();
  const long long inputLength = static_cast<long long>(inputSize);
  const auto refuse = [&run](int code) {
    run.state().CryptResult = code;
    return run.state();
  };
  if (got < 3 || std::memcmp(header, kCryptMagic, 3) != 0) return refuse(kCryptWrongType);
  if (got < kCryptHeaderBytes) return refuse(kCryptCorrupt);
  if (header[3] != kCryptMethod) return refuse(kCryptUnsupportedMethod);
  const auto length = static_cast<long long>(static_cast<int32_t>(LoadLittleEndian32(header + 4)));
  const long long blocks = CeilDiv(std::max(length, 0LL), Blowfish::kBlockBytes);
  const long long dataBytes = blocks * static_cast<long long>(Blowfish::kBlockBytes);
  // A negative length counts nothing that could be restored.
  if (length < 0 || inputLength - static_cast<long long>(kCryptHeaderBytes) < dataBytes) {
    return refuse(kCryptCorrupt);
  }

  // Only a file that will be deciphered gets an output: a refused one leaves no empty file.
  if (!run.OpenOutput()) return run.state();
  run.Run(length, blocks, dataBytes, length);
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

int ReadCryptMagic(Program& program, const std::string& path, bool* magic) {
  *magic = false;
  std::unique_ptr<FileHandle> file;
  int result = program.system.OpenFile(path, FileMode::kRead, &file);
  if (result != kOk) return result;
  uint8_t bytes[3] = {};
  size_t got = 0;
  result = ReadFully(*file, bytes, sizeof bytes, &got);
  *magic = result == kOk && got == 3 && std::memcmp(bytes, kCryptMagic, 3) == 0;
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
  uint8_t header[kCryptHeaderBytes] = {};
  size_t got = 0;
  if (ReadFully(*encryptedFile, header, sizeof header, &got) != kOk || got != sizeof header ||
      static_cast<long long>(LoadLittleEndian32(header + 4)) != length) {
    return false;
  }
  const auto unit =
      static_cast<size_t>(std::min<long long>(length + 7, kIoChunkBytes)) & ~size_t{7};
  std::vector<uint8_t> mine(unit);
  std::vector<uint8_t> theirs(unit);
  for (long long left = length; left > 0;) {
    const size_t wanted = static_cast<size_t>(std::min<long long>(left, kIoChunkBytes));
    const size_t blockBytes = static_cast<size_t>(CeilDiv(static_cast<long long>(wanted), 8)) * 8;
    size_t plainGot = 0;
    size_t encryptedGot = 0;
    std::fill(mine.begin(), mine.end(), 0);
    if (ReadFully(*plainFile, mine.data(), wanted, &plainGot) != kOk || plainGot != wanted ||
        ReadFully(*encryptedFile, theirs.data(), blockBytes, &encryptedGot) != kOk ||
        encryptedGot != blockBytes) {
      return false;
    }
    cipher.EncryptBlocksLittleEndian(mine.data(), blockBytes / Blowfish::kBlockBytes);
    if (std::memcmp(mine.data(), theirs.data(), blockBytes) != 0) return false;
    left -= static_cast<long long>(wanted);
  }
  return true;
}

}  // namespace nimbra
