// Test fixtures over the system seam: the same test runs against the in-memory substitute and,
// under Wine, against the real Windows backend (chosen with --backend=memory|win32).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/memory_system.h"
#include "app/system.h"

namespace nimbra::test {

enum class Backend { kMemory, kWin32 };

Backend CurrentBackend();
void SelectBackend(Backend backend);
const char* BackendName();

// A fresh system per test, with a scratch folder and a scratch registry key that are removed
// afterwards.
class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  System& sys() { return *system_; }
  // The substitute, or null when the test runs against the real system.
  MemorySystem* memory() { return memory_; }
  bool real() const { return memory_ == nullptr; }
  // The scratch folder, with a trailing "\".
  const std::string& root() const { return root_; }
  uint32_t regRoot() const { return kHkeyCurrentUser; }
  // The scratch registry key below HKEY_CURRENT_USER (no trailing "\").
  const std::string& regBase() const { return regBase_; }

  // Creates a file with the given bytes below root(), with its folders.
  void PutFile(const std::string& relativePath, const std::string& bytes);
  std::string ReadFile(const std::string& relativePath);

 private:
  std::unique_ptr<System> system_;
  MemorySystem* memory_ = nullptr;
  std::string root_;
  std::string regBase_;
};

// A fixture for behaviour that needs the substitute's scripting or fault injection.
class MemoryTest : public ::testing::Test {
 protected:
  MemorySystem& sys() { return system_; }
  MemorySystem system_;
};

// Removes a folder tree through the seam, removing links without entering them.
void RemoveTree(System& system, const std::string& folder);
// Removes a registry tree through the seam.
void RemoveRegTree(System& system, uint32_t root, const std::string& key);

}  // namespace nimbra::test
