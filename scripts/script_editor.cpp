// The script editor without its window.
#include "scripts/script_editor.h"

#include "app/caret_position.h"
#include "app/file_io.h"
#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/text.h"
#include "scripts/script_file.h"
#include "scripts/script_page.h"

namespace nimbra {
namespace {

// Builds the layout of the script editing dialog and holds its state and rules apart from any
// window. Open loads a script, or starts a new one, into the text, name, caret and modified flag.
// The change handlers and Insert update these and set the flag, which Ok and RequestClose consult
// before they call Save. Save compares the edited name with the name last opened or saved, empty
// for a new script, to choose between a new file, a rename, a change of letter case and a plain
// rewrite. It then brings the page's list into line.
constexpr uint32_t kFolderChooserFileSystemOnly = 1;
constexpr uint32_t kFileChooserMustExist = 4096;

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx), so a two-byte letter
// counts once. The caret is kept in this unit, not in bytes.
size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

ui::WindowDesign MakeDesign() {
  using ui::DesignKind;
  using ui::DialogControl;
  constexpr int kWidth = 520;
  // Left and right edges shared by the rows. The parameter box, for example, runs from 96 to 474
  // (504 - 96 - 30 wide), which leaves 6 before the browse button at 480, whose right edge is 504
  // again.
  constexpr int kLeft = 16;
  constexpr int kRight = kWidth - kLeft;
  constexpr int kFieldLeft = 96;
  ui::WindowDesign design;
  design.name = "frmScript";
  design.caption = "Edit script";
  design.width = kWidth;
  design.height = 480;
  auto& c = design.controls;
  const auto label = [&c](const char* name, int index, const ui::Box& box, const char* caption,
                          const char* more = "") {
    c.push_back(
        DialogControl(name, index, DesignKind::kLabel, box,
                      std::string("Caption=") + caption + "\nBorder=0\nTextAlign=0" + more));
  };
  ui::AddDialogHeader(c, kWidth, "Edit script:");
  label("lblScr", 0, {kLeft, 66, 40, 16}, "Name:");
  c.push_back(DialogControl("txtName", -1, DesignKind::kTextBox,
                            {kLeft + 40 + kScriptNameGap, 63,
                             kWidth - ui::kDialogMargin - (kLeft + 40 + kScriptNameGap), 20}));
  c.push_back(DialogControl("fhScr", 0, DesignKind::kHeader,
                            {ui::kDialogMargin, 94, kWidth - 2 * ui::kDialogMargin, 18},
                            "Caption=Script source:"));
  c.push_back(DialogControl("txtSrc", -1, DesignKind::kTextBox, {kLeft, 118, kRight - kLeft, 180},
                            "MultiLine=-1\nScrollBars=2"));
  label("lblCaret", -1, {kRight - 140, 300, 140, 14}, "Ln 1, Col 1", "\nTextAlign=2");
  c.push_back(DialogControl("fhScr", 1, DesignKind::kHeader,
                            {ui::kDialogMargin, 318, kWidth - 2 * ui::kDialogMargin, 18},
                            "Caption=Add commands:"));
  label("lblScr", 1, {kLeft, 346, 76, 16}, "Command:");
  c.push_back(DialogControl("cmbCmd", -1, DesignKind::kComboBox, {kFieldLeft, 342, 120, 160}));
  label("lblScr", 2, {kLeft, 372, 76, 16}, "Parameters:");
  c.push_back(DialogControl("txtParam", -1, DesignKind::kTextBox,
                            {kFieldLeft, 369, kRight - kFieldLeft - 30, 20}));
  c.push_back(DialogControl("fbBrowse", -1, DesignKind::kFlatButton, {kRight - 24, 369, 24, 20},
                            "Caption=..."));
  c.push_back(
      DialogControl("flHelp", -1, DesignKind::kLabel, {kLeft, 398, kRight - kLeft - 92, 34},
                    "Caption=\nBorder=0\nTextAlign=0\nMultiline=-1\nPadding_X=4\nPadding_Y=3"));
  c.push_back(DialogControl("fbInsert", -1, DesignKind::kFlatButton, {kRight - 84, 398, 84, 24},
                            "Caption=&Insert"));
  ui::AddDialogButtons(c, kWidth, 446);
  // The header and button helpers fill the same list, so the OK button has to be found by name
  // after they have run. It alone loses its DefaultOK property.
  for (ui::ControlDesign& control : c) {
    if (control.name != "fbOK") continue;
    control.properties = ReplaceAll(control.properties, "\nDefaultOK=-1", "");
  }
  return design;
}

}  // namespace

// Built on the first call and shared afterwards; callers get a reference to the one design.
const ui::WindowDesign& ScriptEditorDesign() {
  static const ui::WindowDesign design = MakeDesign();
  return design;
}

