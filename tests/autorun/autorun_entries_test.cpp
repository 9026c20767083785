// Autorun entries against both backends: listing, disabling and enabling, adding, editing and
// removing, in stand-in places below the scratch key and folder.
#include "autorun/autorun_entries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "app/file_search.h"
#include "app/paths.h"
#include "app/startup.h"
#include "app/text.h"
#include "autorun/shell_link.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

// Fixture for the entry tests. Its helpers write registry values and files directly, without the
// manager, so each test can set up a state and then check what the manager made of it. Locations 0
// to 11 are registry keys, where the disabled twin of an even number n is n + 1. From 12 on they
// are folders, where even numbers hold links, odd numbers hold other files, and the disabled twin
// is n + 2.
class AutorunTest : public test::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the lines below would run on a half-built backend.
    if (HasFatalFailure()) return;
    program_ = std::make_unique<Program>(sys());
    // Both the user and the machine base lie under the scratch key of the current user, so machine
    // entries can be written without touching the real machine keys.
    places_ = {kHkeyCurrentUser, regBase() + "\\User\\", kHkeyCurrentUser,
               regBase() + "\\Machine\\"};
    program_->values.AutorunUsersFolder = root() + "Data\\Autorun\\Users\\u\\";
    program_->values.AutorunCommonFolder = root() + "Data\\Autorun\\Common\\";
    // Folder reads the two parking folders from program_->values for 14 and 18, so this loop has
    // to follow the assignments above.
    for (const std::string& folder : {Folder(12), Folder(14), Folder(16), Folder(18)}) {
      ASSERT_EQ(kOk, MakeFolderPath(sys(), folder)) << folder;
    }
    PutFile("Tools\\run.exe", "MZ");
    PutFile("Tools\\other.exe", "MZ");
    // The answerer reads answer_ when a question is asked, not when it is installed, so a test can
    // change its reply between two calls.
    program_->reporter.SetMessageAnswerer(
        [this](const std::string& text, uint32_t, const std::string&) {
          messages_.push_back(text);
          return answer_;
        });
    // The manager is built on *program_. Members are destroyed in reverse order of declaration, so
    // manager_ goes before the program it was given.
    manager_ = std::make_unique<AutorunManager>(*program_);
    ResetPlaces();
  }

  // Writes the Startup folder values and builds the table again.
  void ResetPlaces(bool userStartup = true) {
    Registry& registry = program_->registry;
    const std::string startup = root() + "Startup\\";
    if (userStartup) {
      registry.WriteRegString(kHkeyCurrentUser, places_.userBase + "Explorer\\Shell Folders",
                              "Startup", root() + "Startup");
    } else {
      sys().RegDeleteValue(kHkeyCurrentUser, places_.userBase + "Explorer\\Shell Folders",
                           "Startup");
    }
    registry.WriteRegString(kHkeyCurrentUser, places_.machineBase + "Explorer\\Shell Folders",
                            "Common Startup", root() + "Common Startup");
    // The table takes the Startup folders from the values written above, so it has to be built
    // after them and again after each change to them.
    manager_->InitAutorunLocations(places_);
  }

  // Hides the base helper of the same name and creates the parent folder first, so a test can name
  // a path in a folder that does not exist yet. The path is relative to root().
  void PutFile(const std::string& relative, const std::string& bytes) {
    MakeFolderPath(sys(), root() + ParentFolder(relative));
    SystemTest::PutFile(relative, bytes);
  }

  // Maps a link location and the file location after it to one folder: 12 and 13 give (0 / 2) and
  // (1 / 2), both 0, the Startup folder, while 18 and 19 give 3. It does not ask the manager's
  // table, so it still names the Startup folder when the table has lost it.
  std::string Folder(int location) {
    switch ((location - kFirstFolderLocation) / 2) {
      case 0:
        return root() + "Startup\\";
      case 1:
        return program_->values.AutorunUsersFolder;
      case 2:
        return root() + "Common Startup\\";
      default:
        return program_->values.AutorunCommonFolder;
    }
  }
  const AutorunLocation& Place(int location) { return manager_->Locations()[location]; }

  // The key is created first because a disabled key need not exist yet. A failed assertion here
  // leaves this helper but not the calling test.
  void PutValue(int location, const std::string& name, const std::string& data,
                uint32_t type = kRegSz) {
    const AutorunLocation& place = Place(location);
    ASSERT_EQ(kOk, sys().RegCreateKey(place.root, place.key));
    ASSERT_EQ(kOk, sys().RegSetValue(place.root, place.key, name, RegValue{type, data}));
  }
  // The value's data; "<none>" when it is missing.
  std::string Value(int location, const std::string& name, uint32_t* type = nullptr) {
    RegValue value;
    const AutorunLocation& place = Place(location);
    if (sys().RegQueryValue(place.root, place.key, name, &value) != kOk) return "<none>";
    if (type != nullptr) *type = value.type;
    return value.data;
  }
  // Link names are held without their extension and other files with it: "Foo" at 12 becomes
  // Startup\Foo.lnk, "notes.txt" at 13 stays Startup\notes.txt.
  std::string EntryFile(int location, const std::string& name) {
    return Folder(location) + name + (location % 2 == 0 ? ".lnk" : "");
  }
  // Besides target and arguments, the link gets a description, hot key, display mode and icon of
  // its own, so that the editing test can tell a link that was changed in place from one built
  // anew.
  void PutLink(int location, const std::string& name, const std::string& target,
               const std::string& arguments = {}) {
    ShellLink link(sys());
    link.SetPath(target);
    link.SetArguments(arguments);
    link.SetDescription("about " + name);
    link.SetHotKey(0x0641);
    link.SetDisplayMode(7);
    link.SetIconLocation(root() + "Tools\\icons.dll", 4);
    ASSERT_EQ(kOk, link.Save(EntryFile(location, name)));
  }

  // The list index of the one item of that name and location; -1 when there is none.
  int Index(const std::string& name, int location) {
    // Both name and location have to match, since one name may be listed twice, once enabled and
    // once disabled.
    const AutorunListModel& list = manager_->List();
    for (int i = 0; i < list.Count(); ++i) {
      if (list.Item(i).text == name && list.Item(i).location == location) return i;
    }
    return -1;
  }
  // Changes the check mark of an item as the page does, then moves the entry.
  bool Toggle(const std::string& name, int location) {
    // Reloading picks up what the test wrote behind the manager's back. The mark is flipped before
    // ToggleAutorunItem is called, because the control has already changed it by then. The result
    // is false for an unlisted item as well as for a refused move.
    manager_->LoadAutorunList();
    const int index = Index(name, location);
    if (index < 0) return false;
    manager_->List().Item(index).checked = !manager_->List().Item(index).checked;
    return manager_->ToggleAutorunItem(index);
  }

  std::string LastError() const { return program_->reporter.GetStatus().LastErrorText(); }
  // The status text of program error `number` with `insert`.
  std::string ErrorText(int number, const std::string& insert = {}) const {
    // Error numbers are negative, while the string names and the shown text use the positive
    // number: -7 looks up Err_A7 and gives the text of "Error", then " #A7 - " and the message
    // with %1 replaced by insert.
    const std::string n = std::to_string(-number);
    return program_->strings.Text("Error") + " #A" + n + " - " +
           ReplaceAll(program_->strings.Text("Err_A" + n), "%1", insert);
  }
  // The last error stays until it is replaced, so loops clear it before each case; otherwise a
  // case that expects no error would see the text of the one before.
  void ClearError() { program_->reporter.GetStatus().SetLastErrorText(""); }

  std::unique_ptr<Program> program_;
  std::unique_ptr<AutorunManager> manager_;
  AutorunPlaces places_;
  std::vector<std::string> messages_;
  int answer_ = kIdYes;
};

