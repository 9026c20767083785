// The main window: the frame built from its design, laid out by the frame's rules, with the
// navigation column, the page containers, the log pane with its splitter and the status bar.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/hot_key_polling.h"
#include "app/program.h"
#include "app/reporting.h"
#include "lang/built_localisation_win32.h"
#include "lang/language_list.h"
#include "main/main_window.h"
#include "ui/page_win32.h"
#include "ui/tray_icon_win32.h"
#include "ui/window_base_win32.h"
#include "ui/window_builder_win32.h"

namespace nimbra {

// What the window's commands do beyond the frame; main/ hands them in. An empty one does
// nothing.
struct MainWindowActions {
  std::function<void()> wash;
  std::function<void()> lock;
  std::function<void()> preview;
  std::function<void(const std::string& topic)> help;  // empty topic: the contents
};

class MainWindow : public ui::Window, private PageView, private LogView, private StatusView {
 public:
  MainWindow(Program& program, MainWindowActions actions);
  ~MainWindow() override;

  // The load: creates and sets up the window, restores its geometry, subscribes to its position
  // changes, and shows it (minimised with /min); then the saved page. False when the window
  // could not be made.
  bool Load();
  // Runs the messages until the window is closed; the settings are saved at its unload.
  int Run();

  void ShowPage(int page);
  void ShowPageHelp();
  // Applies the language file in use to the window again.
  void ReloadInterface();
  // Switches to the language at `index` of the language list and re-labels the whole window;
  // `pageHooks` are what the page that offers the list redoes once the language is in.
  void ChangeLanguage(int index, InterfaceHooks pageHooks);
  const ui::BuiltWindow& built() const { return built_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  class PositionListener;
  class KeysTimer;

  void SetUp();
  void ApplyColours();
  void ColourPage(int page);
  void HookEvents();
  void FitNavigation();
  void LayoutWindow(bool force);
  void ApplyPlacement();
  void LayoutPage();
  void DrawWorkFrame(HDC dc, const RECT& client);
  void PaintLogoBand(HDC dc);
  void DrawState(HDC dc, const RECT& rect);
  bool SplitterMouse(UINT message, LPARAM lParam);
  void CancelSplitterDrag();
  bool PlaceNavigationTip(const NMHDR& header);
  void InvertGhost();
  void Command(const std::string& entry);
  // Alt with `key` on the page shown or the frame; false when no control has that access key.
  bool AccessKey(wchar_t key);
  // The tip dialog's "Show tips on startup", handed to the Settings page.
  std::function<void(bool)> ShowTipsChosen();
  void OnActivated();
  void OnResized(WPARAM kind);
  bool TrayMouse(UINT message, LPARAM lParam);
  // Shows a minimised or hidden window, or minimises a shown one (the tray icon's click).
  void ToggleFromTray();
  void SetTrayShowCaption(bool minimised);
  void AddTrayIcon();
  void RetryTrayIcon();
  void OnShellRestarted();
  bool HidesWhenMinimised() const;
  std::string Caption() const;
  void OnPositionChanging(WINDOWPOS& position);
  void Unload();
  // The timer that polls the wash and lock combinations, from the load to the unload.
  void CreatePolling();
  int StatusHeight() const;
  int PaneBottomOnScreen() const;

  // PageView
  void SetPageButton(int page, bool on) override;
  void ShowPageContainer(int page, bool shown) override;
  void InitPage(int page) override;
  void ShowHeader(int page) override;
  void LayOutAndFocusPage(int page) override;
  // LogView
  bool Append(const std::string& line) override;
  void Clear() override;
  void SelectLast() override;
  void SetHorizontalExtent(int pixels) override;
  int MeasureText(const std::string& line) override;
  // StatusView
  void RedrawPanel(const std::string& key) override;
  void SetPanelText(const std::string& key, const std::string& text) override;

  Program& program_;
  MainWindowActions actions_;
  ui::BuiltWindow built_;
  FrameLayout layout_;
  LogPane log_;
  LogSplitter splitter_;
  PageSwitcher pages_;
  MinimumSize minimum_;
  std::unique_ptr<PositionListener> listener_;
  bool subscribed_ = false;
  win32::TrayIcon tray_;
  HICON trayIcon_ = nullptr;
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  HBITMAP statePicture_ = nullptr;
  HDC ghostDc_ = nullptr;
  RECT ghost_{};
  std::array<std::unique_ptr<ui::PageWindow>, kPageCount> pageWindows_;
  std::unique_ptr<BuiltLocalisation> localisation_;
  bool activated_ = false;
  bool activationPosted_ = false;
  bool wasMinimised_ = false;
  bool trayToggle_ = false;
  UINT restoreState_ = SW_SHOWNORMAL;
  bool unloaded_ = false;
  HotKeyActions hotKeyActions_;
  std::unique_ptr<KeysTimer> keysTimer_;
  // A component-library timer like the hot keys' one, run for one tick after the first
  // activation: the tip of the day.
  std::unique_ptr<KeysTimer> tipTimer_;
  // Offers the tray icon again while the notification area refuses it.
  std::unique_ptr<KeysTimer> trayRetry_;
};

// The window of the program already running from the same program file, brought to the front;
// false when none was found.
bool BringRunningWindowForward();

}  // namespace nimbra
