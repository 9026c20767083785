// A program whose data folder lies in the test's scratch folder, for the language, help and tips
// tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/text.h"
#include "lang/language_file.h"
#include "tests/backend.h"

namespace nimbra::test {

class LanguageTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    program_ = std::make_unique<Program>(sys());
    ProgramValues& v = program_->values;
    v.ProgramFolder = root();
    v.ProgramBaseName = "nimbra";
    v.DataFolder = root() + "Data\\";
    v.SettingsFile = root() + "nimbra.ini";
    v.LangFolder = v.DataFolder + "Lang\\";
    v.VersionText = "1.00.425";
    program_->settings.LanguageFile = LowerCase(v.LangFolder + "default.lng");
    DecodeLanguageFiles(*program_);
    // Message boxes are answered here, so that the real backend never waits for a user.
    program_->reporter.SetMessageAnswerer(
        [this](const std::string& text, uint32_t, const std::string&) {
          messages_.push_back(text);
          return kIdOk;
        });
  }

  Program& program() { return *program_; }
  // The texts of the message boxes shown so far.
  const std::vector<std::string>& messages() const { return messages_; }
  // Writes a file below the data folder; "\n" in `lines` becomes CR LF.
  void PutData(const std::string& relativePath, const std::string& lines) {
    PutFile("Data\\" + relativePath, ReplaceAll(lines, "\n", "\r\n"));
  }
  std::string LangPath(const std::string& fileName) {
    return LowerCase(program_->values.LangFolder + fileName);
  }

 private:
  std::unique_ptr<Program> program_;
  std::vector<std::string> messages_;
};

}  // namespace nimbra::test