// The entries are written out of order on purpose and mixed with things that must stay out of the
// list: the unnamed default value, a hidden system file, and a folder whose name ends like a link.
// Tool.LNK checks that the extension is recognised in capitals too.
TEST_F(AutorunTest, ListShowsEveryPlaceInOrder) {
  PutValue(0, "Alpha", "alpha.exe");
  PutValue(0, "", "the default value is no entry");
  PutValue(1, "Parked", "parked.exe");
  PutValue(10, "Machine", "machine.exe");
  PutValue(7, "Service", "service.exe");
  PutLink(12, "Foo", root() + "Tools\\run.exe", "-x");
  PutFile("Startup\\Tool.LNK", FormatShellLink({root() + "Tools\\other.exe"}, nullptr));
  PutFile("Startup\\notes.txt", "text");
  PutFile("Startup\\desktop.ini", "hidden");
  ASSERT_EQ(kOk, sys().SetAttributes(Folder(12) + "desktop.ini", kAttrHidden | kAttrSystem));
  ASSERT_EQ(kOk, sys().CreateFolder(Folder(12) + "Sub.lnk"));
  PutLink(14, "Bar", root() + "Tools\\run.exe");
  PutFile("Data\\Autorun\\Common\\readme", "x");

  manager_->LoadAutorunList();
  struct Want {
    const char* text;
    int location;
    bool checked;
  };
  const Want want[] = {{"Alpha", 0, true},    {"Parked", 1, false}, {"Service", 7, false},
                       {"Machine", 10, true}, {"Foo", 12, true},    {"notes.txt", 13, true},
                       {"Tool", 12, true},    {"Bar", 14, false},   {"readme", 19, false}};
  // A reference to the manager's own model, so the details filled in by ShowAutorunDetails further
  // down are seen through it.
  const AutorunListModel& list = manager_->List();
  ASSERT_EQ(std::size(want), static_cast<size_t>(list.Count()));
  for (size_t i = 0; i < std::size(want); ++i) {
    // Folder listings come in the file system's order; compare within each location.
    const int index = Index(want[i].text, want[i].location);
    ASSERT_GE(index, 0) << want[i].text;
    EXPECT_EQ(want[i].checked, list.Item(index).checked) << want[i].text;
    if (i > 0) {
      // Two registry neighbours compare by plain index, as in Alpha 0 < Parked 1. A folder item on
      // the right gets 100 added, and one on the left is divided by 100, so the order in which the
      // file system returns files does not matter: Foo at 4 before notes.txt at 5 compares 0 <
      // 105.
      EXPECT_LT(
          Index(want[i - 1].text, want[i - 1].location) / (want[i - 1].location < 12 ? 1 : 100),
          index + (want[i].location < 12 ? 0 : 100));
    }
  }

  // Details of each kind.
  struct Details {
    const char* name;
    int location;
    std::string commandLine;
    const char* place;
    bool enabled;
  };
  // The place texts name the real registry keys although the values lie below the scratch key. A
  // disabled registry entry shows its enabled key, whereas a disabled link is marked as such. A
  // plain file has no command line, so that field is off.
  const Details details[] = {
      {"Parked", 1, "parked.exe",
       "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", true},
      {"Machine", 10, "machine.exe",
       "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", true},
      {"Foo", 12, LinkCommandLine(root() + "Tools\\run.exe", "-x"), "Current user Startup folder",
       true},
      {"Bar", 14, LinkCommandLine(root() + "Tools\\run.exe", ""),
       "Current user Startup folder [disabled]", true},
      {"notes.txt", 13, "", "Current user Startup folder", false},
  };
  for (const Details& d : details) {
    manager_->ShowAutorunDetails(Index(d.name, d.location));
    EXPECT_EQ(d.name, list.details.name);
    EXPECT_EQ(d.commandLine, list.details.commandLine) << d.name;
    EXPECT_EQ(d.place, list.details.location) << d.name;
    EXPECT_EQ(d.enabled, list.details.commandLineEnabled) << d.name;
    // Counts checked items against all: Alpha, Machine, Foo, notes.txt and Tool are the five.
    EXPECT_EQ("5 of 9 items selected", list.details.counter);
  }
}

