// The deletion modes, the folder-tree deletion and the single zero pass, on both backends.
#include "protect/deletion.h"

#include <gtest/gtest.h>

#include "app/file_search.h"
#include "app/program.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

constexpr int kF12 = 123;

class DeletionTest : public test::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    program_ = std::make_unique<Program>(sys());
  }
  Program& program() { return *program_; }
  bool Exists(const std::string& relative) {
    uint32_t attributes = 0;
    return sys().GetAttributes(root() + relative, &attributes) == kOk;
  }
  // Holds the abort key down and answers the abort question.
  void AbortWith(int answer) {
    program().hotKeys.AbortHotKey = HotKeyCombination{kF12, 0, 0, 0};
    memory()->HoldKey(kF12, true);
    memory()->QueueMessageBoxAnswer(answer);
  }

 private:
  std::unique_ptr<Program> program_;
};

TEST_F(DeletionTest, EveryModeRemovesTheFileWhateverItsAttributes) {
  struct Case {
    int mode;
    uint32_t attributes;
  };
  const Case cases[] = {
      {Simple, kAttrReadOnly},
      {Irrecoverable, kAttrHidden | kAttrSystem},
      {Irrecoverable, kAttrReadOnly},
      {RecycleBin, kAttrArchive},
      {5, kAttrReadOnly},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "f" + std::to_string(n++) + ".txt";
    PutFile(name, std::string(200000, 'x'));
    sys().SetAttributes(root() + name, c.attributes);
    EXPECT_TRUE(DeleteFileByMode(program(), root() + name, c.mode, false)) << c.mode;
    EXPECT_FALSE(Exists(name)) << c.mode;
  }
  EXPECT_FALSE(DeleteFileByMode(program(), root() + "missing.txt", Irrecoverable, false));
  if (memory()) {
    ASSERT_EQ(2u, memory()->RecycledPaths().size());
    EXPECT_EQ(root() + "f3.txt", memory()->RecycledPaths()[0]);
  }
}

TEST_F(DeletionTest, ZeroPassKeepsTheLengthAndZeroesEveryByte) {
  const size_t lengths[] = {0, 1, kOverwriteBlock - 1, kOverwriteBlock, 2 * kOverwriteBlock + 5};
  for (const size_t length : lengths) {
    PutFile("z.bin", std::string(length, '\xAB'));
    sys().SetAttributes(root() + "z.bin", kAttrReadOnly);
    ASSERT_EQ(0, OverwriteWithZeros(program(), root() + "z.bin")) << length;
    EXPECT_EQ(std::string(length, '\0'), ReadFile("z.bin")) << length;
  }
  EXPECT_EQ(1, OverwriteWithZeros(program(), root() + "missing.bin"));
  EXPECT_EQ(1, OverwriteWithZeros(program(), root()));  // a folder
}

TEST_F(DeletionTest, TreeDeletionCountsWhatStaysAndKeepsItsFolders) {
  PutFile("top\\a.txt", "a");
  PutFile("top\\sub\\deeper\\stuck.txt", "s");
  PutFile("top\\sub\\b.txt", "b");
  PutFile("top\\other\\c.txt", "c");
  std::unique_ptr<FileHandle> holder;  // open without sharing deletion: cannot be removed
  ASSERT_EQ(kOk, sys().OpenFile(root() + "top\\sub\\deeper\\stuck.txt", FileMode::kOpenExisting,
                                &holder));
  BeginFolderDeletion(program(), "abort?", 0);
  DeleteFolderTree(program(), root() + "top", Simple, true);
  const FolderDeletionState& state = program().folderDeletion;
  EXPECT_EQ(1, state.Outcome);
  EXPECT_EQ(1, state.FailedFiles);
  EXPECT_EQ(3, state.FailedFolders);  // deeper, sub and top itself
  EXPECT_EQ((std::vector<std::string>{root() + "top\\sub\\deeper\\stuck.txt"}), state.FailedPaths);
  EXPECT_TRUE(Exists("top\\sub\\deeper\\stuck.txt"));
  for (const char* gone : {"top\\a.txt", "top\\sub\\b.txt", "top\\other"}) {
    EXPECT_FALSE(Exists(gone)) << gone;
  }
  holder.reset();
  BeginFolderDeletion(program(), "abort?", 0);
  DeleteFolderTree(program(), root() + "top/", Irrecoverable, false);
  EXPECT_EQ(0, program().folderDeletion.Outcome);
  EXPECT_FALSE(Exists("top"));
}

