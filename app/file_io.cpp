// Whole-file reads and writes, and the atomic replacement of owned files.
#include "app/file_io.h"

#include <memory>

namespace nimbra {
namespace {

// Moves whole files through the System interface and passes its result codes on, stopping at the
// first failure. Plain writes and appends share one routine and differ only in the open mode. The
// atomic write builds on the plain one: it fills a temporary file, then moves it over the target.
int WriteAll(System& system, const std::string& path, FileMode mode, const std::string& bytes) {
  std::unique_ptr<FileHandle> file;
  int result = system.OpenFile(path, mode, &file);
  if (result != kOk) return result;
  // Opening has already created or truncated the file, so empty contents need no write.
  if (!bytes.empty()) {
    result = file->Write(bytes.data(), bytes.size());
    if (result != kOk) return result;
  }
  // A failed flush counts as a failed write, which keeps WriteFileAtomically from moving that file
  // into place.
  return file->Flush();
}

}  // namespace

int ReadWholeFile(System& system, const std::string& path, std::string* bytes, uint64_t maxBytes) {
  bytes->clear();
  std::unique_ptr<FileHandle> file;
  const int result = system.OpenFile(path, FileMode::kRead, &file);
  if (result != kOk) return result;
  uint64_t size = 0;
  if (const int sized = file->Size(&size); sized != kOk) return sized;
  if (size > maxBytes || size > bytes->max_size()) return kFileTooLarge;
  bytes->resize(static_cast<size_t>(size));
  size_t done = 0;
  while (done < bytes->size()) {
    size_t got = 0;
    const int read = file->Read(&(*bytes)[done], bytes->size() - done, &got);
    if (read != kOk) {
      bytes->clear();
      return read;
    }
    if (got == 0) break;
    done += got;
  }
  bytes->resize(done);
  return kOk;
}

int WriteWholeFile(System& system, const std::string& path, const std::string& bytes) {
  return WriteAll(system, path, FileMode::kCreateAlways, bytes);
}

int AppendToFile(System& system, const std::string& path, const std::string& bytes) {
  return WriteAll(system, path, FileMode::kAppend, bytes);
}

int WriteFileAtomically(System& system, const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".tmp~";
  int result = WriteWholeFile(system, temporary, bytes);
  // WriteWholeFile has released its file handle by now, so the move does not meet a file still
  // open here.
  if (result == kOk) result = system.MoveFile(temporary, path, true);
  // The result of the delete is ignored so that the caller gets the original error.
  if (result != kOk) system.DeleteFile(temporary);
  return result;
}

int ReadFileIfPresent(System& system, const std::string& path, std::string* bytes, bool* present,
                      uint64_t maxBytes) {
  bytes->clear();
  *present = false;
  uint32_t attributes = 0;
  const int found = system.GetAttributes(path, &attributes);
  if (found == kFileNotFound || found == kPathNotFound) return kOk;
  if (found != kOk) return found;
  *present = true;
  return ReadWholeFile(system, path, bytes, maxBytes);
}

}  // namespace nimbra
