// The autorun manager: lists the entries of the twenty locations and disables, enables, edits,
// adds and removes them. The Autorun page shows its list model and forwards the user's actions.
#pragma once

#include <functional>
#include <string>

#include "app/program.h"
#include "autorun/autorun_list_model.h"
#include "autorun/autorun_locations.h"

namespace nimbra {

// The command line the details show for a link: the target, in double quotes when it contains a
// blank, then a blank and the arguments when there are any.
std::string LinkCommandLine(const std::string& target, const std::string& arguments);

// Moves a file to another folder so that it is never in neither place: a move to another volume
// copies first and removes the original only once the copy is complete, and takes the copy back
// when the original cannot be removed.
int MoveEntryFile(System& system, const std::string& from, const std::string& to);

class AutorunManager {
 public:
  explicit AutorunManager(Program& program) : program_(program) {}
  AutorunManager(const AutorunManager&) = delete;
  AutorunManager& operator=(const AutorunManager&) = delete;

  // Start-up: the location table (Windows' own places unless told otherwise) and its texts.
  void InitAutorunLocations(const AutorunPlaces& places = {});
  // Rebuilds the display texts after a change of language.
  void SetAutorunTexts();

  // Rebuilds the list from every location; the current item stays where it was when it can.
  void LoadAutorunList();
  // Fills the details for one item (-1: none).
  void ShowAutorunDetails(int index);
  // Moves the entry of an item whose check mark was just changed; false (reported, list reloaded)
  // when it stays where it was.
  bool ToggleAutorunItem(int index);
  // True when the entry was added (the list is then reloaded).
  bool AddAutorunItem(const std::string& name, int location, const std::string& commandLine,
                      bool enabled);
  // Renames and re-targets the current item's entry; true on success.
  bool ApplyAutorunEdit(const std::string& oldName, int location, const std::string& newName,
                        const std::string& newCommandLine);
  // Asks, then removes the entry: 0 when removed, kCancelled when the user declined, otherwise
  // the (reported) system error.
  int RemoveAutorunItem(int index, const std::string& name);

  // The entry's command line as the details show it.
  std::string CommandLineOf(const AutorunItem& item);

  AutorunListModel& List() { return list_; }
  const AutorunListModel& List() const { return list_; }
  const AutorunLocations& Locations() const { return locations_; }

  // Called after the list changed so that the page fits its horizontal extent.
  std::function<void()> fitExtent;

 private:
  // The file of a folder entry; empty when its folder is unknown.
  std::string EntryFile(int location, const std::string& name) const;
  bool ToggleRegistryEntry(const AutorunItem& item, int target);
  bool ToggleFolderEntry(const AutorunItem& item, int target);
  bool AddRegistryEntry(const std::string& name, int location, const std::string& commandLine,
                        bool enabled);
  bool AddLink(const std::string& name, int location, const std::string& commandLine, bool enabled);
  bool EditRegistryEntry(const std::string& oldName, int location, const std::string& newName,
                         const std::string& newCommandLine);
  bool EditLink(const std::string& oldName, int location, const std::string& newName,
                const std::string& newCommandLine);
  // Renames a file that is not a link; sets *reloaded when the list had to be read again.
  bool RenameOtherFile(const std::string& oldName, int location, const std::string& newName,
                       bool* reloaded);
  // A failed write or move: -14 when access was denied, else -15 with the code.
  void ReportMoveFailure(int code);
  void Fail(int number, const std::string& insert = {});
  // The activity log's line of a change: the entry's name and place, then `more`.
  void LogChange(const char* key, const std::string& name, int location,
                 const std::vector<std::string>& more = {});
  void FitExtent();

  Program& program_;
  AutorunLocations locations_;
  AutorunListModel list_;
};

}  // namespace nimbra