TEST_F(AutorunTest, AShortcutTooLargeToBeALinkShowsNoCommandAndIsNamed) {
  PutLink(12, "Huge", root() + "Tools\\run.exe");
  std::string bytes = ReadFile("Startup\\Huge.lnk");
  bytes.resize(static_cast<size_t>(kMaxShellLinkBytes) + 1, '\0');
  PutFile("Startup\\Huge.lnk", bytes);
  manager_->LoadAutorunList();
  manager_->ShowAutorunDetails(Index("Huge", 12));
  EXPECT_EQ("", manager_->List().details.commandLine);
  EXPECT_EQ(ErrorText(kErrFileTooLarge, EntryFile(12, "Huge")), LastError());
}

// Quotes appear just where the target has a blank, and empty arguments leave no trailing blank.
TEST_F(AutorunTest, LinkCommandLineQuotesATargetWithBlanks) {
  EXPECT_EQ("C:\\run.exe", LinkCommandLine("C:\\run.exe", ""));
  EXPECT_EQ("\"C:\\Program Files\\run.exe\" /a b",
            LinkCommandLine("C:\\Program Files\\run.exe", "/a b"));
}

// Each case makes a round trip, so the second move starts from what the first one left. The cases
// cover value types, names that would be illegal as file names, links, plain files, and user and
// machine places.
TEST_F(AutorunTest, DisablingAndEnablingMovesTheEntryUnchanged) {
  struct Case {
    const char* name;
    int enabled;
    int disabled;
    uint32_t type;
  };
  const Case cases[] = {
      {"Run entry", 0, 1, kRegSz},
      {"Expandable", 0, 1, kRegExpandSz},
      {"a:b*?\"<>|/name", 2, 3, kRegSz},  // characters no file name may hold
      {"Machine once", 8, 9, kRegSz},
      {"Foo", 12, 14, 0},
      {"notes.txt", 13, 15, 0},
      {"Common", 16, 18, 0},
      {"other", 17, 19, 0},
  };
  // Quotes, a switch and a tail of 300 characters would reveal data that was requoted or cut at a
  // path-sized buffer.
  const std::string data = "\"" + root() + "Tools\\run.exe\" /min " + std::string(300, 'x');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool registry = c.enabled < kFirstFolderLocation;
    if (registry) {
      PutValue(c.enabled, c.name, data, c.type);
    } else if (c.enabled % 2 == 0) {
      PutLink(c.enabled, c.name, root() + "Tools\\run.exe", "-x");
    } else {
      ASSERT_EQ(kOk, WriteWholeFile(sys(), EntryFile(c.enabled, c.name), data));
    }
    // ReadFile takes a path relative to root(), so the root prefix is cut off the full path.
    const std::string before =
        registry ? data : ReadFile(EntryFile(c.enabled, c.name).substr(root().size()));

    for (const auto& [from, to] :
         {std::pair{c.enabled, c.disabled}, std::pair{c.disabled, c.enabled}}) {
      ASSERT_TRUE(Toggle(c.name, from));
      // The item stays in the list with its new location.
      const int index = Index(c.name, to);
      ASSERT_GE(index, 0);
      manager_->ShowAutorunDetails(index);
      // The disabled entry shows the same place text as the enabled one, unless it is a file.
      EXPECT_EQ(Place(to).displayText, manager_->List().details.location);
      if (registry) {
        uint32_t type = 0;
        EXPECT_EQ("<none>", Value(from, c.name));
        EXPECT_EQ(data, Value(to, c.name, &type));
        // The value type has to travel with the data: an expandable string stored as a plain one
        // would no longer have its variables expanded.
        EXPECT_EQ(c.type, type);
      } else {
        EXPECT_FALSE(FileExists(sys(), EntryFile(from, c.name)));
        EXPECT_EQ(before, ReadFile(EntryFile(to, c.name).substr(root().size())));
      }
    }
  }
  // Registry twins share one place text while folder twins differ, so the check mark is what tells
  // an enabled registry entry from a disabled one.
  EXPECT_EQ(Place(0).displayText, Place(1).displayText);
  EXPECT_EQ("Current user Startup folder [disabled]", Place(14).displayText);
  EXPECT_EQ("", LastError());
}

