// The Opera washers against both backends: the places opera6.ini names (or their defaults in the
// profile), and the mail trash matched record by record against the store files' tags.
#include "wash/opera_tracks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/paths.h"
#include "app/text.h"
#include "tests/wash/washer_fixture.h"

namespace nimbra {
namespace {

using WasherFunction = void (*)(Program&, const WasherCall&);

// Each row of a test works in a numbered folder of its own, so files left by one row cannot
// influence the next and no clean-up is needed between them.
class OperaTracksTest : public test::WasherTest {
 protected:
  void SetUp() override {
    WasherTest::SetUp();
    program().wash.WashGroup = "Opera";
  }
  // A fresh case folder "<root>caseN" (no trailing "\") holding the profile "profile".
  std::string NewCase() { return root() + "case" + std::to_string(++cases_); }
  // Takes a full path, as the washers do, and cuts off root() because PutFile wants the rest. The
  // path must therefore begin with root().
  void Put(const std::string& path, const std::string& bytes) {
    PutFile(path.substr(root().size()), bytes);
  }
  // Begins a new item before each washer, so a test can run two washers in a row and read the
  // status after each. The profile folder is the one field of the call that is set.
  void Run(WasherFunction washer, const std::string& profile) {
    BeginWashItem(program(), "Item");
    WasherCall call;
    call.profileFolder = profile;
    washer(program(), call);
  }

