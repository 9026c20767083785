// The maker's web pages and support mail: targets, and the reports when the shell refuses.
#include "lang/web_links.h"

#include <gtest/gtest.h>

#include "app/memory_system.h"

namespace nimbra {
namespace {

// A substitute whose shell answers every "open" with a chosen result.
class RefusingShell : public MemorySystem {
 public:
  // The base call still records the target, so OpenedTargets works as usual. Its own result is
  // dropped in favour of the chosen answer.
  int ShellOpen(const std::string& target) override {
    MemorySystem::ShellOpen(target);
    return answer;
  }
  int answer = kOk;
};

class WebLinksTest : public ::testing::Test {
 protected:
  WebLinksTest() : program_(shell_) {
    program_.values.VersionText = "1.00.425";
    // The answerer takes the place of a message box: it keeps the text for the checks and replies
    // OK at once, so a reported failure can't block the test.
    program_.reporter.SetMessageAnswerer(
        [this](const std::string& text, uint32_t, const std::string&) {
          messages_.push_back(text);
          return kIdOk;
        });
  }
  // The shell is declared before the program that is constructed on it, because members are built
  // in declaration order and destroyed in reverse.
  RefusingShell shell_;
  Program program_;
  std::vector<std::string> messages_;
};

const std::string kWeb = kMakerWebAddress;

TEST_F(WebLinksTest, CommandsOpenTheirTargets) {
  const std::pair<WebCommand, std::string> cases[] = {
      {WebCommand::kHome, kWeb},
      {WebCommand::kUpdates, kWeb + "/nb/update.php?ver=1.00.425"},
      {WebCommand::kTrayUpdates, kWeb + "/nb/update.php?ver=1.00.425"},
      {WebCommand::kSupport,
       std::string("mailto:") + kSupportMail + "?subject=Nimbra%202004%20/%201.00.425"},
  };
  // The commands run in table order and each opens one target, so the recorded targets can be
  // compared by position afterwards. The tray command opens the same page as the ordinary update
  // command.
  for (const auto& [command, target] : cases) RunWebCommand(program_, command);
  ASSERT_EQ(4u, shell_.OpenedTargets().size());
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(cases[i].second, shell_.OpenedTargets()[i]);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(WebLinksTest, ARefusedPageIsReportedWithItsInsertAndAddress) {
  shell_.answer = 31;  // SE_ERR_NOASSOC
  struct Case {
    std::function<void()> open;
    std::string insertAndExtra;  // none for the mail command
  };
  const Case cases[] = {
      {[&] { RunWebCommand(program_, WebCommand::kHome); },
       "#U_WEB_31 has occurred.\r\n\r\n" + kWeb},
      {[&] { RunWebCommand(program_, WebCommand::kUpdates); },
       "#U_UPD_31 has occurred.\r\n\r\nnb/update.php"},
      {[&] { RunWebCommand(program_, WebCommand::kTrayUpdates); },
       "#U_TRAY_UPD_31 has occurred.\r\n\r\nnb/update.php"},
      {[&] { RunWebCommand(program_, WebCommand::kSupport); }, ""},
      {[&] { OpenAboutLink(program_, 0); }, "#U_ABOUT_WEB_31 has occurred.\r\n\r\n" + kWeb},
      {[&] { OpenAboutLink(program_, 1); }, "#U_ABOUT_WEB_31 has occurred.\r\n\r\nnb.html"},
      {[&] { OpenAboutLink(program_, 2); }, ""},
  };
  for (const Case& c : cases) {
    messages_.clear();
    c.open();
    if (c.insertAndExtra.empty()) {
      EXPECT_TRUE(messages_.empty());
    } else {
      ASSERT_EQ(1u, messages_.size());
      EXPECT_NE(std::string::npos, messages_[0].find(c.insertAndExtra)) << messages_[0];
    }
  }
}

TEST_F(WebLinksTest, AboutBoxLinks) {
  const std::string mail = kSupportMail;
  const std::string cases[][2] = {
      {kWeb, kWeb + "/"},
      {kWeb + "/nb.html", kWeb + "/nb.html"},
      {mail, WebTarget(WebCommand::kSupport, "1.00.425")},
  };
  // Caption and target may differ: the first button shows the bare address but opens it with a
  // closing slash. The mail button shows only the address, while its target is the full one of the
  // support command, with the subject.
  for (int button = 0; button < 3; ++button) {
    EXPECT_EQ(cases[button][0], AboutLinkCaption(button)) << button;
    EXPECT_EQ(cases[button][1], AboutLinkTarget(button, "1.00.425")) << button;
  }
  // A button number past the last link gives an empty target.
  EXPECT_EQ("", AboutLinkTarget(3, "1.00.425"));
  EXPECT_EQ("Nimbra 2004 (Version 1.00.425)", AboutHeaderCaption(program_.strings, "1.00.425"));
}

}  // namespace
}  // namespace nimbra
