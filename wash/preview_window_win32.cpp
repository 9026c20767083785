// The "Preview" window's Windows part: a resizable dialog whose check-box list shows the model's
// rows, item headers tinted and their actions indented.
#include "wash/preview_window_win32.h"

#include <algorithm>

#include "app/program.h"
#include "lang/help.h"
#include "lang/localised_dialog_win32.h"
#include "ui/check_list_win32.h"
#include "ui/dpi.h"
#include "ui/dpi_win32.h"
#include "ui/flat_button_win32.h"
#include "wash/preview_window.h"

namespace nimbra {
namespace {

// Runs the preview dialog as a view over a PreviewWindow model: button clicks and check-mark
// changes go to the model, which answers through the PreviewWindowView overrides. Building the
// window posts a message, and its handler opens the model once the message loop runs. Rows arrive
// through ShowRows and UpdateRows, which share Fill, and the filling_ flag keeps Notify from
// reporting those changes back as the user's. The layout is computed in design units and converted
// to screen pixels, again at each change of size.
constexpr const char* kHelpTopic = "PREVIEW";
// Posted once the window shows, so that it is on the screen while the preview is found.
constexpr UINT kFindPreview = WM_APP + 1;
constexpr int kWhatColumn = 190;  // design pixels
constexpr int kSizeColumn = 80;
constexpr const wchar_t* kActionIndent = L"      ";

class PreviewDialog : public LocalisedDialog, private PreviewWindowView {
 public:
  explicit PreviewDialog(Program& program)
      : LocalisedDialog(program, PreviewWindowDesign()), model_(program, *this) {}

 private:
  void OnBuilt() override {
    Prepare(program_.values.palette.HeaderColour);
    OnClick("fbWash", -1, [this] { model_.WashThese(); });
    OnClick("fbSave", -1, [this] { model_.Save(); });
    OnClick("fbClose", -1, [this] { CloseAsked(); });
    OnClick("fbHelp", -1, [this] { ShowHelp(program_, kHelpTopic); });
    AddColumns();
    if (HWND list = List()) ui::AddMixedCheckMark(list);
    MakeResizable();
    ::PostMessageW(hwnd(), kFindPreview, 0, 0);
  }

  void OnCloseAsked() override { CloseAsked(); }
  void CloseAsked() {
    // Once Open has succeeded, closing is the model's decision, and the dialog ends through the
    // Close override. Before that the dialog ends itself.
    if (opened_) {
      model_.Close();
    } else {
      EndDialog();
    }
  }

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case kFindPreview:
        opened_ = model_.Open();
        if (!opened_) EndDialog();
        return 0;
      case WM_SIZE:
        // A minimised window reports an empty client area, and arranging for it would squeeze the
        // controls to nothing. The break lets the base class see the message too.
        if (wParam != SIZE_MINIMIZED) Arrange(LOWORD(lParam), HIWORD(lParam));
        break;
      case WM_GETMINMAXINFO:
        // This is the outer size, frame included, as ptMinTrackSize expects. It is {0, 0} until
        // MakeResizable has run.
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = leastSize_;
        return 0;
      case WM_SETCURSOR:
        if (busy_) {
          ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
          // TRUE ends the handling here; otherwise default processing would put the ordinary
          // cursor back at the next mouse move.
          return TRUE;
        }
        break;
      default:
        break;
    }
    return LocalisedDialog::OnMessage(message, wParam, lParam);
  }

  HWND List() { return built().Handle("lbPreview"); }

