// The recording layer over each backend: changes are recorded and not made, and later reads
// through the layer answer as if they had been.
#include "app/preview_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

// Compares two views of the same files and registry keys: the one through a PreviewSystem and the
// one of the system beneath it. The tests first prepare state directly in sys(), then build the
// layer over it and make their changes through the layer. They read back through both, expecting
// the layer to show the changes and sys() to show the prepared state. Several also check the
// recorded changes, where order and count matter because refused calls must leave no record.
class PreviewSystemTest : public test::SystemTest {
 protected:
  // The listing's status is not passed on, so a test that expects a listing to fail calls
  // ListFolder itself. Names are sorted to make the expected lists independent of the order in
  // which a backend returns entries.
  std::vector<std::string> Names(System& system, const std::string& folder) {
    std::vector<DirEntry> entries;
    system.ListFolder(folder, &entries);
    std::vector<std::string> names;
    for (const DirEntry& entry : entries) {
      if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Any status other than kOk counts as absent, so this does not tell a missing path from one that
  // cannot be queried.
  bool Exists(System& system, const std::string& path) {
    uint32_t attributes = 0;
    return system.GetAttributes(path, &attributes) == kOk;
  }
  // Keeps the order of recording, so one comparison checks the number, kinds and sequence of the
  // changes.
  std::vector<ChangeKind> Kinds(const PreviewSystem& preview) {
    std::vector<ChangeKind> kinds;
    for (const RecordedChange& change : preview.Changes()) kinds.push_back(change.kind);
    return kinds;
  }
};

TEST_F(PreviewSystemTest, RemovedFilesAndFoldersAreGoneOnlyThroughTheLayer) {
  PutFile("t\\a.txt", "aaaa");
  PutFile("t\\sub\\b.txt", "bb");
  PutFile("t\\c.txt", "c");
  const std::string t = root() + "t\\";
  PreviewSystem preview(sys());
  // The layer asks this callback who a change belongs to; the owner check on the first record
  // below shows that the answer is stored with it.
  preview.SetOwnerSource([] { return ChangeOwner{"Group", "Item"}; });

  EXPECT_EQ(kOk, preview.DeleteFile(t + "a.txt"));
  // Refused because b.txt is still in the folder; the same call succeeds once that file is deleted
  // through the layer, although it remains on the system.
  EXPECT_EQ(kDirNotEmpty, preview.RemoveFolder(t + "sub"));
  EXPECT_EQ(kOk, preview.DeleteFile(t + "sub\\b.txt"));
  EXPECT_EQ(kOk, preview.RemoveFolder(t + "sub"));
  EXPECT_EQ(kFileNotFound, preview.DeleteFile(t + "a.txt"));

  EXPECT_EQ(std::vector<std::string>{"c.txt"}, Names(preview, t));
  EXPECT_FALSE(Exists(preview, t + "a.txt"));
  EXPECT_FALSE(Exists(preview, t + "sub\\b.txt"));
  std::unique_ptr<FileHandle> file;
  EXPECT_NE(kOk, preview.OpenFile(t + "a.txt", FileMode::kRead, &file));
  std::vector<DirEntry> entries;
  EXPECT_NE(kOk, preview.ListFolder(t + "sub", &entries));

  EXPECT_EQ((std::vector<std::string>{"a.txt", "c.txt", "sub"}), Names(sys(), t));
  EXPECT_EQ("bb", ReadFile("t\\sub\\b.txt"));
  // Five calls leave three records: the early removal of sub and the second deletion of a.txt
  // failed and are not among them.
  EXPECT_EQ((std::vector<ChangeKind>{ChangeKind::kDeleteFile, ChangeKind::kDeleteFile,
                                     ChangeKind::kRemoveFolder}),
            Kinds(preview));
  const RecordedChange& first = preview.Changes()[0];
  // The size is that of the deleted file, four bytes for "aaaa".
  EXPECT_EQ(4u, first.size);
  EXPECT_EQ("Item", first.owner.item);
  uint64_t created = 0, accessed = 0, written = 0;
  // The file still exists underneath, so its real write time can be read and must equal the
  // recorded one, which is therefore not the time of the deletion.
  ASSERT_EQ(kOk, sys().GetFileTimes(t + "a.txt", &created, &accessed, &written));
  EXPECT_EQ(written, first.writeTime);
}

// A folder deletion lists a folder, removes its entries and then the folder: the listing it took
// tells the layer whether the folder is empty, and whatever the layer added counts as well.
TEST_F(PreviewSystemTest, AWalkedFolderIsEmptyOnlyWhenAllItsListedAndAddedEntriesAreGone) {
  PutFile("w\\sub\\a.txt", "a");
  PutFile("w\\sub\\b.txt", "b");
  const std::string sub = root() + "w\\sub";
  PreviewSystem preview(sys());
  std::vector<DirEntry> entries;
  // This listing has to come before the deletions, as it gives the layer both names, a.txt and
  // b.txt, to account for.
  ASSERT_EQ(kOk, preview.ListFolder(sub, &entries));

  EXPECT_EQ(kOk, preview.DeleteFile(sub + "\\a.txt"));
  EXPECT_EQ(kDirNotEmpty, preview.RemoveFolder(sub));
  EXPECT_EQ(kOk, preview.DeleteFile(sub + "\\b.txt"));
  std::unique_ptr<FileHandle> file;
  ASSERT_EQ(kOk, preview.OpenFile(sub + "\\made.txt", FileMode::kCreateAlways, &file));
  file.reset();
  // Both listed files are gone by now, so only made.txt, which exists in the layer alone, keeps
  // the folder from being empty.
  EXPECT_EQ(kDirNotEmpty, preview.RemoveFolder(sub));
  EXPECT_EQ(kOk, preview.DeleteFile(sub + "\\made.txt"));
  EXPECT_EQ(kOk, preview.RemoveFolder(sub));
  EXPECT_FALSE(Exists(preview, sub));
  EXPECT_EQ((std::vector<std::string>{"a.txt", "b.txt"}), Names(sys(), sub));
}

TEST_F(PreviewSystemTest, AZeroPassAndAttributesAreSeenThroughTheLayerOnly) {
  PutFile("z\\f.bin", "secret");
  const std::string path = root() + "z\\f.bin";
  // Set on the system before the layer exists, so the refusal below shows that the layer honours
  // attributes it did not record itself.
  ASSERT_EQ(kOk, sys().SetAttributes(path, kAttrReadOnly));
  PreviewSystem preview(sys());
  std::unique_ptr<FileHandle> file;
  EXPECT_EQ(kAccessDenied, preview.OpenFile(path, FileMode::kOpenExisting, &file));
  // Clears the read-only attribute in the layer alone, which is enough for the next open to
  // succeed.
  ASSERT_EQ(kOk, preview.SetAttributes(path, kAttrNormal));
  ASSERT_EQ(kOk, preview.OpenFile(path, FileMode::kOpenExisting, &file));
  uint64_t size = 0;
  EXPECT_EQ(kOk, file->Size(&size));
  EXPECT_EQ(6u, size);
  // Six zero bytes cover the whole of "secret", so the write replaces all the content and is
  // marked as a zero pass.
  const std::string zeros(6, '\0');
  ASSERT_EQ(kOk, file->Write(zeros.data(), zeros.size()));
  file.reset();

  std::string bytes;
  ASSERT_EQ(kOk, ReadWholeFile(preview, path, &bytes));
  EXPECT_EQ(zeros, bytes);
  EXPECT_EQ("secret", ReadFile("z\\f.bin"));
  uint32_t attributes = 0;
  ASSERT_EQ(kOk, sys().GetAttributes(path, &attributes));
  EXPECT_TRUE(attributes & kAttrReadOnly);
  // The two records are the attribute change and the write; the denied open added none.
  ASSERT_EQ(2u, preview.Changes().size());
  EXPECT_EQ(ChangeKind::kWriteFile, preview.Changes()[1].kind);
  EXPECT_TRUE(preview.Changes()[1].zeroPass);
  // Windows refuses to delete a read-only file, so the attribute is also taken off the underlying
  // file before the test ends.
  sys().SetAttributes(path, kAttrNormal);
}

TEST_F(PreviewSystemTest, RegistryChangesAreSeenThroughTheLayerOnly) {
  const std::string key = regBase() + "\\K";
  ASSERT_EQ(kOk, sys().RegCreateKey(regRoot(), key + "\\sub"));
  ASSERT_EQ(kOk, sys().RegSetValue(regRoot(), key, "v1", RegValue{kRegSz, "one"}));
  ASSERT_EQ(kOk, sys().RegSetValue(regRoot(), key, "v2", RegValue{kRegSz, "two"}));
  PreviewSystem preview(sys());

  EXPECT_EQ(kOk, preview.RegDeleteValue(regRoot(), key, "v1"));
  EXPECT_EQ(kFileNotFound, preview.RegDeleteValue(regRoot(), key, "v1"));
  EXPECT_EQ(kOk, preview.RegSetValue(regRoot(), key, "v3", RegValue{kRegSz, "three"}));
  std::vector<std::string> names;
  // The same vector serves several listings below, so each call must replace its contents: v2 and
  // v3 may not linger when the subkeys are listed later.
  ASSERT_EQ(kOk, preview.RegListValues(regRoot(), key, &names));
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"v2", "v3"}), names);
  RegValue value;
  EXPECT_EQ(kFileNotFound, preview.RegQueryValue(regRoot(), key, "v1", &value));

  EXPECT_NE(kOk, preview.RegDeleteKey(regRoot(), key));  // it still has a subkey
  EXPECT_EQ(kOk, preview.RegDeleteKey(regRoot(), key + "\\sub"));
  // The key still holds v2 and v3 here; values do not block a deletion, only subkeys do.
  EXPECT_EQ(kOk, preview.RegDeleteKey(regRoot(), key));
  EXPECT_EQ(kFileNotFound, preview.RegOpenKey(regRoot(), key, false));
  // Creates the missing levels too: the deleted key itself, then new, then deeper. Only new is a
  // direct subkey, so the listing returns that one name.
  EXPECT_EQ(kOk, preview.RegCreateKey(regRoot(), key + "\\new\\deeper"));
  ASSERT_EQ(kOk, preview.RegListSubkeys(regRoot(), key, &names));
  EXPECT_EQ(std::vector<std::string>{"new"}, names);
  ASSERT_EQ(kOk, preview.RegListValues(regRoot(), key, &names));
  EXPECT_TRUE(names.empty());  // a key made again holds none of the old values

  ASSERT_EQ(kOk, sys().RegQueryValue(regRoot(), key, "v1", &value));
  EXPECT_EQ("one", value.data);
  EXPECT_EQ(kOk, sys().RegOpenKey(regRoot(), key + "\\sub", false));
  EXPECT_NE(kOk, sys().RegOpenKey(regRoot(), key + "\\new", false));
}