// An entry of the same name on the other side must block the move. Overwriting it would lose one
// of two different commands.
TEST_F(AutorunTest, MovingOntoAnExistingNameReportsItAndRestoresTheCheckMark) {
  PutValue(0, "Twin", "enabled.exe");
  PutValue(1, "Twin", "disabled.exe");
  PutLink(12, "Foo", root() + "Tools\\run.exe");
  PutLink(14, "Foo", root() + "Tools\\other.exe");
  for (const auto& [name, location] : {std::pair{"Twin", 0}, std::pair{"Foo", 12}}) {
    ClearError();
    EXPECT_FALSE(Toggle(name, location));
    EXPECT_EQ(ErrorText(-7, name), LastError());
    // The reloaded list shows both entries with their own check marks.
    EXPECT_TRUE(manager_->List().Item(Index(name, location)).checked);
    // The twin lies one location on in the registry (0 to 1) and two on for folders (12 to 14).
    EXPECT_FALSE(manager_->List().Item(Index(name, location + (location < 12 ? 1 : 2))).checked);
  }
  EXPECT_EQ("enabled.exe", Value(0, "Twin"));
  EXPECT_EQ("disabled.exe", Value(1, "Twin"));
  EXPECT_TRUE(FileExists(sys(), EntryFile(12, "Foo")));
}

