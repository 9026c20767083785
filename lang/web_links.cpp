// The maker's web pages and support mail.
#include "lang/web_links.h"

// The defaults of the build settings.
#ifndef NIMBRA_MAKER_WEB_ADDRESS
#define NIMBRA_MAKER_WEB_ADDRESS "http://www.corvex.example"
#endif
#ifndef NIMBRA_SUPPORT_MAIL
#define NIMBRA_SUPPORT_MAIL "support@corvex.example"
#endif

namespace nimbra {

// Builds the addresses of the maker's pages and the support mail, and hands them to the shell.
// Menu commands go through WebTarget and RunWebCommand, the about box's buttons through
// AboutLinkTarget and OpenAboutLink, and both paths share SupportTarget and ReportRefusal. An
// answer other than kOk for a web page becomes an error report, while a refused support mail is
// passed over silently.
const char* const kMakerWebAddress = NIMBRA_MAKER_WEB_ADDRESS;
const char* const kSupportMail = NIMBRA_SUPPORT_MAIL;

namespace {

constexpr int kUnknownSystemError = -15;

std::string SupportTarget(const std::string& versionText) {
  // The fixed part of the subject is already percent-encoded, but the version text is appended as
  // it stands, so it must not need encoding itself.
  return std::string("mailto:") + kSupportMail + "?subject=Nimbra%202004%20/%20" + versionText;
}

// The shell's answer is a Windows result: 0 when the target opened.
void ReportRefusal(Program& program, int answer, const std::string& insert,
                   const std::string& extra) {
  if (answer == kOk) return;
  // The answer is joined to the insert, so a refusal of 5 for the home page reads "_WEB_5" and
  // shows both the command and the shell's result.
  program.reporter.ReportError(kUnknownSystemError, insert + std::to_string(answer), extra);
}

}  // namespace

std::string WebTarget(WebCommand command, const std::string& versionText) {
  switch (command) {
    case WebCommand::kHome:
      return kMakerWebAddress;
    case WebCommand::kUpdates:
    case WebCommand::kTrayUpdates:
      return std::string(kMakerWebAddress) + "/" + kUpdatePage + "?ver=" + versionText;
    case WebCommand::kSupport:
      // Leaves the switch for the mail target below, which is also the result for a value outside
      // the enumeration.
      break;
  }
  return SupportTarget(versionText);
}

void RunWebCommand(Program& program, WebCommand command) {
  const int answer = program.system.ShellOpen(WebTarget(command, program.values.VersionText));
  switch (command) {
    case WebCommand::kHome:
      ReportRefusal(program, answer, "_WEB_", kMakerWebAddress);
      break;
    case WebCommand::kUpdates:
      ReportRefusal(program, answer, "_UPD_", kUpdatePage);
      break;
    case WebCommand::kTrayUpdates:
      // Both update commands open the same target; the different insert tells in the report which
      // menu was used.
      ReportRefusal(program, answer, "_TRAY_UPD_", kUpdatePage);
      break;
    case WebCommand::kSupport:
      break;
  }
}

std::string AboutHeaderCaption(const StringTable& strings, const std::string& versionText) {
  return "Nimbra 2004 (" + strings.Text("Version") + " " + versionText + ")";
}

// The button numbers must stay in step with AboutLinkTarget, or a button would show one link and
// open another.
std::string AboutLinkCaption(int button) {
  switch (button) {
    case 0:
      return kMakerWebAddress;
    case 1:
      return std::string(kMakerWebAddress) + "/" + kProductPage;
    case 2:
      return kSupportMail;
    default:
      return {};
  }
}

std::string AboutLinkTarget(int button, const std::string& versionText) {
  switch (button) {
    case 0:
      return std::string(kMakerWebAddress) + "/";
    case 1:
      return std::string(kMakerWebAddress) + "/" + kProductPage;
    case 2:
      return SupportTarget(versionText);
    default:
      return {};
  }
}

void OpenAboutLink(Program& program, int button) {
  const std::string target = AboutLinkTarget(button, program.values.VersionText);
  // An unknown button number gives an empty target and ends here, before the shell is called.
  if (target.empty()) return;
  const int answer = program.system.ShellOpen(target);
  if (button == 0) ReportRefusal(program, answer, "_ABOUT_WEB_", kMakerWebAddress);
  if (button == 1) ReportRefusal(program, answer, "_ABOUT_WEB_", kProductPage);
}

}  // namespace nimbra
