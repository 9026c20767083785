// What only the in-memory substitute offers: injected failures, locks, protected keys, links, the
// Recycle Bin record, scripted input and dialogs, and the NT behaviour that Wine does not copy.
#include "app/memory_system.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/text.h"
#include "tests/backend.h"

namespace nimbra::test {
namespace {

using MemoryFaultTest = MemoryTest;
using MemoryTreeTest = MemoryTest;
using MemoryRegistryTest = MemoryTest;
using MemoryMachineTest = MemoryTest;

// Tests set up the in-memory system through its scripting calls, such as injected failures, locks,
// links, key presses and queued answers, and then check the codes and state that its ordinary
// calls give back. Apart from the failure table, which makes a fresh system per row, the tests
// work on the one system that sys() returns, so their steps build on each other and the order
// matters. OpenResult keeps only the code of an open: its handle is released on return, before the
// caller's next step.
int OpenResult(System& system, const std::string& path, FileMode mode) {
  std::unique_ptr<FileHandle> file;
  return system.OpenFile(path, mode, &file);
}

// The code from ListFolder is dropped, so a failed listing shows only as missing names. The names
// keep the order of the listing and include the dot entries, so expected lists must do the same.
std::vector<std::string> Names(System& system, const std::string& folder) {
  std::vector<DirEntry> entries;
  system.ListFolder(folder, &entries);
  std::vector<std::string> names;
  for (const DirEntry& entry : entries) names.push_back(entry.name);
  return names;
}

// --- Injected failures.

TEST_F(MemoryFaultTest, EachOperationFailsOnItsPathOnlyUntilCleared) {
  using Run = std::function<int(MemorySystem&, const std::string&)>;
  struct Case {
    FaultOp op;
    const char* entry;  // below the prepared folder; nullptr for the prepared registry key
    Run run;
  };
  const RegValue text{kRegSz, "x"};
  const Case cases[] = {
      {FaultOp::kOpenRead, "file",
       [](auto& s, auto& p) { return OpenResult(s, p, FileMode::kRead); }},
      {FaultOp::kOpenWrite, "file",
       [](auto& s, auto& p) { return OpenResult(s, p, FileMode::kAppend); }},
      {FaultOp::kFileSize, "file",
       [](auto& s, auto& p) {
         std::unique_ptr<FileHandle> file;
         uint64_t size = 0;
         const int opened = s.OpenFile(p, FileMode::kRead, &file);
         return opened != kOk ? opened : file->Size(&size);
       }},
      {FaultOp::kDeleteFile, "file", [](auto& s, auto& p) { return s.DeleteFile(p); }},
      {FaultOp::kMove, "file", [](auto& s, auto& p) { return s.MoveFile(p, p + "2", false); }},
      {FaultOp::kSetAttributes, "file", [](auto& s, auto& p) { return s.SetAttributes(p, 0); }},
      {FaultOp::kRecycle, "file", [](auto& s, auto& p) { return s.RecycleFile(p); }},
      {FaultOp::kRemoveFolder, "dir", [](auto& s, auto& p) { return s.RemoveFolder(p); }},
      {FaultOp::kCreateFolder, "new", [](auto& s, auto& p) { return s.CreateFolder(p); }},
      {FaultOp::kRegCreateKey, nullptr,
       [](auto& s, auto& p) { return s.RegCreateKey(kHkeyCurrentUser, p); }},
      {FaultOp::kRegOpenKey, nullptr,
       [](auto& s, auto& p) { return s.RegOpenKey(kHkeyCurrentUser, p, true); }},
      {FaultOp::kRegSetValue, nullptr,
       [&](auto& s, auto& p) { return s.RegSetValue(kHkeyCurrentUser, p, "v", text); }},
      {FaultOp::kRegDeleteValue, nullptr,
       [](auto& s, auto& p) { return s.RegDeleteValue(kHkeyCurrentUser, p, "v"); }},
      {FaultOp::kRegDeleteKey, nullptr,
       [](auto& s, auto& p) { return s.RegDeleteKey(kHkeyCurrentUser, p); }},
  };
  for (const Case& c : cases) {
    MemorySystem s;
    const auto prepare = [&](const std::string& name) {
      s.PutFile("C:\\" + name + "\\file", "bytes");
      s.MakeFolders("C:\\" + name + "\\dir");
      s.RegCreateKey(kHkeyCurrentUser, "Software\\" + name);
      s.RegSetValue(kHkeyCurrentUser, "Software\\" + name, "v", text);
    };
    const auto path = [&](const std::string& name) {
      return c.entry ? "C:\\" + name + "\\" + c.entry : "Software\\" + name;
    };
    const int op = static_cast<int>(c.op);
    prepare("One");
    prepare("Two");
    s.FailOn(c.op, UpperCase(path("One")), 1234);
    EXPECT_EQ(1234, c.run(s, path("One"))) << "operation " << op;
    EXPECT_EQ(kOk, c.run(s, path("Two"))) << "operation " << op;
    s.ClearFailures();
    EXPECT_EQ(kOk, c.run(s, path("One"))) << "operation " << op << " after clearing";
  }
}

TEST_F(MemoryFaultTest, AnEmptyPathFailsEveryPath) {
  sys().FailOn(FaultOp::kDeleteFile, "", kAccessDenied);
  sys().PutFile("C:\\a", "");
  EXPECT_EQ(kAccessDenied, sys().DeleteFile("C:\\a"));
  // The injected code comes before the check for existence: a missing file reports access denied
  // here, not file not found.
  EXPECT_EQ(kAccessDenied, sys().DeleteFile("C:\\missing"));
  EXPECT_TRUE(sys().Exists("C:\\a"));
}

TEST_F(MemoryFaultTest, DiskFullRefusesTheWriteThatCrossesTheLimit) {
  sys().SetDiskFullAfter(10);
  std::unique_ptr<FileHandle> file;
  ASSERT_EQ(kOk, sys().OpenFile("C:\\full.bin", FileMode::kCreateAlways, &file));
  EXPECT_EQ(kOk, file->Write("123456", 6));
  EXPECT_EQ(kDiskFull, file->Write("78901", 5));
  uint64_t size = 0;
  EXPECT_EQ(kOk, file->Size(&size));
  EXPECT_EQ(6u, size);
  EXPECT_EQ(kOk, file->Write("7890", 4));  // exactly up to the limit
  EXPECT_EQ(kDiskFull, file->Write("x", 1));
  file.reset();
  EXPECT_EQ("1234567890", sys().FileBytes("C:\\full.bin"));
}

TEST_F(MemoryFaultTest, LockedFilesRefuseOpenDeleteMoveAndRecycle) {
  const std::string path = "C:\\busy\\locked.txt";
  sys().PutFile(path, "data");
  // The lock is set in other letter case than the path used below and must still hold.
  sys().LockFile("c:\\BUSY\\locked.txt");
  EXPECT_EQ(kSharingViolation, OpenResult(sys(), path, FileMode::kRead));
  EXPECT_EQ(kSharingViolation, OpenResult(sys(), path, FileMode::kCreateAlways));
  EXPECT_EQ(kSharingViolation, sys().DeleteFile(path));
  EXPECT_EQ(kSharingViolation, sys().MoveFile(path, "C:\\busy\\other.txt", false));
  EXPECT_EQ(kSharingViolation, sys().RecycleFile(path));
  // Its folder cannot go either, as on NT.
  EXPECT_EQ(kSharingViolation, sys().RecycleFile("C:\\busy"));
  // Moving the folder reports access denied, where moving the locked file itself reports a sharing
  // violation. Code that handles locks has to expect both.
  EXPECT_EQ(kAccessDenied, sys().MoveFile("C:\\busy", "C:\\elsewhere", false));
  // A lock does not stop attributes from being read. The bytes prove that the refused
  // kCreateAlways did not empty the file first.
  uint32_t attributes = 0;
  EXPECT_EQ(kOk, sys().GetAttributes(path, &attributes));
  EXPECT_EQ("data", sys().FileBytes(path));
  sys().UnlockFile(path);
  EXPECT_EQ(kOk, sys().DeleteFile(path));
}

// --- Registry.

TEST_F(MemoryRegistryTest, ProtectedKeyCanBeReadButNotChanged) {
  const uint32_t hkcu = kHkeyCurrentUser;
  // The subkey and the value have to exist before ProtectKey, since both calls are refused
  // afterwards.
  sys().RegCreateKey(hkcu, "Software\\Locked\\Child");
  sys().RegSetValue(hkcu, "Software\\Locked", "v", RegValue{kRegSz, "x"});
  sys().ProtectKey(hkcu, "software\\LOCKED");
  MemorySystem& s = sys();
  RegValue value;
  std::vector<std::string> names;
  struct Case {
    const char* what;
    std::function<int()> run;
    int expected;
  };
  // The rows run in order on the same key. The subkey is deleted just before the key itself, so
  // the last refusal comes from the protection and not from a remaining subkey. Protection covers
  // the key alone: Child can still be deleted.
  const Case cases[] = {
      {"open for reading", [&] { return s.RegOpenKey(hkcu, "Software\\Locked", false); }, kOk},
      {"query", [&] { return s.RegQueryValue(hkcu, "Software\\Locked", "v", &value); }, kOk},
      {"list", [&] { return s.RegListSubkeys(hkcu, "Software\\Locked", &names); }, kOk},
      {"open with full access", [&] { return s.RegOpenKey(hkcu, "Software\\Locked", true); },
       kAccessDenied},
      {"create it again", [&] { return s.RegCreateKey(hkcu, "Software\\Locked"); }, kAccessDenied},
      {"create a subkey", [&] { return s.RegCreateKey(hkcu, "Software\\Locked\\New"); },
       kAccessDenied},
      {"write a value",
       [&] {
         return s.RegSetValue(hkcu, "Software\\Locked", "v", RegValue{kRegSz, "y"});
       },
       kAccessDenied},
      {"delete a value", [&] { return s.RegDeleteValue(hkcu, "Software\\Locked", "v"); },
       kAccessDenied},
      {"delete its subkey", [&] { return s.RegDeleteKey(hkcu, "Software\\Locked\\Child"); }, kOk},
      {"delete it", [&] { return s.RegDeleteKey(hkcu, "Software\\Locked"); }, kAccessDenied},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.run()) << c.what;
  // Filled by the query row, which runs before the refused write.
  EXPECT_EQ("x", value.data);
}

// NT keeps values in the order they were made (Wine sorts them).
TEST_F(MemoryRegistryTest, ValuesEnumerateInCreationOrder) {
  sys().RegCreateKey(kHkeyCurrentUser, "Software\\Order");
  // The empty name stands for the key's unnamed default value, which takes its place in the order
  // like the others.
  for (const char* name : {"zeta", "", "Alpha", "mid"}) {
    sys().RegSetValue(kHkeyCurrentUser, "Software\\Order", name, RegValue{kRegSz, name});
  }
  // ZETA finds the existing zeta whatever the letter case. Overwriting keeps both its position and
  // its first spelling, so the list still holds four names.
  sys().RegSetValue(kHkeyCurrentUser, "Software\\Order", "ZETA", RegValue{kRegSz, "again"});
  std::vector<std::string> names;
  ASSERT_EQ(kOk, sys().RegListValues(kHkeyCurrentUser, "Software\\Order", &names));
  EXPECT_EQ((std::vector<std::string>{"zeta", "", "Alpha", "mid"}), names);
}

TEST_F(MemoryRegistryTest, UnknownRootIsAnInvalidHandle) {
  EXPECT_EQ(kInvalidHandle, sys().RegCreateKey(0x12345678u, "Software"));
  EXPECT_EQ(kInvalidHandle, sys().RegOpenKey(kNoRoot, "Software", false));
  // An empty subkey path points at the root key itself, which cannot be deleted.
  EXPECT_EQ(kAccessDenied, sys().RegDeleteKey(kHkeyCurrentUser, ""));
}

// --- Drive tree.

TEST_F(MemoryTreeTest, FolderLinksAreListedEnteredAndRemovedWithoutTheirTarget) {
  sys().PutFile("C:\\target\\inside.txt", "kept");
  sys().MakeFolderLink("C:\\links\\link", "C:\\target");
  std::vector<DirEntry> entries;
  ASSERT_EQ(kOk, sys().ListFolder("C:\\links", &entries));
  // The dot entries come first, so the link is the third entry, at index 2.
  ASSERT_EQ(3u, entries.size());
  EXPECT_EQ("link", entries[2].name);
  EXPECT_EQ(kAttrDirectory | kAttrReparsePoint, entries[2].attributes);

  EXPECT_EQ((std::vector<std::string>{".", "..", "inside.txt"}), Names(sys(), "C:\\links\\link"));
  EXPECT_EQ("kept", sys().FileBytes("C:\\links\\link\\inside.txt"));
  // A folder made through the link lands in the target and has to outlive the link.
  ASSERT_EQ(kOk, sys().CreateFolder("C:\\links\\link\\made"));
  EXPECT_TRUE(sys().Exists("C:\\target\\made"));

  // The link counts as a folder, so DeleteFile refuses it. RemoveFolder takes away the link alone
  // and succeeds although the target is not empty.
  EXPECT_EQ(kAccessDenied, sys().DeleteFile("C:\\links\\link"));
  EXPECT_EQ(kOk, sys().RemoveFolder("C:\\links\\link"));
  EXPECT_FALSE(sys().Exists("C:\\links\\link"));
  EXPECT_EQ("kept", sys().FileBytes("C:\\target\\inside.txt"));
  EXPECT_TRUE(sys().Exists("C:\\target\\made"));
}

TEST_F(MemoryTreeTest, RecycleBinRecordsOriginalPaths) {
  sys().PutFile("C:\\docs\\a.txt", "a", kAttrReadOnly);
  sys().PutFile("C:\\docs\\sub\\b.txt", "b");
  ASSERT_EQ(kOk, sys().RecycleFile("C:\\docs\\a.txt"));
  // The trailing backslash is not part of the recorded path, and the folder gives one record, with
  // none for b.txt inside it.
  ASSERT_EQ(kOk, sys().RecycleFile("C:\\docs\\sub\\"));
  EXPECT_EQ((std::vector<std::string>{"C:\\docs\\a.txt", "C:\\docs\\sub"}), sys().RecycledPaths());
  EXPECT_EQ((std::vector<std::string>{".", ".."}), Names(sys(), "C:\\docs"));
}

TEST_F(MemoryTreeTest, DrivesAreListedInLetterOrderWithTheirTypes) {
  sys().AddDrive("E:\\", kDriveCdRom);
  sys().AddDrive("a:\\", kDriveRemovable);
  EXPECT_EQ((std::vector<std::string>{"A:\\", "C:\\", "E:\\"}), sys().LogicalDrives());
  EXPECT_EQ(kDriveRemovable, sys().DriveTypeOf("A:\\"));
  EXPECT_EQ(kDriveCdRom, sys().DriveTypeOf("e:"));
  EXPECT_EQ(kDriveNoRootDir, sys().DriveTypeOf("Q:\\"));
  // The root of a drive has no dot entries, unlike a folder below it.
  EXPECT_TRUE(Names(sys(), "E:\\").empty());
  sys().MakeFolders("E:\\disc");
  uint32_t attributes = 0;
  // A missing drive makes the whole path unknown, so the code is path not found and not file not
  // found.
  EXPECT_EQ(kPathNotFound, sys().GetAttributes("Q:\\x", &attributes));
  // Folders do not move between drives; files do.
  EXPECT_EQ(17, sys().MoveFile("E:\\disc", "C:\\disc", false));
  sys().PutFile("E:\\f", "f");
  EXPECT_EQ(kOk, sys().MoveFile("E:\\f", "C:\\f", false));
  EXPECT_EQ("f", sys().FileBytes("C:\\f"));
}

// Windows NT behaviour that Wine does not reproduce, so only the substitute checks it.
TEST_F(MemoryTreeTest, NtRulesForHiddenReadOnlyAndLetterCase) {
  sys().PutFile("C:\\d\\hidden", "h", kAttrHidden);
  sys().PutFile("C:\\d\\system", "s", kAttrSystem);
  sys().PutFile("C:\\d\\readonly", "r", kAttrReadOnly);
  sys().PutFile("C:\\d\\new", "n");
  sys().PutFile("C:\\d\\plain", "p", 0);
  // Recreating a hidden or system file is refused, but opening the same hidden file to append is
  // allowed.
  EXPECT_EQ(kAccessDenied, OpenResult(sys(), "C:\\d\\hidden", FileMode::kCreateAlways));
  EXPECT_EQ(kAccessDenied, OpenResult(sys(), "C:\\d\\system", FileMode::kCreateAlways));
  EXPECT_EQ(kOk, OpenResult(sys(), "C:\\d\\hidden", FileMode::kAppend));
  // Read-only protects a file from being replaced, even with the last argument true, but not from
  // being renamed, as the next move shows.
  EXPECT_EQ(kAccessDenied, sys().MoveFile("C:\\d\\new", "C:\\d\\readonly", true));
  EXPECT_EQ(kOk, sys().MoveFile("C:\\d\\readonly", "C:\\d\\renamed", false));
  // A new spelling of the same name is a rename and not a clash with an existing file, although
  // replacing is off.
  EXPECT_EQ(kOk, sys().MoveFile("C:\\d\\new", "C:\\d\\NEW", false));
  // A folder cannot be moved into itself.
  EXPECT_EQ(kInvalidParameter, sys().MoveFile("C:\\d", "C:\\d\\inside", false));
  uint32_t attributes = 0;
  ASSERT_EQ(kOk, sys().GetAttributes("C:\\d\\plain", &attributes));
  // The file was made with attributes 0. Windows reports "normal" when no other attribute is set,
  // so 0 is never what a reader gets back here.
  EXPECT_EQ(kAttrNormal, attributes);
  // Names are sorted without regard to letter case, which puts NEW between hidden and plain. In a
  // bytewise order it would come before hidden.
  EXPECT_EQ((std::vector<std::string>{".", "..", "hidden", "NEW", "plain", "renamed", "system"}),
            Names(sys(), "C:\\d"));
}

TEST_F(MemoryTreeTest, SetUpHelpersAndTheClockShapeTheTree) {
  // The clock must be set before the file is made, as the write time checked below is taken from
  // it.
  sys().SetNow(LocalTime{1970, 1, 1, 0, 0, 1, 0});
  // The explicit length keeps the leading NUL; a plain C string would end there and give an empty
  // file.
  sys().PutFile("C:\\x\\y\\file.bin", std::string("\0\1", 2));
  EXPECT_EQ(std::string("\0\1", 2), sys().FileBytes("c:\\X\\Y\\FILE.BIN"));
  // A folder yields an empty text, just as an empty file would, so existence is checked
  // separately.
  EXPECT_EQ("", sys().FileBytes("C:\\x\\y"));
  EXPECT_TRUE(sys().Exists("C:\\x\\y"));
  std::vector<DirEntry> entries;
  ASSERT_EQ(kOk, sys().ListFolder("C:\\x\\y", &entries));
  // FILETIME of 1970-01-01 00:00:01; each change of the tree takes its own tick after it.
  EXPECT_EQ(116444736010000000ull / 10000, entries.back().writeTime / 10000);
  sys().SetFileWriteTime("C:\\x\\y\\file.bin", 42);
  ASSERT_EQ(kOk, sys().ListFolder("C:\\x\\y", &entries));
  EXPECT_EQ(42u, entries.back().writeTime);
}

// --- The simulated machine.

TEST_F(MemoryMachineTest, TempFolderFollowsTheEnvironment) {
  std::string tmp;
  std::string temp;
  ASSERT_TRUE(sys().GetEnvironment("TMP", &tmp));
  ASSERT_TRUE(sys().GetEnvironment("TEMP", &temp));
  EXPECT_EQ(tmp, temp);
  // TMP and TEMP start out equal, so this line cannot tell which one is used. The changes below
  // do: TMP comes first, then TEMP, then the Windows folder.
  EXPECT_EQ(tmp + "\\", sys().TempFolder());
  EXPECT_TRUE(sys().Exists(tmp));
  // The variable is found in any letter case, and the backslash already at the end is not doubled.
  // The folder is taken as given, though no D: drive was added.
  sys().SetEnvironment("tmp", "D:\\Elsewhere\\");
  EXPECT_EQ("D:\\Elsewhere\\", sys().TempFolder());
  sys().UnsetEnvironment("Tmp");
  EXPECT_EQ(temp + "\\", sys().TempFolder());
  sys().UnsetEnvironment("TEMP");
  EXPECT_EQ(sys().WindowsFolder() + "\\", sys().TempFolder());
}

TEST_F(MemoryMachineTest, KeyboardReportsHeldKeysAndPressesOnce) {
  constexpr int kShift = 0x10;
  constexpr int kF5 = 0x74;
  sys().HoldKey(kShift, true);
  sys().PressKey(kF5);
  // As with GetAsyncKeyState, the high bit means held now and the low bit means pressed since the
  // last read. The cast is needed because 0x8000 is -32768 as int16_t and would not equal the
  // plain int 32768.
  EXPECT_EQ(static_cast<int16_t>(0x8000), sys().AsyncKeyState(kShift));
  EXPECT_EQ(static_cast<int16_t>(0x8000), sys().AsyncKeyState(kShift));
  EXPECT_EQ(1, sys().AsyncKeyState(kF5));
  EXPECT_EQ(0, sys().AsyncKeyState(kF5));
  // A press during a hold sets both bits, 0x8001. That read uses up the press, so nothing is left
  // after the release.
  sys().PressKey(kShift);
  EXPECT_EQ(static_cast<int16_t>(0x8001), sys().AsyncKeyState(kShift));
  sys().HoldKey(kShift, false);
  EXPECT_EQ(0, sys().AsyncKeyState(kShift));
}

TEST_F(MemoryMachineTest, MessageBoxesAnswerFromTheQueueThenByTheirButtons) {
  struct Case {
    uint32_t flags;
    int unscriptedAnswer;
  };
  // Without a queued answer the buttons decide: Cancel where kMbOkCancel or kMbYesNoCancel offers
  // it, but Yes for kMbYesNo. The icon bits added in some rows must not affect the choice.
  const Case cases[] = {
      {kMbOk | kMbIconInformation, kIdOk},
      {kMbOkCancel, kIdCancel},
      {kMbAbortRetryIgnore, kIdAbort},
      {kMbYesNoCancel | kMbIconQuestion, kIdCancel},
      {kMbYesNo, kIdYes},
      {0x5, kIdCancel},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.unscriptedAnswer, sys().MessageBox("text", c.flags, "title", 0)) << c.flags;
  }
  sys().QueueMessageBoxAnswer(kIdNo);
  sys().QueueMessageBoxAnswer(kIdRetry);
  // Queued answers are handed out in the order they were queued, ahead of the defaults by button.
  EXPECT_EQ(kIdNo, sys().MessageBox("first", kMbYesNo, "Nimbra", -1));
  EXPECT_EQ(kIdRetry, sys().MessageBox("second", kMbAbortRetryIgnore, "Nimbra", -1));
  // Six boxes from the table and two with queued answers make eight: both sorts are recorded.
  ASSERT_EQ(8u, sys().ShownMessages().size());
  EXPECT_EQ("second", sys().ShownMessages().back().text);
  EXPECT_EQ(kMbAbortRetryIgnore, sys().ShownMessages().back().flags);
  EXPECT_EQ("Nimbra", sys().ShownMessages().back().title);
}

TEST_F(MemoryMachineTest, ChoosersAnswerFromTheirQueues) {
  sys().QueueChooseFileAnswer("C:\\chosen.txt");
  sys().QueueChooseFileAnswer("");
  sys().QueueChooseFolderAnswer("C:\\folder");
  std::string path = "default";
  EXPECT_TRUE(sys().ChooseFile(0, 0, "Open", "All files (*.*)|*.*", &path));
  EXPECT_EQ("C:\\chosen.txt", path);
  EXPECT_FALSE(sys().ChooseFile(0, 0, "Open", "", &path));  // an empty answer cancels
  EXPECT_FALSE(sys().ChooseFile(0, 0, "Open", "", &path));  // so does an empty queue
  // A cancelled chooser leaves the caller's path untouched, so it still holds the earlier choice.
  EXPECT_EQ("C:\\chosen.txt", path);
  // Folder answers wait in a queue of their own; the file choosers above have not used this one
  // up.
  EXPECT_TRUE(sys().ChooseFolder(0, "Pick", 1, &path));
  EXPECT_EQ("C:\\folder", path);
  EXPECT_FALSE(sys().ChooseFolder(0, "Pick", 1, &path));
}

TEST_F(MemoryMachineTest, OutsideEffectsAreRecorded) {
  const ProcessResult first = sys().RunAndWait("cmd /c one", "C:\\", 0xFFFFFFFF, 0, 0x20);
  const ProcessResult second = sys().RunAndWait("cmd /c two", "", 100, 1, 0x20);
  EXPECT_TRUE(first.started);
  // Each run gets its own process id, so two runs can be told apart.
  EXPECT_NE(first.processId, second.processId);
  EXPECT_EQ((std::vector<std::string>{"cmd /c one", "cmd /c two"}), sys().StartedCommands());
  EXPECT_EQ(kOk, sys().ShellOpen("https://example.org/"));
  EXPECT_EQ((std::vector<std::string>{"https://example.org/"}), sys().OpenedTargets());
  EXPECT_TRUE(sys().EmptyClipboard());
  EXPECT_TRUE(sys().EmptyClipboard());
  EXPECT_EQ(2, sys().ClipboardEmptied());
  // The simulated instance occupies one name only, so claiming a different name still succeeds.
  sys().SimulateOtherInstance("Nimbra.Instance");
  EXPECT_EQ(System::InstanceClaim::kAnotherRuns, sys().ClaimSingleInstance("Nimbra.Instance"));
  EXPECT_EQ(System::InstanceClaim::kClaimed, sys().ClaimSingleInstance("Nimbra.Other"));
}

TEST_F(MemoryMachineTest, EnglishTextsAndClassicColours) {
  // A code without a text of its own falls back to one that names the number, as 4242 does.
  const std::pair<int, const char*> errors[] = {
      {kFileNotFound, "The system cannot find the file specified."},
      {kAccessDenied, "Access is denied."},
      {kSharingViolation,
       "The process cannot access the file because it is being used by another process."},
      {kDiskFull, "There is not enough space on the disk."},
      {kDirNotEmpty, "The directory is not empty."},
      {4242, "Unknown error 4242"},
  };
  for (const auto& [code, text] : errors) EXPECT_EQ(text, sys().ErrorDescription(code)) << code;
  EXPECT_EQ("January", sys().MonthName(1));
  EXPECT_EQ("December", sys().MonthName(12));
  // In Windows-1252 the euro sign is 0x80 and the accented e is 0xE9. The snowman has no place
  // there and turns into a question mark, so that conversion cannot be undone.
  EXPECT_EQ("\x80\xE9?",
            sys().ToAnsi("\xE2\x82\xAC\xC3\xA9\xE2\x98\x83"));  // euro, e-acute, snowman
  EXPECT_EQ("\xE2\x82\xAC", sys().FromAnsi("\x80"));
  EXPECT_EQ(0xC8D0D4u, sys().SystemColour(15));  // button face
  EXPECT_EQ(0xFFFFFFu, sys().SystemColour(20));  // button highlight
  sys().SetSystemColour(15, 0x123456);
  EXPECT_EQ(0x123456u, sys().SystemColour(15));
}

}  // namespace
}  // namespace nimbra::test
