// The "Keep sites" dialog's logic over two browsers' cookie stores: every site listed once with
// the browsers holding it, check marks that always show what the saved list keeps, and the one
// keep list of sites written on OK and left alone otherwise.
#include "browsers/site_keep_dialog.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/file_io.h"
#include "tests/browsers/cookie_stores_fixture.h"

namespace nimbra {
namespace {

class SiteKeepDialogTest : public test::CookieStoresTest, public SiteKeepDialogView {
 protected:
  void WriteList(const std::string& bytes) {
    ASSERT_EQ(kOk, WriteWholeFile(sys(), SiteKeepListFile(program_), bytes));
  }
  std::optional<std::string> ListBytes() {
    std::string bytes;
    if (ReadWholeFile(sys(), SiteKeepListFile(program_), &bytes) != kOk) return std::nullopt;
    return bytes;
  }
  std::vector<std::string> Shown(bool checkedOnly) const {
    std::vector<std::string> lines;
    for (const SiteKeepItem& item : shown_) {
      if (item.checked || !checkedOnly) lines.push_back(SiteKeepItemText(item));
    }
    return lines;
  }
  // The list keeps its order: every index holds the same site whatever the marks.
  int IndexOf(const std::string& site) const {
    for (size_t i = 0; i < shown_.size(); ++i) {
      if (shown_[i].site == site) return static_cast<int>(i);
    }
    return -1;
  }

  void ShowItems(const std::vector<SiteKeepItem>& items) override { shown_ = items; }
  void ShowStatus(const std::string& text) override { status_ = text; }
  void Close() override { ++closed_; }
  intptr_t Window() override { return kDialogWindow; }

  static constexpr intptr_t kDialogWindow = 0x67;
  std::vector<SiteKeepItem> shown_;
  std::string status_;
  int closed_ = 0;
};

TEST_F(SiteKeepDialogTest, ListsEverySiteWithItsBrowsersAndChecksWhatTheListKeeps) {
  WriteList("example.com\r\nkept-without-cookies.example\r\n");
  SiteKeepDialog dialog(program_, *this);
  dialog.Open();
  EXPECT_TRUE(program_.ModalDialogOpen);
  EXPECT_EQ(
      (std::vector<std::string>{
          "example.com (Google Chrome, Firefox)", "example.com.evil.net (Google Chrome)",
          "kept-without-cookies.example", "notexample.com (Google Chrome)", "shop.test (Firefox)",
          "tracker.test (Google Chrome)", "www.example.com (Google Chrome)"}),
      Shown(false));
  EXPECT_EQ(
      (std::vector<std::string>{"example.com (Google Chrome, Firefox)",
                                "kept-without-cookies.example", "www.example.com (Google Chrome)"}),
      Shown(true));
  EXPECT_EQ("3 of 7 items selected", status_);
}

TEST_F(SiteKeepDialogTest, TheMarksBecomeTheListTheySaidItWouldKeep) {
  WriteList("example.com\r\nkept-without-cookies.example\r\n");
  SiteKeepDialog dialog(program_, *this);
  dialog.Open();
  // A subdomain unchecked takes its kept parent with it; a site checked brings its subdomains.
  dialog.SetChecked(IndexOf("www.example.com"), false);
  EXPECT_FALSE(dialog.Items()[static_cast<size_t>(IndexOf("example.com"))].checked);
  dialog.SetChecked(IndexOf("kept-without-cookies.example"), false);
  dialog.SetChecked(IndexOf("shop.test"), true);
  dialog.SetChecked(IndexOf("example.com"), true);
  EXPECT_TRUE(dialog.Items()[static_cast<size_t>(IndexOf("www.example.com"))].checked);
  dialog.SetChecked(IndexOf("example.com"), false);
  dialog.SetChecked(IndexOf("www.example.com"), true);
  dialog.Ok();
  EXPECT_EQ(1, closed_);
  EXPECT_FALSE(program_.ModalDialogOpen);
  EXPECT_EQ("shop.test\r\nwww.example.com\r\n", ListBytes());
  SiteKeepList saved;
  ASSERT_EQ(kOk, LoadSiteKeepList(program_, &saved));
  for (const SiteKeepItem& item : dialog.Items()) {
    EXPECT_EQ(item.checked, saved.Keeps(item.site)) << item.site;
  }
}

TEST_F(SiteKeepDialogTest, CancelLeavesTheFileAndNothingCheckedRemovesIt) {
  const std::string original = "example.com\r\n";
  WriteList(original);
  {
    SiteKeepDialog dialog(program_, *this);
    dialog.Open();
    dialog.SelectAll();
    dialog.Cancel();
    dialog.Cancel();  // closing twice closes once
    EXPECT_EQ(1, closed_);
    EXPECT_EQ(original, ListBytes());
  }
  SiteKeepDialog dialog(program_, *this);
  dialog.Open();
  dialog.DeselectAll();
  EXPECT_EQ("0 of 6 items selected", status_);
  dialog.Ok();
  EXPECT_FALSE(ListBytes());
}

TEST_F(SiteKeepDialogTest, AListThatCannotBeReadOrSavedIsReportedAndKept) {
  const std::string original = "example.com\r\n";
  WriteList(original);
  // Unreadable: nothing shows checked, and OK says so and leaves the file.
  sys().FailOn(FaultOp::kOpenRead, SiteKeepListFile(program_), kSharingViolation);
  {
    SiteKeepDialog dialog(program_, *this);
    dialog.Open();
    EXPECT_TRUE(Shown(true).empty());
    dialog.SetChecked(IndexOf("shop.test"), true);
    dialog.Ok();
    EXPECT_EQ(1, closed_);
  }
  sys().ClearFailures();
  EXPECT_EQ(original, ListBytes());
  ASSERT_EQ(1u, sys().ShownMessages().size());
  EXPECT_EQ(kDialogWindow, sys().ShownMessages().back().owner);
  // Not saved: the dialog stays open with its marks, and saves them once it can.
  SiteKeepDialog dialog(program_, *this);
  dialog.Open();
  dialog.SetChecked(IndexOf("shop.test"), true);
  sys().FailOn(FaultOp::kMove, "", kAccessDenied);
  dialog.Ok();
  sys().ClearFailures();
  EXPECT_EQ(1, closed_);
  EXPECT_TRUE(program_.ModalDialogOpen);
  EXPECT_EQ(original, ListBytes());
  EXPECT_EQ(2u, sys().ShownMessages().size());
  dialog.Ok();
  EXPECT_EQ(2, closed_);
  EXPECT_EQ("example.com\r\nshop.test\r\n", ListBytes());
}

}  // namespace
}  // namespace nimbra
