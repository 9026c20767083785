// A fixture for the wash scripts over both backends: a program whose scripts folder and
// selection file live in the scratch folder, and helpers to write scripts and look at the result.
#pragma once

#include <string>

#include "app/file_io.h"
#include "app/program.h"
#include "app/text.h"
#include "scripts/script_runner.h"
#include "tests/wash/washer_fixture.h"

namespace nimbra::test {

class ScriptTest : public WasherTest {
 protected:
  void SetUp() override {
    WasherTest::SetUp();
    ProgramValues& values = program().values;
    values.DataFolder = root();
    values.ProgramBaseName = "nimbra";
    values.ScriptsFolder = root() + "Scripts\\";
    ASSERT_EQ(kOk, MakeFolderPath(sys(), values.ScriptsFolder));
    program().settings.ScriptDeleteMode = 0;
  }

  // Writes a script; "$" in the text stands for the scratch folder (with its trailing "\") and
  // "$REG" for the scratch registry key.
  void PutScript(const std::string& name, const std::string& text) {
    const std::string expanded = ReplaceAll(ReplaceAll(text, "$REG", RegPath()), "$", root());
    ASSERT_EQ(kOk, WriteWholeFile(sys(), program().values.ScriptsFolder + name + ".txt",
                                  sys().ToAnsi(expanded)));
  }
  ScriptOutcome Run(const std::string& name, bool quiet = false) {
    return RunScript(program(), name, quiet);
  }
  // The scratch registry key as a script names it.
  std::string RegPath() const { return "HKCU\\" + regBase(); }
  bool Exists(const std::string& relative) { return PathExists(root() + relative); }

  // The activity log's texts, without number and time.
  std::vector<std::string> LogTexts() {
    std::vector<std::string> texts;
    for (const std::string& line : program().reporter.Log().Lines()) {
      const size_t dash = line.find(" - ");
      texts.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
    }
    return texts;
  }
  bool Logged(const std::string& text) {
    for (const std::string& line : LogTexts()) {
      if (line == text) return true;
    }
    return false;
  }
};

}  // namespace nimbra::test
