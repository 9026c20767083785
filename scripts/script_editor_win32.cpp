// The script editor's window: the editor model's source, name and command builder on screen.
#include "scripts/script_editor_win32.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "lang/help.h"
#include "lang/localised_dialog_win32.h"
#include "protect/run_display_win32.h"
#include "scripts/script_editor.h"
#include "ui/caption_extent_win32.h"
#include "ui/dpi.h"
#include "ui/flat_button_win32.h"
#include "ui/label_win32.h"
#include "ui/message_hook_win32.h"

namespace nimbra {
namespace {

constexpr const char* kHelpTopic = "SCRIPTS_EDIT";
constexpr int kNameMaxLength = 200;
// The source and the command list are set in a fixed-pitch face, so that columns line up.
constexpr const wchar_t* kSourceFace = L"Courier New";
constexpr int kSourcePointsTimes100 = 825;
constexpr double kCaretLabelPoints = 6.75;
// The gap between the command builder's labels and their fields.
constexpr int kBuilderGap = 8;
// Posted to itself once shown: the source takes the focus, with the caret at its end.
constexpr UINT kFocusSource = WM_APP + 1;

class ScriptEditorWindow : public LocalisedDialog {
 public:
  ScriptEditorWindow(Program& program, ScriptPage& page, std::string name, int index)
      : LocalisedDialog(program, ScriptEditorDesign()),
        page_(page),
        name_(std::move(name)),
        index_(index) {}

 private:
  // The steps build on one another: the model needs the window handle, the hooks need the
  // controls, and ShowEditor can only show what Open has loaded. The focus request is posted, not
  // carried out here, so that it is handled after this method has returned.
  void OnBuilt() override {
    Prepare(program_.values.palette.HeaderColour);
    editor_ = std::make_unique<ScriptEditor>(program_, page_, reinterpret_cast<intptr_t>(hwnd()));
    SetUpControls();
    OnClick("fbOK", -1, [this] {
      if (editor_->Ok()) EndDialog();
    });
    OnClick("fbCancel", -1, [this] { OnCloseAsked(); });
    OnClick("fbHelp", -1, [this] { ShowHelp(program_, kHelpTopic); });
    OnClick("fbBrowse", -1, [this] { Browse(); });
    OnClick("fbInsert", -1, [this] { Insert(); });
    HookSource();
    editor_->Open(name_, index_);
    ShowEditor();
    ::PostMessageW(hwnd(), kFocusSource, 0, 0);
  }

  // Both hook callbacks hold a pointer to this object, so they are taken off the boxes while the
  // object still exists.
  void OnClosed() override {
    sourceHook_.Detach();
    parameterHook_.Detach();
  }

  void OnCloseAsked() override {
    // Before the model exists there is nothing to lose, and the window closes without a question.
    // Afterwards RequestClose has the last word, and a false from it keeps the window open.
    if (editor_ == nullptr || editor_->RequestClose()) EndDialog();
  }

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kFocusSource) {
      ::SetFocus(Source());
      ShowCaretPosition();
      return 0;
    }
    return LocalisedDialog::OnMessage(message, wParam, lParam);
  }