TEST_F(PreviewSystemTest, WhatTheSystemWouldRefuseIsRefusedAndNotRecorded) {
  // Locks and protection are set through memory(), which is null on other backends.
  if (!memory()) GTEST_SKIP() << "locks and protected keys of the substitute";
  PutFile("l\\busy.txt", "busy");
  memory()->LockFile(root() + "l\\busy.txt");
  const std::string key = regBase() + "\\P";
  ASSERT_EQ(kOk, sys().RegCreateKey(regRoot(), key));
  ASSERT_EQ(kOk, sys().RegSetValue(regRoot(), key, "v", RegValue{kRegSz, "x"}));
  // Protection comes after the key and its value are in place, so the refusals below concern
  // things that do exist.
  memory()->ProtectKey(regRoot(), key);
  PreviewSystem preview(sys());
  std::unique_ptr<FileHandle> file;
  EXPECT_EQ(kSharingViolation, preview.DeleteFile(root() + "l\\busy.txt"));
  EXPECT_EQ(kSharingViolation,
            preview.OpenFile(root() + "l\\busy.txt", FileMode::kOpenExisting, &file));
  EXPECT_EQ(kAccessDenied, preview.RegDeleteValue(regRoot(), key, "v"));
  EXPECT_EQ(kAccessDenied, preview.RegDeleteKey(regRoot(), key));
  // Four refused calls, two on the file and two on the key, must leave the record empty.
  EXPECT_TRUE(preview.Changes().empty());
}

}  // namespace
}  // namespace nimbra
