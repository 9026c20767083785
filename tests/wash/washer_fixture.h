// A fixture for washers that work on fixed places (HKEY_CURRENT_USER keys, shell folders, the
// environment, drive roots): whatever a test seeds there is put back or removed afterwards, so the
// real backend's throwaway prefix ends as it began.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/file_search.h"
#include "app/program.h"
#include "tests/backend.h"
#include "wash/wash_run.h"

namespace nimbra::test {

class WasherTest : public SystemTest {
 protected:
  static constexpr int kF12 = 123;

  void SetUp() override {
    SystemTest::SetUp();
    program_ = std::make_unique<Program>(sys());
    program_->wash.WashGroup = "Windows";
    BeginWashItem(*program_, "Item");
  }

  void TearDown() override {
    if (program_) {
      for (auto it = createdKeys_.rbegin(); it != createdKeys_.rend(); ++it) {
        RemoveRegTree(sys(), kHkeyCurrentUser, *it);
      }
      for (auto it = savedValues_.rbegin(); it != savedValues_.rend(); ++it) {
        const SavedValue& saved = *it;
        if (saved.value) {
          sys().RegSetValue(kHkeyCurrentUser, saved.key, saved.name, *saved.value);
        } else {
          sys().RegDeleteValue(kHkeyCurrentUser, saved.key, saved.name);
        }
      }
      for (auto it = createdPaths_.rbegin(); it != createdPaths_.rend(); ++it) {
        RemoveTree(sys(), *it);
      }
      for (auto it = savedEnvironment_.rbegin(); it != savedEnvironment_.rend(); ++it) {
        ApplyEnvironment(it->first, it->second);
      }
    }
    SystemTest::TearDown();
  }

  Program& program() { return *program_; }
  int status() const { return program_->wash.ItemStatus; }

  // The activity log's texts of a whole wash run, without their numbers and times.
  std::vector<std::string> RunLogTexts() {
    program_->reporter.Log().Clear();
    PerformWashRun(*program_);
    std::vector<std::string> lines;
    for (const std::string& line : program_->reporter.Log().Lines()) {
      lines.push_back(line.substr(line.find(" - ") + 3));
    }
    return lines;
  }

  // Creates a key below HKEY_CURRENT_USER (removed afterwards when it was not there before) with
  // the given REG_SZ values.
  void SeedKey(const std::string& key,
               const std::vector<std::pair<std::string, std::string>>& values = {}) {
    TrackKey(key);
    ASSERT_EQ(kOk, sys().RegCreateKey(kHkeyCurrentUser, key)) << key;
    for (const auto& [name, text] : values) {
      ASSERT_EQ(kOk, sys().RegSetValue(kHkeyCurrentUser, key, name, RegValue{kRegSz, text}));
    }
  }
  // Notes the highest missing key on the way to `key`, to be removed afterwards.
  void TrackKey(const std::string& key) {
    std::string missing;
    for (std::string at = key; !at.empty(); at = ParentOf(at)) {
      if (sys().RegOpenKey(kHkeyCurrentUser, at, false) == kOk) break;
      missing = at;
    }
    if (!missing.empty()) createdKeys_.push_back(missing);
  }
  bool KeyExists(const std::string& key) {
    return sys().RegOpenKey(kHkeyCurrentUser, key, false) == kOk;
  }
  // The value's text, or nothing when it cannot be read.
  std::optional<std::string> Value(const std::string& key, const std::string& name) {
    RegValue value;
    if (sys().RegQueryValue(kHkeyCurrentUser, key, name, &value) != kOk) return std::nullopt;
    return value.data;
  }

  // Points a value of the "Shell Folders" key somewhere (or removes it) until the test ends.
  void SetShellFolder(const std::string& name, const std::optional<std::string>& folder) {
    static const std::string key =
        "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    SavedValue saved{key, name, std::nullopt};
    RegValue old;
    if (sys().RegQueryValue(kHkeyCurrentUser, key, name, &old) == kOk) saved.value = old;
    savedValues_.push_back(saved);
    SeedKey(key);
    if (folder) {
      sys().RegSetValue(kHkeyCurrentUser, key, name, RegValue{kRegSz, *folder});
    } else {
      sys().RegDeleteValue(kHkeyCurrentUser, key, name);
    }
  }

  // Sets (or with nothing, removes) an environment variable of this process until the test ends.
  void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
    std::string old;
    std::optional<std::string> previous;
    if (sys().GetEnvironment(name, &old)) previous = old;
    savedEnvironment_.emplace_back(name, previous);
    ApplyEnvironment(name, value);
  }
  void ApplyEnvironment(const std::string& name, const std::optional<std::string>& value) {
    if (memory()) {
      if (value) {
        memory()->SetEnvironment(name, *value);
      } else {
        memory()->UnsetEnvironment(name);
      }
      return;
    }
#ifdef _WIN32
    _putenv_s(name.c_str(), value ? value->c_str() : "");
#endif
  }

  // A file at an absolute path outside the scratch folder, removed afterwards.
  void PutFileAt(const std::string& path, const std::string& bytes) {
    TrackPath(path);
    const size_t slash = path.rfind('\\');
    MakeFolderPath(sys(), path.substr(0, slash));
    std::unique_ptr<FileHandle> file;
    ASSERT_EQ(kOk, sys().OpenFile(path, FileMode::kCreateAlways, &file)) << path;
    ASSERT_EQ(kOk, file->Write(bytes.data(), bytes.size()));
  }
  void TrackPath(const std::string& path) {
    std::string missing;
    for (std::string at = path; at.find('\\') != std::string::npos; at = ParentOf(at)) {
      uint32_t attributes = 0;
      if (sys().GetAttributes(at, &attributes) == kOk) break;
      missing = at;
    }
    if (!missing.empty()) createdPaths_.push_back(missing);
  }
  bool PathExists(const std::string& path) {
    uint32_t attributes = 0;
    return sys().GetAttributes(path, &attributes) == kOk;
  }

  // Holds the abort key down; the abort question is answered with `answer`.
  void AbortWith(int answer) {
    program().hotKeys.AbortHotKey = HotKeyCombination{kF12, 0, 0, 0};
    memory()->HoldKey(kF12, true);
    memory()->QueueMessageBoxAnswer(answer);
  }

 private:
  struct SavedValue {
    std::string key;
    std::string name;
    std::optional<RegValue> value;
  };

  static std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
  }

  std::unique_ptr<Program> program_;
  std::vector<std::string> createdKeys_;
  std::vector<SavedValue> savedValues_;
  std::vector<std::string> createdPaths_;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
};

}  // namespace nimbra::test