// The order is part of the contract: command_ indexes this list, and Browse and BrowseEnabled take
// 0 for file and 1 for folder. Each word is also written into the script by Insert and completes
// the "Script_" key of its help text, so renaming one affects both.
const std::vector<std::string>& ScriptCommandWords() {
  static const std::vector<std::string> words = {"file",   "folder", "regval",
                                                 "regkey", "alert",  "log"};
  return words;
}

void ScriptEditor::Open(const std::string& name, int index) {
  mName_ = name;
  mIndex_ = index;
  SelectCommand(0);
  source_.clear();
  if (!mName_.empty()) {
    const std::string path = ScriptFilePath(program_, mName_);
    std::string text;
    // A missing file yields kFileNotFound without a read attempt, and that code starts a new
    // script silently; other read errors are reported first.
    const int read = FileExists(program_.system, path) ? ReadScriptText(program_, path, &text)
                                                       : static_cast<int>(kFileNotFound);
    if (read == kOk) {
      const std::vector<std::string> lines = SplitScriptLines(text);
      for (size_t i = 0; i < lines.size(); ++i) source_ += (i ? "\r\n" : "") + lines[i];
    } else {
      // A file that cannot be read is never saved over: the editor starts a new script.
      if (read != kFileNotFound) program_.reporter.ReportError(read, {}, {}, false, owner_);
      mName_.clear();
    }
  }
  if (mName_.empty()) source_ = NewScriptText(program_);
  caret_ = CharacterCount(source_);
  if (mName_.empty()) {
    nameText_ = program_.strings.Text("New");
    modified_ = true;  // a new script counts as modified from the start
  } else {
    nameText_ = mName_;
    modified_ = false;
  }
}

std::string ScriptEditor::Title() const {
  return ReplaceAll(program_.strings.Text("Script_Title"), "%1",
                    mName_.empty() ? program_.strings.Text("New") : mName_);
}

std::string ScriptEditor::CaretLabel() const {
  return CaretPositionText(source_, caret_, program_.strings.Text("Script_Caret"));
}

bool ScriptEditor::BrowseEnabled() const { return command_ == 0 || command_ == 1; }

std::string ScriptEditor::HelpText() const {
  return program_.strings.Text("Script_" + ScriptCommandWords()[command_]);
}

void ScriptEditor::NameChanged(const std::string& text) {
  nameText_ = text;
  modified_ = true;
}

void ScriptEditor::SourceChanged(const std::string& text, size_t caret) {
  source_ = text;
  caret_ = caret;
  modified_ = true;
}

// An index outside the list, such as -1 for no selection, is ignored and the previous command
// stays, which keeps command_ usable as an index without further checks.
void ScriptEditor::SelectCommand(int index) {
  if (index >= 0 && index < static_cast<int>(ScriptCommandWords().size())) command_ = index;
}

// Hands the current parameter to the chooser and replaces it with whatever comes back. Commands
// other than file and folder leave it alone.
void ScriptEditor::Browse() {
  const StringTable& strings = program_.strings;
  Choosers& choosers = program_.choosers;
  if (command_ == 1) {
    parameter_ = choosers.ChooseFolder(owner_, strings.Text("Browse_Folder"), parameter_,
                                       kFolderChooserFileSystemOnly);
  } else if (command_ == 0) {
    parameter_ = choosers.ChooseFile(owner_, kFileChooserMustExist, strings.Text("Browse_Open"),
                                     strings.Text("Browse_AllFilter"), parameter_);
  }
}

// Appends the command as a new last line, wherever the caret stands. The caret passed to
// SourceChanged is only a placeholder, because the end can be counted only once source_ holds the
// longer text.
void ScriptEditor::Insert() {
  SourceChanged(source_ + "\r\n" + ScriptCommandWords()[command_] + " " + parameter_, 0);
  caret_ = CharacterCount(source_);
}

// An unmodified script succeeds without touching the file; otherwise the result is that of Save,
// so false means the text is still unsaved.
bool ScriptEditor::Ok() { return !modified_ || Save(); }

// True lets the editor close: nothing was modified, the user declined saving, or saving worked.
// Cancel and a failed Save both return false and keep the text.
bool ScriptEditor::RequestClose() {
  if (!modified_) return true;
  const int answer = program_.reporter.ShowMessage(
      ReplaceAll(program_.strings.Text("Script_Save"), "%1", nameText_),
      kMbYesNoCancel | kMbIconQuestion, {}, owner_);
  if (answer == kIdYes) return Save();
  return answer == kIdNo;
}