// The cases build on one another, so their order matters: "New" is added at 0 before it is refused
// there, and "Tool.LNK" before "Tool".
TEST_F(AutorunTest, AddingChecksTheNameTheTargetAndExistingEntries) {
  PutValue(1, "Parked", "x");
  PutLink(14, "Busy", root() + "Tools\\run.exe");
  const std::string command = "\"" + root() + "Tools\\run.exe\" /a /b";
  struct Case {
    const char* name;
    int location;
    std::string commandLine;
    bool enabled;
    int error;  // 0: added
    std::string insert;
    std::string created;  // the file or value that must now exist ("" for none)
  };
  // A disabled entry is requested by its enabled location and lands in the twin, so "New" at 2
  // ends up at 3. A name clashes if either twin holds it. Error 1 stands for a refusal without a
  // message, as for location 13, which takes no new links.
  const Case cases[] = {
      {"", 0, "x.exe", true, -9, "", ""},
      {"Parked", 0, "x.exe", true, -7, "Parked", ""},
      {"New", 0, "new.exe /x", true, 0, "", "0:New"},
      {"New", 2, "new.exe", false, 0, "", "3:New"},
      {"New", 0, "again.exe", false, -7, "New", ""},
      {"Tool.LNK", 12, command, true, 0, "", "Startup\\Tool.LNK"},
      {"Tool", 12, command, true, -7, "Tool", ""},
      {"Busy", 12, command, true, -7, "Busy", ""},
      {"Later", 12, command, false, 0, "", "Data\\Autorun\\Users\\u\\Later.lnk"},
      {"Shared", 16, command, true, 0, "", "Common Startup\\Shared.lnk"},
      {"a:b", 12, command, true, -9, "a:b", ""},
      {"Gone", 12, root() + "Tools\\missing.exe", true, -8, root() + "Tools\\missing.exe", ""},
      {"Odd", 13, command, true, 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.location));
    ClearError();
    // The test does not load the list before these calls, so adding has to find the clashes
    // itself.
    const bool added = manager_->AddAutorunItem(c.name, c.location, c.commandLine, c.enabled);
    EXPECT_EQ(c.error == 0, added);
    EXPECT_EQ(c.error < 0 ? ErrorText(c.error, c.insert) : "", LastError());
    if (c.created.empty()) continue;
    // A registry result is written as one digit, a colon and the name: "3:New" is read as location
    // 3, value "New". Anything else is a path below root().
    if (c.created[1] == ':') {
      EXPECT_EQ(c.commandLine, Value(c.created[0] - '0', c.created.substr(2)));
    } else {
      EXPECT_TRUE(FileExists(sys(), root() + c.created));
    }
  }
  EXPECT_FALSE(FileExists(sys(), Folder(12) + "Tool.LNK.lnk"));

  // The quoted command line has to be split into target and arguments, and the working directory
  // is derived from the target, without a closing backslash.
  ShellLink link(sys());
  ASSERT_EQ(kOk, link.Load(Folder(12) + "Tool.LNK"));
  EXPECT_EQ(root() + "Tools\\run.exe", link.Path());
  EXPECT_EQ("/a /b", link.Arguments());
  EXPECT_EQ(root() + "Tools", link.WorkingDirectory());
  EXPECT_EQ(1, link.DisplayMode());
  manager_->LoadAutorunList();
  EXPECT_GE(Index("Tool", 12), 0);
}

