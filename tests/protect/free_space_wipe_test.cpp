// Wiping a drive's free space: what fills it, what is left afterwards, and when it is refused.
#include "protect/free_space_wipe.h"

#include <gtest/gtest.h>

#include <map>

#include "app/file_search.h"
#include "app/program.h"
#include "wash/wash_run.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

constexpr int kF12 = 123;
// The trailing backslash lets the tests append a file name directly, as in kFolder + "wipe.lock".
const std::string kFolder = std::string("D:\\") + kFreeSpaceFolder + "\\";

// Counts what every filling file of each pass received, zero bytes apart from the others.
class FillCountingSystem : public MemorySystem {
 public:
  struct Counts {
    uint64_t zeros = 0;
    uint64_t others = 0;
    uint64_t flushes = 0;
  };
  // Passes each call on to the wrapped file while tallying into the Counts of the pass it was
  // opened in. The shared open count rises in the constructor and falls in the destructor, which
  // is how CreateVanishingFile recognises that a pass has ended.
  class CountingFile : public FileHandle {
   public:
    CountingFile(std::unique_ptr<FileHandle> file, Counts* counts, int* open)
        : file_(std::move(file)), counts_(counts), open_(open) {
      ++*open_;
    }
    ~CountingFile() override { --*open_; }
    int Read(void* buffer, size_t count, size_t* got) override {
      return file_->Read(buffer, count, got);
    }
    int Write(const void* buffer, size_t count) override {
      const int result = file_->Write(buffer, count);
      // A failed write, such as the one that meets the full disk, adds nothing, so the totals
      // cover successful writes alone.
      if (result != kOk) return result;
      for (size_t i = 0; i < count; ++i) {
        // The conditional yields a reference to one of the two counters, and the increment applies
        // to that one.
        ++(static_cast<const char*>(buffer)[i] == 0 ? counts_->zeros : counts_->others);
      }
      return result;
    }
    int Seek(uint64_t position) override { return file_->Seek(position); }
    uint64_t Position() override { return file_->Position(); }
    int Size(uint64_t* size) override { return file_->Size(size); }
    int SetEnd() override { return file_->SetEnd(); }
    int Flush() override {
      ++counts_->flushes;
      return file_->Flush();
    }

   private:
    std::unique_ptr<FileHandle> file_;
    Counts* counts_;
    int* open_;
  };

  // Wraps a newly made file when its path contains "fill"; other files are handed back as they are
  // and stay uncounted.
  int CreateVanishingFile(const std::string& path, std::unique_ptr<FileHandle>* file) override {
    const int result = MemorySystem::CreateVanishingFile(path, file);
    if (result == kOk && path.find("fill") != std::string::npos) {
      // A pass closes all its files before the next one starts.
      if (open_ == 0) ++pass_;
      *file = std::make_unique<CountingFile>(std::move(*file), &counts[pass_], &open_);
    }
    return result;
  }
  std::map<int, Counts> counts;  // by pass, from 1

 private:
  int pass_ = 0;
  int open_ = 0;
};

// The fixture is also the view that the wipe reports to: the setters keep the latest value for
// each bar, and Wipe passes the fixture itself along. The drive D: it sets up is fixed and runs
// full after kFree bytes.
class FreeSpaceWipeTest : public ::testing::Test, public WipeView {
 protected:
  void SetUp() override {
    system_.AddDrive("D:\\", kDriveFixed);
    system_.SetDiskFullAfter(kFree);
    program_ = std::make_unique<Program>(system_);
  }
  void SetBarMaximum(int bar, int64_t maximum) override { maximums[bar] = maximum; }
  void SetBarValue(int bar, int64_t value) override { values[bar] = value; }
  void SetPercentLabel(int bar, const std::string& text) override { labels[bar] = text; }
  void SetWrittenText(const std::string& text) override { written = text; }