TEST_F(DeletionTest, AKeptTopFolderStaysEmptiedAndIsNoFailure) {
  PutFile("named\\a.txt", "a");
  PutFile("named\\sub\\b.txt", "b");
  BeginFolderDeletion(program(), "abort?", 0);
  DeleteFolderTree(program(), root() + "named", Simple, false, TopFolder::kKeep);
  EXPECT_EQ(0, program().folderDeletion.Outcome);
  EXPECT_EQ(0, program().folderDeletion.FailedFolders);
  EXPECT_TRUE(Exists("named"));
  EXPECT_FALSE(Exists("named\\a.txt"));
  EXPECT_FALSE(Exists("named\\sub"));
}

TEST_F(DeletionTest, LinksAreRemovedWithoutEnteringThem) {
  if (!memory()) GTEST_SKIP() << "links are built by the Wine end-to-end scenario";
  PutFile("outside\\precious.doc", "keep me");
  PutFile("purge\\junk.tmp", "junk");
  memory()->MakeFolderLink(root() + "purge\\link", root() + "outside");
  BeginFolderDeletion(program(), "abort?", 0);
  DeleteFolderTree(program(), root() + "purge", Irrecoverable, false);
  EXPECT_EQ(0, program().folderDeletion.Outcome);
  EXPECT_FALSE(Exists("purge"));
  EXPECT_EQ("keep me", ReadFile("outside\\precious.doc"));

  // A folder handed over as a link is neither entered nor removed.
  memory()->MakeFolderLink(root() + "alias", root() + "outside");
  BeginFolderDeletion(program(), "abort?", 0);
  DeleteFolderTree(program(), root() + "alias", Simple, false);
  EXPECT_EQ(1, program().folderDeletion.Outcome);
  EXPECT_TRUE(Exists("alias"));
  EXPECT_EQ("keep me", ReadFile("outside\\precious.doc"));
}

TEST_F(DeletionTest, NothingIsWrittenOrDeletedThroughALinkToAFile) {
  if (!memory()) GTEST_SKIP() << "links to files are built by the Wine end-to-end scenarios";
  const std::string precious = root() + "outside\\precious.doc";
  PutFile("outside\\precious.doc", "keep me");
  PutFile("purge\\junk.tmp", "junk");
  // As Wine shows a Unix link: plain attributes, and deleting it deletes the target.
  memory()->MakeFileLink(root() + "purge\\unix.lnk", precious);
  // A Windows symbolic link: a reparse point that can be removed by itself.
  memory()->MakeFileLink(root() + "purge\\windows.lnk", precious, true);
  memory()->MakeFolderLink(root() + "alias", root() + "outside");
  const std::string throughLinks[] = {root() + "purge\\unix.lnk", root() + "alias\\precious.doc"};
  for (const std::string& path : throughLinks) {
    for (const int mode : {Simple, Irrecoverable, RecycleBin}) {
      EXPECT_FALSE(DeleteFileByMode(program(), path, mode, false)) << path << " " << mode;
    }
    EXPECT_EQ(1, OverwriteWithZeros(program(), path)) << path;
  }
  EXPECT_EQ(1, OverwriteWithZeros(program(), root() + "purge\\windows.lnk"));
  EXPECT_EQ("keep me", memory()->FileBytes(precious));

  BeginFolderDeletion(program(), "abort?", 0);
  DeleteFolderTree(program(), root() + "purge", Irrecoverable, true);
  EXPECT_EQ(1, program().folderDeletion.Outcome);
  EXPECT_EQ(1, program().folderDeletion.LinksLeft);
  EXPECT_TRUE(program().folderDeletion.FailedPaths.empty());  // nobody zeroes it afterwards
  EXPECT_FALSE(Exists("purge\\junk.tmp"));
  EXPECT_FALSE(Exists("purge\\windows.lnk"));  // the link alone went
  EXPECT_EQ("keep me", memory()->FileBytes(precious));
  EXPECT_TRUE(memory()->RecycledPaths().empty());

  // A folder reached through a link is not purged either.
  PutFile("outside\\sub\\kept.txt", "kept");
  BeginFolderDeletion(program(), "abort?", 0);
  DeleteFolderTree(program(), root() + "alias\\sub\\", Simple, false);
  EXPECT_EQ(1, program().folderDeletion.Outcome);
  EXPECT_EQ("kept", ReadFile("outside\\sub\\kept.txt"));
}