// Failing edits come before the successful one on the same entry, which also shows that a refused
// edit leaves the entry there to be edited again.
TEST_F(AutorunTest, EditingRenamesAndRetargetsEntries) {
  PutValue(0, "Old", "old.exe", kRegExpandSz);
  PutValue(0, "Taken", "taken.exe");
  PutValue(0, "case", "case.exe");
  PutLink(12, "Link", root() + "Tools\\run.exe", "-a");
  PutLink(12, "Other link", root() + "Tools\\run.exe");
  PutFile("Startup\\notes.txt", "notes");
  PutFile("Startup\\readme.txt", "readme");
  const std::string other = "\"" + root() + "Tools\\other.exe\" -b";
  struct Case {
    const char* oldName;
    int location;
    const char* newName;
    std::string commandLine;
    int error;
    std::string insert;
  };
  // "case" to "CASE" must not be taken for a clash with itself, although registry names ignore
  // case. For "Link", a taken or illegal name is refused even with a good target, and a missing
  // target is refused even with a free name.
  const Case cases[] = {
      {"Old", 0, "", "x", -9, ""},
      {"Old", 0, "Taken", "x", -7, "Taken"},
      {"Old", 0, "Renamed", "new.exe %1", 0, ""},
      {"case", 0, "CASE", "case.exe /2", 0, ""},
      {"Link", 12, "Other link", other, -7, "Other link"},
      {"Link", 12, "a|b", other, -9, "a|b"},
      {"Link", 12, "Moved", root() + "Tools\\none.exe", -8, root() + "Tools\\none.exe"},
      {"Link", 12, "Moved", other, 0, ""},
      {"notes.txt", 13, "readme.txt", "", -7, "readme.txt"},
      {"notes.txt", 13, "memo.txt", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.oldName) + " -> " + c.newName);
    ClearError();
    manager_->LoadAutorunList();
    // The edited entry is made current first, as it is on the page, because a successful edit
    // refreshes the details of the current item.
    manager_->List().SetListIndex(Index(c.oldName, c.location));
    EXPECT_EQ(c.error == 0,
              manager_->ApplyAutorunEdit(c.oldName, c.location, c.newName, c.commandLine));
    EXPECT_EQ(c.error < 0 ? ErrorText(c.error, c.insert) : "", LastError());
    if (c.error == 0) {
      EXPECT_EQ(c.newName, manager_->List().details.name);
      EXPECT_FALSE(manager_->List().applyEnabled);
    }
  }
  uint32_t type = 0;
  EXPECT_EQ("<none>", Value(0, "Old"));
  EXPECT_EQ("new.exe %1", Value(0, "Renamed", &type));
  // The value was created as expandable and has to stay so, even though both its name and its data
  // were replaced.
  EXPECT_EQ(kRegExpandSz, type);
  manager_->LoadAutorunList();
  // Index compares letters exactly, so this proves the new spelling was stored. The registry
  // lookup below would succeed with the old spelling as well.
  EXPECT_GE(Index("CASE", 0), 0);
  EXPECT_EQ("case.exe /2", Value(0, "CASE"));

  // The rewritten link keeps what the edit does not name.
  EXPECT_FALSE(FileExists(sys(), EntryFile(12, "Link")));
  // The description still says "about Link" after the rename, since the edit replaces just the
  // name, the target and the arguments.
  ShellLink link(sys());
  ASSERT_EQ(kOk, link.Load(EntryFile(12, "Moved")));
  EXPECT_EQ(root() + "Tools\\other.exe", link.Path());
  EXPECT_EQ("-b", link.Arguments());
  EXPECT_EQ("about Link", link.Description());
  EXPECT_EQ(0x0641, link.HotKey());
  EXPECT_EQ(7, link.DisplayMode());
  EXPECT_EQ(root() + "Tools\\icons.dll", link.IconFile());
  EXPECT_EQ(4, link.IconIndex());
  EXPECT_EQ("notes", ReadFile("Startup\\memo.txt"));
}

// Where file names ignore case, tool.lnk and Tool.lnk are one file. Saving under the new name and
// then deleting the old one would delete the link that was just written.
TEST_F(AutorunTest, ACaseOnlyRenameOfALinkKeepsTheLink) {
  PutLink(12, "tool", root() + "Tools\\run.exe");
  manager_->LoadAutorunList();
  manager_->List().SetListIndex(Index("tool", 12));
  ASSERT_TRUE(manager_->ApplyAutorunEdit("tool", 12, "Tool", root() + "Tools\\other.exe"));
  ShellLink link(sys());
  ASSERT_EQ(kOk, link.Load(EntryFile(12, "Tool")));
  EXPECT_EQ(root() + "Tools\\other.exe", link.Path());
}

// The extension decides the kind of entry, so this rename moves the item from location 13 to 12,
// drops the extension from its name and gives it a command line. The selection has to follow it.
TEST_F(AutorunTest, RenamingAFileToALinkNameListsItAsALink) {
  PutFile("Startup\\script.txt", FormatShellLink({root() + "Tools\\run.exe"}, nullptr));
  manager_->LoadAutorunList();
  manager_->List().SetListIndex(Index("script.txt", 13));
  ASSERT_TRUE(manager_->ApplyAutorunEdit("script.txt", 13, "Script.lnk", ""));
  EXPECT_EQ(-1, Index("script.txt", 13));
  const int index = Index("Script", 12);
  ASSERT_GE(index, 0);
  EXPECT_EQ(index, manager_->List().ListIndex());
  EXPECT_EQ(LinkCommandLine(root() + "Tools\\run.exe", ""), manager_->List().details.commandLine);
}

