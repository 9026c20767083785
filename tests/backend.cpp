// Test fixtures over the system seam.
#include "tests/backend.h"

#include <vector>

#include "app/file_io.h"
#include "app/file_search.h"

#ifdef _WIN32
#include "app/win32_system_win32.h"
#endif

namespace nimbra::test {
namespace {

// Decides which System the tests run on and gives each test its own scratch folder and registry
// key there. SelectBackend sets a choice shared by the whole process that SetUp reads, so a change
// counts only for tests that start after it. SetUp builds the system and creates both scratch
// places, PutFile and ReadFile work below root_, and TearDown clears the places on the real system
// through RemoveTree and RemoveRegTree.
Backend g_backend = Backend::kMemory;
int g_counter = 0;

}  // namespace

Backend CurrentBackend() { return g_backend; }
void SelectBackend(Backend backend) { g_backend = backend; }
const char* BackendName() { return g_backend == Backend::kMemory ? "memory" : "win32"; }

void SystemTest::SetUp() {
  ++g_counter;
  if (g_backend == Backend::kMemory) {
    auto memory = std::make_unique<MemorySystem>();
    memory_ = memory.get();
    system_ = std::move(memory);
    root_ = "C:\\scratch\\";
    regBase_ = "Software\\NimbraTests";
  } else {
#ifdef _WIN32
    system_ = MakeWin32System();
    // The process id keeps test processes running side by side apart, and the counter the tests
    // within one: the second SetUp of process 812 gets "812-2".
    const std::string unique = std::to_string(CurrentProcessId()) + "-" + std::to_string(g_counter);
    root_ = system_->TempFolder() + "nimbra-test-" + unique + "\\";
    regBase_ = "Software\\NimbraTests\\" + unique;
    // Windows reuses process ids, so a run that ended before its TearDown may have left the same
    // names behind.
    RemoveTree(*system_, root_);
    RemoveRegTree(*system_, kHkeyCurrentUser, regBase_);
#else
    FAIL() << "the win32 backend exists only in the Windows build";
#endif
  }
  ASSERT_EQ(kOk, system_->CreateFolder(root_.substr(0, root_.size() - 1)));
  ASSERT_EQ(kOk, system_->RegCreateKey(kHkeyCurrentUser, regBase_));
}

void SystemTest::TearDown() {
  // Google Test calls TearDown even when SetUp stopped at a fatal failure, and then there may be
  // no system yet.
  if (!system_) return;
  if (real()) {
    RemoveTree(*system_, root_);
    RemoveRegTree(*system_, kHkeyCurrentUser, regBase_);
  }
}

void SystemTest::PutFile(const std::string& relativePath, const std::string& bytes) {
  const size_t slash = relativePath.rfind('\\');
  if (slash != std::string::npos) MakeFolderPath(sys(), root_ + relativePath.substr(0, slash));
  ASSERT_EQ(kOk, WriteWholeFile(sys(), root_ + relativePath, bytes)) << relativePath;
}

std::string SystemTest::ReadFile(const std::string& relativePath) {
  std::string bytes;
  ReadWholeFile(sys(), root_ + relativePath, &bytes);
  return bytes;
}

void RemoveTree(System& system, const std::string& folder) {
  std::string base = folder;
  if (!base.empty() && base.back() == '\\') base.pop_back();
  uint32_t attributes = 0;
  if (system.GetAttributes(base, &attributes) != kOk) return;
  if (!(attributes & kAttrDirectory)) {
    // Windows refuses to delete a read-only file, so the attributes are reset first.
    system.SetAttributes(base, kAttrNormal);
    system.DeleteFile(base);
    return;
  }
  if (!(attributes & kAttrReparsePoint)) {
    std::vector<DirEntry> entries;
    system.ListFolder(base, &entries);
    for (const DirEntry& entry : entries) {
      if (entry.name == "." || entry.name == "..") continue;
      RemoveTree(system, base + "\\" + entry.name);
    }
  }
  system.SetAttributes(base, kAttrDirectory);
  system.RemoveFolder(base);
}

void RemoveRegTree(System& system, uint32_t root, const std::string& key) {
  std::vector<std::string> names;
  if (system.RegListSubkeys(root, key, &names) != kOk) return;
  // The subkeys go first because Windows does not delete a key that still has some.
  for (const std::string& name : names) RemoveRegTree(system, root, key + "\\" + name);
  system.RegDeleteKey(root, key);
}

}  // namespace nimbra::test
