// Whole-file reads and writes over the system seam, including the atomic replacement that every
// file the program owns goes through.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "app/system.h"

namespace nimbra {

// The program error of a file larger than its kind can be (`Err_A21`, the file as its insert).
constexpr int kErrFileTooLarge = -21;

// Reads every byte of a file; returns the result code (0 on success). A file of more than
// `maxBytes` is not read at all and gives kFileTooLarge: each kind of file read whole has a cap no
// real file of it reaches, so a huge or hostile file costs an error instead of the memory.
int ReadWholeFile(System& system, const std::string& path, std::string* bytes,
                  uint64_t maxBytes = std::numeric_limits<uint64_t>::max());
// Reads a file that may be missing: a missing file (or folder) gives kOk with *present false and no
// bytes; any other failure its result code (kFileTooLarge beyond `maxBytes`).
int ReadFileIfPresent(System& system, const std::string& path, std::string* bytes, bool* present,
                      uint64_t maxBytes = std::numeric_limits<uint64_t>::max());
// Creates or truncates the file and writes the bytes.
int WriteWholeFile(System& system, const std::string& path, const std::string& bytes);
// Appends the bytes to the file, creating it when missing.
int AppendToFile(System& system, const std::string& path, const std::string& bytes);
// Writes the bytes to a temporary file beside `path`, then puts it in place in one rename, so an
// interrupted write never leaves a half-written file. The temporary file is removed on failure.
int WriteFileAtomically(System& system, const std::string& path, const std::string& bytes);

}  // namespace nimbra