  bool Command(HWND control, int code) override {
    if (editor_ == nullptr) return false;
    if (code == EN_CHANGE && control == Source()) {
      // The text and the caret go to the model together. A change notice raised while ShowEditor
      // or ShowSource fills the box is not passed on, since it is no edit by the user and must not
      // count as one.
      if (!showing_) editor_->SourceChanged(EditText(control), SelectionEnd());
      ShowCaretPosition();
      return true;
    }
    if (code == EN_CHANGE && control == built().Handle("txtName")) {
      if (!showing_) editor_->NameChanged(EditText(control));
      return true;
    }
    if (code == EN_CHANGE && control == Parameter()) {
      // No showing_ test is needed here: ParameterChanged only stores the text, and Browse fills
      // the box from that same stored text.
      editor_->ParameterChanged(EditText(control));
      return true;
    }
    if (code == CBN_SELCHANGE && control == built().Handle("cmbCmd")) {
      // The row number serves directly as the command index, which relies on the list keeping the
      // order in which SetUpControls adds the words.
      editor_->SelectCommand(static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0)));
      ShowCommand();
      return true;
    }
    return false;
  }

  void SetUpControls() {
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // The size is in hundredths of a point and there are 72 points to the inch, hence 7200. At 96
    // dpi, 825 * 96 / 7200 gives 11; the minus sign asks for a character height of 11 pixels
    // instead of a cell height.
    fixedFont_.Reset(::CreateFontW(-::MulDiv(kSourcePointsTimes100, dpi, 7200), 0, 0, 0, FW_NORMAL,
                                   FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                                   kSourceFace));
    HWND commands = built().Handle("cmbCmd");
    // WM_SETFONT does not hand over ownership, so the font is kept in a member for as long as the
    // window object lives.
    for (HWND fixed : {Source(), commands}) {
      ::SendMessageW(fixed, WM_SETFONT, reinterpret_cast<WPARAM>(fixedFont_.get()), FALSE);
    }
    // The wide string is a temporary that lives until the end of the statement. That is enough, as
    // SendMessage returns only after the list has taken the text.
    for (const std::string& word : ScriptCommandWords()) {
      ::SendMessageW(commands, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(win32::Wide(word).c_str()));
    }
    ::SendMessageW(built().Handle("txtName"), EM_LIMITTEXT, kNameMaxLength, 0);
    if (auto* caret = built().Control<ui::QLabel>("lblCaret")) {
      caret->Change([](ui::LabelProperties& p) { p.Font.size = kCaretLabelPoints; });
    }
    if (auto* help = built().Control<ui::QLabel>("flHelp")) {
      help->Change([](ui::LabelProperties& p) {
        p.BackColor = ::GetSysColor(COLOR_INFOBK);
        p.ForeColor = ::GetSysColor(COLOR_INFOTEXT);
        p.Frame = true;
        p.FrameColor = ::GetSysColor(COLOR_INFOTEXT);
      });
    }
    PlaceBesideLabels();
  }

  // The labels' widths come from the language: the name box starts its gap after "Name:" and
  // reaches the right margin; the builder's fields start after the wider of their labels.
  void PlaceBesideLabels() {
    const ui::Box name = built().Placed("lblScr", 0);
    const int nameWidth = LabelWidth(0);
    built().Place("lblScr", 0, name.left, name.top, nameWidth, name.height);
    const ui::Box box = built().Placed("txtName");
    const int left = name.left + nameWidth + kScriptNameGap;
    built().Place("txtName", -1, left, box.top, design().width - ui::kDialogMargin - left,
                  box.height);

    const ui::Box command = built().Placed("lblScr", 1);
    const int labels = std::max(LabelWidth(1), LabelWidth(2));
    for (int i = 1; i <= 2; ++i) {
      const ui::Box label = built().Placed("lblScr", i);
      built().Place("lblScr", i, label.left, label.top, labels, label.height);
    }
    const int fields = command.left + labels + kBuilderGap;
    const ui::Box list = built().Placed("cmbCmd");
    built().Place("cmbCmd", -1, fields, list.top, list.width, list.height);
    const ui::Box parameter = built().Placed("txtParam");
    const ui::Box browse = built().Placed("fbBrowse");
    built().Place("txtParam", -1, fields, parameter.top, browse.left - 6 - fields,
                  parameter.height);
  }

  // In design pixels, as the labels are placed.
  int LabelWidth(int index) {
    const ui::ControlDesign* label = design().Find("lblScr", index);
    ui::CaptionExtent extent;
    if (label == nullptr || !ui::MeasureCaption(built(), *label, 0, 0, &extent)) return 0;
    return ui::ToDesignPixels(extent.width, built().dpi()) + 1;
  }

  // The caret label follows the keyboard and the mouse in the source; Enter in the parameter
  // box inserts the command instead of reaching the dialog's buttons.
  void HookSource() {
    sourceHook_.Attach(Source(), [this](HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
      // The box handles the message first, because only then has its selection moved. Reading it
      // earlier would leave the label one key or click behind.
      const LRESULT result = ui::MessageHook::Previous(box, message, wParam, lParam);
      switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
          ShowCaretPosition();
          break;
        default:
          break;
      }
      return result;
    });
    parameterHook_.Attach(
        Parameter(), [this](HWND box, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
          if (ui::AsksForEnter(message, lParam)) {
            // With this flag in the answer the dialog leaves Enter to the box. It is added to the
            // box's own answer, so whatever else the box asks for still holds.
            return ui::MessageHook::Previous(box, message, wParam, lParam) | DLGC_WANTALLKEYS;
          }
          if (message == WM_KEYDOWN && wParam == VK_RETURN) {
            Insert();
            return 0;
          }
          // The Enter character a single-line box would answer with a beep.
          if (message == WM_CHAR && wParam == L'\r') return 0;
          return ui::MessageHook::Previous(box, message, wParam, lParam);
        });
  }

  void ShowEditor() {
    ::SetWindowTextW(hwnd(), win32::Wide(editor_->Title()).c_str());
    // Keeps Command from reporting the filled name and source to the model as the user's typing.
    showing_ = true;
    SetEditText(built().Handle("txtName"), editor_->NameText());
    ShowSource();
    showing_ = false;
    ShowCommand();
  }

  void ShowSource() {
    // ShowEditor calls this with the flag already set, Insert with it clear. Restoring the former
    // value suits both and does not end the caller's guard early.
    const bool was = showing_;
    showing_ = true;
    SetEditText(Source(), editor_->Source());
    showing_ = was;
    // An equal start and end place the caret without selecting anything.
    const auto caret = static_cast<WPARAM>(editor_->Caret());
    ::SendMessageW(Source(), EM_SETSEL, caret, static_cast<LPARAM>(caret));
    ::SendMessageW(Source(), EM_SCROLLCARET, 0, 0);
    ShowCaretPosition();
  }

  // CB_SETCURSEL sends no CBN_SELCHANGE, so showing the command does not lead back into Command.
  void ShowCommand() {
    ::SendMessageW(built().Handle("cmbCmd"), CB_SETCURSEL, static_cast<WPARAM>(editor_->Command()),
                   0);
    if (auto* browse = built().Control<ui::QButton>("fbBrowse")) {
      browse->Set(&ui::ButtonModel::SetEnabled, editor_->BrowseEnabled());
    }
    SetLabelText("flHelp", editor_->HelpText());
  }

  // The box is the authority on the caret: its position goes into the model first, and the label
  // text is then made from that.
  void ShowCaretPosition() {
    if (editor_ == nullptr) return;
    editor_->CaretMoved(SelectionEnd());
    SetLabelText("lblCaret", editor_->CaretLabel());
  }

  // The model does not read the controls, so the typed parameter is handed over first. The box
  // then gets the model's text back, which after a cancelled chooser is what was there before.
  void Browse() {
    editor_->ParameterChanged(EditText(Parameter()));
    editor_->Browse();
    SetEditText(Parameter(), editor_->Parameter());
  }

  // Serves both the button and Enter in the parameter box. The model has already taken in the
  // longer source, so ShowSource refills the box without reporting an edit.
  void Insert() {
    editor_->ParameterChanged(EditText(Parameter()));
    editor_->Insert();
    ShowSource();
  }

  size_t SelectionEnd() {
    // The position is fetched through the pointer because the message's return value has only 16
    // bits for each end and fails for texts beyond 65535 characters.
    DWORD end = 0;
    ::SendMessageW(Source(), EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
    return end;
  }

  HWND Source() { return built().Handle("txtSrc"); }
  HWND Parameter() { return built().Handle("txtParam"); }

  ScriptPage& page_;
  std::string name_;
  int index_;
  std::unique_ptr<ScriptEditor> editor_;
  ui::MessageHook sourceHook_;
  ui::MessageHook parameterHook_;
  win32::ScopedGdiObject fixedFont_;
  bool showing_ = false;  // the boxes are being filled, not typed in
};

}  // namespace

void RunScriptEditor(Program& program, ScriptPage& page, const std::string& name, int index,
                     HWND owner) {
  // Declared before the window and so destroyed after it; the flag object covers the window's
  // whole life, including the modal loop.
  ModalFlag modal(program);
  ScriptEditorWindow window(program, page, name, index);
  window.RunModal(owner);
}

}  // namespace nimbra
