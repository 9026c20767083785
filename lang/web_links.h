// The maker's web pages and support mail: the menu commands, the about box's links, and the
// errors reported when the shell refuses a page.
#pragma once

#include <string>

#include "app/program.h"

namespace nimbra {

// Build settings (CMake cache variables NIMBRA_MAKER_WEB_ADDRESS and NIMBRA_SUPPORT_MAIL).
extern const char* const kMakerWebAddress;
extern const char* const kSupportMail;
inline constexpr const char* kUpdatePage = "nb/update.php";
inline constexpr const char* kProductPage = "nb.html";

enum class WebCommand {
  kHome,         // menu "Corvex Web Page"
  kUpdates,      // menu "Check for Updates"
  kTrayUpdates,  // tray menu "Check for Updates"
  kSupport,      // menu "Support": a mail to the support address
};

// The target the shell opens.
std::string WebTarget(WebCommand command, const std::string& versionText);
// Opens the target; a refused home or update page is reported as program error -15.
void RunWebCommand(Program& program, WebCommand command);

// The about box: its header, and the captions and targets of its three link buttons (0 home
// page, 1 product page, 2 support mail).
std::string AboutHeaderCaption(const StringTable& strings, const std::string& versionText);
std::string AboutLinkCaption(int button);
std::string AboutLinkTarget(int button, const std::string& versionText);
// Opens a link; a refused page (button 0 or 1) is reported as program error -15.
void OpenAboutLink(Program& program, int button);

}  // namespace nimbra
