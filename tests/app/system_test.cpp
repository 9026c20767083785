// Contracts of the system seam that the portable code relies on, run against both backends.
#include "app/system.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/text.h"
#include "tests/backend.h"

namespace nimbra::test {
namespace {

using SeamRegistryTest = SystemTest;
using SeamFileTest = SystemTest;
using SeamProcessTest = SystemTest;

// One step of a scripted sequence: what it does, the call, and the result code it must give.
struct Step {
  // Printed when the step fails; without it the loop in RunSteps would not show which step it was.
  const char* what;
  // Building the list runs nothing. The call happens only when RunSteps reaches it, so a step sees
  // the effects of the steps before it.
  std::function<int()> run;
  int expected;
};

// Runs the steps in list order and carries on after a failure, so one wrong result can make later
// steps that depend on it fail as well.
void RunSteps(const std::vector<Step>& steps) {
  for (const Step& step : steps) EXPECT_EQ(step.expected, step.run()) << step.what;
}

// Turns a listing into a map by exact name. If ListFolder fails, the failure is recorded and the
// map is built from whatever entries were returned.
std::map<std::string, DirEntry> Listing(System& system, const std::string& folder) {
  std::vector<DirEntry> entries;
  EXPECT_EQ(kOk, system.ListFolder(folder, &entries)) << folder;
  std::map<std::string, DirEntry> byName;
  for (const DirEntry& entry : entries) byName[entry.name] = entry;
  // The map would silently merge repeated names, so the two sizes are compared to reveal them.
  EXPECT_EQ(entries.size(), byName.size()) << "a name listed twice in " << folder;
  return byName;
}

// Gives only the result code. The handle closes on return, so no lock stays behind, but a
// successful kCreateAlways still leaves the file truncated.
int OpenResult(System& system, const std::string& path, FileMode mode) {
  std::unique_ptr<FileHandle> file;
  return system.OpenFile(path, mode, &file);
}

// --- Registry.

TEST_F(SeamRegistryTest, KeysAreCreatedOpenedAndDeletedLeafFirst) {
  // All keys lie below the test's own base key, so nothing else in the registry is touched.
  const std::string base = regBase() + "\\";
  System& s = sys();
  const uint32_t hkcu = regRoot();
  // The order matters: A cannot be deleted while B is below it, so C goes first, then B, then A.
  // Creating a key also creates its missing parents, and creating one that exists succeeds.
  RunSteps({
      {"create with missing parents", [&] { return s.RegCreateKey(hkcu, base + "A\\B\\C"); }, kOk},
      {"create an existing key", [&] { return s.RegCreateKey(hkcu, base + "A\\B"); }, kOk},
      {"open in other letter case", [&] { return s.RegOpenKey(hkcu, base + "a\\b", true); }, kOk},
      {"open for reading", [&] { return s.RegOpenKey(hkcu, base + "A\\B\\C", false); }, kOk},
      {"open a missing key", [&] { return s.RegOpenKey(hkcu, base + "A\\X", false); },
       kFileNotFound},
      {"delete a key with subkeys", [&] { return s.RegDeleteKey(hkcu, base + "A"); },
       kAccessDenied},
      {"the refused key stays", [&] { return s.RegOpenKey(hkcu, base + "A", false); }, kOk},
      {"delete a leaf", [&] { return s.RegDeleteKey(hkcu, base + "A\\B\\C"); }, kOk},
      {"the leaf is gone", [&] { return s.RegOpenKey(hkcu, base + "A\\B\\C", false); },
       kFileNotFound},
      {"delete it again", [&] { return s.RegDeleteKey(hkcu, base + "A\\B\\C"); }, kFileNotFound},
      {"delete the next level", [&] { return s.RegDeleteKey(hkcu, base + "A\\B"); }, kOk},
      {"and the top", [&] { return s.RegDeleteKey(hkcu, base + "A"); }, kOk},
  });
  // The old entry shows that the list is emptied even when the call fails.
  std::vector<std::string> names{"stale"};
  EXPECT_EQ(kFileNotFound, s.RegListSubkeys(hkcu, base + "A", &names));
  EXPECT_TRUE(names.empty());
}

// The keys are created out of order. Sorting ignores letter case; by plain byte values the result
// would be Alpha, GAMMA, alpha2, beta.
TEST_F(SeamRegistryTest, SubkeysEnumerateInNameOrderKeepingTheirCase) {
  for (const char* name : {"beta", "GAMMA", "Alpha", "alpha2"}) {
    ASSERT_EQ(kOk, sys().RegCreateKey(regRoot(), regBase() + "\\" + name));
  }
  std::vector<std::string> names;
  ASSERT_EQ(kOk, sys().RegListSubkeys(regRoot(), regBase(), &names));
  EXPECT_EQ((std::vector<std::string>{"Alpha", "alpha2", "beta", "GAMMA"}), names);
}

TEST_F(SeamRegistryTest, ValuesRoundTripWithTheirTypes) {
  // Data passes through as raw bytes: the number is four bytes with the lowest first, 2A 00 00 00,
  // which is 42. Values holding NUL need an explicit length. The empty name is the key's default
  // value. The text mixes several scripts, so it would not survive a detour through a single-byte
  // code page. Its literal is split before "e" because that letter would otherwise be read as part
  // of the hex escape.
  const std::vector<std::pair<std::string, RegValue>> values = {
      {"", {kRegSz, "the default value"}},
      {"Text",
       {kRegSz,
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x80\x93 \xE2\x98\x83 \xE6\x97\xA5"}},
      {"Empty", {kRegSz, ""}},
      {"Expand", {kRegExpandSz, "%TEMP%\\x"}},
      {"Number", {kRegDword, std::string("\x2A\0\0\0", 4)}},
      {"Bytes", {kRegBinary, std::string("\0\xFF\x10", 3)}},
  };
  for (const auto& [name, value] : values) {
    ASSERT_EQ(kOk, sys().RegSetValue(regRoot(), regBase(), name, value)) << name;
  }
  for (const auto& [name, value] : values) {
    // Starts with a wrong type and wrong data, so a call that succeeds without filling the result
    // is noticed.
    RegValue read{kRegNone, "stale"};
    ASSERT_EQ(kOk, sys().RegQueryValue(regRoot(), regBase(), name, &read)) << name;
    EXPECT_EQ(value.type, read.type) << name;
    EXPECT_EQ(value.data, read.data) << name;
  }
  // Rewriting a value replaces it; names are found whatever their case.
  ASSERT_EQ(kOk, sys().RegSetValue(regRoot(), regBase(), "TEXT", RegValue{kRegSz, "new"}));
  RegValue read;
  ASSERT_EQ(kOk, sys().RegQueryValue(regRoot(), regBase(), "text", &read));
  EXPECT_EQ("new", read.data);
  std::vector<std::string> names;
  ASSERT_EQ(kOk, sys().RegListValues(regRoot(), regBase(), &names));
  // The name keeps the case it was first written with. A multiset ignores the order but would
  // still show a duplicate.
  EXPECT_EQ((std::multiset<std::string>{"", "Text", "Empty", "Expand", "Number", "Bytes"}),
            std::multiset<std::string>(names.begin(), names.end()));
}

TEST_F(SeamRegistryTest, MissingValuesAndKeysGiveFileNotFound) {
  System& s = sys();
  const uint32_t hkcu = regRoot();
  const std::string key = regBase();
  const std::string missingKey = regBase() + "\\Missing";
  RegValue value;
  // Writing a value does not create its key: that gives kFileNotFound, so callers have to create
  // the key first. The last steps delete under a different letter case, V for v, and then check
  // that the value is really gone.
  RunSteps({
      {"query a missing value", [&] { return s.RegQueryValue(hkcu, key, "none", &value); },
       kFileNotFound},
      {"query in a missing key", [&] { return s.RegQueryValue(hkcu, missingKey, "", &value); },
       kFileNotFound},
      {"write into a missing key",
       [&] {
         return s.RegSetValue(hkcu, missingKey, "v", RegValue{kRegSz, "x"});
       },
       kFileNotFound},
      {"delete a missing value", [&] { return s.RegDeleteValue(hkcu, key, "none"); },
       kFileNotFound},
      {"write a value",
       [&] {
         return s.RegSetValue(hkcu, key, "v", RegValue{kRegSz, "x"});
       },
       kOk},
      {"delete it", [&] { return s.RegDeleteValue(hkcu, key, "V"); }, kOk},
      {"it is gone", [&] { return s.RegQueryValue(hkcu, key, "v", &value); }, kFileNotFound},
  });
}

// --- Files and folders.

TEST_F(SeamFileTest, FailuresGiveTheWindowsResultCodes) {
  System& s = sys();
  const std::string r = root();
  PutFile("file.txt", "abc");
  PutFile("readonly.txt", "ro");
  ASSERT_EQ(kOk, s.CreateFolder(r + "folder"));
  PutFile("folder\\inner.txt", "in");
  ASSERT_EQ(kOk, s.CreateFolder(r + "empty"));
  // Set after the content is in place, since a read-only file refuses to be rewritten.
  ASSERT_EQ(kOk, s.SetAttributes(r + "readonly.txt", kAttrReadOnly));
  uint32_t attributes = 0;
  std::vector<DirEntry> entries;
  // For most calls a missing last name gives kFileNotFound, while a missing folder above it gives
  // kPathNotFound; listing a missing folder also gives kPathNotFound. Read-only blocks writing,
  // appending and deleting, but not reading. Replacing works for files only: a file moved onto a
  // folder is refused even with replace set to true. The steps share one set of files, so a
  // refused call that changed something could upset the steps after it.
  RunSteps({
      {"attributes of a missing file", [&] { return s.GetAttributes(r + "missing", &attributes); },
       kFileNotFound},
      {"attributes below a missing folder",
       [&] { return s.GetAttributes(r + "missing\\x", &attributes); }, kPathNotFound},
      {"list a missing folder", [&] { return s.ListFolder(r + "missing", &entries); },
       kPathNotFound},
      {"create an existing folder", [&] { return s.CreateFolder(r + "folder"); }, kAlreadyExists},
      {"create a folder over a file", [&] { return s.CreateFolder(r + "file.txt"); },
       kAlreadyExists},
      {"create below a missing folder", [&] { return s.CreateFolder(r + "missing\\x"); },
       kPathNotFound},
      {"create a name with a wildcard", [&] { return s.CreateFolder(r + "a*b"); }, kInvalidName},
      {"remove a folder that is not empty", [&] { return s.RemoveFolder(r + "folder"); },
       kDirNotEmpty},
      {"remove a missing folder", [&] { return s.RemoveFolder(r + "missing"); }, kFileNotFound},
      {"remove a file as a folder", [&] { return s.RemoveFolder(r + "file.txt"); }, 267},
      {"delete a missing file", [&] { return s.DeleteFile(r + "missing"); }, kFileNotFound},
      {"delete below a missing folder", [&] { return s.DeleteFile(r + "missing\\x"); },
       kPathNotFound},
      {"delete a folder as a file", [&] { return s.DeleteFile(r + "folder"); }, kAccessDenied},
      {"delete a read-only file", [&] { return s.DeleteFile(r + "readonly.txt"); }, kAccessDenied},
      {"read a missing file", [&] { return OpenResult(s, r + "missing", FileMode::kRead); },
       kFileNotFound},
      {"create below a missing folder",
       [&] { return OpenResult(s, r + "missing\\x", FileMode::kCreateAlways); }, kPathNotFound},
      {"open a folder as a file", [&] { return OpenResult(s, r + "folder", FileMode::kRead); },
       kAccessDenied},
      {"read a read-only file", [&] { return OpenResult(s, r + "readonly.txt", FileMode::kRead); },
       kOk},
      {"rewrite a read-only file",
       [&] { return OpenResult(s, r + "readonly.txt", FileMode::kCreateAlways); }, kAccessDenied},
      {"update a read-only file",
       [&] { return OpenResult(s, r + "readonly.txt", FileMode::kOpenExisting); }, kAccessDenied},
      {"append to a read-only file",
       [&] { return OpenResult(s, r + "readonly.txt", FileMode::kAppend); }, kAccessDenied},
      {"move a missing file", [&] { return s.MoveFile(r + "missing", r + "x", false); },
       kFileNotFound},
      {"move into a missing folder",
       [&] { return s.MoveFile(r + "file.txt", r + "missing\\x", false); }, kPathNotFound},
      {"move onto a file without replace",
       [&] { return s.MoveFile(r + "file.txt", r + "folder\\inner.txt", false); }, kAlreadyExists},
      {"move a file onto a folder", [&] { return s.MoveFile(r + "file.txt", r + "folder", true); },
       kAccessDenied},
      {"move a folder onto a folder", [&] { return s.MoveFile(r + "empty", r + "folder", false); },
       kAlreadyExists},
  });
  // None of the refused operations changed anything.
  EXPECT_EQ("abc", ReadFile("file.txt"));
  EXPECT_EQ("in", ReadFile("folder\\inner.txt"));
  EXPECT_EQ("ro", ReadFile("readonly.txt"));
  // The folder whose move was refused must still be in its old place.
  EXPECT_EQ(kOk, s.GetAttributes(r + "empty", &attributes));
}

TEST_F(SeamFileTest, ListingsShowDotsEntriesSizesAndCase) {
  // The literal is split because "e" is a hex digit and would extend the escape before it.
  const std::string umlautName =
      "Gr\xC3\xBC\xC3\x9F"
      "e.TXT";
  PutFile(umlautName, "12345");
  ASSERT_EQ(kOk, sys().CreateFolder(root() + "Sub"));
  // A folder may be given with or without its trailing backslash, and both forms must list the
  // same entries.
  for (const std::string& folder : {root(), root().substr(0, root().size() - 1)}) {
    const std::map<std::string, DirEntry> listed = Listing(sys(), folder);
    // The four entries are the file, Sub, and the two dot entries.
    ASSERT_EQ(4u, listed.size()) << folder;
    EXPECT_TRUE(listed.at(".").attributes & kAttrDirectory);
    EXPECT_TRUE(listed.at("..").attributes & kAttrDirectory);
    EXPECT_TRUE(listed.at("Sub").attributes & kAttrDirectory);
    EXPECT_FALSE(listed.at(umlautName).attributes & kAttrDirectory);
    EXPECT_EQ(5u, listed.at(umlautName).size);
  }
  // Names are found whatever their letter case.
  uint32_t attributes = 0;
  EXPECT_EQ(kOk, sys().GetAttributes(root() + "gr\xC3\xBC\xC3\x9F"
                                              "e.txt",
                                     &attributes));
  // Ignoring case has to work beyond ASCII: here the capital C3 9C must find the small C3 BC.
  EXPECT_EQ("12345", ReadFile("GR\xC3\x9C\xC3\x9F"
                              "E.txt"));
  // Opens Sub under another letter case. An empty folder still lists its two dot entries.
  EXPECT_EQ((std::set<std::string>{".", ".."}), [&] {
    std::set<std::string> names;
    for (const auto& [name, entry] : Listing(sys(), root() + "sub")) names.insert(name);
    return names;
  }());
}

TEST_F(SeamFileTest, FileModesOpenCreateTruncateAndAppend) {
  struct Case {
    FileMode mode;
    bool exists;
    int expected;
    const char* bytesAfterWritingXY;
  };
  const Case cases[] = {
      {FileMode::kCreateAlways, true, kOk, "XY"},
      {FileMode::kCreateAlways, false, kOk, "XY"},
      {FileMode::kOpenExisting, true, kOk, "XYllo"},
      {FileMode::kOpenExisting, false, kFileNotFound, ""},
      {FileMode::kAppend, true, kOk, "helloXY"},
      {FileMode::kAppend, false, kOk, "XY"},
      {FileMode::kRead, false, kFileNotFound, ""},
      {FileMode::kCreateNew, false, kOk, "XY"},
      // A name taken meanwhile is refused, and what holds it is left alone.
      {FileMode::kCreateNew, true, kFileExists, "hello"},
  };
  int index = 0;
  for (const Case& c : cases) {
    const std::string name = "mode" + std::to_string(index++);
    if (c.exists) PutFile(name, "hello");
    std::unique_ptr<FileHandle> file;
    ASSERT_EQ(c.expected, sys().OpenFile(root() + name, c.mode, &file)) << name;
    if (c.expected != kOk) {
      EXPECT_EQ(nullptr, file);
      uint32_t attributes = 0;
      if (c.exists) {
        EXPECT_EQ(c.bytesAfterWritingXY, ReadFile(name)) << name;
      } else {
        EXPECT_EQ(kFileNotFound, sys().GetAttributes(root() + name, &attributes)) << name;
      }
      continue;
    }
    EXPECT_EQ(kOk, file->Write("XY", 2)) << name;
    file.reset();
    EXPECT_EQ(c.bytesAfterWritingXY, ReadFile(name)) << name;
  }
}

TEST_F(SeamFileTest, HandlesSeekReadCutAndRefuseTheWrongDirection) {
  PutFile("data", "0123456789");
  std::unique_ptr<FileHandle> file;
  ASSERT_EQ(kOk, sys().OpenFile(root() + "data", FileMode::kOpenExisting, &file));
  char buffer[8] = {};
  size_t got = 0;
  ASSERT_EQ(kOk, file->Seek(3));
  ASSERT_EQ(kOk, file->Read(buffer, 4, &got));
  EXPECT_EQ("3456", std::string(buffer, got));
  EXPECT_EQ(7u, file->Position());
  ASSERT_EQ(kOk, file->Seek(5));
  ASSERT_EQ(kOk, file->SetEnd());
  uint64_t size = 0;
  EXPECT_EQ(kOk, file->Size(&size));
  EXPECT_EQ(5u, size);
  ASSERT_EQ(kOk, file->Read(buffer, 8, &got));
  EXPECT_EQ(0u, got);
  ASSERT_EQ(kOk, file->Seek(7));  // writing past the end fills the gap with zeros
  ASSERT_EQ(kOk, file->Write("x", 1));
  EXPECT_EQ(kOk, file->Flush());
  file.reset();
  EXPECT_EQ(std::string("01234\0\0x", 8), ReadFile("data"));

  ASSERT_EQ(kOk, sys().OpenFile(root() + "data", FileMode::kRead, &file));
  EXPECT_EQ(kAccessDenied, file->Write("x", 1));
  EXPECT_EQ(kOk, file->Flush());
  ASSERT_EQ(kOk, sys().OpenFile(root() + "data", FileMode::kAppend, &file));
  EXPECT_EQ(kAccessDenied, file->Read(buffer, 1, &got));
}

TEST_F(SeamFileTest, OpenFilesShareReadingButNotWritingOrDeleting) {
  PutFile("open.txt", "abc");
  PutFile("other.txt", "other");
  const std::string path = root() + "open.txt";
  std::unique_ptr<FileHandle> writer;
  // While this handle is open, others may read the file, but may not write, delete or rename it.
  ASSERT_EQ(kOk, sys().OpenFile(path, FileMode::kAppend, &writer));
  std::unique_ptr<FileHandle> reader;
  EXPECT_EQ(kOk, sys().OpenFile(path, FileMode::kRead, &reader));
  EXPECT_EQ(kSharingViolation, OpenResult(sys(), path, FileMode::kOpenExisting));
  EXPECT_EQ(kSharingViolation, sys().DeleteFile(path));
  EXPECT_EQ(kSharingViolation, sys().MoveFile(path, root() + "moved.txt", false));
  // An open file gives a different code as the target of a replacing move than as its source:
  // kAccessDenied here, kSharingViolation above.
  EXPECT_EQ(kAccessDenied, sys().MoveFile(root() + "other.txt", path, true));
  writer.reset();
  EXPECT_EQ(kOk, OpenResult(sys(), path, FileMode::kCreateAlways));  // beside the reader
  // Closed before the delete below. The writer opened through OpenResult has already closed
  // itself.
  reader.reset();
  EXPECT_EQ(kOk, sys().DeleteFile(path));
}

// One handle tells what it opened, writes it, gives it another name and deletes it; a folder
// opened to be emptied can be listed meanwhile and is deleted through its handle once empty.
TEST_F(SeamFileTest, ARemovalHandleChecksWritesRenamesAndDeletesWhatItOpened) {
  const std::string folder = root() + "dir";
  PutFile("dir\\entry.txt", "abcdef");
  PutFile("dir\\sub\\inner.txt", "x");
  ASSERT_EQ(kOk, sys().SetAttributes(folder + "\\entry.txt", kAttrReadOnly));
  std::unique_ptr<RemovalHandle> file;
  ASSERT_EQ(kOk, sys().OpenForRemoval(folder + "\\entry.txt", false, &file));
  uint32_t attributes = 0;
  uint32_t links = 0;
  ASSERT_EQ(kOk, file->Facts(&attributes, &links));
  EXPECT_EQ(kAttrReadOnly, attributes & (kAttrReadOnly | kAttrDirectory));
  EXPECT_EQ(1u, links);
  std::vector<std::string> streams{"stale"};
  EXPECT_EQ(kOk, file->ListStreams(&streams));
  EXPECT_TRUE(streams.empty());  // the main stream is not listed
  EXPECT_EQ(kOk, file->SetAttributes(kAttrNormal));
  {
    std::unique_ptr<FileHandle> contents;
    ASSERT_EQ(kOk, file->OpenStream("", &contents));
    uint64_t size = 0;
    EXPECT_EQ(kOk, contents->Size(&size));
    EXPECT_EQ(6u, size);
    EXPECT_EQ(kOk, contents->Write("\0\0\0", 3));
    char back[6] = {};
    size_t got = 0;
    EXPECT_EQ(kOk, contents->Seek(0));
    EXPECT_EQ(kOk, contents->Read(back, sizeof back, &got));
    EXPECT_EQ(std::string("\0\0\0def", 6), std::string(back, got));
  }
  EXPECT_EQ(kOk, file->Rename("q7x2z.txt"));
  std::string reached;
  ASSERT_EQ(kOk, file->FinalPath(&reached));
  EXPECT_EQ(LowerCase(folder + "\\q7x2z.txt"), LowerCase(reached));
  EXPECT_EQ(kOk, file->Delete());
  file.reset();
  uint32_t gone = 0;
  EXPECT_EQ(kFileNotFound, sys().GetAttributes(folder + "\\entry.txt", &gone));
  EXPECT_EQ(kFileNotFound, sys().GetAttributes(folder + "\\q7x2z.txt", &gone));

  std::unique_ptr<RemovalHandle> held;
  ASSERT_EQ(kOk, sys().OpenForRemoval(folder, true, &held));
  std::vector<DirEntry> entries;
  EXPECT_EQ(kOk, sys().ListFolder(folder, &entries));  // listed while its handle is held
  EXPECT_EQ(3u, entries.size());                       // ".", ".." and sub
  EXPECT_EQ(kDirNotEmpty, held->Delete());
  std::unique_ptr<RemovalHandle> inner;
  ASSERT_EQ(kOk, sys().OpenForRemoval(folder + "\\sub\\inner.txt", false, &inner));
  EXPECT_EQ(kOk, inner->Delete());
  inner.reset();
  ASSERT_EQ(kOk, sys().OpenForRemoval(folder + "\\sub", true, &inner));
  EXPECT_EQ(kOk, inner->Delete());
  inner.reset();
  EXPECT_EQ(kOk, held->Delete());
  held.reset();
  EXPECT_EQ(kFileNotFound, sys().GetAttributes(folder, &gone));
  EXPECT_EQ(kFileNotFound, sys().OpenForRemoval(folder, false, &held));
}

// The listing through a folder's removal handle gives what the listing by its path gives, also
// for a folder whose entries take more than one read.
TEST_F(SeamFileTest, AFolderOpenedToBeEmptiedListsWhatItsPathLists) {
  const std::string folder = root() + "listed";
  PutFile("listed\\Data.bin", "12345");
  PutFile("listed\\sub\\inner.txt", "x");
  constexpr int kMany = 1000;
  for (int i = 0; i < kMany; ++i) {
    PutFile("listed\\a name long enough to fill a read sooner " + std::to_string(i), "");
  }
  ASSERT_EQ(kOk, sys().SetAttributes(folder + "\\Data.bin", kAttrHidden));
  std::vector<DirEntry> byPath;
  ASSERT_EQ(kOk, sys().ListFolder(folder, &byPath));
  std::unique_ptr<RemovalHandle> held;
  ASSERT_EQ(kOk, sys().OpenForRemoval(folder, true, &held));
  std::vector<DirEntry> throughHandle{DirEntry{"stale"}};
  ASSERT_EQ(kOk, held->List(&throughHandle));
  ASSERT_EQ(byPath.size(), throughHandle.size());
  for (size_t i = 0; i < byPath.size(); ++i) {
    SCOPED_TRACE(byPath[i].name);
    EXPECT_EQ(byPath[i].name, throughHandle[i].name);
    EXPECT_EQ(byPath[i].attributes, throughHandle[i].attributes);
    EXPECT_EQ(byPath[i].size, throughHandle[i].size);
    EXPECT_EQ(byPath[i].writeTime, throughHandle[i].writeTime);
  }
  EXPECT_EQ(4u + kMany, byPath.size());  // ".", "..", Data.bin, sub and the many
}

TEST_F(SeamFileTest, MoveRenamesReplacesAndCarriesFolders) {
  PutFile("a.txt", "A");
  PutFile("b.txt", "B");
  const std::string r = root();
  ASSERT_EQ(kOk, sys().CreateFolder(r + "tree"));
  ASSERT_EQ(kOk, sys().CreateFolder(r + "tree\\deep"));
  PutFile("tree\\deep\\leaf.txt", "leaf");
  ASSERT_EQ(kOk, sys().MoveFile(r + "a.txt", r + "renamed.txt", false));
  EXPECT_EQ("A", ReadFile("renamed.txt"));
  // With replace set, the target's content B is lost and the source name disappears.
  ASSERT_EQ(kOk, sys().MoveFile(r + "renamed.txt", r + "b.txt", true));
  EXPECT_EQ("A", ReadFile("b.txt"));
  // A single move carries the whole folder, including the file two levels down.
  ASSERT_EQ(kOk, sys().MoveFile(r + "tree", r + "moved", false));
  EXPECT_EQ("leaf", ReadFile("moved\\deep\\leaf.txt"));
  uint32_t attributes = 0;
  // Checks the old names, so that a move which only copied would be noticed.
  for (const char* gone : {"a.txt", "renamed.txt", "tree"}) {
    EXPECT_EQ(kFileNotFound, sys().GetAttributes(r + gone, &attributes)) << gone;
  }
}

TEST_F(SeamFileTest, AttributesAreKeptAndTheFolderBitStays) {
  PutFile("file", "x");
  ASSERT_EQ(kOk, sys().CreateFolder(root() + "folder"));
  // Limits the comparison to these three bits, because the system may set others of its own
  // accord.
  constexpr uint32_t kSeen = kAttrReadOnly | kAttrHidden | kAttrDirectory;
  struct Case {
    const char* name;
    uint32_t set;
    uint32_t expected;
  };
  // The rows run in order on the same two items. Setting attributes replaces the old ones: the
  // second row drops the read-only bit given by the first. The folder bit cannot be removed; even
  // kAttrNormal leaves kAttrDirectory in place.
  const Case cases[] = {
      {"file", kAttrReadOnly | kAttrHidden, kAttrReadOnly | kAttrHidden},
      {"file", kAttrHidden, kAttrHidden},
      {"file", kAttrNormal, 0},
      {"folder", kAttrHidden, kAttrHidden | kAttrDirectory},
      {"folder", kAttrNormal, kAttrDirectory},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(kOk, sys().SetAttributes(root() + c.name, c.set)) << c.name << " " << c.set;
    uint32_t attributes = 0;
    ASSERT_EQ(kOk, sys().GetAttributes(root() + c.name, &attributes));
    EXPECT_EQ(c.expected, attributes & kSeen) << c.name << " " << c.set;
  }
  EXPECT_EQ(kFileNotFound, sys().SetAttributes(root() + "missing", kAttrNormal));
}

TEST_F(SeamFileTest, WriteTimesRoundTripAndShowInListings) {
  PutFile("dated", "x");
  // Windows counts file times in steps of 100 ns from the start of 1601, so this is 12,720,000,000
  // seconds, or about 403 years, after that.
  constexpr uint64_t kWritten = 127200000000000000ull;  // in 2004
  // Only the write time is given. The creation time reads back as non-zero below, so a 0 passed
  // here is not stored as a time.
  ASSERT_EQ(kOk, sys().SetFileTimes(root() + "dated", 0, 0, kWritten));
  uint64_t created = 0;
  uint64_t accessed = 0;
  uint64_t written = 0;
  ASSERT_EQ(kOk, sys().GetFileTimes(root() + "dated", &created, &accessed, &written));
  EXPECT_EQ(kWritten, written);
  EXPECT_NE(0u, created);
  // The listing has to report the same write time as GetFileTimes, without rounding.
  EXPECT_EQ(kWritten, Listing(sys(), root()).at("dated").writeTime);
  EXPECT_EQ(kFileNotFound, sys().SetFileTimes(root() + "missing", 0, 0, kWritten));
}

TEST_F(SeamFileTest, DrivesAndSystemFolders) {
  const std::vector<std::string> drives = sys().LogicalDrives();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ("C:\\", drives.front());
  EXPECT_EQ(kDriveFixed, sys().DriveTypeOf("C:\\"));
  const std::set<std::string> present(drives.begin(), drives.end());
  // Looks for an unused drive letter from Y down to D and tests only the first one found. If all
  // of them are in use, nothing is checked.
  for (char letter = 'Y'; letter > 'C'; --letter) {
    const std::string unused = std::string(1, letter) + ":\\";
    if (present.count(unused) == 0) {
      EXPECT_EQ(kDriveNoRootDir, sys().DriveTypeOf(unused)) << unused;
      break;
    }
  }
  EXPECT_EQ(0u, Listing(sys(), "C:\\").count("."));  // drive roots have no dot entries

  const std::string windows = sys().WindowsFolder();
  const std::string system = sys().SystemFolder();
  const std::string temp = sys().TempFolder();
  ASSERT_FALSE(windows.empty());
  // The Windows folder comes without a trailing backslash and the temp folder with one, so callers
  // must join paths accordingly.
  EXPECT_NE('\\', windows.back());
  // Comparing with the added backslash shows that the system folder lies inside the Windows folder
  // and does not merely start with the same letters.
  EXPECT_EQ(windows + "\\", system.substr(0, windows.size() + 1));
  EXPECT_EQ('\\', temp.back());
  for (const std::string& folder : {windows, system, temp}) {
    uint32_t attributes = 0;
    ASSERT_EQ(kOk, sys().GetAttributes(folder, &attributes)) << folder;
    EXPECT_TRUE(attributes & kAttrDirectory) << folder;
  }
}

// Recycling under Wine puts the files into the host's trash folder, so the real backend runs
// this only when asked to (with XDG_DATA_HOME pointing at a scratch folder).
TEST_F(SeamFileTest, RecycledItemsLeaveTheTree) {
  // The in-memory backend always runs this test; the real one skips it unless the variable is set.
  if (real() && std::getenv("NIMBRA_TEST_RECYCLE_BIN") == nullptr) {
    GTEST_SKIP() << "set NIMBRA_TEST_RECYCLE_BIN=1 to use the real Recycle Bin";
  }
  PutFile("bin.txt", "x");
  ASSERT_EQ(kOk, sys().CreateFolder(root() + "binned"));
  PutFile("binned\\inner.txt", "y");
  uint32_t attributes = 0;
  for (const char* name : {"bin.txt", "binned"}) {
    // A folder is recycled together with its contents, without being emptied first.
    EXPECT_EQ(kOk, sys().RecycleFile(root() + name)) << name;
    EXPECT_EQ(kFileNotFound, sys().GetAttributes(root() + name, &attributes)) << name;
  }
  EXPECT_EQ(kFileNotFound, sys().RecycleFile(root() + "missing"));
}

// --- Process, environment and texts.

TEST_F(SeamProcessTest, EnvironmentNamesIgnoreCase) {
  std::string upper;
  std::string lower;
  ASSERT_TRUE(sys().GetEnvironment("TEMP", &upper));
  ASSERT_TRUE(sys().GetEnvironment("temp", &lower));
  EXPECT_FALSE(upper.empty());
  EXPECT_EQ(upper, lower);
  // A missing variable is reported through the return value, so callers can tell it from an empty
  // one.
  EXPECT_FALSE(sys().GetEnvironment("NIMBRA_SURELY_UNSET_VARIABLE", &upper));
}

TEST_F(SeamProcessTest, SingleInstanceNameIsClaimedOnce) {
  // Kernel object names take no backslash: it separates namespaces.
  const std::string name = "Nimbra.Test.Instance." + ReplaceAll(regBase(), "\\", ".");
  EXPECT_EQ(System::InstanceClaim::kClaimed, sys().ClaimSingleInstance(name));
  // The first claim stays in force after the call returns, so even the same process is refused a
  // second time.
  EXPECT_EQ(System::InstanceClaim::kAnotherRuns, sys().ClaimSingleInstance(name));
}

TEST_F(SeamProcessTest, SingleInstanceNameTheSystemRefusesIsNoOtherInstance) {
  // A name in a namespace that does not exist cannot be created at all; that is no running copy.
  const std::string name = "Nimbra.Test.Refused." + ReplaceAll(regBase(), "\\", ".");
  // The part before the backslash names a namespace that does not exist. Trying twice shows that a
  // failed claim is not remembered as a running copy.
  EXPECT_EQ(System::InstanceClaim::kFailed, sys().ClaimSingleInstance("No.Such.Space\\" + name));
  EXPECT_EQ(System::InstanceClaim::kFailed, sys().ClaimSingleInstance("No.Such.Space\\" + name));
  // Local is a namespace Windows provides, so the same name can be claimed there.
  EXPECT_EQ(System::InstanceClaim::kClaimed, sys().ClaimSingleInstance("Local\\" + name));
}

TEST_F(SeamProcessTest, RunAndWaitStartsACommand) {
  // The command does nothing and ends at once. Only the start is checked here, not the exit code.
  const ProcessResult run = sys().RunAndWait("cmd.exe /c exit 0", "", 0xFFFFFFFF, 0, 0x20);
  EXPECT_TRUE(run.started);
  EXPECT_NE(0u, run.processId);
  EXPECT_NE(0u, run.threadId);
}

TEST_F(SeamProcessTest, SleepAdvancesTheTickCount) {
  const uint32_t before = sys().TickCount();
  sys().Sleep(100);
  // The unsigned difference stays right when the counter wraps: from 0xFFFFFFF0 to 0x54 is 100.
  // The limit is below the 100 ms asked for because a coarse counter may show less.
  EXPECT_GE(sys().TickCount() - before, 60u);  // Wine's tick count moves in steps of ~16 ms
}

TEST_F(SeamProcessTest, TextServices) {
  const std::string cafe = "Caf\xC3\xA9";
  // Text inside the program is UTF-8: the two bytes C3 A9 correspond to the single ANSI byte E9,
  // and the conversion works in both directions.
  EXPECT_EQ("Caf\xE9", sys().ToAnsi(cafe));
  EXPECT_EQ(cafe, sys().FromAnsi("Caf\xE9"));
  EXPECT_EQ("", sys().ToAnsi(""));

  const std::string described = sys().ErrorDescription(kFileNotFound);
  // Stops here if the text is empty, because calling back() on an empty string is undefined.
  ASSERT_FALSE(described.empty());
  // Windows ends its messages with a line break, which has to be removed so that the text can be
  // placed within a line.
  EXPECT_NE('\n', described.back());
  EXPECT_NE('\r', described.back());
  // A code without a system message still gives a usable text that contains its number.
  EXPECT_EQ("Unknown error 99999", sys().ErrorDescription(99999));

  std::set<std::string> months;
  // Month names depend on the system's language, so the test asks only for twelve different names,
  // none of them empty.
  for (int month = 1; month <= 12; ++month) months.insert(sys().MonthName(month));
  EXPECT_EQ(12u, months.size());
  EXPECT_EQ(0u, months.count(""));
  // Month numbers start at 1; 13 is out of range and gives an empty text instead of an error.
  EXPECT_EQ("", sys().MonthName(13));
}

TEST_F(SeamProcessTest, ScreenHasPixelsAndTwips) {
  // The real sizes depend on the machine, so only their sign is checked. A zero would break any
  // code that divides by twips per pixel.
  const ScreenInfo screen = sys().Screen();
  EXPECT_GT(screen.widthPixels, 0);
  EXPECT_GT(screen.heightPixels, 0);
  EXPECT_GT(screen.twipsPerPixelX, 0);
  EXPECT_GT(screen.twipsPerPixelY, 0);
}

// --- Drives, vanishing files and scheduled tasks.

TEST_F(SeamFileTest, AVanishingFileIsGoneOnceItsHandleCloses) {
  const std::string path = root() + "fill.tmp";
  std::unique_ptr<FileHandle> file;
  ASSERT_EQ(kOk, sys().CreateVanishingFile(path, &file));
  ASSERT_EQ(kOk, file->Write("zeros", 5));
  EXPECT_EQ(kOk, file->Flush());
  uint32_t attributes = 0;
  EXPECT_EQ(kOk, sys().GetAttributes(path, &attributes));
  // The name is taken while the file lives: a second wipe finds it so.
  std::unique_ptr<FileHandle> second;
  EXPECT_EQ(kFileExists, sys().CreateVanishingFile(path, &second));
  file.reset();
  EXPECT_NE(kOk, sys().GetAttributes(path, &attributes));
  PutFile("kept.txt", "x");
  EXPECT_EQ(kFileExists, sys().CreateVanishingFile(root() + "kept.txt", &second));

  uint64_t freeBytes = 0;
  uint64_t totalBytes = 0;
  EXPECT_EQ(kOk, sys().DriveSpace("C:\\", &freeBytes, &totalBytes));
  EXPECT_GT(freeBytes, 0u);
  EXPECT_GE(totalBytes, freeBytes);
  std::string fileSystem;
  EXPECT_EQ(kOk, sys().DriveFileSystem("C:", &fileSystem));
  EXPECT_FALSE(fileSystem.empty());
  EXPECT_NE(kOk, sys().DriveSpace("Q:\\", &freeBytes, &totalBytes));
}

TEST_F(SeamProcessTest, AScheduledTaskIsRegisteredReadBackAndDeleted) {
  const std::string name = "Nimbra seam test " + std::to_string(std::rand());
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><Task version=\"1.2\" "
      "xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\"><Triggers><LogonTrigger>"
      "<Enabled>true</Enabled></LogonTrigger></Triggers><Principals><Principal id=\"Author\">"
      "<LogonType>InteractiveToken</LogonType><RunLevel>LeastPrivilege</RunLevel></Principal>"
      "</Principals><Settings><Enabled>true</Enabled></Settings><Actions Context=\"Author\">"
      "<Exec><Command>C:\\nimbra.exe</Command><Arguments>/wash /autoclose</Arguments></Exec>"
      "</Actions></Task>";
  int registered = sys().RegisterScheduledTask(name, xml);
  if (registered != kOk && real()) {
    // A fresh Wine prefix does not start the Task Scheduler's service by itself.
    sys().RunAndWait("\"" + sys().SystemFolder() + "\\net.exe\" start schedule", "", 60000, 0, 0x20);
    registered = sys().RegisterScheduledTask(name, xml);
  }
  if (registered != kOk) GTEST_SKIP() << "the Task Scheduler refuses tasks here: " << registered;
  std::string back;
  ASSERT_EQ(kOk, sys().ScheduledTaskXml(name, &back));
  std::string gone;
  EXPECT_EQ(kOk, sys().DeleteScheduledTask(name));
  EXPECT_EQ(kFileNotFound, sys().ScheduledTaskXml(name, &gone));
  EXPECT_EQ(kFileNotFound, sys().DeleteScheduledTask(name));
  // Wine 8 keeps a definition's settings but drops its triggers and the program it runs.
  if (real() && back.find("<Exec/>") != std::string::npos) {
    GTEST_SKIP() << "this Task Scheduler drops the action of a definition";
  }
  EXPECT_NE(back.find("/wash /autoclose"), std::string::npos) << back;
  EXPECT_NE(back.find("nimbra.exe"), std::string::npos) << back;
}

}  // namespace
}  // namespace nimbra::test
