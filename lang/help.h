// Help pages: a topic of the help index names an HTML page of the language's help folder, which
// the system's web browser opens.
#pragma once

#include <string>

#include "app/program.h"

namespace nimbra {

// Every topic the program asks for: the contents, the pages, then the dialogs.
inline constexpr const char* kHelpTopics[] = {
    "INDEX",       "WINDOWS",      "IE",          "OTHER",        "ENCRYPTION", "AUTORUN",
    "SCRIPTS",     "SETTINGS",     "WIPE",        "BROWSERS",     "IE_KEEP",    "OTHER_NS",
    "OTHER_OPERA", "SCRIPTS_EDIT", "AUTORUN_ADD", "PASSW_CHANGE", "PREVIEW",    "BROWSERS_KEEP",
    "CRYPT_CHOSEN",
};
inline constexpr const char* kHelpIndexFile = "help.ini";

// The topic of a page's "Show Help" button; empty for a number that names no page.
std::string PageHelpTopic(int page);

// A topic's page: its file name, the folder that holds it and what follows it (an anchor).
struct HelpPage {
  std::string fileName;
  std::string suffix;
  std::string folder;  // empty when no help folder holds the page
};
// A language's help folder may hold only some of the pages, and no index of its own: each file
// it lacks is taken from the data folder's main help folder. The folder of the file, empty when
// neither holds it.
std::string HelpFileFolder(Program& program, const std::string& fileName);
// Reads the help index; an empty topic is the contents, and a topic the index does not name
// reads file key "0".
HelpPage ResolveHelpTopic(Program& program, const std::string& topic);

// The web browser: the program of the "open" command of the ".htm" class; empty when none.
std::string HelpBrowser(Program& program);
// The browser and the page, each in double quotes.
std::string HelpCommandLine(const std::string& browser, const std::string& pagePath);

// Opens the topic's page in the browser without waiting for it. A missing page is reported
// (program error -17) and gives false; a browser that does not start is not reported.
bool ShowHelp(Program& program, const std::string& topic);

}  // namespace nimbra
