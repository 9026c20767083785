// The script editor without its window: the source and name being edited, the modified flag, the
// caret label, the small command builder and saving with its name rules. The dialog shows what
// the editor holds after each forwarded action.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/window_design.h"

namespace nimbra {

class Program;
class ScriptPage;

// The command words the builder offers, in its list's order.
const std::vector<std::string>& ScriptCommandWords();

// The editor's window as designed. Its OK button takes no Enter: Enter breaks lines in the
// source, and in the parameter box it inserts the command.
const ui::WindowDesign& ScriptEditorDesign();
// The space between "Name:" and the name box, which reaches the window's right margin.
inline constexpr int kScriptNameGap = 10;

class ScriptEditor {
 public:
  // `owner` is the dialog's window, the owner of its questions and choosers.
  ScriptEditor(Program& program, ScriptPage& page, intptr_t owner = 0)
      : program_(program), page_(page), owner_(owner) {}

  // Loads the script `name` (empty: a new script) that stands at `index` in the page's list.
  void Open(const std::string& name, int index);

  // --- What the dialog shows.
  std::string Title() const;
  const std::string& NameText() const { return nameText_; }
  const std::string& Source() const { return source_; }
  // The caret (end of the selection) as a character index into the source.
  size_t Caret() const { return caret_; }
  bool Modified() const { return modified_; }
  // "Ln %1, Col %2" for the caret.
  std::string CaretLabel() const;
  int Command() const { return command_; }
  bool BrowseEnabled() const;
  std::string HelpText() const;
  const std::string& Parameter() const { return parameter_; }

  // --- The user's actions.
  void NameChanged(const std::string& text);
  void SourceChanged(const std::string& text, size_t caret);
  void CaretMoved(size_t caret) { caret_ = caret; }
  void SelectCommand(int index);
  void ParameterChanged(const std::string& text) { parameter_ = text; }
  // The file or folder chooser for the chosen command; a cancelled chooser changes nothing.
  void Browse();
  // Appends CR LF + command + " " + parameter to the source and puts the caret at its end.
  void Insert();
  // OK: true when the dialog may close (nothing to save, or saved).
  bool Ok();
  // Cancel, Esc or the close box: asks about unsaved changes; true when the dialog may close.
  bool RequestClose();
  // Saves under the name text; false (the dialog stays open) when it could not, or when the
  // user, told which lines will not run, did not want it saved so.
  bool Save();

  // The editor's view of the script it edits (empty name for a new one) and its list index.
  const std::string& mName() const { return mName_; }
  int mIndex() const { return mIndex_; }

 private:
  // True when the source has no faulty line, or the user wants it saved with them.
  bool FaultsAccepted(const std::string& name);
  // Writes the text to the file in its new spelling of the same name.
  int RewriteWithNewCase(const std::string& path, const std::string& bytes);

  Program& program_;
  ScriptPage& page_;
  intptr_t owner_;
  std::string mName_;
  int mIndex_ = -1;
  std::string nameText_;
  std::string source_;
  size_t caret_ = 0;
  bool modified_ = false;
  int command_ = 0;
  std::string parameter_;
};

}  // namespace nimbra
