// Help pages opened in the system's web browser.
#include "lang/help.h"

#include <iterator>

#include "app/paths.h"
#include "app/text.h"
#include "lang/language_file.h"

namespace nimbra {
namespace {

// Turns a help topic into a page and opens it in the web browser. The index is read in two steps:
// the topic gives a file key, and the key gives a file name. The folder is then searched for,
// first in the language's help folder and then in the main one. ShowHelp ties this together with
// the browser found in the registry, and tells the user when either the page or the browser fails.
constexpr size_t kHelpValueLength = 128;
constexpr int kShowMaximised = 3;
constexpr uint32_t kNormalPriority = 0x20;

// Indexed by page number, so the order matters: page 0 is WINDOWS and page 8 is BROWSERS.
const char* const kPageTopics[] = {"WINDOWS", "IE",       "OTHER", "ENCRYPTION", "AUTORUN",
                                   "SCRIPTS", "SETTINGS", "WIPE",  "BROWSERS"};

}  // namespace

std::string PageHelpTopic(int page) {
  if (page < 0 || page >= static_cast<int>(std::size(kPageTopics))) return {};
  return kPageTopics[page];
}

std::string HelpFileFolder(Program& program, const std::string& fileName) {
  if (fileName.empty()) return {};
  // The language's folder comes first, so its own copy of a page wins over the main one. Names are
  // simply appended, hence both folders must end in a backslash.
  for (const std::string& folder : {program.localisation.HelpFolder, MainHelpFolder(program)}) {
    if (FileExists(program.system, folder + fileName)) return folder;
  }
  return {};
}

HelpPage ResolveHelpTopic(Program& program, const std::string& topic) {
  ProfileAccessor& profile = program.profile;
  const std::string indexFolder = HelpFileFolder(program, kHelpIndexFile);
  // When neither folder holds the index, the path is still formed from the language's folder.
  profile.SelectProfile(
      (indexFolder.empty() ? program.localisation.HelpFolder : indexFolder) + kHelpIndexFile,
      "Topics");
  const std::string value =
      profile.ReadText(topic.empty() ? "INDEX" : topic, "0", kHelpValueLength);
  // "3,#top" gives key "3" and suffix "#top". In "3,#top,x" the commas are at 1 and 6, so 6 - 1 -
  // 1 = 4 characters are kept and the rest is dropped. Without a comma the whole value is the key.
  const size_t comma = value.find(',');
  const std::string fileKey = value.substr(0, comma);
  HelpPage page;
  if (comma != std::string::npos) {
    const size_t next = value.find(',', comma + 1);
    page.suffix = value.substr(comma + 1, next == std::string::npos ? next : next - comma - 1);
  }
  profile.SelectProfile("", "Files");
  page.fileName = profile.ReadText(fileKey, "", kHelpValueLength);
  page.folder = HelpFileFolder(program, page.fileName);
  return page;
}

std::string HelpBrowser(Program& program) {
  // The default value of ".htm" names a class, and that class holds the open command.
  const std::string htmlClass = program.registry.ReadRegString(kHkeyClassesRoot, ".htm", "");
  if (htmlClass.empty()) return {};
  const std::string command = program.registry.ReadRegString(
      kHkeyClassesRoot, htmlClass + "\\shell\\open\\command", "", 1024);
  return CommandProgram(command);
}

std::string HelpCommandLine(const std::string& browser, const std::string& pagePath) {
  // A quote inside the page part would end its quoting and add arguments of its own.
  return "\"" + browser + "\" \"" + ReplaceAll(pagePath, "\"", "") + "\"";
}

bool ShowHelp(Program& program, const std::string& topic) {
  const HelpPage page = ResolveHelpTopic(program, topic);
  const std::string& folder = page.folder;
  // Also reached when the index gave no file name, since HelpFileFolder answers empty for that.
  if (folder.empty()) {
    program.reporter.ReportError(-17, page.fileName);
    return false;
  }
  const std::string browser = HelpBrowser(program);
  // Without a browser nothing is started, and control falls through to the message naming the
  // page's path.
  if (!browser.empty() &&
      program.system
          .RunAndWait(HelpCommandLine(browser, folder + page.fileName + page.suffix), folder, 0,
                      kShowMaximised, kNormalPriority)
          .started) {
    return true;
  }
  // The user can still open the page by hand.
  program.reporter.ShowMessage(
      FillInserts(program.strings.Text("Help_NotShown"), {folder + page.fileName}),
      kMbOk | kMbIconInformation);
  return false;
}

}  // namespace nimbra