TEST_F(AutorunTest, RemovingAsksFirst) {
  PutValue(1, "Parked", "x");
  PutLink(12, "Foo", root() + "Tools\\run.exe");
  PutFile("Startup\\locked.txt", "x");
  ASSERT_EQ(kOk, sys().SetAttributes(Folder(12) + "locked.txt", kAttrReadOnly));
  manager_->LoadAutorunList();

  answer_ = kIdNo;
  EXPECT_EQ(kCancelled, manager_->RemoveAutorunItem(Index("Foo", 12), "Foo"));
  EXPECT_TRUE(FileExists(sys(), EntryFile(12, "Foo")));
  ASSERT_EQ(1u, messages_.size());
  EXPECT_EQ("Do you want to remove \"Foo\" from autorun?", messages_[0]);
  if (memory()) {
    // The question belongs to the main window: the page behind it takes no input meanwhile.
    program_->reporter.SetMessageAnswerer({});
    program_->reporter.SetMainWindow(0x51);
    memory()->QueueMessageBoxAnswer(kIdNo);
    EXPECT_EQ(kCancelled, manager_->RemoveAutorunItem(Index("Foo", 12), "Foo"));
    EXPECT_EQ(0x51, memory()->ShownMessages().back().owner);
  }

  answer_ = kIdYes;
  for (const auto& [name, location] :
       {std::pair{"Foo", 12}, std::pair{"Parked", 1}, std::pair{"locked.txt", 13}}) {
    const int index = Index(name, location);
    ASSERT_GE(index, 0) << name;
    EXPECT_EQ(kOk, manager_->RemoveAutorunItem(index, name)) << name;
    EXPECT_EQ(-1, Index(name, location));
  }
  EXPECT_EQ("<none>", Value(1, "Parked"));
  EXPECT_FALSE(FileExists(sys(), EntryFile(12, "Foo")));
  EXPECT_FALSE(FileExists(sys(), EntryFile(13, "locked.txt")));
  EXPECT_EQ(0, manager_->List().Count());
  EXPECT_EQ(-1, manager_->List().ListIndex());
}

// The link is written while the folder is still known. ResetPlaces(false) then takes the value
// away and rebuilds the table, so the file exists but its folder is no longer listed.
TEST_F(AutorunTest, AMissingStartupFolderValueListsNothingFromIt) {
  PutLink(12, "Enabled", root() + "Tools\\run.exe");
  PutLink(14, "Parked", root() + "Tools\\run.exe");
  ResetPlaces(false);
  EXPECT_EQ("", Place(12).folder);
  manager_->LoadAutorunList();
  EXPECT_EQ(-1, Index("Enabled", 12));
  // A parked entry stays visible, and cannot go back to an unknown folder.
  EXPECT_FALSE(Toggle("Parked", 14));
  EXPECT_EQ(ErrorText(-15, "3"), LastError());
  EXPECT_TRUE(FileExists(sys(), EntryFile(14, "Parked")));
  EXPECT_FALSE(manager_->AddAutorunItem("New", 12, root() + "Tools\\run.exe", true));
}

// The substitute's fault injection: failures leave every entry where it was.
class AutorunFaultTest : public AutorunTest {
 protected:
  void SetUp() override {
    AutorunTest::SetUp();
    // Skipping in SetUp keeps the test body from running, so the bodies may use memory() without
    // testing it first.
    if (real()) GTEST_SKIP() << "fault injection needs the substitute";
  }
};

TEST_F(AutorunFaultTest, AFailedRegistryMoveKeepsTheOriginal) {
  PutValue(0, "Entry", "entry.exe");
  struct Case {
    FaultOp op;
    int location;  // whose key fails
    int code;
    int error;
    std::string insert;
  };
  // Access denied has a message of its own without an insert, while other codes share -15 and are
  // passed on as the insert, as kDiskFull is with "112". The last row fails after the copy was
  // written, so the move has to undo its first step.
  const Case cases[] = {
      {FaultOp::kRegCreateKey, 1, kAccessDenied, -14, ""},
      {FaultOp::kRegSetValue, 1, kAccessDenied, -14, ""},
      {FaultOp::kRegSetValue, 1, kDiskFull, -15, "112"},
      // The original cannot be deleted: the copy is taken back.
      {FaultOp::kRegDeleteValue, 0, kAccessDenied, -14, ""},
  };
  for (const Case& c : cases) {
    ClearError();
    // Starts each case without the disabled key, so that the move has to create it and no copy
    // from an earlier case can be mistaken for a new one.
    sys().RegDeleteKey(Place(1).root, Place(1).key);
    memory()->FailOn(c.op, Place(c.location).key, c.code);
    EXPECT_FALSE(Toggle("Entry", 0));
    // The faults are lifted before the checks, so that these see what is really stored.
    memory()->ClearFailures();
    EXPECT_EQ(ErrorText(c.error, c.insert), LastError());
    EXPECT_EQ("entry.exe", Value(0, "Entry"));
    EXPECT_EQ("<none>", Value(1, "Entry"));
    EXPECT_TRUE(manager_->List().Item(Index("Entry", 0)).checked);
  }
}

