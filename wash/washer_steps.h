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
// %APPDATA% (roaming) or %LOCALAPPDATA%, with trailing "\"; the shell folder ("AppData", "Local
// AppData") where the variable is unset, as on Windows XP. Empty when neither names a place.
std::string UserDataFolder(Program& program, bool roaming);
// The root paths ("C:\") of the fixed drives; removable, network, CD and RAM drives never appear.
std::vector<std::string> FixedDrives(Program& program);

// Delete a key (one key through its parent). With missingOk, "not found" counts as success;
// any other failure makes the item fail.
void DeleteKeyStep(Program& program, uint32_t root, const std::string& key, bool missingOk);
// Delete a tree: a missing key is skipped, a failure makes the item fail.
void DeleteTreeStep(Program& program, uint32_t root, const std::string& key);
// Delete every value of a key, which stays with its subkeys: a missing key is skipped, a value
// that cannot be deleted makes the item fail.
void DeleteValuesStep(Program& program, uint32_t root, const std::string& key);
// Delete a file in the wash deletion mode (or the mode given): a missing file is skipped, a
// failure makes the item fail.
void DeleteFileStep(Program& program, const std::string& path);
void DeleteFileStep(Program& program, const std::string& path, int mode);
// Delete a file that another program may hold open (a cache the shell keeps open): true when it
// is in use and stays, which is no failure of the item but must be counted; any other failure
// makes the item fail.
bool DeleteFileUnlessInUse(Program& program, const std::string& path);
// Says on the item's line what was left behind, instead of OK: files in use are never called OK.
// An item that failed keeps its status, and the text goes on a line of its own before it.
void ReportLeftBehind(Program& program, const std::string& text);

// Folders a washer must never empty: a drive or share root, a path that is not absolute (its
// place depends on the current folder), the Windows and system folders, Program Files,
// ProgramData, the folder of the user profiles and every profile in it, the user's documents,
// desktop, pictures, music, videos and downloads, the program's folder and its data folder, and
// every folder holding one of them. Both the folder and these are judged as written and where
// they really lead (links resolved), compared as Windows resolves paths: case-insensitively, "."
// and ".." resolved, trailing dots and blanks of a component ignored.
bool IsProtectedFolder(Program& program, const std::string& folder);
// True when the folder is a link (junction, symbolic link, any reparse point) or is reached
// through one: what it leads to is somebody else's, so a washer neither empties nor enters it.
bool IsFolderLink(Program& program, const std::string& folder);

// A browser profile folder that is a protected folder is nobody's profile: the item fails and the
// wash lines name the folder. True when the folder is refused.
bool RefuseProtectedProfile(Program& program, const std::string& profileFolder);

// Starts a folder deletion with the run's abort question, owned by the wash window.
void BeginWashFolderDeletion(Program& program);
// Purge a folder: the run's abort question, then the folder-tree deletion in the mode given.
// The folder itself stays, emptied: every folder a washer purges is one that a program or the
// system names as its own place (an environment variable, a shell-folder value, a browser's
// cache) and writes into without making it first.
// Returns the deletion's Outcome (0, 1, 2); an abort (2) raises the item to ItemAborted. A
// protected folder or a folder link is not touched: the item fails and the result is 1; so does
// a link inside that cannot be removed by itself. With
// collectFailed the paths of files that could not be deleted are kept in FailedPaths.
// With keepWrittenSince (a FILETIME) the files written since then stay, and so do their folders.
int PurgeFolderStep(Program& program, const std::string& folder, int mode,
                    bool collectFailed = false, uint64_t keepWrittenSince = 0);

}  // namespace nimbra
