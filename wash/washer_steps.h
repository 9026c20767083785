// The steps every washer is made of (delete a key, delete a tree, delete a file, purge a folder),
// the shell folders and the fixed drives they work on, and the folders no purge may touch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nimbra {

class Program;

// The text of a value of HKEY_CURRENT_USER "...\Explorer\Shell Folders" ("Recent", "Cache",
// "History", "Favorites", "Cookies", "AppData"); empty when it cannot be read.
std::string ShellFolder(Program& program, const std::string& name);
// The root paths ("C:\") of the fixed drives; removable, network, CD and RAM drives never appear.
std::vector<std::string> FixedDrives(Program& program);

// Delete a key (one key through its parent). With missingOk, "not found" counts as success;
// any other failure makes the item fail.
void DeleteKeyStep(Program& program, uint32_t root, const std::string& key, bool missingOk);
// Delete a tree: a missing key is skipped, a failure makes the item fail.
void DeleteTreeStep(Program& program, uint32_t root, const std::string& key);
// Delete a file in the wash deletion mode (or the mode given): a missing file is skipped, a
// failure makes the item fail.
void DeleteFileStep(Program& program, const std::string& path);
void DeleteFileStep(Program& program, const std::string& path, int mode);

// Folders a purge must never run on: a drive root, the Windows folder or one of its ancestors,
// the system folder, the program's folder and the user's profile folder itself.
bool IsProtectedFolder(Program& program, const std::string& folder);

// Purge a folder: the run's abort question, then the folder-tree deletion in the mode given.
// Returns the deletion's Outcome (0, 1, 2); an abort (2) raises the item to ItemAborted. A
// protected folder is not touched: the item fails and the result is 1.
int PurgeFolderStep(Program& program, const std::string& folder, int mode);

}  // namespace nimbra
