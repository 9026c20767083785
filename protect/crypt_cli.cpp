// "nimbra-cli encrypt IN OUT" and "nimbra-cli decrypt IN OUT": the page's flows on the console.
// The password never travels on the command line: it is typed without echo or piped in.
#include "protect/crypt_cli.h"

#include "protect/blowfish.h"
#include "protect/encryption_page.h"
#include "protect/password_bytes.h"

namespace nimbra {
namespace {

// Runs the encryption page's flows from the command line, with a view that discards what a window
// would show. Both verbs enter RunCryptVerb, which checks the arguments, obtains the password,
// tests that it can serve as a key and only then builds the page and runs it. Refusals before that
// point return the usage code; afterwards the page's outcome decides the exit code.
constexpr char kUsage[] = "IN OUT [--password-stdin] [--delete-input] [--yes]";

// The page without a window: the run shows nothing but its log lines and questions.
class ConsoleCryptView : public EncryptionPageView {
 public:
  // No bar is drawn, so this only gives the page a fixed width to reckon with; the progress calls
  // below drop their values.
  int ProgressScaleWidth() override { return 102; }
  void SetProgressMax(long long) override {}
  void SetProgressValue(long long) override {}
  void SetProgressText(const std::string&) override {}
  void ProcessPendingMessages() override {}
  intptr_t OwnerWindow() override { return 0; }
  void EnableCryptButtons(bool) override {}
  void FocusPassword() override {}
};

// Fills the request's password (and confirmation); false after printing why it could not.
bool ReadPassword(Console& console, bool fromStdin, CryptDirection direction,
                  CryptRequest* request) {
  if (fromStdin) {
    if (!console.ReadLine(&request->password)) {
      console.PrintError("nimbra-cli: no password on standard input");
      return false;
    }
    // One line serves as both, so a piped password is not asked for twice.
    request->confirmation = request->password;
    return true;
  }
  if (!console.ReadSecret("Password: ", &request->password)) {
    console.PrintError(
        "nimbra-cli: no console to type the password in; pipe it with "
        "--password-stdin");
    return false;
  }
  // Only encryption asks again when typing, because a slip there would lock the output under a
  // password the user doesn't know.
  if (direction == kDecryption) {
    request->confirmation = request->password;
  } else if (!console.ReadSecret("Password confirmation: ", &request->confirmation)) {
    console.PrintError("nimbra-cli: the password confirmation could not be read");
    return false;
  }
  return true;
}

int RunCryptVerb(Program& program, const std::vector<std::string>& args, Console& console,
                 CryptDirection direction) {
  const char* verb = direction == kEncryption ? "encrypt" : "decrypt";
  const CliArgs parsed(args);
  const std::string problem = parsed.Problem({"password-stdin", "delete-input", "yes"});
  // An unknown option is named before the usage line; a wrong number of paths gets the usage line
  // alone.
  if (!problem.empty() || parsed.Positional().size() != 2) {
    if (!problem.empty()) console.PrintError(std::string("nimbra-cli ") + verb + ": " + problem);
    console.PrintError(std::string("Usage: nimbra-cli ") + verb + " " + kUsage);
    return kExitUsage;
  }

  CryptRequest request;
  request.input = parsed.Positional()[0];
  request.output = parsed.Positional()[1];
  request.deleteInput = parsed.Flag("delete-input");
  if (!ReadPassword(console, parsed.Flag("password-stdin"), direction, &request)) {
    return kExitUsage;
  }
  std::string key;
  // This conversion is only a test: the page receives the password text itself. The limit applies
  // to the converted bytes, not to the text's own length, and the length must be taken before the
  // key is wiped.
  const bool convertible = PasswordBytes(program.system, request.password, &key);
  const bool fits = key.size() <= kCryptPasswordMaxLength;
  WipeSecret(key);
  if (!convertible || !fits) {
    WipeSecret(request.password);
    WipeSecret(request.confirmation);
    console.PrintError("nimbra-cli: " +
                       (convertible ? std::string("the password is longer than 56 characters")
                                    : program.strings.Text("Err_A19")));
    return kExitUsage;
  }

  CryptOutcome outcome;
  {
    // The block ends these objects before the exit code is chosen. They go in reverse order, the
    // page before the view and cipher it was given, and the cipher's destructor zeroes its key
    // schedule.
    ConsoleSession session(program, console, parsed.Flag("yes"));
    Blowfish cipher;
    ConsoleCryptView view;
    EncryptionPage page(program, cipher, view);
    outcome = direction == kEncryption ? page.Encrypt(request) : page.Decrypt(request);
  }
  // The page needs both texts during its run, so they are wiped only now.
  WipeSecret(request.password);
  WipeSecret(request.confirmation);
  switch (outcome) {
    case CryptOutcome::kDone:
      return kExitOk;
    // Saying no to a question and stopping a run share one code, which a script can tell from a
    // failure.
    case CryptOutcome::kDeclined:
    case CryptOutcome::kAborted:
      return kExitAborted;
    default:
      return kExitFailed;
  }
}

// A verb's handler has no parameter for the direction, so these two wrappers supply it.
int RunEncrypt(Program& program, const std::vector<std::string>& args, Console& console) {
  return RunCryptVerb(program, args, console, kEncryption);
}

int RunDecrypt(Program& program, const std::vector<std::string>& args, Console& console) {
  return RunCryptVerb(program, args, console, kDecryption);
}

}  // namespace

CliVerb EncryptVerb() {
  // kUsage begins at IN because RunCryptVerb puts the verb's name in front when it prints.
  return {"encrypt", kUsage,
          "Encrypts IN into OUT with a password typed without echo (or read from standard "
          "input with --password-stdin); --delete-input removes IN afterwards.",
          RunEncrypt};
}

CliVerb DecryptVerb() {
  return {"decrypt", kUsage,
          "Decrypts IN into OUT with a password typed without echo (or read from standard "
          "input with --password-stdin); a wrong password or a changed file fails and writes "
          "nothing; --delete-input removes IN afterwards, unless it is in the old format, "
          "which cannot tell a wrong password.",
          RunDecrypt};
}

}  // namespace nimbra