  FreeSpaceResult Wipe(int passes, const std::string& drive = "D:") {
    return WipeFreeSpace(*program_, drive, passes, this);
  }
  bool Logged(const std::string& part) const {
    for (const std::string& line : program_->reporter.Log().Lines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // Deliberately not a whole number of 512-byte sectors: 700 is one sector and 188 bytes, so the
  // last 188 bytes cannot be filled by whole-sector writes.
  static constexpr uint64_t kFree = 20 * 1024 * 1024 + 700;
  FillCountingSystem system_;
  std::unique_ptr<Program> program_;
  // -1 marks a bar that was never set.
  int64_t maximums[2] = {-1, -1};
  int64_t values[2] = {-1, -1};
  std::string labels[2];
  std::string written;
};

TEST_F(FreeSpaceWipeTest, FillsTheFreeSpaceZerosFirstThenRandomAndLeavesNothing) {
  system_.SetFileSystem("D:\\", "FAT32");
  system_.QueueMessageBoxAnswer(kIdYes);
  ASSERT_EQ(Wipe(2), FreeSpaceResult::kWiped);
  // Every byte that was free, up to the last sector, took part in each pass.
  for (int pass : {1, 2}) {
    const auto& counts = system_.counts[pass];
    // Up to 511 bytes may stay unfilled, being less than a sector. Whole sectors reach 20 MiB +
    // 512 here, above the required 20 MiB + 189.
    EXPECT_GE(counts.zeros + counts.others, kFree - 511) << pass;
    EXPECT_GE(counts.flushes, 1u) << pass;
  }
  EXPECT_EQ(system_.counts[1].others, 0u);
  // Random data contains zero bytes too, about one in 256, so the second pass is checked by
  // majority rather than for having no zeros.
  EXPECT_GT(system_.counts[2].others, system_.counts[2].zeros);
  EXPECT_FALSE(system_.Exists(kFolder));
  EXPECT_EQ(labels[0], "100%");
  EXPECT_EQ(labels[1], "100%");
  // The 700 bytes beyond 20 MiB vanish in the rounding to one decimal.
  EXPECT_EQ(written, "20.0 MB of 20.0 MB written");
  EXPECT_TRUE(Logged("Pass 2: 20.0 MB written in"));
  EXPECT_TRUE(Logged("Free space of drive D: wiped."));
  EXPECT_FALSE(program_->FreeSpaceWipeRunning);
  // No record files outside NTFS: the fill files of two passes and the lock only.
  EXPECT_LT(system_.VanishingFilesMade(), 10u);
}

// Creation starts to fail after 600 new files, which stands for a full file table. The wipe must
// take that as the end of its work and still report success.
TEST_F(FreeSpaceWipeTest, OnNtfsTakesEveryFreeRecordWithSmallFiles) {
  system_.SetNewFileLimit(600);
  system_.QueueMessageBoxAnswer(kIdYes);
  ASSERT_EQ(Wipe(1), FreeSpaceResult::kWiped);
  // The limit covers the lock, the fill files and the small record files together.
  EXPECT_EQ(system_.VanishingFilesMade(), 600u);
  EXPECT_FALSE(system_.Exists(kFolder));
}

// The key stays held, so the abort question returns after each block; the queued answers are used
// up in order.
TEST_F(FreeSpaceWipeTest, TheAbortCombinationStopsItAndTheFilesStillGo) {
  program_->hotKeys.AbortHotKey = HotKeyCombination{kF12, 0, 0, 0};
  system_.HoldKey(kF12, true);
  system_.QueueMessageBoxAnswer(kIdYes);  // the wipe's question
  system_.QueueMessageBoxAnswer(kIdNo);   // go on after the first block
  system_.QueueMessageBoxAnswer(kIdYes);  // stop after the second
  EXPECT_EQ(Wipe(1), FreeSpaceResult::kAborted);
  // Two blocks of 8 MiB.
  EXPECT_EQ(system_.counts[1].zeros, 16u << 20);
  EXPECT_FALSE(system_.Exists(kFolder));
  // Although 16 of about 20 MiB were written, the unfinished single pass leaves this label at 0%.
  EXPECT_EQ(labels[0], "0%");
  EXPECT_TRUE(Logged("Wiping the free space of drive D: aborted"));
  EXPECT_FALSE(program_->FreeSpaceWipeRunning);
}

TEST_F(FreeSpaceWipeTest, RefusedWhereItMustNotRun) {
  system_.AddDrive("E:\\", kDriveRemovable);
  system_.AddDrive("F:\\", kDriveRemote);
  system_.AddDrive("G:\\", kDriveRamDisk);
  struct Case {
    const char* drive;
    bool washBusy;
    const char* says;
  };
  const Case cases[] = {
      {"E:", false, "only a local fixed drive"}, {"F:\\", false, "only a local fixed drive"},
      {"G", false, "only a local fixed drive"},  {"Q:", false, "only a local fixed drive"},
      {"D:x", false, "only a local fixed drive"}, {"D:", true, "while a wash or another wipe"},
  };
  for (const Case& c : cases) {
    // D: is otherwise acceptable, so in the last case the busy flag alone causes the refusal.
    program_->wash.WashBusy = c.washBusy;
    EXPECT_EQ(Wipe(1, c.drive), FreeSpaceResult::kNotWiped) << c.drive;
    ASSERT_FALSE(system_.ShownMessages().empty());
    EXPECT_NE(system_.ShownMessages().back().text.find(c.says), std::string::npos) << c.drive;
  }
  // Refusal comes before anything is created, the lock included.
  EXPECT_EQ(system_.VanishingFilesMade(), 0u);
}

TEST_F(FreeSpaceWipeTest, NoToTheQuestionAndAWipeAlreadyRunningLeaveTheDriveAlone) {
  system_.QueueMessageBoxAnswer(kIdNo);
  EXPECT_EQ(Wipe(1), FreeSpaceResult::kNotWiped);
  EXPECT_NE(system_.ShownMessages().back().text.find("other programs may find the drive full"),
            std::string::npos);
  EXPECT_FALSE(system_.Exists(kFolder));

  // Another process's wipe holds its lock in the folder.
  system_.MakeFolders(kFolder);
  // The handle has to stay open to the end of the test, since it is what makes the lock count as
  // held.
  std::unique_ptr<FileHandle> held;
  ASSERT_EQ(system_.CreateVanishingFile(kFolder + "wipe.lock", &held), kOk);
  // With Yes queued, the question cannot be what stops this second attempt; the held lock is.
  system_.QueueMessageBoxAnswer(kIdYes);
  EXPECT_EQ(Wipe(1), FreeSpaceResult::kNotWiped);
  EXPECT_EQ(system_.counts[1].zeros, 0u);
  // Nor does the start-up clean-up take it away meanwhile.
  RemoveLeftoverFillFolders(*program_);
  EXPECT_TRUE(system_.Exists(kFolder + "wipe.lock"));
}

// The flag is set by hand, without a real wipe. Clearing it and starting again shows that it was
// the sole obstacle, and that the callback runs just when the start succeeds.
TEST_F(FreeSpaceWipeTest, NoWashStartsWhileAWipeRuns) {
  bool shown = false;
  program_->FreeSpaceWipeRunning = true;
  EXPECT_FALSE(StartWash(*program_, [&shown] { shown = true; }));
  EXPECT_FALSE(shown);
  program_->FreeSpaceWipeRunning = false;
  EXPECT_TRUE(StartWash(*program_, [&shown] { shown = true; }));
  EXPECT_TRUE(shown);
}

// These files have no open handle and no lock beside them, unlike the running wipe above, so the
// clean-up may take them. A folder with a merely similar name belongs to the user and must
// survive.
TEST_F(FreeSpaceWipeTest, TheNextStartRemovesALeftOverFolderOnly) {
  system_.PutFile(kFolder + "fill00000001.tmp", std::string(4096, '\0'));
  system_.PutFile(kFolder + "rec00000002.tmp", "x");
  system_.PutFile("D:\\Nimbra free space\\keep.txt", "mine");
  RemoveLeftoverFillFolders(*program_);
  EXPECT_FALSE(system_.Exists(kFolder));
  EXPECT_TRUE(system_.Exists("D:\\Nimbra free space\\keep.txt"));
}

// A drive may be given as a letter in either case, with optional colon, slash and surrounding
// spaces; an empty root means the text names no drive.
TEST(FreeSpaceTexts, DriveRootsAndAmounts) {
  const std::pair<const char*, const char*> drives[] = {
      {"d", "D:\\"}, {"D:", "D:\\"}, {"d:\\", "D:\\"}, {" E:/ ", "E:\\"},
      {"", ""},      {"DD", ""},     {"1:", ""},       {"D:\\x", ""}};
  for (const auto& [text, root] : drives) EXPECT_EQ(DriveRootOf(text), root) << text;
  EXPECT_EQ(ByteCountText(512), "512 bytes");
  // Units step by 1024: 1536 / 1024 = 1.5.
  EXPECT_EQ(ByteCountText(1536), "1.5 KB");
  // The 64-bit type is needed because 3 << 30 is 3,221,225,472, beyond a 32-bit int.
  EXPECT_EQ(ByteCountText(uint64_t{3} << 30), "3.0 GB");
}

}  // namespace
}  // namespace nimbra
