// The deletion modes, the folder-tree deletion and the single zero pass, on both backends.
#include "protect/deletion.h"

#include <gtest/gtest.h>

#include <map>

#include "app/file_search.h"
#include "app/program.h"
#include "tests/backend.h"
#include "tests/counting_system.h"

namespace nimbra {
namespace {

// These tests delete files and folder trees and check what is gone, what stays and what the
// program counted. The fixture gives each test a program on the current backend. Tests that need
// links, held keys or injected failures run only where memory() is available and skip otherwise. A
// folder deletion is always started by BeginFolderDeletion, then run by DeleteFolderTree, and its
// result is read from the program's folderDeletion state, which the next start resets. The
// constant is the virtual key code of F12, used as the abort key.
constexpr int kF12 = 123;

class DeletionTest : public test::SystemTest {
 protected:
  void SetUp() override {
    // The base class goes first, so that the system is ready when the program is built on it.
    SystemTest::SetUp();
    program_ = std::make_unique<Program>(sys());
  }
  Program& program() { return *program_; }
  // Asks for the attributes of the entry, so it works for files, folders and links alike.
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
    // Each file gets its own name, so one that wrongly stayed behind cannot disturb the next case.
    EXPECT_TRUE(DeleteFileByMode(program(), root() + name, c.mode, false)) << c.mode;
    EXPECT_FALSE(Exists(name)) << c.mode;
  }
  EXPECT_FALSE(DeleteFileByMode(program(), root() + "missing.txt", Irrecoverable, false));
  if (memory()) {
    // Two files are in the bin although only one case asked for it: mode 5 is none of the named
    // modes and is treated as recycling.
    ASSERT_EQ(2u, memory()->RecycledPaths().size());
    EXPECT_EQ(root() + "f3.txt", memory()->RecycledPaths()[0]);
  }
}

TEST_F(DeletionTest, ZeroPassKeepsTheLengthAndZeroesEveryByte) {
  // Covers no block at all, a single byte, one byte less than a block, exactly one block, and two
  // blocks with a rest of 5 bytes.
  const size_t lengths[] = {0, 1, kOverwriteBlock - 1, kOverwriteBlock, 2 * kOverwriteBlock + 5};
  for (const size_t length : lengths) {
    PutFile("z.bin", std::string(length, '\xAB'));
    // The pass has to get past the read-only attribute before it can write.
    sys().SetAttributes(root() + "z.bin", kAttrReadOnly);
    ASSERT_EQ(0, OverwriteWithZeros(program(), root() + "z.bin")) << length;
    EXPECT_EQ(std::string(length, '\0'), ReadFile("z.bin")) << length;
  }
  // The result is 0 for a finished pass and 1 for a file that cannot be overwritten; the abort
  // test below shows 2 for a stopped one.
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
  // A folder cannot go while something is left in it, so one stuck file holds back every folder
  // above it, three in all. The folder named other empties completely and is removed.
  EXPECT_EQ(3, state.FailedFolders);  // deeper, sub and top itself
  EXPECT_EQ((std::vector<std::string>{root() + "top\\sub\\deeper\\stuck.txt"}), state.FailedPaths);
  EXPECT_TRUE(Exists("top\\sub\\deeper\\stuck.txt"));
  for (const char* gone : {"top\\a.txt", "top\\sub\\b.txt", "top\\other"}) {
    EXPECT_FALSE(Exists(gone)) << gone;
  }
  // Closing the handle frees the file. The second run starts with cleared counts and must finish
  // what the first could not.
  holder.reset();
  BeginFolderDeletion(program(), "abort?", 0);
  // The path ends in a forward slash here, which has to be accepted like a path without one.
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
  // The tree can only disappear if the link inside it was removed, while the file behind the link
  // must still be readable.
  EXPECT_FALSE(Exists("purge"));
  EXPECT_EQ("keep me", ReadFile("outside\\precious.doc"));

  // A folder handed over as a link is neither entered nor removed.
  memory()->MakeFolderLink(root() + "alias", root() + "outside");
  BeginFolderDeletion(program(), "abort?", 0);
  DeleteFolderTree(program(), root() + "alias", Simple, false);
  // Refusing the folder counts as a failure, so the caller learns that nothing was purged.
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
  // In the first path the file itself is the link; in the second the file is ordinary but one of
  // its parent folders is a link.
  const std::string throughLinks[] = {root() + "purge\\unix.lnk", root() + "alias\\precious.doc"};
  for (const std::string& path : throughLinks) {
    for (const int mode : {Simple, Irrecoverable, RecycleBin}) {
      EXPECT_FALSE(DeleteFileByMode(program(), path, mode, false)) << path << " " << mode;
    }
    EXPECT_EQ(1, OverwriteWithZeros(program(), path)) << path;
  }
  // This link could be removed by itself, but overwriting would still reach the target, so the
  // pass refuses it as well.
  EXPECT_EQ(1, OverwriteWithZeros(program(), root() + "purge\\windows.lnk"));
  EXPECT_EQ("keep me", memory()->FileBytes(precious));

  BeginFolderDeletion(program(), "abort?", 0);
  DeleteFolderTree(program(), root() + "purge", Irrecoverable, true);
  EXPECT_EQ(1, program().folderDeletion.Outcome);
  // Only unix.lnk is left, because deleting it would delete its target. It is counted here and
  // makes the outcome 1.
  EXPECT_EQ(1, program().folderDeletion.LinksLeft);
  EXPECT_TRUE(program().folderDeletion.FailedPaths.empty());  // nobody zeroes it afterwards
  EXPECT_FALSE(Exists("purge\\junk.tmp"));
  EXPECT_FALSE(Exists("purge\\windows.lnk"));  // the link alone went
  EXPECT_EQ("keep me", memory()->FileBytes(precious));
  // None of the refused attempts fell back on the recycle bin.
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
    // Together with the answer queued by AbortWith this makes two, one for each subfolder.
    memory()->QueueMessageBoxAnswer(answer);
    BeginFolderDeletion(program(), "Stop now?", 0);
    DeleteFolderTree(program(), root() + "tree", Simple, false);
    // Answering No lets the deletion run to its end with outcome 0; answering Yes stops it with
    // outcome 2 and both files still there.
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
  // An aborted deletion must also put the program's status back to ready.
  EXPECT_EQ(StatusReady, program().reporter.GetStatus().State());
  // The single zero pass tests it after each block: one block written.
  EXPECT_EQ(2, OverwriteWithZeros(program(), root() + "big.bin"));
  // The first block is zero and the other two are untouched, so the file keeps its full length of
  // three blocks.
  EXPECT_EQ(std::string(kOverwriteBlock, '\0') + std::string(2 * kOverwriteBlock, 'x'),
            ReadFile("big.bin"));
}

TEST_F(DeletionTest, WriteFailuresKeepTheFile) {
  if (!memory()) GTEST_SKIP() << "needs injected failures";
  PutFile("full.bin", std::string(kOverwriteBlock + 10, 'x'));
  // The disk fills up after 100 bytes, long before the first block is written, so the overwriting
  // fails and the file must not be deleted half done.
  memory()->SetDiskFullAfter(100);
  EXPECT_FALSE(DeleteFileByMode(program(), root() + "full.bin", Irrecoverable, false));
  EXPECT_TRUE(Exists("full.bin"));
  // Simple deletion and recycling are each made to fail at their own system call, and both must
  // report false and leave the file in place.
  memory()->FailOn(FaultOp::kDeleteFile, root() + "full.bin", kAccessDenied);
  EXPECT_FALSE(DeleteFileByMode(program(), root() + "full.bin", Simple, false));
  memory()->FailOn(FaultOp::kRecycle, "", kAccessDenied);
  EXPECT_FALSE(DeleteFileByMode(program(), root() + "full.bin", RecycleBin, false));
  EXPECT_TRUE(Exists("full.bin"));
}

TEST_F(DeletionTest, AFileWithOtherNamesIsNeverZeroedOnlyTheNameGoes) {
  if (!memory()) GTEST_SKIP() << "hard links are built by the Wine end-to-end scenario";
  const std::string document = root() + "docs\\report.doc";
  PutFile("docs\\report.doc", "the only copy");
  const auto secondName = [&](const std::string& relative) {
    memory()->MakeHardLink(root() + relative, document);
    return root() + relative;
  };
  const std::string byMode = secondName("purge\\by-mode.doc");
  EXPECT_TRUE(DeleteFileByMode(program(), byMode, Irrecoverable, false));
  EXPECT_EQ(FileRemoval::kOtherNames,
            RemoveFile(program(), secondName("purge\\again.doc"), Irrecoverable));
  EXPECT_EQ(1, OverwriteWithZeros(program(), secondName("docs\\zero.doc")));
  EXPECT_TRUE(Exists("docs\\zero.doc"));  // the single pass leaves a name it may not zero

  const std::string inTree = secondName("purge\\sub\\tree.doc");
  BeginFolderDeletion(program(), "abort?", 0);
  DeleteFolderTree(program(), root() + "purge", Irrecoverable, false);
  const FolderDeletionState& state = program().folderDeletion;
  EXPECT_EQ(0, state.Outcome);
  EXPECT_EQ((std::vector<std::string>{inTree}), state.OtherNamesRemoved);
  EXPECT_FALSE(Exists("purge"));
  EXPECT_EQ("the only copy", ReadFile("docs\\report.doc"));
}

TEST_F(DeletionTest, TheZeroPassReachesEveryStreamAndTheNameIsChangedBeforeTheDelete) {
  if (!memory()) GTEST_SKIP() << "named streams and the names deleted under are the substitute's";
  PutFile("dir\\letter.txt", "visible");
  memory()->PutStream(root() + "dir\\letter.txt", ":hidden", "secret notes");
  ASSERT_TRUE(DeleteFileByMode(program(), root() + "dir\\letter.txt", Irrecoverable, false));
  ASSERT_EQ(1u, memory()->DeletedNames().size());
  const std::string deletedAs = memory()->DeletedNames()[0];
  EXPECT_EQ(root() + "dir\\", deletedAs.substr(0, deletedAs.rfind('\\') + 1));
  EXPECT_EQ(std::string("letter.txt").size(), deletedAs.size() - deletedAs.rfind('\\') - 1);
  EXPECT_NE(root() + "dir\\letter.txt", deletedAs);

  // A delete that fails leaves the zeroed streams under the file's own name and attributes.
  PutFile("dir\\kept.txt", "visible");
  memory()->PutStream(root() + "dir\\kept.txt", ":hidden", "secret notes");
  sys().SetAttributes(root() + "dir\\kept.txt", kAttrHidden | kAttrSystem);
  memory()->FailOn(FaultOp::kDeleteFile, root() + "dir\\kept.txt", kAccessDenied);
  EXPECT_FALSE(DeleteFileByMode(program(), root() + "dir\\kept.txt", Irrecoverable, false));
  EXPECT_EQ(std::string(12, '\0'), memory()->StreamBytes(root() + "dir\\kept.txt", ":hidden"));
  uint32_t attributes = 0;
  ASSERT_EQ(kOk, sys().GetAttributes(root() + "dir\\kept.txt", &attributes));
  EXPECT_EQ(kAttrHidden | kAttrSystem, attributes & (kAttrHidden | kAttrSystem));
}

TEST_F(DeletionTest, FilesThatCannotBeOverwrittenInPlaceAreDeletedAndNamed) {
  if (!memory()) GTEST_SKIP() << "compressed, sparse and encrypted files are the substitute's";
  const uint32_t kinds[] = {0x800, 0x200, 0x4000};
  for (const uint32_t kind : kinds) {
    const std::string path = root() + "purge\\" + std::to_string(kind) + ".bin";
    memory()->PutFile(path, "data", kAttrArchive | kind);
  }
  BeginFolderDeletion(program(), "abort?", 0);
  DeleteFolderTree(program(), root() + "purge", Irrecoverable, false);
  EXPECT_EQ(0, program().folderDeletion.Outcome);
  EXPECT_EQ(3u, program().folderDeletion.NotOverwritten.size());
  EXPECT_FALSE(Exists("purge"));
}

TEST_F(DeletionTest, AFailedLengthQueryDeletesNothing) {
  if (!memory()) GTEST_SKIP() << "needs injected failures";
  PutFile("sized.bin", "still here");
  memory()->FailOn(FaultOp::kFileSize, root() + "sized.bin", kAccessDenied);
  EXPECT_FALSE(DeleteFileByMode(program(), root() + "sized.bin", Irrecoverable, false));
  EXPECT_EQ(1, OverwriteWithZeros(program(), root() + "sized.bin"));
  EXPECT_EQ("still here", memory()->FileBytes(root() + "sized.bin"));
}

// Each entry of a tree is opened once and checked, listed, written and deleted through that one
// handle: no path is looked up again between the check and the delete.
TEST(DeletionCallsTest, TreeDeletionOpensEachEntryOnceAndDeletesThroughIt) {
  CountingSystem system;
  Program program(system);
  for (const int mode : {Simple, Irrecoverable}) {
    SCOPED_TRACE(mode);
    for (const char* file : {"a", "b", "sub\\c", "sub\\d", "sub\\deeper\\e"}) {
      system.PutFile(std::string("C:\\tree\\") + file, "x");
    }
    system.calls.clear();
    BeginFolderDeletion(program, "abort?", 0);
    DeleteFolderTree(program, "C:\\tree", mode, false);
    EXPECT_EQ(0, program.folderDeletion.Outcome);
    EXPECT_FALSE(system.Exists("C:\\tree"));
    EXPECT_EQ(5 + 3, system.calls["OpenForRemoval"]);
    for (const char* byPath :
         {"FinalPath", "GetAttributes", "ListFolder", "OpenFile", "DeleteFile", "RemoveFolder"}) {
      EXPECT_EQ(0, system.calls[byPath]) << byPath;
    }
    EXPECT_EQ(1, system.calls["LongPath"]);  // the top folder's, which its final path must match
  }
}

}  // namespace
}  // namespace nimbra
