// Keys that reach a window's controls without their focus, the tooltips' style and the tray
// icon's return, under the real system.
#include "lang/built_localisation_win32.h"
#include "tests/ui/ui_test_support_win32.h"
#include "ui/dialog_win32.h"
#include "ui/flat_button_win32.h"
#include "ui/tray_icon_win32.h"
#include "ui/window_builder_win32.h"

namespace nimbra::test {
namespace {

using ui::DesignKind;
using ui::DialogControl;

ui::WindowDesign KeysDesign() {
  ui::WindowDesign design;
  design.name = "frmKeys";
  design.width = 300;
  design.height = 200;
  design.controls = {
      DialogControl("fbHidden", -1, DesignKind::kFlatButton, {8, 8, 80, 24},
                    "Caption=&Go\nVisible=0"),
      DialogControl("fbGo", -1, DesignKind::kFlatButton, {8, 40, 80, 24}, "Caption=&Go"),
      DialogControl("chbTick", -1, DesignKind::kCheckBox, {8, 72, 120, 18}, "Caption=&Tick && go"),
      DialogControl("chbPlain", -1, DesignKind::kCheckBox, {8, 96, 120, 18}, "Caption=A && B"),
  };
  return design;
}

bool Checked(HWND box) { return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Alt with a letter clicks the shown button or check box of that key, wherever the focus is.
TEST(AccessKeys, ReachTheShownButtonOrCheckBoxOfTheirLetter) {
  HostWindow host;
  const ui::WindowDesign design = KeysDesign();
  ui::BuiltWindow built;
  built.Build(design, host.hwnd(), ::GetModuleHandleW(nullptr), {});
  int hidden = 0;
  int shown = 0;
  built.Control<ui::QButton>("fbHidden")->events().Click = [&] { ++hidden; };
  built.Control<ui::QButton>("fbGo")->events().Click = [&] { ++shown; };

  EXPECT_TRUE(built.AccessKey(L'G'));
  EXPECT_EQ(0, hidden);
  EXPECT_EQ(1, shown);
  EXPECT_TRUE(built.AccessKey(L't'));
  EXPECT_TRUE(Checked(built.Handle("chbTick")));
  EXPECT_EQ(built.Handle("chbTick"), ::GetFocus());
  // "&&" is an ampersand: the second box has no key, and no control has "b".
  EXPECT_FALSE(built.AccessKey(L'b'));
  EXPECT_FALSE(Checked(built.Handle("chbPlain")));
  ::EnableWindow(built.Handle("fbGo"), FALSE);
  EXPECT_FALSE(built.AccessKey(L'g'));
  EXPECT_EQ(1, shown);
}

// A dialog whose only button is its OK, as the about box and the tip of the day are.
class OkOnlyDialog : public ui::DialogWindow {
 public:
  OkOnlyDialog() : DialogWindow(Design()) {}
  bool timedOut = false;

 private:
  static const ui::WindowDesign& Design() {
    static const ui::WindowDesign design = [] {
      ui::WindowDesign d;
      d.name = "frmOk";
      d.width = 200;
      d.height = 100;
      d.controls = {DialogControl("fbOK", -1, DesignKind::kFlatButton, {110, 60, 74, 24},
                                  "Caption=OK\nDefaultOK=-1")};
      return d;
    }();
    return design;
  }
  void OnBuilt() override {
    ::PostMessageW(hwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    ::SetTimer(hwnd(), 1, 3000, nullptr);
  }
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER) {
      ::KillTimer(hwnd(), 1);
      timedOut = true;
      EndDialog();
      return 0;
    }
    return DialogWindow::OnMessage(message, wParam, lParam);
  }
};

TEST(DialogKeys, EscClosesADialogWithoutCancel) {
  OkOnlyDialog dialog;
  dialog.RunModal(Stage(), ::GetModuleHandleW(nullptr), {});
  EXPECT_FALSE(dialog.timedOut);
}

// The tooltips of language files: 500 pixels wide, one second to show, five seconds shown, and
// an "&" of their text shown as it is.
TEST(LanguageTooltips, HaveTheProgramsStyle) {
  HostWindow host;
  const ui::WindowDesign design = KeysDesign();
  ui::BuiltWindow built;
  built.Build(design, host.hwnd(), ::GetModuleHandleW(nullptr), {});
  BuiltLocalisation localisation({&built}, host.hwnd());
  ASSERT_TRUE(
      localisation.AddTooltip(reinterpret_cast<intptr_t>(built.Handle("chbTick")), "Tick & go"));
  HWND tips = localisation.tooltipWindow();
  ASSERT_NE(nullptr, tips);
  EXPECT_EQ(500, ::SendMessageW(tips, TTM_GETMAXTIPWIDTH, 0, 0));
  EXPECT_EQ(1000, ::SendMessageW(tips, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
  EXPECT_EQ(5000, ::SendMessageW(tips, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));
  EXPECT_NE(0, ::GetWindowLongW(tips, GWL_STYLE) & TTS_NOPREFIX);
}

// The icon comes back after the shell lost it, and a shell that kept it takes it again too.
TEST(TrayIcon, IsAddedAgainAfterTheShellLostIt) {
  HostWindow host;
  HICON icon = ::LoadIconW(nullptr, IDI_APPLICATION);
  win32::TrayIcon tray;
  ASSERT_TRUE(tray.AddTrayIcon(host.hwnd(), icon, "Nimbra test"));
  NOTIFYICONDATAW same{};
  same.cbSize = NOTIFYICONDATAW_V2_SIZE;
  same.hWnd = host.hwnd();
  same.uID = 0;
  ASSERT_TRUE(::Shell_NotifyIconW(NIM_DELETE, &same));  // as a shell that starts again
  EXPECT_FALSE(::Shell_NotifyIconW(NIM_MODIFY, &same));
  EXPECT_TRUE(tray.AddAgain());
  EXPECT_TRUE(::Shell_NotifyIconW(NIM_MODIFY, &same));
  EXPECT_TRUE(tray.AddAgain());  // the icon is still there
  EXPECT_TRUE(tray.shown());
  tray.RemoveTrayIcon();
  EXPECT_FALSE(::Shell_NotifyIconW(NIM_MODIFY, &same));
  EXPECT_NE(0u, win32::TrayIcon::TaskbarCreatedMessage());
}

}  // namespace
}  // namespace nimbra::test