TEST_F(DeletionTest, AbortQuestionPerSubfolder) {
  if (!memory()) GTEST_SKIP() << "needs the scripted keyboard";
  for (const int answer : {kIdNo, kIdYes}) {
    PutFile("tree\\one\\x.txt", "x");
    PutFile("tree\\two\\y.txt", "y");
    AbortWith(answer);
    memory()->QueueMessageBoxAnswer(answer);
    BeginFolderDeletion(program(), "Stop now?", 0);
    DeleteFolderTree(program(), root() + "tree", Simple, false);
    EXPECT_EQ(answer == kIdYes ? 2 : 0, program().folderDeletion.Outcome);
    EXPECT_EQ(answer == kIdYes, Exists("tree\\one\\x.txt") && Exists("tree\\two\\y.txt"));
    EXPECT_EQ("Stop now?", memory()->ShownMessages().back().text);
  }
}

TEST_F(DeletionTest, AbortDuringTheZeroPassLeavesThePartlyZeroedFile) {
  if (!memory()) GTEST_SKIP() << "needs the scripted keyboard";
  PutFile("big.bin", std::string(3 * kOverwriteBlock, 'x'));
  AbortWith(kIdYes);
  // Deletion tests the key before each block: nothing written, nothing deleted.
  EXPECT_FALSE(DeleteFileByMode(program(), root() + "big.bin", Irrecoverable, true));
  EXPECT_EQ(std::string(3 * kOverwriteBlock, 'x'), ReadFile("big.bin"));
  EXPECT_EQ(StatusReady, program().reporter.GetStatus().State());
  // The single zero pass tests it after each block: one block written.
  EXPECT_EQ(2, OverwriteWithZeros(program(), root() + "big.bin"));
  EXPECT_EQ(std::string(kOverwriteBlock, '\0') + std::string(2 * kOverwriteBlock, 'x'),
            ReadFile("big.bin"));
}

TEST_F(DeletionTest, WriteFailuresKeepTheFile) {
  if (!memory()) GTEST_SKIP() << "needs injected failures";
  PutFile("full.bin", std::string(kOverwriteBlock + 10, 'x'));
  memory()->SetDiskFullAfter(100);
  EXPECT_FALSE(DeleteFileByMode(program(), root() + "full.bin", Irrecoverable, false));
  EXPECT_TRUE(Exists("full.bin"));
  memory()->FailOn(FaultOp::kDeleteFile, root() + "full.bin", kAccessDenied);
  EXPECT_FALSE(DeleteFileByMode(program(), root() + "full.bin", Simple, false));
  memory()->FailOn(FaultOp::kRecycle, "", kAccessDenied);
  EXPECT_FALSE(DeleteFileByMode(program(), root() + "full.bin", RecycleBin, false));
  EXPECT_TRUE(Exists("full.bin"));
}

}  // namespace
}  // namespace nimbra
