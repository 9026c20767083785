// The Scripts page and the script editor without their windows: the list and its selection
// file, removing, the editor's source, caret label, command builder and its save rules.
#include "scripts/script_page.h"

#include <gtest/gtest.h>

#include "app/file_io.h"
#include "app/program.h"
#include "app/settings.h"
#include "scripts/script_editor.h"
#include "tests/backend.h"
#include "tests/scripts/script_fixture.h"

namespace nimbra {
namespace {

// Drives the Scripts page and the editor through their calls and reads back what a window would
// show. RecordingPageView keeps the last list, header and status that ScriptPage sent it.
// ScriptPageTest puts script files into a folder in memory, and the page learns of them when
// LoadScriptList or Reload reads that folder. ScriptEditorTest adds an editor on the same page, so
// a save by Ok shows both in the files and in the page's list. Questions take answers queued
// before the call that asks them.
class RecordingPageView : public ScriptPageView {
 public:
  void ShowList(const std::vector<ScriptListItem>& shown, int shownCurrent) override {
    items = shown;
    current = shownCurrent;
  }
  void ShowDetails(const ScriptHeader& shown) override { header = shown; }
  void ShowSelectionStatus(const std::string& text) override { status = text; }

  std::vector<ScriptListItem> items;
  int current = -1;
  ScriptHeader header;
  std::string status;
};

class ScriptPageTest : public test::MemoryTest {
 protected:
  void SetUp() override {
    program_.values.DataFolder = "C:\\N\\Data\\";
    program_.values.ProgramBaseName = "nimbra";
    program_.values.ScriptsFolder = "C:\\N\\Data\\Scripts\\";
    sys().MakeFolders("C:\\N\\Data\\Scripts");
  }
  // Writes straight into the file system, past the page, so a test calls LoadScriptList afterwards
  // to have the script listed.
  void PutScript(const std::string& name, const std::string& text = "log x\r\n") {
    sys().PutFile(program_.values.ScriptsFolder + name + ".txt", text);
  }
  std::string ScriptBytes(const std::string& name) {
    return sys().FileBytes(program_.values.ScriptsFolder + name + ".txt");
  }
  bool ScriptExists(const std::string& name) {
    return sys().Exists(program_.values.ScriptsFolder + name + ".txt");
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const ScriptListItem& item : page_.Items()) names.push_back(item.name);
    return names;
  }
  // Reads the selection file and not the page's check marks, so it shows what was really saved.
  // The `present` flag is dropped here; a test that cares whether the file exists asks for it by
  // ScriptSelectionFile.
  std::vector<std::string> Selection() {
    bool present = false;
    return LoadScriptSelection(program_, &present);
  }