  void AddColumns() {
    HWND list = List();
    if (list == nullptr) return;
    const int dpi = ui::ScreenDpi();
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // Column 0 only gets a width, so the list must already have it. Column 1 is inserted with the
    // same width as a placeholder, which FitPathColumn replaces below.
    column.cx = ui::ToScreenPixels(kWhatColumn, dpi);
    ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, column.cx);
    ::SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    column.mask = LVCF_WIDTH | LVCF_FMT;
    column.fmt = LVCFMT_RIGHT;
    column.cx = ui::ToScreenPixels(kSizeColumn, dpi);
    ::SendMessageW(list, LVM_INSERTCOLUMNW, 2, reinterpret_cast<LPARAM>(&column));
    FitPathColumn();
  }

  // The dialog base makes a fixed frame: this one gets a sizing border and the maximise box,
  // keeping its client size and centre, and never gets smaller than designed.
  void MakeResizable() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    RECT outer{};
    ::GetWindowRect(hwnd(), &outer);
    // The new frame takes effect only with the SWP_FRAMECHANGED call at the end, since Windows
    // caches the frame's measurements.
    const LONG_PTR style = ::GetWindowLongPtrW(hwnd(), GWL_STYLE) | WS_THICKFRAME | WS_MAXIMIZEBOX;
    ::SetWindowLongPtrW(hwnd(), GWL_STYLE, style);
    // AdjustWindowRectEx grows the rectangle outwards, so left and top turn negative and the size
    // must be taken as a difference. With borders of 8 and a top of 31, a 600 x 400 client becomes
    // {-8, -31, 608, 408}, which is 616 x 439.
    RECT wanted = client;
    ::AdjustWindowRectEx(&wanted, static_cast<DWORD>(style), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(hwnd(), GWL_EXSTYLE)));
    const int width = wanted.right - wanted.left;
    const int height = wanted.bottom - wanted.top;
    leastSize_ = POINT{width, height};
    // Half of left plus right is the old centre: a window from 100 to 700 that becomes 616 wide
    // starts at (800 - 616) / 2 = 92.
    const int x = (outer.left + outer.right - width) / 2;
    const int y = (outer.top + outer.bottom - height) / 2;
    ::SetWindowPos(hwnd(), nullptr, x < 0 ? 0 : x, y < 0 ? 0 : y, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }

  void Arrange(int clientWidth, int clientHeight) {
    const int dpi = ui::ScreenDpi();
    // Back to design units, in which PreviewControlPlace works: at 144 dpi a client 900 pixels
    // wide counts as 600. The division drops fractions.
    const int width = clientWidth * 96 / dpi;
    const int height = clientHeight * 96 / dpi;
    for (const ui::ControlDesign& control : design().controls) {
      HWND window = built().Handle(control.name, control.index);
      if (window == nullptr) continue;
      const ui::Box box = ui::ToScreenPixels(PreviewControlPlace(control, width, height), dpi);
      // Moved controls draw again whole: the flat buttons repaint from their own pictures only.
      ::SetWindowPos(window, nullptr, box.left, box.top, box.width, box.height,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
      ::InvalidateRect(window, nullptr, FALSE);
    }
    SetHeaderBand({0, 0, std::max(width, design().width), ui::kDialogBand},
                  program_.values.palette.HeaderColour);
    FitPathColumn();
  }

  // The path column takes the list's width less the other two and the scroll bar.
  void FitPathColumn() {
    HWND list = List();
    if (list == nullptr) return;
    RECT client{};
    ::GetClientRect(list, &client);
    // Room for the scroll bar is kept even while none shows, so that a growing list does not start
    // to scroll sideways. With columns of 190 and 80 and a bar of 17, a list 600 wide leaves 313
    // for the path; the least is 40 pixels.
    const int others = static_cast<int>(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0) +
                                        ::SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0));
    const int rest = client.right - others - ::GetSystemMetrics(SM_CXVSCROLL);
    ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, rest > 40 ? rest : 40);
  }

  bool Notify(const NMHDR& header, LRESULT* result) override {
    if (header.hwndFrom != List()) return false;
    if (header.code == NM_CUSTOMDRAW) {
      *result = Tint(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
      return true;
    }
    if (header.code != LVN_ITEMCHANGED) return false;
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    *result = 0;
    if (filling_ || change.iItem < 0 || (change.uChanged & LVIF_STATE) == 0) return true;
    const UINT was = change.uOldState & LVIS_STATEIMAGEMASK;
    const UINT now = change.uNewState & LVIS_STATEIMAGEMASK;
    // The list steps through its three pictures; what a click means is the model's to say (a
    // mixed header checks its whole item), and the rows then show its marks again.
    if (was != now && now != 0 && was != 0) model_.Toggle(static_cast<size_t>(change.iItem));
    return true;
  }

  // Item headers on the band's colour, their actions on the list's own.
  LRESULT Tint(const NMLVCUSTOMDRAW& draw) {
    // The list sends the per-item stage only if this first answer asks for it.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    const size_t row = static_cast<size_t>(draw.nmcd.dwItemSpec);
    // The bounds check covers a repaint that comes while the list and the model's rows differ in
    // number.
    if (row < model_.Rows().size() && model_.Rows()[row].header) {
      // The control reads the colour back from this same structure, so it has to be changed in
      // place.
      auto& changed = const_cast<NMLVCUSTOMDRAW&>(draw);
      changed.clrTextBk = program_.values.palette.HeaderColour;
    }
    return CDRF_DODEFAULT;
  }

  // PreviewWindowView
  void ShowBusy(bool busy) override {
    // The flag keeps the wait cursor through later mouse moves, while SetCursor below changes it
    // at once. UpdateWindow paints the busy text now, because the work may keep the message loop
    // from running.
    busy_ = busy;
    if (busy) SetLabelText("flTotals", program_.strings.Text("Preview_Busy"));
    ::SetCursor(::LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
    ::UpdateWindow(hwnd());
  }

  void ShowRows(const std::vector<PreviewRow>& rows) override {
    HWND list = List();
    if (list == nullptr) return;
    // Inserting rows and setting their states sends LVN_ITEMCHANGED during the calls themselves,
    // so the flag must be up before the first one.
    filling_ = true;
    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(i);
      // The insertion only creates the row; Fill then writes its final text, with the indent, and
      // its check mark.
      std::wstring text = win32::Wide(rows[i].what);
      item.pszText = &text[0];
      ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    Fill(rows, 0, rows.size());
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);
    filling_ = false;
  }

  void UpdateRows(const std::vector<PreviewRow>& rows, size_t first, size_t count) override {
    if (List() == nullptr) return;
    // Rows are rewritten in place, so they must already have been inserted by ShowRows.
    filling_ = true;
    Fill(rows, first, count);
    filling_ = false;
  }

  // The texts of the three columns and the check marks of `count` rows from `first`.
  void Fill(const std::vector<PreviewRow>& rows, size_t first, size_t count) {
    HWND list = List();
    for (size_t i = first; i < first + count && i < rows.size(); ++i) {
      const PreviewRow& row = rows[i];
      const std::wstring texts[] = {(row.header ? L"" : kActionIndent) + win32::Wide(row.what),
                                    win32::Wide(row.detail), win32::Wide(row.size)};
      for (int column = 0; column < 3; ++column) {
        std::wstring text = texts[column];
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = &text[0];
        ::SendMessageW(list, LVM_SETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
      }
      ui::SetCheckMark(list, static_cast<int>(i),
                       row.mixed     ? ui::CheckMark::kMixed
                       : row.checked ? ui::CheckMark::kChecked
                                     : ui::CheckMark::kUnchecked);
    }
  }

  void ShowTotals(const std::string& text) override { SetLabelText("flTotals", text); }

  void EnableWash(bool enabled) override {
    if (auto* wash = built().Control<ui::QButton>("fbWash")) {
      wash->Set(&ui::ButtonModel::SetEnabled, enabled);
    }
  }

  intptr_t Window() override { return reinterpret_cast<intptr_t>(hwnd()); }

  void Close() override { EndDialog(); }

  // The model is constructed before the flags below and holds this object as its view, so its
  // constructor must not call back into the view.
  PreviewWindow model_;
  POINT leastSize_{};
  bool opened_ = false;
  bool filling_ = false;
  bool busy_ = false;
};

}  // namespace

void RunPreviewWindow(Program& program, HWND owner) {
  if (program.wash.WashBusy || program.ModalDialogOpen) return;
  PreviewDialog window(program);
  window.RunModal(owner);
}

}  // namespace nimbra
