// The Files Encryption page's logic: the Encrypt and Decrypt buttons' whole flows and the two
// browse buttons, behind an interface that the page's window implements.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "protect/encrypted_file.h"
#include "ui/page_layout.h"
#include "ui/window_design.h"

namespace nimbra {

class Blowfish;
class Program;

// The password fields take at most this many characters (the longest Blowfish key).
constexpr size_t kCryptPasswordMaxLength = 56;

// The page as designed. Its Encrypt and Decrypt buttons live on the bar under the page: their
// rows are placed in the bar's pixels, and the arrangement puts them at the bar's right end.
const ui::WindowDesign& EncryptionPageDesign();
void ArrangeEncryptionPage(ui::PageArrangement& arrangement);
inline constexpr const char* kEncryptionBarButtons[] = {"fbEncrypt", "fbDecrypt"};

// What the page's window does for the flows, besides the progress display.
class EncryptionPageView : public CryptProgressView {
 public:
  // Enables or disables both `fbEncrypt` and `fbDecrypt`.
  virtual void EnableCryptButtons(bool enable) = 0;
  // Puts the focus into the password field (`txtCrPass`(0)).
  virtual void FocusPassword() = 0;
};

// The page's fields when a button is pressed.
struct CryptRequest {
  std::string input;         // `txtCrFile`(0)
  std::string output;        // `txtCrFile`(1)
  std::string password;      // `txtCrPass`(0)
  std::string confirmation;  // `txtCrPass`(1), encryption only
  bool deleteInput = true;   // `chCrDelSrc`
};

// How a button's flow ended.
enum class CryptOutcome {
  kDone,      // the output is complete (and the input deleted when asked)
  kRefused,   // a check failed before anything was written; the error was reported
  kDeclined,  // the user answered No to a question; nothing was written
  kAborted,   // the user aborted the run
  kFailed,    // a file operation failed; the error was reported
};

class EncryptionPage {
 public:
  EncryptionPage(Program& program, Blowfish& cipher, EncryptionPageView& view);

  CryptOutcome Encrypt(const CryptRequest& request);
  CryptOutcome Decrypt(const CryptRequest& request);

  // `fbBrowse`(0): a chosen input replaces *input and proposes *output beside it with ".enc".
  void BrowseInput(std::string* input, std::string* output);
  // `fbBrowse`(1): a chosen output replaces *output.
  void BrowseOutput(std::string* output);

  // The results of the last file operation.
  const CryptState& LastState() const { return state_; }
  // The source of the temporary files' six digits (a number below 1000000 is used).
  void SetRandomSource(std::function<uint32_t()> random) { random_ = std::move(random); }
  // How new files are made, apart from the method, which the settings choose (tests give a
  // fixed salt, IV and a smaller iteration count).
  void SetNewFileParameters(const CryptNewFile& parameters) { newFile_ = parameters; }

 private:
  struct Plan;
  CryptOutcome Run(const CryptRequest& request, CryptDirection direction);
  // The field checks; *key receives the password's key bytes when they pass.
  bool CheckRequest(const CryptRequest& request, CryptDirection direction, std::string* key);
  CryptOutcome Prepare(const CryptRequest& request, CryptDirection direction, Plan* plan);
  CryptOutcome Finish(const CryptRequest& request, CryptDirection direction, const Plan& plan,
                      uint32_t milliseconds);
  bool DeleteInput(const std::string& input, CryptDirection direction);
  // Removes a run's unfinished target: a decryption's holds plaintext and goes irrecoverably.
  void DiscardTarget(const std::string& target, CryptDirection direction);
  std::string TemporaryName(const std::string& output);

  Program& program_;
  Blowfish& cipher_;
  EncryptionPageView& view_;
  CryptState state_;
  std::function<uint32_t()> random_;
  CryptNewFile newFile_;
};

}  // namespace nimbra
