// Whole-file reads and writes over the system seam, including the atomic replacement that every
// file the program owns goes through.
#pragma once

#include <string>

#include "app/system.h"

namespace nimbra {

// Reads every byte of a file; returns the result code (0 on success).
int ReadWholeFile(System& system, const std::string& path, std::string* bytes);
// Reads a file that may be missing: a missing file (or folder) gives kOk with *present false and no
// bytes; any other failure its result code.
int ReadFileIfPresent(System& system, const std::string& path, std::string* bytes, bool* present);
// Creates or truncates the file and writes the bytes.
int WriteWholeFile(System& system, const std::string& path, const std::string& bytes);
// Appends the bytes to the file, creating it when missing.
int AppendToFile(System& system, const std::string& path, const std::string& bytes);
// Writes the bytes to a temporary file beside `path`, then puts it in place in one rename, so an
// interrupted write never leaves a half-written file. The temporary file is removed on failure.
int WriteFileAtomically(System& system, const std::string& path, const std::string& bytes);

}  // namespace nimbra
