// The Encrypt and Decrypt buttons: checks, questions, the run, and what is kept or removed after
// it, so that no failure loses the only complete copy of the data.
#include "protect/encryption_page.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <random>

#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/real_place.h"
#include "app/text.h"
#include "protect/blowfish.h"
#include "protect/deletion.h"
#include "protect/password_bytes.h"

namespace nimbra {
namespace {

// The file-open dialog's flag that the chosen file must exist (OFN_FILEMUSTEXIST).
constexpr uint32_t kChooseMustExist = 0x1000;
// The file access failure raised when the input cannot be removed or the result renamed.
constexpr int kFileAccessError = 75;

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string Seconds(uint32_t milliseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", milliseconds / 1000.0);
  return text;
}

// Puts the file's data on the disk, so that it survives a crash once its source is gone.
int FlushToDisk(System& system, const std::string& path) {
  std::unique_ptr<FileHandle> file;
  int result = system.OpenFile(path, FileMode::kOpenExisting, &file);
  if (result == kOk) result = file->Flush();
  return result;
}

}  // namespace

// Where a run writes and what it replaces.
struct EncryptionPage::Plan {
  bool sameName = false;
  // The run writes a temporary file beside the output and renames it at the end: always when the
  // names are equal, and whenever an output exists, so that an output that is the input under
  // another spelling (".\a.txt", "a.txt") is never removed before the data are safe.
  bool useTemporary = false;
  std::string target;
};

EncryptionPage::EncryptionPage(Program& program, Blowfish& cipher, EncryptionPageView& view)
    : program_(program), cipher_(cipher), view_(view) {
  std::random_device device;
  random_ = [engine = std::mt19937(device() ^ program.system.TickCount())]() mutable {
    return static_cast<uint32_t>(engine());
  };
}

CryptOutcome EncryptionPage::Encrypt(const CryptRequest& request) {
  return Run(request, kEncryption);
}

CryptOutcome EncryptionPage::Decrypt(const CryptRequest& request) {
  return Run(request, kDecryption);
}

CryptOutcome EncryptionPage::Run(const CryptRequest& request, CryptDirection direction) {
  std::string key;
  Plan plan;
  const CryptOutcome prepared = CheckRequest(request, direction, &key)
                                    ? Prepare(request, direction, &plan)
                                    : CryptOutcome::kRefused;
  if (prepared != CryptOutcome::kDone) {
    WipeSecret(key);
    return prepared;
  }
  plan.target = plan.useTemporary ? TemporaryName(request.output) : request.output;

  // The run answers messages between its blocks: no verb's batch may start on its file meanwhile.
  BusyRun running(program_.reporter);
  program_.reporter.GetStatus().SetStatus(StatusWorking);
  view_.EnableCryptButtons(false);
  view_.ProcessPendingMessages();
  CryptNewFile parameters = newFile_;
  parameters.method = program_.settings.EncryptionMethod == kCryptMethodEcb
                          ? kCryptMethodEcb
                          : kCryptMethodAuthenticated;
  const uint32_t started = program_.system.TickCount();
  state_ = direction == kEncryption
               ? EncryptFile(program_, cipher_, view_, request.input, plan.target, key, parameters)
               : DecryptFile(program_, cipher_, view_, request.input, plan.target, key);
  WipeSecret(key);
  const uint32_t elapsed = program_.system.TickCount() - started;
  const CryptOutcome outcome = Finish(request, direction, plan, elapsed);
  view_.EnableCryptButtons(true);
  program_.reporter.GetStatus().SetStatus(StatusReady);
  return outcome;
}

bool EncryptionPage::CheckRequest(const CryptRequest& request, CryptDirection direction,
                                  std::string* key) {
  if (request.password.empty()) {
    program_.reporter.ReportError(-3);
    view_.FocusPassword();
    return false;
  }
  if (direction == kEncryption && request.password != request.confirmation) {
    program_.reporter.ReportError(-4);
    return false;
  }
  if (!PasswordBytes(program_.system, request.password, key)) {
    program_.reporter.ReportError(kErrPasswordOutsideCodePage);
    view_.FocusPassword();
    return false;
  }
  // The fields stop at 56 characters; a longer key could not be set, and the run would go on
  // under whatever key was set before.
  if (key->size() > kCryptPasswordMaxLength) {
    program_.reporter.ReportError(kInvalidParameter);
    view_.FocusPassword();
    return false;
  }
  if (!FileExists(program_.system, request.input)) {
    program_.reporter.ReportError(-6, request.input);
    return false;
  }
  // The input may be removed and the output replaced afterwards: neither through a link.
  for (const std::string& path : {request.input, request.output}) {
    if (IsLinkedFile(program_.system, path)) {
      program_.reporter.ReportError(kErrReachedThroughLink, path);
      return false;
    }
  }
  return true;
}

// The same-name rule, the overwrite and already-encrypted questions, and the type check.
CryptOutcome EncryptionPage::Prepare(const CryptRequest& request, CryptDirection direction,
                                     Plan* plan) {
  plan->sameName = EqualsNoCase(request.input, request.output);
  if (!plan->sameName && FileExists(program_.system, request.output)) {
    const int answer = program_.reporter.ShowMessage(
        FillInserts(program_.strings.Text("File_Exists"), {request.output}),
        kMbYesNo | kMbIconQuestion, {}, view_.OwnerWindow());
    if (answer != kIdYes) return CryptOutcome::kDeclined;
    plan->useTemporary = true;
  }
  // A decryption writes a temporary file in any case: its plaintext reaches the output's name
  // only once all of it has been checked.
  plan->useTemporary = plan->useTemporary || plan->sameName || direction == kDecryption;
  bool magic = false;
  int method = 0;
  const int read = ReadCryptMagic(program_, request.input, &magic, &method);
  if (direction == kEncryption && magic) {
    const int answer = program_.reporter.ShowMessage(
        FillInserts(program_.strings.Text("File_Alr_Enc"), {request.input}),
        kMbYesNo | kMbIconQuestion, {}, view_.OwnerWindow());
    if (answer != kIdYes) return CryptOutcome::kDeclined;
  }
  if (direction == kDecryption && read != kOk) {
    program_.reporter.ReportError(read, {}, request.input);
    return CryptOutcome::kFailed;
  }
  if (direction == kDecryption && !magic) {
    program_.reporter.ReportError(kCryptWrongType);
    return CryptOutcome::kRefused;
  }
  // Nothing tells a wrong password in method 1, so its encrypted file is never replaced.
  if (direction == kDecryption && plan->sameName && method == kCryptMethodEcb) {
    program_.reporter.ReportError(kCryptOldFormatOntoItself, request.input);
    return CryptOutcome::kRefused;
  }
  return CryptOutcome::kDone;
}

CryptOutcome EncryptionPage::Finish(const CryptRequest& request, CryptDirection direction,
                                    const Plan& plan, uint32_t milliseconds) {
  // The target is always a file this run made (an existing output is replaced only through a
  // temporary file), and the input is still whole: a run that did not complete leaves nothing.
  if (state_.CryptResult != 0) {
    if (state_.CryptResult < 0) {
      program_.reporter.ReportError(state_.CryptResult, request.input);
    } else {
      program_.reporter.ReportError(state_.CryptResult, {}, state_.FailedPath);
    }
    // A target that was there before the run is another program's file, not this run's.
    const bool targetTaken = state_.CryptResult == kFileExists && state_.FailedPath == plan.target;
    if (!targetTaken) DiscardTarget(plan.target, direction);
    return CryptOutcome::kFailed;
  }
  if (state_.CryptAborted) {
    DiscardTarget(plan.target, direction);
    return CryptOutcome::kAborted;
  }

  program_.reporter.AddLogLine(
      program_.strings.Text(direction == kEncryption ? "Encryption" : "Decryption") + " " +
      Quoted(request.input) + " " + program_.strings.Text("Successful") + ". " +
      FillInserts(program_.strings.Text("Time"), {Seconds(milliseconds)}));
  const bool unverified = direction == kDecryption && state_.method == kCryptMethodEcb;
  if (unverified) {
    program_.reporter.AddLogLine(
        FillInserts(program_.strings.Text("Crypt_Old_Kept"), {request.input}));
  }

  const bool removeInput = (plan.sameName || request.deleteInput) && !unverified;
  if (removeInput) {
    const int flushed = FlushToDisk(program_.system, plan.target);
    if (flushed != kOk) {
      program_.reporter.ReportError(flushed, {}, plan.target);
      DiscardTarget(plan.target, direction);
      return CryptOutcome::kFailed;
    }
    if (!DeleteInput(request.input, direction)) {
      // The temporary file goes only when the input is provably whole; a deletion that stopped
      // part-way (a zero pass, say) leaves the temporary file as the only complete copy.
      const bool inputWhole = direction == kEncryption
                                  ? IsEncryptedFormOf(program_, cipher_, request.input, plan.target)
                                  : FileExists(program_.system, request.input);
      const bool resultKept = !plan.useTemporary || !inputWhole;
      program_.reporter.ReportError(
          kFileAccessError, {},
          resultKept ? request.input + "\r\n" +
                           FillInserts(program_.strings.Text("Crypt_Result_Kept"), {plan.target})
                     : request.input);
      if (!resultKept) DiscardTarget(plan.target, direction);
      return CryptOutcome::kFailed;
    }
  }
  if (plan.useTemporary) {
    if (program_.system.MoveFile(plan.target, request.output, true) != kOk) {
      program_.reporter.ReportError(kFileAccessError, {}, plan.target);
      if (!removeInput) DiscardTarget(plan.target, direction);
      return CryptOutcome::kFailed;
    }
  }
  return CryptOutcome::kDone;
}

bool EncryptionPage::DeleteInput(const std::string& input, CryptDirection direction) {
  if (direction == kDecryption) return program_.system.DeleteFile(input) == kOk;
  return DeleteFileByMode(program_, input, program_.settings.EncryptedDeleteMode, true);
}

void EncryptionPage::DiscardTarget(const std::string& target, CryptDirection direction) {
  // Plaintext that cannot be zeroed (the disk that filled up, say) is still not left behind.
  if (direction == kDecryption && DeleteFileByMode(program_, target, Irrecoverable, true)) return;
  program_.system.DeleteFile(target);
}

std::string EncryptionPage::TemporaryName(const std::string& output) {
  std::string name;
  uint32_t attributes = 0;
  do {
    name = output + "." + PadLeft(std::to_string(random_() % 1000000), '0', 6);
  } while (program_.system.GetAttributes(name, &attributes) == kOk);
  return name;
}

void EncryptionPage::BrowseInput(std::string* input, std::string* output) {
  const std::string chosen = program_.choosers.ChooseFile(
      view_.OwnerWindow(), kChooseMustExist, program_.strings.Text("Browse_EncFileIn"),
      program_.strings.Text("Browse_EncInFilter"), *input);
  if (program_.choosers.DialogCancelled()) return;
  *input = chosen;
  *output = ParentFolder(chosen) + "\\" + BaseNameOf(chosen) + ".enc";
}

void EncryptionPage::BrowseOutput(std::string* output) {
  *output = program_.choosers.ChooseFile(view_.OwnerWindow(), 0,
                                         program_.strings.Text("Browse_EncFileOut"),
                                         program_.strings.Text("Browse_EncOutFilter"), *output);
}

namespace {

constexpr int kFieldLeft = 110;
constexpr int kPasswordLeft = 160;
constexpr int kBrowseWidth = 60;
// The bar's buttons: (36 - height) / 2 - 1 from the bar's top.
constexpr int kBarButtonTop = 6;

ui::WindowDesign MakeDesign() {
  using ui::DesignKind;
  ui::WindowDesign design;
  design.name = "frmMain";
  auto& c = design.controls;
  const auto label = [&c](int index, const ui::Box& box, const char* caption) {
    c.push_back(ui::PageControl("lblGen", index, DesignKind::kLabel, box,
                                std::string("Caption=") + caption + "\nBorder=0\nTextAlign=0"));
  };
  c.push_back(
      ui::PageControl("fhCrypt", 0, DesignKind::kHeader, {5, 6, 520, 18}, "Caption=Files:"));
  const char* const files[] = {"Input file:", "Output file:"};
  for (int i = 0; i < static_cast<int>(std::size(files)); ++i) {
    const int top = 30 + 24 * i;
    label(11 + i, {14, top + 3, kFieldLeft - 16, 16}, files[i]);
    c.push_back(ui::PageControl("txtCrFile", i, DesignKind::kTextBox, {kFieldLeft, top, 340, 20}));
    c.push_back(ui::PageControl("fbBrowse", i, DesignKind::kFlatButton,
                                {455, top, kBrowseWidth, 20}, "Caption=..."));
  }
  c.push_back(ui::PageControl("chCrDelSrc", -1, DesignKind::kCheckBox, {kFieldLeft, 79, 300, 18},
                              "Caption=Delete input file"));
  c.push_back(
      ui::PageControl("fhCrypt", 1, DesignKind::kHeader, {5, 104, 520, 18}, "Caption=Password:"));
  const char* const passwords[] = {"Password:", "Password confirmation:"};
  for (int i = 0; i < static_cast<int>(std::size(passwords)); ++i) {
    const int top = 128 + 24 * i;
    label(13 + i, {14, top + 3, kPasswordLeft - 16, 16}, passwords[i]);
    c.push_back(ui::PageControl("txtCrPass", i, DesignKind::kTextBox, {kPasswordLeft, top, 200, 20},
                                "PasswordChar=*"));
  }
  label(15, {kPasswordLeft + 210, 131, 145, 16}, "(56 symbols maximum)");
  c.push_back(
      ui::PageControl("fhCrypt", 2, DesignKind::kHeader, {5, 180, 520, 18}, "Caption=Progress:"));
  c.push_back(ui::PageControl("fpCrypt", -1, DesignKind::kProgress, {14, 206, 511, 16}));
  c.push_back(ui::PageControl("flProg", -1, DesignKind::kLabel, {14, 226, 60, 16},
                              "Caption=0%\nBorder=0\nTextAlign=0"));
  c.push_back(ui::PageControl("fbEncrypt", -1, DesignKind::kFlatButton,
                              {371, kBarButtonTop, 75, 22}, "Caption=Encrypt"));
  c.push_back(ui::PageControl("fbDecrypt", -1, DesignKind::kFlatButton,
                              {451, kBarButtonTop, 75, 22}, "Caption=Decrypt"));
  return design;
}

}  // namespace

const ui::WindowDesign& EncryptionPageDesign() {
  static const ui::WindowDesign design = MakeDesign();
  return design;
}

void ArrangeEncryptionPage(ui::PageArrangement& arrangement) {
  const ui::PageMetrics& metrics = arrangement.metrics();
  const int scrollBar = metrics.scrolling ? metrics.scrollBarWidth : 0;
  for (int i = 0; i < 2; ++i) {
    ui::Box& file = arrangement.At("txtCrFile", i);
    ui::Box& browse = arrangement.At("fbBrowse", i);
    file.width = metrics.width - file.left - scrollBar - browse.width - 10;
    browse.left = file.left + file.width + 5;
  }
  // The password fields give way to the note beside them when the page is narrow.
  ui::Box& note = arrangement.At("lblGen", 15);
  const int fieldRoom = metrics.width - arrangement.metrics().Margin() - note.width - 7;
  for (int i = 0; i < 2; ++i) {
    ui::Box& password = arrangement.At("txtCrPass", i);
    password.width = std::max(std::min(password.width, fieldRoom - password.left), 80);
  }
  const ui::Box& first = arrangement.At("txtCrPass", 0);
  note.left = first.left + first.width + 7;
  arrangement.StretchArray("fhCrypt");
  arrangement.Stretch("fpCrypt");
  // The bar under the page does not scroll: its right end is the page's, without a scroll bar.
  ui::Box& decrypt = arrangement.At("fbDecrypt");
  decrypt.left = metrics.width - decrypt.width - 5;
  ui::Box& encrypt = arrangement.At("fbEncrypt");
  encrypt.left = decrypt.left - encrypt.width - 5;
}

}  // namespace nimbra
