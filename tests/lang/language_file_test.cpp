// The string table read from the language file in use.
#include "lang/language_file.h"

#include <gtest/gtest.h>

#include "tests/backend.h"

namespace nimbra {
namespace {

class LanguageFileTest : public test::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    program_ = std::make_unique<Program>(sys());
    program_->settings.LanguageFile = root() + "test.lng";
  }
  std::unique_ptr<Program> program_;
};

TEST_F(LanguageFileTest, StringsComeFromTheFileWithDefaultsForTheRest) {
  PutFile("test.lng",
          "[Info]\r\nLanguage=Test\r\n[Strings]\r\nready = Bereit \r\nWorking=\r\n"
          "Start=Two\\nlines \\\\ and \\t\r\nWash_OK=Fine\r\n[frmMain]\r\nStart=not a string\r\n");
  LoadStrings(*program_);
  const StringTable& strings = program_->strings;
  EXPECT_EQ("Bereit", strings.Text("Ready"));        // names without case, values trimmed
  EXPECT_EQ("Working...", strings.Text("Working"));  // an empty value gives the default
  EXPECT_EQ("Two\r\nlines \\ and \\t", strings.Text("Start"));
  EXPECT_EQ("Fine", strings.Text("Wash_OK"));
  EXPECT_EQ("Minimize", strings.Text("Minimize"));
}

TEST_F(LanguageFileTest, MissingFileGivesTheDefaultsAndWashTextsReloadAlone) {
  LoadStrings(*program_);
  EXPECT_EQ("Program has started", program_->strings.Text("Start"));
  PutFile("test.lng", "[Strings]\r\nStart=Gestartet\r\nWash_OK=Gut\r\n");
  LoadWashStrings(*program_);
  EXPECT_EQ("Gut", program_->strings.Text("Wash_OK"));
  EXPECT_EQ("Program has started", program_->strings.Text("Start"));
}

}  // namespace
}  // namespace nimbra