TEST_F(AutorunFaultTest, AFailedEditKeepsTheOldValue) {
  PutValue(0, "Old", "old.exe");
  for (const FaultOp op : {FaultOp::kRegSetValue, FaultOp::kRegDeleteValue}) {
    // Old and new name live in the same key, so one fault covers both the write of the new value
    // and every delete, including the one that would take the new value back.
    memory()->FailOn(op, Place(0).key, kAccessDenied);
    manager_->LoadAutorunList();
    manager_->List().SetListIndex(Index("Old", 0));
    EXPECT_FALSE(manager_->ApplyAutorunEdit("Old", 0, "New", "new.exe"));
    memory()->ClearFailures();
    EXPECT_EQ(ErrorText(-14), LastError());
    EXPECT_EQ("old.exe", Value(0, "Old"));
    // A key that refuses deletes keeps the new copy too: nothing is lost either way.
    if (op == FaultOp::kRegSetValue) {
      EXPECT_EQ("<none>", Value(0, "New"));
    }
  }
}

TEST_F(AutorunFaultTest, FileMovesAcrossVolumesCopyBeforeTheOriginalGoes) {
  PutLink(12, "Foo", root() + "Tools\\run.exe");
  const std::string bytes = ReadFile("Startup\\Foo.lnk");
  // MoveFile answers "not the same device": the copy path runs.
  memory()->FailOn(FaultOp::kMove, EntryFile(12, "Foo"), 17);
  ASSERT_TRUE(Toggle("Foo", 12));
  EXPECT_FALSE(FileExists(sys(), EntryFile(12, "Foo")));
  EXPECT_EQ(bytes, ReadFile(EntryFile(14, "Foo").substr(root().size())));

  // The original cannot go: the copy is removed again and the entry stays parked.
  memory()->FailOn(FaultOp::kMove, EntryFile(14, "Foo"), 17);
  // The fault is set on the original alone, so the fresh copy in the Startup folder can still be
  // deleted. The code of the failed delete is what gets reported, not the one from the failed
  // move.
  memory()->FailOn(FaultOp::kDeleteFile, EntryFile(14, "Foo"), kSharingViolation);
  EXPECT_FALSE(Toggle("Foo", 14));
  EXPECT_EQ(ErrorText(-15, "32"), LastError());
  EXPECT_EQ(bytes, ReadFile(EntryFile(14, "Foo").substr(root().size())));
  EXPECT_FALSE(FileExists(sys(), EntryFile(12, "Foo")));

  // A copy that cannot be written completely leaves no half file behind.
  memory()->ClearFailures();
  memory()->FailOn(FaultOp::kMove, EntryFile(14, "Foo"), 17);
  // The link is longer than 10 bytes, so the copy breaks off after it has created the target file.
  memory()->SetDiskFullAfter(10);
  EXPECT_FALSE(Toggle("Foo", 14));
  EXPECT_FALSE(FileExists(sys(), EntryFile(12, "Foo")));
  EXPECT_TRUE(FileExists(sys(), EntryFile(14, "Foo")));
}

// Access denied is not a reason to try the copy path: the failure is reported at once, and the
// reloaded entry is checked again.
TEST_F(AutorunFaultTest, AFailedMoveOfAFileIsReported) {
  PutFile("Startup\\notes.txt", "x");
  memory()->FailOn(FaultOp::kMove, EntryFile(13, "notes.txt"), kAccessDenied);
  EXPECT_FALSE(Toggle("notes.txt", 13));
  EXPECT_EQ(ErrorText(-14), LastError());
  EXPECT_TRUE(manager_->List().Item(Index("notes.txt", 13)).checked);
}

}  // namespace
}  // namespace nimbra
