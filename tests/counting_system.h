// A substitute that counts the path-based calls made of it, by name, so a test can tell how
// much a piece of work asks of the system.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/memory_system.h"

namespace nimbra {

// Each override adds one under its own method name and then passes the same arguments to
// MemorySystem, so a test sees the base class's results unchanged. Counting comes before the work,
// so a call that fails is counted too. Calls not overridden here leave no trace in the map, and
// the counts run on until the test clears them.
class CountingSystem : public MemorySystem {
 public:
  // Reading a name with [] that was never counted gives 0 and adds it, so a misspelt name also
  // reads as no calls.
  std::map<std::string, int> calls;

  int GetAttributes(const std::string& path, uint32_t* attributes) override {
    ++calls["GetAttributes"];
    return MemorySystem::GetAttributes(path, attributes);
  }
  int ListFolder(const std::string& folder, std::vector<DirEntry>* entries) override {
    ++calls["ListFolder"];
    return MemorySystem::ListFolder(folder, entries);
  }
  // Counts the opening only; later reads or writes through the handle do not pass through here.
  int OpenFile(const std::string& path, FileMode mode, std::unique_ptr<FileHandle>* file) override {
    ++calls["OpenFile"];
    return MemorySystem::OpenFile(path, mode, file);
  }
  int GetFileTimes(const std::string& path, uint64_t* created, uint64_t* accessed,
                   uint64_t* written) override {
    ++calls["GetFileTimes"];
    return MemorySystem::GetFileTimes(path, created, accessed, written);
  }
  int FinalPath(const std::string& path, std::string* finalPath) override {
    ++calls["FinalPath"];
    return MemorySystem::FinalPath(path, finalPath);
  }
  std::string LongPath(const std::string& path) override {
    ++calls["LongPath"];
    return MemorySystem::LongPath(path);
  }
  int DeleteFile(const std::string& path) override {
    ++calls["DeleteFile"];
    return MemorySystem::DeleteFile(path);
  }
  int RemoveFolder(const std::string& path) override {
    ++calls["RemoveFolder"];
    return MemorySystem::RemoveFolder(path);
  }
  int OpenForRemoval(const std::string& path, bool toEmpty,
                     std::unique_ptr<RemovalHandle>* entry) override {
    ++calls["OpenForRemoval"];
    return MemorySystem::OpenForRemoval(path, toEmpty, entry);
  }
};

}  // namespace nimbra
