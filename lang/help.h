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

// A topic's page: its file name in the help folder and what follows it (an anchor).
struct HelpPage {
  std::string fileName;
  std::string suffix;
};
// Reads the help index of `HelpFolder`; an empty topic is the contents, and a topic the index
// does not name reads file key "0".
HelpPage ResolveHelpTopic(Program& program, const std::string& topic);

// The web browser: the program of the "open" command of the ".htm" class; empty when none.
std::string HelpBrowser(Program& program);
// The browser and the page, each in double quotes.
std::string HelpCommandLine(const std::string& browser, const std::string& pagePath);

// Opens the topic's page in the browser without waiting for it. A missing page is reported
// (program error -17) and gives false; a browser that does not start is not reported.
bool ShowHelp(Program& program, const std::string& topic);

}  // namespace nimbra