namespace {

// True when the folder lists both names as entries of their own: two files, not one file that
// both names reach (a letter case the program does not fold, a short name).
bool AreTwoFiles(System& system, const std::string& folder, const std::string& one,
                 const std::string& other) {
  std::vector<DirEntry> entries;
  // A folder that cannot be listed counts as one file, so the caller keeps the old file instead of
  // risking the saved text.
  if (system.ListFolder(folder, &entries) != kOk) return false;
  bool hasOne = false;
  bool hasOther = false;
  for (const DirEntry& entry : entries) {
    hasOne = hasOne || entry.name == one;
    hasOther = hasOther || entry.name == other;
  }
  return hasOne && hasOther;
}

}  // namespace

// Here `path` has the new spelling but still reaches the old file, as the names differ only in
// letter case. If writing the waiting copy or deleting the old file fails, the copy is removed and
// the old file stays. If the final move fails, the copy is left on disk because it then holds the
// only saved text.
int ScriptEditor::RewriteWithNewCase(const std::string& path, const std::string& bytes) {
  // Deleting first is what changes the spelling; the text waits beside it meanwhile, so a
  // failure never loses it.
  System& system = program_.system;
  const std::string waiting = path + ".tmp~";
  int result = WriteWholeFile(system, waiting, bytes);
  if (result == kOk) {
    system.SetAttributes(path, kAttrNormal);
    result = system.DeleteFile(path);
  }
  if (result == kOk) return system.MoveFile(waiting, path, false);
  system.DeleteFile(waiting);
  return result;
}

bool ScriptEditor::FaultsAccepted(const std::string& name) {
  // Enough lines to find the mistakes by; a script of nonsense would not fit the box.
  constexpr size_t kShownFaults = 10;
  const std::vector<std::string> faults = CheckScriptText(program_, source_);
  if (faults.empty()) return true;
  std::string listed;
  for (size_t i = 0; i < faults.size() && i < kShownFaults; ++i) listed += faults[i] + "\r\n";
  if (faults.size() > kShownFaults) {
    listed += FillInserts(program_.strings.Text("Script_MoreProblems"),
                          {std::to_string(faults.size() - kShownFaults)}) +
              "\r\n";
  }
  const std::string question =
      FillInserts(program_.strings.Text("Script_Problems"), {name, listed});
  return program_.reporter.ShowMessage(question, kMbYesNo | kMbIconQuestion, {}, owner_) ==
         kIdYes;
}

bool ScriptEditor::Save() {
  const std::string name = nameText_;
  if (!IsValidFileName(name)) {
    program_.reporter.ReportError(-10, name, program_.strings.Text("Script_Name_Error"), false,
                                  owner_);
    return false;
  }
  if (!FaultsAccepted(name)) return false;
  System& system = program_.system;
  const std::string path = ScriptFilePath(program_, name);
  const std::string bytes = system.ToAnsi(source_ + "\r\n");
  const bool sameName = LowerCase(name) == LowerCase(mName_);

  if (!sameName) {
    const bool exists = FileExists(system, path);
    if (exists && program_.reporter.ShowMessage(
                      ReplaceAll(program_.strings.Text("Script_Exists"), "%1", name),
                      kMbYesNo | kMbIconQuestion, {}, owner_) != kIdYes) {
      return false;
    }
    // The new file is complete before the old one of a renamed script goes.
    const int written = WriteFileAtomically(system, path, bytes);
    if (written != kOk) {
      program_.reporter.ReportError(written, {}, {}, false, owner_);
      return false;
    }
    const std::string old = ScriptFilePath(program_, mName_);
    // Deleting the old file when both names reach one file would delete the text just saved.
    const bool oneFile =
        !mName_.empty() && exists &&
        !AreTwoFiles(system, ParentFolder(path), FileNameOf(old), FileNameOf(path));
    if (!exists || oneFile) page_.AddItem(name);
    if (!mName_.empty()) {
      page_.RemoveItem(mIndex_);
      if (!oneFile) {
        system.SetAttributes(old, kAttrNormal);
        const int removed = system.DeleteFile(old);
        if (removed != kOk) program_.reporter.ReportError(removed, {}, old, false, owner_);
      }
    }
  } else if (name != mName_) {
    const int written = RewriteWithNewCase(path, bytes);
    if (written != kOk) {
      program_.reporter.ReportError(written, {}, {}, false, owner_);
      return false;
    }
    page_.RemoveItem(mIndex_);
    page_.AddItem(name);
  } else {
    const int written = WriteFileAtomically(system, path, bytes);
    if (written != kOk) {
      program_.reporter.ReportError(written, {}, {}, false, owner_);
      return false;
    }
  }
  mName_ = name;
  for (size_t i = 0; i < page_.Items().size(); ++i) {
    if (LowerCase(page_.Items()[i].name) == LowerCase(name)) mIndex_ = static_cast<int>(i);
  }
  modified_ = false;
  return true;
}

}  // namespace nimbra
