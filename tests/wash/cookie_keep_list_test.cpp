// The cookie keep list file and the "Cookies" dialog's logic, against both backends.
#include "wash/cookie_keep_list.h"

#include <gtest/gtest.h>

#include "app/file_io.h"
#include "app/settings.h"
#include "app/text.h"
#include "tests/wash/washer_fixture.h"
#include "wash/cookie_dialog.h"

namespace nimbra {
namespace {

class CookieKeepListTest : public test::WasherTest, public CookieDialogView {
 protected:
  void SetUp() override {
    WasherTest::SetUp();
    program().values.DataFolder = root() + "Data\\";
    program().values.ProgramBaseName = "nimbra";
    ASSERT_EQ(kOk, sys().CreateFolder(root() + "Data"));
    SetShellFolder("Cookies", root() + "Cookies");
    ASSERT_EQ(kOk, sys().CreateFolder(root() + "Cookies"));
  }

  std::string ListFile() { return CookieKeepListFile(program()); }
  // A failed read of whatever kind gives no value, which tells a list that is gone from one that
  // is there but empty.
  std::optional<std::string> ListBytes() {
    std::string bytes;
    if (ReadWholeFile(sys(), ListFile(), &bytes) != kOk) return std::nullopt;
    return bytes;
  }
  // A failed ASSERT_EQ leaves just this helper, not the test that called it, so the test goes on
  // with the failure recorded.
  void WriteList(const std::string& bytes) {
    ASSERT_EQ(kOk, WriteWholeFile(sys(), ListFile(), bytes));
  }
  // Uses EXPECT_EQ because an ASSERT cannot be used in a function that returns a value; after a
  // failed load the names are still returned.
  std::vector<std::string> Loaded() {
    CookieKeepList list;
    EXPECT_EQ(kOk, LoadCookieKeepList(program(), &list));
    return list.names;
  }
  // Keeps the order of the items, which lets the tests check sorting with the same call.
  std::vector<std::string> Names(const std::vector<CookieItem>& items, bool checkedOnly) {
    std::vector<std::string> names;
    for (const CookieItem& item : items) {
      if (item.checked || !checkedOnly) names.push_back(item.name);
    }
    return names;
  }

  // The view: what the window would show.
  void ShowItems(const std::vector<CookieItem>& items, int current) override {
    shownItems_ = items;
    shownCurrent_ = current;
    // A list box reports the selection the model sets as a change; the model must not care.
    if (dialog_ && !items.empty()) dialog_->SelectItem(static_cast<int>(items.size()) - 1);
  }
  void ShowDetails(const CookieDetails& details) override {
    shownDetails_ = details;
    ++detailsShown_;
  }
  void ShowStatus(const std::string& text) override { shownStatus_ = text; }
  void Close() override { ++closed_; }
  intptr_t Window() override { return kDialogWindow; }

  static constexpr intptr_t kDialogWindow = 0x66;