  // Members are constructed in the order they are declared, so program_ and view_ have to stand
  // before page_, which is given both.
  Program program_{sys()};
  RecordingPageView view_;
  ScriptPage page_{program_, &view_};
};

TEST_F(ScriptPageTest, ListComesFromTheFolderAndTheSelectionFile) {
  PutScript("Alpha", "author Ann\r\nversion 2\r\n");
  PutScript("beta.v2");  // the name runs to the last "."
  PutScript("Gamma");
  sys().PutFile("C:\\N\\Data\\Scripts\\notes.ini", "x");
  // A folder whose name ends like a script's, and above it a file with another extension: neither
  // may appear in the list.
  sys().MakeFolders("C:\\N\\Data\\Scripts\\folder.txt");
  // Other letter case, another order and a name without a file: the first and third items still
  // come out checked, and "Missing" is not counted in "2 of 3".
  SaveScriptSelection(program_, {"GAMMA", "alpha", "Missing"});
  page_.LoadScriptList();
  EXPECT_EQ((std::vector<std::string>{"Alpha", "beta.v2", "Gamma"}), Names());
  EXPECT_TRUE(view_.items[0].checked);
  EXPECT_FALSE(view_.items[1].checked);
  EXPECT_TRUE(view_.items[2].checked);

  page_.ItemClicked(0);
  EXPECT_EQ("Ann", view_.header.author);
  EXPECT_EQ("2", view_.header.version);
  EXPECT_EQ("[unknown]", view_.header.description);
  EXPECT_EQ("2 of 3 items selected", view_.status);

  // Check changes write the selection in list order; loading again does not.
  page_.CheckChanged(1, true);
  // The file now has the folder's spelling in place of "GAMMA" and "alpha", and "Missing" is gone,
  // since what is written comes from the list.
  EXPECT_EQ((std::vector<std::string>{"Alpha", "beta.v2", "Gamma"}), Selection());
  // With nothing checked the selection file is deleted, not left behind empty.
  page_.SelectAll(false);
  EXPECT_FALSE(sys().Exists(ScriptSelectionFile(program_)));
  page_.SelectAll(true);
  EXPECT_EQ(3u, Selection().size());
  // Reload takes the marks from the selection file again, so the three names just saved come back
  // checked.
  page_.Reload();
  EXPECT_EQ("3 of 3 items selected", view_.status);
}

TEST_F(ScriptPageTest, RemoveAsksThenDeletesTheFileButKeepsTheSelection) {
  PutScript("Aardvark");
  PutScript("Alpha");
  PutScript("Beta");
  page_.LoadScriptList();
  // The current item above others: its own file goes, not the one that moves into its place.
  sys().QueueMessageBoxAnswer(kIdYes);
  // Nothing was clicked: loading leaves the first item current, here Aardvark.
  EXPECT_TRUE(page_.RemoveCurrent());
  EXPECT_FALSE(ScriptExists("Aardvark"));
  EXPECT_TRUE(ScriptExists("Alpha"));

  // Beta is put into the selection so that the check after its removal can tell whether the
  // selection file was touched.
  SaveScriptSelection(program_, {"Beta"});
  page_.LoadScriptList();

  program_.reporter.SetMainWindow(0x51);
  sys().QueueMessageBoxAnswer(kIdNo);
  // The index has to belong to the name: with Aardvark gone the list is Alpha, Beta, so Beta is at
  // 1.
  EXPECT_FALSE(page_.RemoveScript("Beta", 1));
  EXPECT_TRUE(ScriptExists("Beta"));
  EXPECT_EQ("Do you want to remove script \"Beta\"?", sys().ShownMessages().back().text);
  // The question belongs to the main window: the page behind it takes no input meanwhile.
  EXPECT_EQ(0x51, sys().ShownMessages().back().owner);

  sys().QueueMessageBoxAnswer(kIdYes);
  // Windows refuses to delete a read-only file as it stands; the removal is expected to succeed in
  // spite of the attribute.
  sys().SetAttributes("C:\\N\\Data\\Scripts\\Beta.txt", kAttrReadOnly);
  EXPECT_TRUE(page_.RemoveScript("Beta", 1));
  EXPECT_FALSE(ScriptExists("Beta"));
  EXPECT_EQ((std::vector<std::string>{"Alpha"}), Names());
  EXPECT_EQ((std::vector<std::string>{"Beta"}), Selection());  // until the next check change

  // A file in use: the item goes, the error is reported, Reload brings it back.
  sys().LockFile("C:\\N\\Data\\Scripts\\Alpha.txt");
  sys().QueueMessageBoxAnswer(kIdYes);
  // True tells that the item left the list, not that the file was deleted: the locked Alpha.txt is
  // still there for Reload to find.
  EXPECT_TRUE(page_.RemoveCurrent());
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(kMbIconError, sys().ShownMessages().back().flags);
  page_.Reload();
  EXPECT_EQ((std::vector<std::string>{"Alpha"}), Names());
}

TEST(ScriptListKeysTest, Actions) {
  // Shift decides in the two rows with 0x0D, which edits without it and runs with it. The kNone
  // rows are keys that the list leaves alone.
  const struct {
    int key;
    bool shift;
    ScriptListKey action;
  } cases[] = {
      {0x2E, false, ScriptListKey::kRemove}, {0x6B, false, ScriptListKey::kNew},
      {0xBB, false, ScriptListKey::kNone},  // the "+" of the main keyboard
      {0x74, false, ScriptListKey::kReload}, {0x0D, false, ScriptListKey::kEdit},
      {0x0D, true, ScriptListKey::kRun},     {0x41, false, ScriptListKey::kNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.action, ScriptListKeyAction(c.key, c.shift)) << c.key << " " << c.shift;
  }
}

class ScriptEditorTest : public ScriptPageTest {
 protected:
  // The base class is constructed first, so program_ and page_ already exist when the editor is
  // given them.
  ScriptEditor editor_{program_, page_, 55};
};

TEST_F(ScriptEditorTest, OpensExistingScriptsLineByLineAndNewOnesAsTemplate) {
  PutScript("Alpha", "log a\rlog b\n\r\nlog c\r\n");
  page_.LoadScriptList();
  editor_.Open("Alpha", 0);
  // A lone CR, a lone LF and CR LF each end a line in the file. The editor joins the four lines
  // with CR LF and drops the last line's ending.
  EXPECT_EQ("log a\r\nlog b\r\n\r\nlog c", editor_.Source());
  EXPECT_EQ("Edit script [Alpha]", editor_.Title());
  EXPECT_EQ("Alpha", editor_.NameText());
  EXPECT_FALSE(editor_.Modified());
  // Columns count from 1, so the place after the five characters of "log c" is column 6.
  EXPECT_EQ("Ln 4, Col 6", editor_.CaretLabel());  // the caret stands at the end

  // Line breaks count as two characters: "log a" and "log b" take 7 each with theirs, so offset 14
  // is where the third line begins.
  editor_.CaretMoved(14);  // the start of the third (empty) line
  EXPECT_EQ("Ln 3, Col 1", editor_.CaretLabel());

  ScriptEditor fresh(program_, page_);
  // No file has this name, so Open falls back to a new script: the name is dropped, the template
  // is loaded and the script counts as modified at once.
  fresh.Open("Vanished", 0);
  EXPECT_EQ("", fresh.mName());
  EXPECT_EQ("Edit script [New]", fresh.Title());
  EXPECT_EQ("New", fresh.NameText());
  EXPECT_TRUE(fresh.Modified());
  EXPECT_EQ(NewScriptText(program_), fresh.Source());
}

// The title is a text of the language in use, its "[New]" alike.
TEST_F(ScriptEditorTest, TheTitleIsInTheLanguageInUse) {
  // The lookup answers true for the two keys it translates and false for others. The translated
  // "New" takes the place of %1 in the title.
  program_.strings.Load([](const std::string& key, std::string* value) {
    if (key == "Script_Title") *value = "Skript bearbeiten [%1]";
    if (key == "New") *value = "Neu";
    return key == "Script_Title" || key == "New";
  });
  editor_.Open("", 0);
  EXPECT_EQ("Skript bearbeiten [Neu]", editor_.Title());
}

TEST_F(ScriptEditorTest, CommandBuilder) {
  editor_.Open("", 0);
  EXPECT_EQ(0, editor_.Command());
  EXPECT_TRUE(editor_.BrowseEnabled());
  EXPECT_EQ("Deletes a single file or group of files (wildcards are allowed)", editor_.HelpText());
  // Kept for comparison: the caret of a new script stands at the end, so each Insert below adds to
  // this text.
  const std::string start = editor_.Source();

  // Command 5 is log, whose argument is free text, so there is nothing to browse for.
  editor_.SelectCommand(5);
  EXPECT_FALSE(editor_.BrowseEnabled());
  EXPECT_EQ("Prints a line in the log", editor_.HelpText());
  editor_.Insert();  // an empty parameter leaves the word and one space
  // The line break goes in front of the inserted command, not after it, so a second Insert starts
  // on a line of its own.
  EXPECT_EQ(start + "\r\nlog ", editor_.Source());

  editor_.SelectCommand(1);
  // Browse opens the chooser that suits the command, for folders with command 1 and for files with
  // command 0 further down. Each answer is queued before the call that takes it.
  sys().QueueChooseFolderAnswer("C:\\Junk");
  editor_.Browse();
  EXPECT_EQ("C:\\Junk", editor_.Parameter());
  sys().QueueChooseFolderAnswer("");  // cancelled: the parameter stays
  editor_.Browse();
  EXPECT_EQ("C:\\Junk", editor_.Parameter());
  editor_.Insert();
  EXPECT_EQ(start + "\r\nlog \r\nfolder C:\\Junk", editor_.Source());
  // The caret moves behind the inserted text, ready for the next Insert.
  EXPECT_EQ(editor_.Source().size(), editor_.Caret());

  editor_.SelectCommand(0);
  sys().QueueChooseFileAnswer("C:\\a.log");
  editor_.Browse();
  EXPECT_EQ("C:\\a.log", editor_.Parameter());
}

TEST_F(ScriptEditorTest, SaveRules) {
  struct Case {
    const char* what;
    std::vector<std::string> scripts;  // existing files, listed in this order
    std::string editing;               // "" a new script
    std::string newName;
    std::vector<int> answers;  // to the questions asked
    // What Ok returns; when it is false the editor must still count as modified.
    bool saved;
    std::vector<std::string> listAfter;
    std::vector<std::string> filesGone;
  };
  // A rename removes the old item and appends the new one: A, B with A renamed to C gives B, C.
  // Renaming onto an existing script needs a Yes and leaves one item for the two.
  const Case cases[] = {
      {"own name: only the file changes", {"A", "B"}, "A", "A", {}, true, {"A", "B"}, {}},
      {"new script", {"A"}, "", "Fresh", {}, true, {"A", "Fresh"}, {}},
      {"rename goes to the end, unchecked", {"A", "B"}, "A", "C", {}, true, {"B", "C"}, {"A"}},
      {"rename onto another, confirmed", {"A", "B"}, "A", "B", {kIdYes}, true, {"B"}, {"A"}},
      {"rename onto another, declined", {"A", "B"}, "A", "B", {kIdNo}, false, {"A", "B"}, {}},
      {"letter case only", {"abc", "B"}, "abc", "ABC", {}, true, {"B", "ABC"}, {}},
      {"a \"?\" in the name", {"A"}, "A", "wh?", {}, false, {"A"}, {}},
      {"an empty name", {"A"}, "A", "", {}, false, {"A"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sys().ClearFailures();
    // The cases share one folder, so every file that an earlier one may have left is removed. The
    // result is ignored, since some of the names will not be there.
    for (const char* existing : {"A", "B", "C", "abc", "ABC", "Fresh"}) {
      sys().DeleteFile(program_.values.ScriptsFolder + std::string(existing) + ".txt");
    }
    for (const std::string& name : c.scripts) PutScript(name, "old " + name + "\r\n");
    page_.LoadScriptList();
    ScriptEditor editor(program_, page_, 55);
    // Stays 0 for a new script, which matches no item and is opened with 0 as in the other tests.
    int index = 0;
    for (size_t i = 0; i < page_.Items().size(); ++i) {
      if (page_.Items()[i].name == c.editing) index = static_cast<int>(i);
    }
    editor.Open(c.editing, index);
    editor.SourceChanged("log new", 7);
    editor.NameChanged(c.newName);
    for (int answer : c.answers) sys().QueueMessageBoxAnswer(answer);
    // Shown messages pile up over the cases, so only the growth from here on counts.
    const size_t boxes = sys().ShownMessages().size();
    EXPECT_EQ(c.saved, editor.Ok());
    // One box for each answer, plus one when the save is refused without a question. The declined
    // rename gives 1 + 0, "wh?" gives 0 + 1, and a new script that is saved gives 0.
    EXPECT_EQ(c.answers.size() + (c.saved || !c.answers.empty() ? 0 : 1),
              sys().ShownMessages().size() - boxes);
    EXPECT_EQ(c.listAfter, Names());
    EXPECT_EQ(!c.saved, editor.Modified());
    if (c.saved) {
      // The source was "log new" without a line break; saving ends the last line with CR LF.
      EXPECT_EQ("log new\r\n", ScriptBytes(c.newName));
      // The file carries the new spelling of its name.
      bool spelled = false;
      // Looks at the names as the folder lists them and compares them exactly. Reading by name
      // would not prove that "abc" became "ABC" where names are looked up without regard to case.
      std::vector<DirEntry> entries;
      sys().ListFolder("C:\\N\\Data\\Scripts", &entries);
      for (const DirEntry& entry : entries) spelled = spelled || entry.name == c.newName + ".txt";
      EXPECT_TRUE(spelled);
    }
    for (const std::string& gone : c.filesGone) EXPECT_FALSE(ScriptExists(gone)) << gone;
    if (!c.saved && c.answers.empty()) {
      const std::string& text = sys().ShownMessages().back().text;
      EXPECT_NE(std::string::npos,
                text.find("\"" + c.newName + "\" is not a valid name for the script"));
      EXPECT_NE(std::string::npos, text.find("Script name can't contain"));
    }
  }
}

TEST_F(ScriptEditorTest, AFailedWriteKeepsTheOldFileAndTheEditorOpen) {
  PutScript("A", "old\r\n");
  page_.LoadScriptList();
  editor_.Open("A", 0);
  editor_.NameChanged("B");
  // The failure comes in the middle of a rename from A to B. The new file has to be written before
  // the old one is removed and the list changed, or the script would be lost here.
  sys().FailOn(FaultOp::kOpenWrite, "", kDiskFull);
  EXPECT_FALSE(editor_.Ok());
  EXPECT_EQ("old\r\n", ScriptBytes("A"));
  EXPECT_FALSE(ScriptExists("B"));
  EXPECT_EQ((std::vector<std::string>{"A"}), Names());
  EXPECT_TRUE(editor_.Modified());
}

TEST_F(ScriptEditorTest, ClosingWithChangesAsks) {
  editor_.Open("", 0);  // a new, untouched script counts as modified
  // The same editor is asked three times: Cancel keeps it open, No lets it close without a file,
  // and Yes saves first. The script is still modified after No, which is why the third call asks
  // again.
  sys().QueueMessageBoxAnswer(kIdCancel);
  EXPECT_FALSE(editor_.RequestClose());
  EXPECT_EQ("Script \"New\" was not saved.\r\nDo you want to save it now?",
            sys().ShownMessages().back().text);
  EXPECT_EQ(kMbYesNoCancel | kMbIconQuestion, sys().ShownMessages().back().flags);
  sys().QueueMessageBoxAnswer(kIdNo);
  EXPECT_TRUE(editor_.RequestClose());
  EXPECT_FALSE(ScriptExists("New"));
  sys().QueueMessageBoxAnswer(kIdYes);
  EXPECT_TRUE(editor_.RequestClose());
  EXPECT_TRUE(ScriptExists("New"));

  PutScript("Same");
  page_.LoadScriptList();
  ScriptEditor untouched(program_, page_);
  untouched.Open("Same", 0);
  // Nothing was changed in this script, so neither closing nor Ok may show a box.
  const size_t boxes = sys().ShownMessages().size();
  EXPECT_TRUE(untouched.RequestClose());
  EXPECT_TRUE(untouched.Ok());
  EXPECT_EQ(boxes, sys().ShownMessages().size());
}

// Lines that will not run are named when the script is saved, which it is only when the user
// wants it so; a long list is cut.
TEST_F(ScriptEditorTest, SavingNamesTheLinesThatWillNotRunAndSavesOnlyWhenWanted) {
  editor_.Open("", 0);
  editor_.NameChanged("Odd");
  editor_.SourceChanged(
      "author Me\r\n// fine\r\n\r\nblorp foo bar\r\nfile\r\nLOG\r\nFOLDER C:\\x\r\nregkey", 0);
  sys().QueueMessageBoxAnswer(kIdNo);
  EXPECT_FALSE(editor_.Ok());
  EXPECT_FALSE(ScriptExists("Odd"));
  EXPECT_TRUE(editor_.Modified());
  EXPECT_EQ(
      "Script \"Odd\" has lines that will not run:\r\n"
      "Line 4: \"blorp\" is not a command (file, folder, regval, regkey, alert, log, or the header "
      "words author, version, description)\r\n"
      "Line 5: \"file\" needs its argument after a space (Deletes a single file or group of files "
      "(wildcards are allowed))\r\n"
      "Line 8: \"regkey\" needs its argument after a space (Deletes a single registry key or group "
      "of keys (wildcards are allowed))\r\n"
      "\r\nDo you want to save it anyway?",
      sys().ShownMessages().back().text);
  EXPECT_EQ(kMbYesNo | kMbIconQuestion, sys().ShownMessages().back().flags);
  sys().QueueMessageBoxAnswer(kIdYes);
  EXPECT_TRUE(editor_.Ok());
  EXPECT_TRUE(ScriptExists("Odd"));

  ScriptEditor nonsense(program_, page_);
  nonsense.Open("Odd", 0);
  std::string lines;
  // Twelve bad lines: the message lists ten and sums up the other 2. The line break after the last
  // one does not count as a thirteenth line.
  for (int i = 0; i < 12; ++i) lines += "x\r\n";
  nonsense.SourceChanged(lines, 0);
  sys().QueueMessageBoxAnswer(kIdNo);
  EXPECT_FALSE(nonsense.Ok());
  const std::string& text = sys().ShownMessages().back().text;
  EXPECT_NE(std::string::npos, text.find("Line 10: \"x\""));
  EXPECT_EQ(std::string::npos, text.find("Line 11:"));
  EXPECT_NE(std::string::npos, text.find("... and 2 more\r\n"));
}

// Built on ScriptTest rather than the in-memory fixture, because the case folding of the real file
// system is what matters here.
class ScriptRenameTest : public test::ScriptTest {};

// Letters whose case the file system folds but the program's lower-casing does not: on Windows
// both names reach one file, which must keep the text just saved.
TEST_F(ScriptRenameTest, ARenameToAnotherSpellingOfTheSameFileKeepsIt) {
  // The two bytes are the letter in UTF-8. The literal is split because "a" and "b" are hex digits
  // and would be read as part of the escape.
  const std::string lower = std::string("\xC5\xA1") + "ablona";  // "šablona"
  const std::string upper = std::string("\xC5\xA0") + "ablona";  // "Šablona"
  PutScript(lower, "log old\r\n");
  RecordingPageView view;
  ScriptPage page(program(), &view);
  page.LoadScriptList();
  ScriptEditor editor(program(), page);
  editor.Open(lower, 0);
  editor.SourceChanged("log new", 7);
  editor.NameChanged(upper);
  // The editor may take the two spellings for two scripts and ask whether to replace the other
  // one; whatever is asked gets a Yes.
  program().reporter.SetMessageAnswerer(
      [](const std::string&, uint32_t, const std::string&) { return kIdYes; });
  EXPECT_TRUE(editor.Ok());
  std::string bytes;
  EXPECT_EQ(kOk, ReadWholeFile(sys(), program().values.ScriptsFolder + upper + ".txt", &bytes));
  EXPECT_EQ("log new\r\n", bytes);
  // One file, so one item: the old spelling must not stay in the list beside the new one.
  ASSERT_EQ(1u, page.Items().size());
  EXPECT_EQ(upper, page.Items()[0].name);
}

}  // namespace
}  // namespace nimbra