 private:
  // Raised before use, so the first folder is case1. Each test has its own fixture object and
  // starts again from there.
  int cases_ = 0;
};

TEST_F(OperaTracksTest, RecordTextAndStoreTags) {
  // The bytes are written in file order, two lowercase digits each, and not read as a number,
  // which would turn them round to 00000001. The length is given because the literal holds zero
  // bytes.
  EXPECT_EQ("01000000", TrashRecordText(std::string("\x01\x00\x00\x00", 4)));
  // Bytes above 7f must still give two digits; one treated as a negative number would come out
  // longer.
  EXPECT_EQ("ff7f0a10", TrashRecordText("\xff\x7f\x0a\x10"));
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<std::string> tag;
  };
  // The tag is the 8 bytes that start 20 before the end, with ASCII letters lowered. In the longer
  // row 8 + 8 + 12 bytes make 28, so it starts at 28 - 20 = 8, just after "header..". The last row
  // shows that other bytes, c3 and 84 among them, pass unchanged and that nothing demands
  // hexadecimal digits.
  const Case cases[] = {
      {"shorter than 20 bytes", "0123456789abcdefghi", std::nullopt},
      {"empty", "", std::nullopt},
      {"exactly 20 bytes: the first 8", "ABCDEF01" + std::string(12, 'z'), "abcdef01"},
      {"longer", "header.." + std::string("0a0B0c0D") + std::string(12, '\0'), "0a0b0c0d"},
      {"not hexadecimal", "message-" + std::string("Z\xc3\x84Y_-+/") + "............",
       "z\xc3\x84y_-+/"},
  };
  const std::string folder = NewCase();
  for (const Case& c : cases) {
    Put(folder + "\\f", c.bytes);
    EXPECT_EQ(c.tag, StoreFileTag(sys(), folder + "\\f")) << c.what;
  }
  // A file that cannot be found gives the same answer as one too short for a tag.
  EXPECT_EQ(std::nullopt, StoreFileTag(sys(), folder + "\\missing"));
}

// opera6.ini naming the folders of a case; "%" stands for the case folder.
std::string Ini(const std::string& caseFolder, const std::string& text) {
  return ReplaceAll(text, "%", caseFolder);
}

TEST_F(OperaTracksTest, CacheAndCookiesFollowOperaDirectory) {
  struct Case {
    const char* what;
    std::optional<std::string> ini;
    const char* dataFolder;  // where cache4, vlink4.dat and cookies4.dat lie, below the case
    int status;
  };
  const Case cases[] = {
      {"no opera6.ini", std::nullopt, "profile", ItemOk},
      {"no such key",
       "[User Prefs]\r\nLanguage File=english.lng\r\n[Mail]\r\nOpera Directory=%\\elsewhere\r\n",
       "profile", ItemOk},
      {"a folder elsewhere", "[User Prefs]\r\nOpera Directory=%\\elsewhere\\\r\n", "elsewhere",
       ItemOk},
      {"odd lines and a second section",
       "junk before any section\r\n[User Prefs]\r\nno equals sign\r\n=no key\r\n"
       "  Opera Directory  =  %\\elsewhere  \r\n[user prefs]\r\nOpera Directory=%\\profile\r\n",
       "elsewhere", ItemOk},
      {"a missing folder", "[User Prefs]\r\nOpera Directory=%\\gone\r\n", nullptr, ItemOk},
      {"an empty value", "[User Prefs]\r\nOpera Directory=\r\n", nullptr, ItemFailed},
      {"a relative folder", "[User Prefs]\r\nOpera Directory=profile\r\n", nullptr, ItemFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = NewCase();
    const std::string profile = folder + "\\profile";
    for (const char* place : {"profile", "elsewhere"}) {
      const std::string at = folder + "\\" + place;
      Put(at + "\\cache4\\opr00001.htm", "page");
      Put(at + "\\cache4\\sub\\opr00002.gif", "image");
      Put(at + "\\vlink4.dat", "visited");
      Put(at + "\\cookies4.dat", "cookies");
      Put(at + "\\opera6.adr", "kept");
    }
    if (c.ini) Put(profile + "\\opera6.ini", Ini(folder, *c.ini));
    Run(WashOperaCache, profile);
    EXPECT_EQ(c.status, status());
    const int cacheStatus = status();
    Run(WashOperaCookies, profile);
    EXPECT_EQ(cacheStatus, status());
    for (const char* place : {"profile", "elsewhere"}) {
      const std::string at = folder + "\\" + place;
      const bool washed = c.dataFolder != nullptr && std::string(c.dataFolder) == place;
      EXPECT_EQ(washed, !PathExists(at + "\\cache4\\sub")) << place;
      EXPECT_TRUE(PathExists(at + "\\cache4")) << place;
      EXPECT_EQ(washed, !PathExists(at + "\\vlink4.dat")) << place;
      EXPECT_EQ(washed, !PathExists(at + "\\cookies4.dat")) << place;
      EXPECT_TRUE(PathExists(at + "\\opera6.adr")) << place;
    }
  }
}

TEST_F(OperaTracksTest, HistoryAndSessionFilesAreTheOnesNamed) {
  struct Case {
    const char* what;
    WasherFunction washer;
    std::optional<std::string> ini;
    std::vector<std::string> gone;  // below the case folder
    std::vector<std::string> kept;
  };
  // Where the three history files lie when opera6.ini does not name them.
  const std::vector<std::string> defaults = {"profile\\opera.dir", "profile\\global.dat",
                                             "profile\\viewers.dat"};
  // Each history key falls back by itself: with just the global file named, the other two are
  // still washed in the profile, while the profile's global.dat stays. For the sessions, a named
  // storage file is washed in addition to autosave.win in the sessions folder, and saved sessions
  // stay.
  const Case cases[] = {
      {"history, no opera6.ini", WashOperaHistory, std::nullopt, defaults, {"profile\\vlink4.dat"}},
      {"history elsewhere",
       WashOperaHistory,
       "[User Prefs]\r\nDirect History File=%\\h\\typed.dir\r\nGlobal History File=%\\h\\g.dat\r\n"
       "Viewer History File=%\\h\\v.dat\r\n",
       {"h\\typed.dir", "h\\g.dat", "h\\v.dat"},
       defaults},
      {"history, one key only",
       WashOperaHistory,
       "[User Prefs]\r\nGlobal History File=%\\h\\g.dat\r\n",
       {"profile\\opera.dir", "h\\g.dat", "profile\\viewers.dat"},
       {"profile\\global.dat"}},
      // A name that depends on the current folder is no place of the profile.
      {"history, relative names",
       WashOperaHistory,
       "[User Prefs]\r\nDirect History File=opera.dir\r\nGlobal History File={none}\r\n"
       "Viewer History File=\r\n",
       {},
       defaults},
      {"sessions, no opera6.ini",
       WashOperaSessions,
       std::nullopt,
       {"profile\\sessions\\autosave.win"},
       {"profile\\sessions\\saved.win", "profile\\autosave.win"}},
      {"sessions with a storage file",
       WashOperaSessions,
       "[User Prefs]\r\nWindows Storage File=%\\profile\\opera.win\r\n",
       {"profile\\opera.win", "profile\\sessions\\autosave.win"},
       {"profile\\sessions\\saved.win"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = NewCase();
    // Just the files a row lists are created, so a default file absent from both lists does not
    // exist and its washer meets a missing file.
    for (const std::string& name : c.gone) Put(folder + "\\" + name, "trace");
    for (const std::string& name : c.kept) Put(folder + "\\" + name, "kept");
    if (c.ini) Put(folder + "\\profile\\opera6.ini", Ini(folder, *c.ini));
    Run(c.washer, folder + "\\profile");
    // Relative history names are passed over and the item is still OK, unlike a relative Opera
    // Directory, which fails the cache and cookie items.
    EXPECT_EQ(ItemOk, status());
    for (const std::string& name : c.gone) EXPECT_FALSE(PathExists(folder + "\\" + name)) << name;
    for (const std::string& name : c.kept) EXPECT_TRUE(PathExists(folder + "\\" + name)) << name;
  }
}

// A store file whose tag (8 characters at length - 20) is `tag`.
std::string Store(const std::string& tag, size_t bodyLength = 40) {
  // With the default body the file has 40 + 8 + 12 = 60 bytes, and the tag starts at 60 - 20 = 40.
  return std::string(bodyLength, 'm') + tag + std::string(12, 'z');
}

std::string Records(std::initializer_list<const char*> records, const std::string& tail = "") {
  std::string bytes;
  // The length of 4 is explicit because records contain zero bytes, at which a plain append would
  // stop. Each record passed in must have at least four bytes.
  for (const char* record : records) bytes.append(record, 4);
  return bytes + tail;
}

// The washer finds the mail root, then the view named Trash in index.ini, then that view's index
// file. Each record of the index is turned into text and compared with the tags of the store
// files; matching files are deleted and the index after them. The rows break this chain at each
// link in turn.
TEST_F(OperaTracksTest, MailTrashDeletesTheMessagesItsIndexLists) {
  struct Case {
    const char* what;
    std::optional<std::string> ini;  // opera6.ini of the profile
    // Empty when the row has no mail folder at all.
    std::string mailRoot;            // below the case folder
    std::optional<std::string> indexIni;
    std::optional<std::string> trashIndex;  // at <mail root>\index\m2_trash.idx
    std::map<std::string, std::string> stores;
    std::vector<std::string> gone;  // store file names
    int status;
    // Compared just for rows that supply a trash index.
    bool indexGone;
  };
  // The inbox view comes first, so the trash must be found by its name and not by its position.
  const std::string trashView = "[Index 3]\r\nName=Inbox\r\n[Index 7]\r\nName=Trash\r\n";
  // mbox1 and mbox4 carry the same tag, so one record can delete several files. other.mbs and
  // mbox6.mbx carry it too but have the wrong name or extension and must stay.
  const std::map<std::string, std::string> stores = {
      {"mbox1.mbs", Store("01000000")},
      {"mbox2.mbs", Store("02000000")},
      {"mbox3.mbs", Store("0A0B0C0D")},                  // capital letters
      {"mbox4.mbs", "01000000" + std::string(12, 'z')},  // exactly 20 bytes
      {"mbox5.mbs", "0100000" + std::string(12, 'z')},   // 19 bytes: no tag
      {"other.mbs", Store("01000000")},                  // not a store file name
      {"mbox6.mbx", Store("01000000")},
  };
  // An index is deleted once it has been read, even when it holds no complete record. Of 10 bytes,
  // 10 / 4 gives two records: 07 matches no file, which is no error, and 02 deletes mbox2. The two
  // bytes left over begin like the record of mbox1, which must stay. When two views are called
  // Trash, the first one is used.
  const Case cases[] = {
      {"no Mail beside the profile",
       std::nullopt,
       "",
       std::nullopt,
       std::nullopt,
       {},
       {},
       ItemCustom,
       false},
      {"an empty Mail Root Directory",
       "[Mail]\r\nMail Root Directory=\r\n",
       "Mail",
       trashView,
       Records({"\x01\x00\x00\x00"}),
       stores,
       {},
       ItemCustom,
       false},
      {"no index.ini",
       std::nullopt,
       "Mail",
       std::nullopt,
       Records({"\x01\x00\x00\x00"}),
       stores,
       {},
       ItemOk,
       false},
      {"no trash view",
       std::nullopt,
       "Mail",
       "[Index 3]\r\nName=Inbox\r\n",
       Records({"\x01\x00\x00\x00"}),
       stores,
       {},
       ItemOk,
       false},
      {"a trash view without its index file",
       std::nullopt,
       "Mail",
       trashView,
       std::nullopt,
       stores,
       {},
       ItemOk,
       false},
      {"records 01 and 0a0b0c0d",
       std::nullopt,
       "Mail",
       trashView,
       Records({"\x01\x00\x00\x00", "\x0a\x0b\x0c\x0d"}),
       stores,
       {"mbox1.mbs", "mbox3.mbs", "mbox4.mbs"},
       ItemOk,
       true},
      {"an index of 0 bytes", std::nullopt, "Mail", trashView, "", stores, {}, ItemOk, true},
      {"an index of 3 bytes",
       std::nullopt,
       "Mail",
       trashView,
       std::string("\x02\x00\x00", 3),
       stores,
       {},
       ItemOk,
       true},
      // Two records; the last two bytes are ignored.
      {"an index of 10 bytes",
       std::nullopt,
       "Mail",
       trashView,
       Records({"\x07\x00\x00\x00", "\x02\x00\x00\x00"}, std::string("\x01\x00", 2)),
       stores,
       {"mbox2.mbs"},
       ItemOk,
       true},
      {"a mail root elsewhere",
       "[Mail]\r\nMail Root Directory=%\\OperaMail\\\r\n",
       "OperaMail",
       "[Index 1]\r\nNAME=TRASH\r\n",
       Records({"\x02\x00\x00\x00"}),
       stores,
       {"mbox2.mbs"},
       ItemOk,
       true},
      {"the trash index named by the view",
       std::nullopt,
       "Mail",
       "[Index 7]\r\nName=trash\r\nFile=%\\Mail\\index\\m2_trash.idx\r\n[Index 8]\r\nName=Trash\r\n"
       "File=%\\Mail\\wrong.idx\r\n",
       Records({"\x02\x00\x00\x00"}),
       stores,
       {"mbox2.mbs"},
       ItemOk,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = NewCase();
    const std::string profile = folder + "\\profile";
    Put(profile + "\\opera6.ini", c.ini ? Ini(folder, *c.ini) : "");
    const std::string mail = folder + "\\" + c.mailRoot;
    if (!c.mailRoot.empty()) {
      Put(mail + "\\storage\\kept.txt", "kept");
      for (const auto& [name, bytes] : c.stores) Put(mail + "\\storage\\" + name, bytes);
      if (c.indexIni) Put(mail + "\\index.ini", Ini(folder, *c.indexIni));
      if (c.trashIndex) Put(mail + "\\index\\m2_trash.idx", *c.trashIndex);
      // The inbox index lists message 02 as well. It must survive even in the rows where that
      // message is deleted from the store.
      Put(mail + "\\index\\m2_inbox.idx", Records({"\x02\x00\x00\x00"}));
    }
    Run(WashOperaMailTrash, profile);
    EXPECT_EQ(c.status, status());
    if (c.status == ItemCustom) {
      EXPECT_EQ("No mail found", program().wash.ItemCustomText);
    }
    for (const auto& entry : c.stores) {
      // Each store file is checked in both directions, so a file deleted by mistake fails the row
      // as surely as one left behind.
      const bool gone = std::find(c.gone.begin(), c.gone.end(), entry.first) != c.gone.end();
      EXPECT_EQ(gone, !PathExists(mail + "\\storage\\" + entry.first)) << entry.first;
    }
    if (c.trashIndex) {
      EXPECT_EQ(c.indexGone, !PathExists(mail + "\\index\\m2_trash.idx"));
    }
    if (!c.mailRoot.empty()) {
      EXPECT_TRUE(PathExists(mail + "\\index\\m2_inbox.idx"));
      EXPECT_TRUE(PathExists(mail + "\\storage\\kept.txt"));
    }
  }
}

TEST_F(OperaTracksTest, MailTrashFailuresKeepWhatTheyCannotRead) {
  if (!memory()) GTEST_SKIP() << "needs injected failures and links";
  const std::string trashView = "[Index 7]\r\nName=Trash\r\n";
  struct Case {
    const char* what;
    FaultOp op;
    const char* failing;  // below the mail root
    bool messageGone;
    bool indexGone;
  };
  // An index that cannot be read stops the deletion, since nothing tells which messages are trash.
  // A store file that cannot be deleted does not save the index, and an index that cannot be
  // deleted does not bring the message back; both fail the item.
  const Case cases[] = {
      {"an unreadable store file is not matched", FaultOp::kOpenRead, "storage\\mbox1.mbs", false,
       true},
      {"an unreadable index keeps everything", FaultOp::kOpenRead, "index\\m2_trash.idx", false,
       false},
      {"a store file that cannot be deleted", FaultOp::kDeleteFile, "storage\\mbox1.mbs", false,
       true},
      {"an index that cannot be deleted", FaultOp::kDeleteFile, "index\\m2_trash.idx", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = NewCase();
    const std::string mail = folder + "\\Mail";
    Put(folder + "\\profile\\opera6.ini", "");
    Put(mail + "\\index.ini", trashView);
    Put(mail + "\\index\\m2_trash.idx", Records({"\x01\x00\x00\x00"}));
    Put(mail + "\\storage\\mbox1.mbs", Store("01000000"));
    memory()->FailOn(c.op, mail + "\\" + c.failing, kAccessDenied);
    // In the delete rows opening the file for writing fails too, so the washer can neither
    // overwrite nor remove it.
    if (c.op == FaultOp::kDeleteFile)
      memory()->FailOn(FaultOp::kOpenWrite, mail + "\\" + c.failing, kAccessDenied);
    Run(WashOperaMailTrash, folder + "\\profile");
    // Lifted before the checks, so the injected failures cannot affect them or the next row.
    memory()->ClearFailures();
    // A store file nobody could read is simply not in the trash.
    EXPECT_EQ(std::string(c.what).rfind("an unreadable store", 0) == 0 ? ItemOk : ItemFailed,
              status());
    EXPECT_EQ(c.messageGone, !PathExists(mail + "\\storage\\mbox1.mbs"));
    EXPECT_EQ(c.indexGone, !PathExists(mail + "\\index\\m2_trash.idx"));
  }

  // A store folder that is a link is not entered.
  const std::string folder = NewCase();
  Put(folder + "\\profile\\opera6.ini", "");
  Put(folder + "\\Mail\\index.ini", trashView);
  Put(folder + "\\Mail\\index\\m2_trash.idx", Records({"\x01\x00\x00\x00"}));
  // The file outside the mail root has a tag the index lists, so it would be deleted if the washer
  // followed the link.
  Put(root() + "elsewhere\\mbox1.mbs", Store("01000000"));
  memory()->MakeFolderLink(folder + "\\Mail\\storage", root() + "elsewhere");
  Run(WashOperaMailTrash, folder + "\\profile");
  // The link is reported as a failure and not passed over in silence.
  EXPECT_EQ(ItemFailed, status());
  EXPECT_TRUE(PathExists(root() + "elsewhere\\mbox1.mbs"));
}

TEST_F(OperaTracksTest, InstallFolderComesFromAppPaths) {
  // The test needs a machine key it can set up from nothing, so it runs on the memory backend
  // alone.
  if (!memory()) GTEST_SKIP() << "writes HKEY_LOCAL_MACHINE";
  EXPECT_EQ("", OperaInstallFolder(program()));
  const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\opera.exe";
  sys().RegCreateKey(kHkeyLocalMachine, key);
  EXPECT_EQ("", OperaInstallFolder(program()));
  sys().RegSetValue(kHkeyLocalMachine, key, "",
                    RegValue{kRegSz, "C:\\Program Files\\Opera7\\Opera.exe"});
  // The file name is cut off together with the backslash before it, and the folder comes back in
  // lower case.
  EXPECT_EQ("c:\\program files\\opera7", OperaInstallFolder(program()));
}

}  // namespace
}  // namespace nimbra