  // Not owned. While it is null, ShowItems sends no selection back.
  CookieDialog* dialog_ = nullptr;
  std::vector<CookieItem> shownItems_;
  // Neither an item's index nor the -1 of an empty list, so a view that was not called can be told
  // apart.
  int shownCurrent_ = -2;
  CookieDetails shownDetails_;
  int detailsShown_ = 0;
  std::string shownStatus_;
  // A count rather than a flag, so that closing twice would be noticed.
  int closed_ = 0;
};

TEST_F(CookieKeepListTest, TheFileHoldsOneNameALineAndGoesWhenTheListIsEmpty) {
  CookieKeepList list;
  // The bytes C3 A9 are one accented letter in UTF-8, so a file written without conversion would
  // differ wherever the code page has another form for it.
  list.names = {"user@site[1].txt", "user@caf\xC3\xA9[1].txt"};
  ASSERT_EQ(kOk, SaveCookieKeepList(program(), list));
  // The system's 8-bit code page in the file, UTF-8 inside the program.
  EXPECT_EQ(sys().ToAnsi("user@site[1].txt\r\nuser@caf\xC3\xA9[1].txt\r\n"), ListBytes());
  EXPECT_EQ(list.names, Loaded());

  // An empty list is stored as no file at all. Saving it again must still succeed, and loading
  // without a file gives an empty list and no error.
  ASSERT_EQ(kOk, SaveCookieKeepList(program(), CookieKeepList{}));
  EXPECT_FALSE(ListBytes());
  EXPECT_EQ(kOk, SaveCookieKeepList(program(), CookieKeepList{}));  // nothing to remove
  EXPECT_TRUE(Loaded().empty());
}

TEST_F(CookieKeepListTest, LoadingTakesEveryLineEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> names;
  };
  // A line end closes a name and does not begin another: "a.txt" and "b.txt" with a final CR LF
  // make two names, not three. An empty line between them does count, as an empty name.
  const Case cases[] = {
      {"empty", "", {}},
      {"CR LF", "a.txt\r\nb.txt\r\n", {"a.txt", "b.txt"}},
      {"no final line end", "a.txt\r\nb.txt", {"a.txt", "b.txt"}},
      {"bare LF", "a.txt\nb.txt\n", {"a.txt", "b.txt"}},
      {"bare CR", "a.txt\rb.txt", {"a.txt", "b.txt"}},
      {"a blank line", "a.txt\r\n\r\nb.txt\r\n", {"a.txt", "", "b.txt"}},
      {"names as written", "User@Site[1].TXT\r\n", {"User@Site[1].TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteList(c.bytes);
    EXPECT_EQ(c.names, Loaded());
  }
}

TEST_F(CookieKeepListTest, AListThatExistsButCannotBeReadIsAnError) {
  // A folder under the list's name exists but cannot be read as a file, which works on both
  // backends. It has to be removed again before WriteList can put a file there.
  ASSERT_EQ(kOk, sys().CreateFolder(ListFile()));
  CookieKeepList list;
  EXPECT_NE(kOk, LoadCookieKeepList(program(), &list));
  sys().RemoveFolder(ListFile());
  // The rest needs faults injected on demand, which the in-memory system alone can do.
  if (!memory()) return;
  WriteList("a.txt\r\n");
  memory()->FailOn(FaultOp::kOpenRead, ListFile(), kSharingViolation);
  EXPECT_EQ(kSharingViolation, LoadCookieKeepList(program(), &list));
  // The dialog cannot show the kept names: OK reports the error and keeps the file.
  PutFile("Cookies\\user@site[1].txt", "id");
  {
    CookieDialog dialog(program(), *this);
    dialog.Open();
    // Checks the cookie, so that an OK that did save would replace a.txt with another name and be
    // noticed.
    dialog.SelectAll();
    dialog.Ok();
    EXPECT_EQ(1, closed_);
    // Has to come before ListBytes, which opens the same file for reading and would run into the
    // fault itself.
    memory()->ClearFailures();
    EXPECT_EQ("a.txt\r\n", ListBytes());
    ASSERT_FALSE(memory()->ShownMessages().empty());
    // Masks the flags, since the message may carry others, such as its buttons, beside the icon.
    EXPECT_EQ(kMbIconError, memory()->ShownMessages().back().flags & kMbIconError);
  }
  // Saving replaces the file in one step: a failed write leaves the old list.
  memory()->ClearFailures();
  memory()->FailOn(FaultOp::kMove, "", kAccessDenied);
  list.names = {"b.txt"};
  EXPECT_NE(kOk, SaveCookieKeepList(program(), list));
  EXPECT_EQ("a.txt\r\n", ListBytes());
}

TEST_F(CookieKeepListTest, TheDialogListsCookieFilesSortedAndChecksTheKeptOnes) {
  for (const char* name : {"User@Zeta[1].txt", "user@alpha[2].txt", "user@mid[1].txt"}) {
    PutFile(std::string("Cookies\\") + name, "id\n1\n");
  }
  // Neither of these may be listed: index.dat lacks the .txt ending, and folder.txt is a folder.
  PutFile("Cookies\\index.dat", "index");
  PutFile("Cookies\\folder.txt\\inner.txt", "a folder is no cookie");
  // Of these entries just the first checks an item. The second has no file, and the third has
  // capitals while the dialog shows names in lower case.
  WriteList("user@zeta[1].txt\r\nuser@gone[1].txt\r\nUser@Mid[1].txt\r\n");
  CookieDialog dialog(program(), *this);
  dialog_ = &dialog;
  dialog.Open();
  EXPECT_TRUE(program().ModalDialogOpen);
  EXPECT_EQ((std::vector<std::string>{"user@alpha[2].txt", "user@mid[1].txt", "user@zeta[1].txt"}),
            Names(shownItems_, false));
  // Only exact lower-case entries check an item.
  EXPECT_EQ(std::vector<std::string>{"user@zeta[1].txt"}, Names(shownItems_, true));
  EXPECT_EQ(0, shownCurrent_);
  EXPECT_EQ(0, dialog.Current());
  EXPECT_EQ("1 of 3 items selected", shownStatus_);

  dialog.SetChecked(1, true);
  EXPECT_EQ("2 of 3 items selected", shownStatus_);
  dialog.SelectAll();
  EXPECT_EQ("3 of 3 items selected", shownStatus_);
  EXPECT_EQ(0, dialog.Current());
  dialog.DeselectAll();
  EXPECT_EQ("0 of 3 items selected", shownStatus_);
  // Checked from the last to the first, so the order in the saved file must come from the list and
  // not from the clicks.
  dialog.SetChecked(2, true);
  dialog.SetChecked(0, true);

  // OK keeps the checked items in list order; the entry whose file is gone is dropped.
  dialog.Ok();
  EXPECT_EQ(1, closed_);
  EXPECT_FALSE(program().ModalDialogOpen);
  EXPECT_EQ("user@alpha[2].txt\r\nuser@zeta[1].txt\r\n", ListBytes());
  // The dialog ends with this test while the fixture lives on, so the pointer must not outlast it.
  dialog_ = nullptr;
}

TEST_F(CookieKeepListTest, CancelLeavesTheFileAndOkWithNothingCheckedRemovesIt) {
  PutFile("Cookies\\user@site[1].txt", "id");
  const std::string original = "user@site[1].txt\r\nuser@other[1].txt\r\n";
  WriteList(original);
  {
    CookieDialog dialog(program(), *this);
    dialog.Open();
    // Makes the dialog's state differ from the file, or the test could not tell whether Cancel had
    // saved it.
    dialog.DeselectAll();
    dialog.Cancel();
    dialog.Cancel();  // closing twice closes once
    EXPECT_EQ(1, closed_);
    EXPECT_FALSE(program().ModalDialogOpen);
    EXPECT_EQ(original, ListBytes());
  }
  CookieDialog dialog(program(), *this);
  dialog.Open();
  dialog.DeselectAll();
  dialog.Ok();
  EXPECT_FALSE(ListBytes());
}

TEST_F(CookieKeepListTest, OkThatCannotSaveReportsTheErrorAndStaysOpen) {
  if (!memory()) GTEST_SKIP() << "needs injected failures";
  PutFile("Cookies\\user@site[1].txt", "id");
  const std::string original = "user@site[1].txt\r\n";
  struct Case {
    const char* what;
    bool check;  // the list to save: the one cookie, or nothing (the file is removed)
    FaultOp fault;
  };
  const Case cases[] = {
      {"writing the list", true, FaultOp::kMove},
      {"removing the file", false, FaultOp::kDeleteFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteList(c.check ? "" : original);
    closed_ = 0;
    CookieDialog dialog(program(), *this);
    dialog.Open();
    dialog.SetChecked(0, c.check);
    const std::optional<std::string> before = ListBytes();
    memory()->FailOn(c.fault, "", kAccessDenied);
    const size_t boxes = memory()->ShownMessages().size();
    dialog.Ok();
    memory()->ClearFailures();
    EXPECT_EQ(0, closed_);
    EXPECT_TRUE(program().ModalDialogOpen);
    EXPECT_EQ(before, ListBytes());
    ASSERT_EQ(boxes + 1, memory()->ShownMessages().size());
    EXPECT_EQ(kMbIconError, memory()->ShownMessages().back().flags & kMbIconError);
    EXPECT_EQ(kDialogWindow, memory()->ShownMessages().back().owner);
    // The check marks are still there: once the file can be written, OK keeps them.
    dialog.Ok();
    EXPECT_EQ(1, closed_);
    EXPECT_EQ(c.check ? std::optional<std::string>(original) : std::nullopt, ListBytes());
  }
}

TEST_F(CookieKeepListTest, DetailsShowTheStartOfTheFileWithWindowsLineEnds) {
  // Set before the files are put in place, so that the times they get are known.
  if (memory()) memory()->SetNow(LocalTime{2004, 3, 5, 14, 3, 9, 0});
  // One character short of the limit, then the LF as the last one that fits, then three that must
  // be cut off. The file is 32771 bytes, and its size is shown in full although the contents are
  // not.
  const std::string longText = std::string(kCookieContentsLimit - 1, 'a') + "\nbcd";
  PutFile("Cookies\\user@a[1].txt", "id\nvalue\r\nsite/\n");
  PutFile("Cookies\\user@b[1].txt", longText);
  CookieDialog dialog(program(), *this);
  dialog.Open();
  // A lone LF gains a CR, while the CR LF after "value" is not doubled. The size counts the bytes
  // in the file: 3 + 7 + 6 = 16.
  EXPECT_EQ("id\r\nvalue\r\nsite/\r\n", shownDetails_.contents);
  EXPECT_EQ("16 bytes", shownDetails_.size);
  uint64_t created = 0;
  uint64_t accessed = 0;
  uint64_t written = 0;
  ASSERT_EQ(kOk,
            sys().GetFileTimes(root() + "Cookies\\user@a[1].txt", &created, &accessed, &written));
  // The text in created is taken from the file's last write time, so that is the time to compare
  // with.
  EXPECT_EQ(CookieDateText(sys(), CalendarTimeOf(written)), shownDetails_.created);
  if (memory()) {
    EXPECT_EQ("05 March 2004 14:03:09", shownDetails_.created);
  }

  // Only the first 32768 characters: the last one is the LF, shown as CR LF.
  dialog.SelectItem(1);
  EXPECT_EQ(std::string(kCookieContentsLimit - 1, 'a') + "\r\n", shownDetails_.contents);
  EXPECT_EQ(std::to_string(longText.size()) + " bytes", shownDetails_.size);

  // A file that vanished leaves the fields as they were.
  const CookieDetails before = shownDetails_;
  sys().DeleteFile(root() + "Cookies\\user@a[1].txt");
  // The selection still moves from 1 to 0, as the last check shows, although there is no file left
  // to read details from.
  dialog.SelectItem(0);
  EXPECT_EQ(before.contents, shownDetails_.contents);
  EXPECT_EQ(before.size, shownDetails_.size);
  EXPECT_EQ(before.created, shownDetails_.created);
  dialog.SelectItem(7);  // no such item
  EXPECT_EQ(0, dialog.Current());
}

TEST_F(CookieKeepListTest, AnEmptyFolderOrNoCookiesValueShowsAnEmptyList) {
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(root() + "Cookies"), std::optional<std::string>()}) {
    SCOPED_TRACE(value ? "empty folder" : "no value");
    SetShellFolder("Cookies", value);
    CookieDialog dialog(program(), *this);
    dialog.Open();
    EXPECT_TRUE(shownItems_.empty());
    EXPECT_EQ(-1, shownCurrent_);
    EXPECT_EQ("0 of 0 items selected", shownStatus_);
    EXPECT_EQ("-", shownDetails_.created);
    EXPECT_EQ("-", shownDetails_.size);
    EXPECT_EQ("", shownDetails_.contents);
    // Ends the modal dialog before the next round opens another.
    dialog.Cancel();
  }
}

TEST(CookieDateTest, FileTimesBecomeCalendarDates) {
  struct Case {
    uint64_t fileTime;
    LocalTime time;
  };
  // A file time counts steps of 100 nanoseconds from the start of 1601. So 116444736000000000 is
  // 11644473600 seconds, or 134774 days, which lands on 1 January 1970. The last case is the final
  // second of a leap day in a century year, which exists because 2000 divides by 400.
  const Case cases[] = {
      {0, {1601, 1, 1, 0, 0, 0, 0}},
      {116444736000000000ull, {1970, 1, 1, 0, 0, 0, 0}},
      {127229689890000000ull, {2004, 3, 5, 14, 3, 9, 0}},
      {126166464000000000ull, {2000, 10, 22, 0, 0, 0, 0}},
      {125963423990000000ull, {2000, 2, 29, 23, 59, 59, 0}},
  };
  for (const Case& c : cases) {
    const LocalTime t = CalendarTimeOf(c.fileTime);
    EXPECT_EQ(std::make_tuple(c.time.year, c.time.month, c.time.day, c.time.hour, c.time.minute,
                              c.time.second),
              std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second))
        << c.fileTime;
  }
  MemorySystem system;
  EXPECT_EQ("01 January 1601 00:00:00", CookieDateText(system, CalendarTimeOf(0)));
}

}  // namespace
}  // namespace nimbra
