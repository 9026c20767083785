// The main window's frame on screen.
#include "main/main_window_win32.h"

#include <algorithm>

#include "app/settings.h"
#include "app/text.h"
#include "lang/about_box_win32.h"
#include "lang/language_file.h"
#include "lang/realignment.h"
#include "lang/tip_window_win32.h"
#include "lang/web_links.h"
#include "main/main_pages_win32.h"
#include "main/settings_page_win32.h"
#include "protect/run_display_win32.h"
#include "ui/caption_extent_win32.h"
#include "ui/com_client_win32.h"
#include "ui/container_win32.h"
#include "ui/dpi.h"
#include "ui/dpi_win32.h"
#include "ui/flat_button_win32.h"
#include "ui/gdi_objects_win32.h"
#include "ui/label_win32.h"
#include "ui/status_bar_win32.h"
#include "ui/window_drawing_win32.h"

namespace nimbra {
namespace {

using ui::ButtonModel;

constexpr const char* kProgramIcon = "AAAPROGRAM";
constexpr COLORREF kTransparentBlue = RGB(0, 0, 255);
// The side of one state image in screen pixels, not scaled by ToScreen. The STATE picture is read
// as a column of such squares, one below another, so state 2 is cut from row 2 * 12 = 24.
constexpr int kStateSide = 12;
// Load starts the window title with this text and BringRunningWindowForward looks for it, so the
// two must keep sharing one constant: a running copy whose title begins otherwise is not found.
constexpr const wchar_t* kTitlePrefix = L"Nimbra 2004 / ";
// What an activation sets up (tooltips, the first activation's focus and tip) waits until the
// window has shown and drawn itself: at the start the window is activated before it shows.
constexpr UINT kActivated = WM_APP + 1;
// How often an icon the notification area refused is offered again.
constexpr int kTrayRetryMs = 2000;
const ui::FontInfo kWindowFont{"Tahoma", 8.25};

HINSTANCE Resources() { return ::GetModuleHandleW(nullptr); }

// The frame is laid out in design pixels; the screen's may be more of them (a larger text size).
int ToScreen(int design) { return ui::ToScreenPixels(design, ui::ScreenDpi()); }
// Sizes and cursor positions read from Windows go through here before they reach the layout or the
// splitter, and what those return goes back through ToScreen. Mixing the two units shows no fault
// until the screen's scale differs from the design's.
int ToDesign(int screen) { return ui::ToDesignPixels(screen, ui::ScreenDpi()); }

// After a layout change every control is drawn again, with the background under it: a control
// that kept its place may have been drawn over by one that left, or lie where one was before.
void RedrawWhole(HWND window) {
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// A control of the frame, or null: the set-up and layout skip a step whose control is missing
// rather than stop.
template <typename T>
T* Use(const ui::BuiltWindow& built, const char* name, int index = -1) {
  // An index of -1 asks for a control that is not a member of a control array, such as "uStatus";
  // members of arrays such as "fbBar" are asked for by their own index.
  return built.Control<T>(name, index);
}

}  // namespace

// Hears the window's position changes through the component library.
class MainWindow::PositionListener : public SubclassClient {
 public:
  explicit PositionListener(MainWindow& window) : SubclassClient(emrPostProcess), window_(window) {}

 protected:
  // WM_WINDOWPOSCHANGING passes a pointer to the system's own structure, so whatever
  // OnPositionChanging writes into it becomes the position the window really takes.
  LRESULT OnMessage(HWND, UINT message, WPARAM, LPARAM lParam) override {
    if (message == WM_WINDOWPOSCHANGING && lParam != 0) {
      window_.OnPositionChanging(*reinterpret_cast<WINDOWPOS*>(lParam));
    }
    return 0;
  }

 private:
  // A plain reference: the window owns the listener, and Unload detaches it before the window
  // goes.
  MainWindow& window_;
};

// The hot-key polling timer: a timer of the component library.
class MainWindow::KeysTimer : public PollingTimer {
 public:
  explicit KeysTimer(std::function<void()> tick) : holder_(std::move(tick)) {}
  bool Create() { return SUCCEEDED(holder_.Create()); }
  // An interval of 0 stops the timer but keeps the object. The tip and tray ticks rely on this to
  // switch themselves off: destroying the timer there would destroy the function that is still
  // running.
  void SetInterval(int milliseconds) override { holder_.SetInterval(milliseconds); }
  int Interval() const override { return static_cast<int>(holder_.Interval()); }

 private:
  TimerHolder holder_;
};

// No window exists yet after construction; Load creates it, and Unload does nothing while there is
// none.
MainWindow::MainWindow(Program& program, MainWindowActions actions)
    : program_(program), actions_(std::move(actions)) {}

// Unload comes first because it takes the tray icon out of the notification area before the icon
// handle is destroyed. WM_SETICON does not hand the icons over to the window and they were loaded
// unshared, so they are destroyed here. After a normal close Unload has already run and returns at
// once.
MainWindow::~MainWindow() {
  Unload();
  if (trayIcon_ != nullptr) ::DestroyIcon(trayIcon_);
  if (bigIcon_ != nullptr) ::DestroyIcon(bigIcon_);
  if (smallIcon_ != nullptr) ::DestroyIcon(smallIcon_);
}

// Builds everything while the window is still hidden, then shows it. Only a failure to create the
// top-level window returns false; a missing icon, control or timer merely leaves its part out. The
// order matters: controls are built before their events are hooked, and the texts are applied
// before the layout that measures them.
bool MainWindow::Load() {
  const ui::WindowDesign& design = MainWindowDesign();
  const std::wstring title = kTitlePrefix + win32::Wide(program_.values.VersionText);
  // The position and size given here are provisional: SetUp moves the window to its starting
  // rectangle before it is shown.
  if (!CreateTopLevel(title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                      CW_USEDEFAULT, design.width, design.height)) {
    return false;
  }
  bigIcon_ = static_cast<HICON>(
      ::LoadImageW(Resources(), win32::Wide(kProgramIcon).c_str(), IMAGE_ICON, 32, 32, 0));
  smallIcon_ = static_cast<HICON>(
      ::LoadImageW(Resources(), win32::Wide(kProgramIcon).c_str(), IMAGE_ICON, 16, 16, 0));
  if (bigIcon_ != nullptr)
    ::SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
  if (smallIcon_ != nullptr) {
    ::SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  }
  // The frame's labels, lines and pictures are drawn by the windows they lie in.
  built_.DrawStaticParts(true);
  // Controls can be looked up by name only from here on, so HookEvents and SetUp must follow; run
  // earlier, they would find null and quietly skip their work.
  built_.Build(design, hwnd(), Resources(), kWindowFont);
  HookEvents();
  SetUp();
  // ReloadInterface returns at once while this is null, and InitPage skips the language step, so
  // it has to exist before the first page is shown further down.
  localisation_ =
      std::make_unique<BuiltLocalisation>(std::vector<ui::BuiltWindow*>{&built_}, hwnd());
  // The tooltips are held back here and brought out by OnActivated, once the window is on screen.
  localisation_->DeferTooltips();
  ReloadInterface();
  // The menu bar's captions changed while the window was hidden: its height is taken once.
  ::DrawMenuBar(hwnd());
  // From here until Unload passes null, log lines and status changes go to this window. The ready
  // status is set after the views, so that it reaches the status bar.
  program_.reporter.Log().SetView(this);
  program_.reporter.GetStatus().SetView(this);
  program_.reporter.SetMainWindow(reinterpret_cast<intptr_t>(hwnd()));
  program_.reporter.GetStatus().SetStatus(StatusReady);
  CreatePolling();
  // The page object exists already although its controls are made at the first visit, so its model
  // can be given the language hook now. The choice then runs through this window's ChangeLanguage,
  // which also refreshes the frame.
  if (auto* settings = dynamic_cast<SettingsPageWindow*>(pageWindows_[kSettingsPage].get())) {
    settings->model().changeLanguage = [this](int index, const InterfaceHooks& hooks) {
      ChangeLanguage(index, hooks);
    };
  }

  // Without the listener OnPositionChanging is not called and subscribed_ stays false, so
  // WM_GETMINMAXINFO sets no least size either.
  if (!program_.switches.NoSubclassing) {
    listener_ = std::make_unique<PositionListener>(*this);
    subscribed_ = SUCCEEDED(listener_->AttachMessage(hwnd(), WM_WINDOWPOSCHANGING));
  }
  // Done after the listener is attached, so that this move passes through OnPositionChanging and
  // is seen by minimum_ like a move by the user.
  if (program_.switches.ResetWindow) {
    const WindowRect rect = CentredDefaultRect(::GetSystemMetrics(SM_CXSCREEN),
                                               ::GetSystemMetrics(SM_CYSCREEN), ui::ScreenDpi());
    ::MoveWindow(hwnd(), rect.x, rect.y, rect.width, rect.height, FALSE);
  }
  LayoutWindow(false);
  // A wash asked for at start runs before the window shows.
  if (program_.switches.WashAtStart && actions_.wash) actions_.wash();
  // The stored index is checked because it may be out of range: Unload writes whatever
  // pages_.current() gives, and a value outside 0 to kPageCount - 1 simply starts the window with
  // no page shown.
  const int saved = program_.settings.PageIndex;
  if (saved >= 0 && saved < kPageCount) ShowPage(saved);
  ::ShowWindow(hwnd(), program_.switches.StartMinimised ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
  if (program_.switches.StartMinimised) SetTrayShowCaption(true);
  ::UpdateWindow(hwnd());
  return true;
}

// The help page of the page shown: the navigation's "Show Help" and F1.
void MainWindow::ShowPageHelp() {
  if (!actions_.help) return;
  const int page = pages_.current();
  // With no page shown the topic is empty, the same call that the Help menu's contents entry
  // makes.
  actions_.help(page >= 0 && page < kPageCount ? Pages()[static_cast<size_t>(page)].helpTopic : "");
}

// Pumps messages until WM_QUIT, for which GetMessageW returns 0; its error value -1 ends the loop
// too, hence the test for more than 0. The exit code is the value WM_DESTROY gave to
// PostQuitMessage.
int MainWindow::Run() {
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    // True for the frame and its descendants only, so F1 and Alt letters typed in another
    // top-level window of this thread are left to that window.
    const bool mine = message.hwnd == hwnd() || ::IsChild(hwnd(), message.hwnd);
    if (mine && message.message == WM_KEYDOWN && message.wParam == VK_F1) {
      ShowPageHelp();
      continue;
    }
    // Alt with a letter reaches the flat buttons and check boxes of the page shown and under the
    // log before the menu bar; the system's dialog keys find neither inside the page containers.
    if (mine && message.message == WM_SYSCHAR && AccessKey(static_cast<wchar_t>(message.wParam))) {
      continue;
    }
    // This gives the frame Tab and arrow movement between controls. A message it has handled must
    // not be dispatched as well, or it would be acted on twice.
    if (!::IsDialogMessageW(hwnd(), &message)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
  return static_cast<int>(message.wParam);
}

// Makes the callback the tip window is given for its check box. The choice goes through the
// settings page's model when that page object is there, and otherwise straight into the setting.
std::function<void(bool)> MainWindow::ShowTipsChosen() {
  return [this](bool checked) {
    if (auto* settings = dynamic_cast<SettingsPageWindow*>(pageWindows_[kSettingsPage].get())) {
      settings->model().ShowOption("chbOptTips", checked);
    } else {
      program_.settings.Tips = checked;
    }
  };
}

// The page shown is asked before the frame, so when both use the same letter the page wins. False
// lets the key travel on to the menu bar.
bool MainWindow::AccessKey(wchar_t key) {
  const int page = pages_.current();
  if (page >= 0 && page < kPageCount) {
    const auto& window = pageWindows_[static_cast<size_t>(page)];
    if (window != nullptr && window->built().AccessKey(key)) return true;
  }
  return built_.AccessKey(key);
}

// Prepares what the first layout needs: status panels, log pane state, page objects, colours, tray
// icon and starting rectangle. Load calls it once, after the controls are built and before any
// text is applied.
void MainWindow::SetUp() {
  // The status bar: the state icon, drawn by the window, then the text.
  if (auto* status = Use<ui::QStatusBar>(built_, "uStatus")) {
    status->AddPanel(ui::kPanelOwnerDraw | ui::kPanelNoBorders, ToScreen(18),
                      StatusView::kStatePanel);
    status->AddPanel(0, ToScreen(64), StatusView::kTextPanel);
    // The bar passes a panel number, so the key is looked up again on each draw and the state icon
    // is drawn only in its own panel.
    status->OwnerDraw = [this](HDC dc, int panel, const RECT& rect) {
      auto* bar = Use<ui::QStatusBar>(built_, "uStatus");
      if (bar != nullptr && bar->PanelKey(panel) == StatusView::kStatePanel) DrawState(dc, rect);
    };
  }
  // These three values must be in place before the first layout, which sizes the log pane from
  // them. Unload writes the same three back.
  log_.height = program_.settings.LogHeight;
  log_.previousHeight = program_.settings.LogHeightPrev;
  log_.minimised = program_.settings.LogMinimize;
  // The pages' controls are made at each page's first visit: the settings they show live in the
  // program meanwhile, and a start makes only the page it shows.
  for (int page = 0; page < kPageCount; ++page) {
    pageWindows_[static_cast<size_t>(page)] = MakePage(page, program_);
  }
  ApplyColours();
  if (auto* buttons = Use<ui::QContainer>(built_, "fcButtons")) buttons->InitContainer();
  // The picture is borrowed from built_, so it is not deleted here. When it is null DrawState
  // draws nothing.
  statePicture_ = built_.Bitmap("STATE");
  if (HWND list = built_.Handle("lbLog")) ::SendMessageW(list, LB_RESETCONTENT, 0, 0);

  AddTrayIcon();

  // Geometry: the saved rectangle when it belongs to this screen size.
  const WindowRect saved{program_.settings.WindowX, program_.settings.WindowY,
                         program_.settings.WindowW, program_.settings.WindowH};
  const WindowRect start =
      StartRect(ReadSavedResolution(program_), saved, ::GetSystemMetrics(SM_CXSCREEN),
                ::GetSystemMetrics(SM_CYSCREEN), ui::ScreenDpi());
  // The position listener is attached only later in Load, so the MoveWindow below does not pass
  // through OnPositionChanging. The scale and the saved rectangle are therefore given to minimum_
  // directly.
  minimum_.set_dpi(ui::ScreenDpi());
  // Geometry saved for another screen size is not kept: what is saved is where the window is.
  minimum_.set_saved(start);
  ::MoveWindow(hwnd(), start.x, start.y, start.width, start.height, FALSE);
}

// Spreads the palette over the frame's labels, navigation buttons and containers. Controls that do
// not exist yet are passed over, so it can run before any page is made.
void MainWindow::ApplyColours() {
  const Palette& palette = program_.values.palette;
  const auto label = [&](const char* name, int index, uint32_t colour) {
    if (auto* control = Use<ui::QLabel>(built_, name, index)) {
      // The inner function copies the colour, while the outer one only refers to its surroundings
      // and is used up within this method.
      control->Change([colour](ui::LabelProperties& p) { p.BackColor = colour; });
    }
  };
  label("flHeader", -1, palette.InfoColour);
  label("flDescr", -1, palette.InfoColour);
  label("flNavigation", -1, palette.PanelColour);
  for (int index = 0; index < kNavigationButtons; ++index) {
    auto* button = Use<ui::QButton>(built_, "fbBar", index);
    if (button == nullptr) continue;
    // Wash, preview and lock start something at once instead of opening a page, and take the
    // Action colours for hover, press and border. The others, Help included, take the Nav colours.
    const bool action = index == kWashButton || index == kPreviewButton || index == kLockButton;
    button->Set(&ButtonModel::SetBackColor, palette.PanelColour);
    button->Set(&ButtonModel::SetBackColor_Over,
                action ? palette.ActionLightColour : palette.NavLightColour);
    button->Set(&ButtonModel::SetBackColor_Pressed,
                action ? palette.ActionStrongColour : palette.NavStrongColour);
    button->Set(&ButtonModel::SetFrameBorderColor,
                action ? palette.ActionDarkColour : palette.NavDarkColour);
  }
  if (auto* buttons = Use<ui::QContainer>(built_, "fcButtons")) {
    buttons->SetBackColor(palette.PanelColour);
  }
  // At start the page containers are not made yet and this finds nothing to colour; InitPage calls
  // ColourPage again for each page it makes.
  for (int page = 0; page < kPageCount; ++page) ColourPage(page);
}

// A page's container and bottom bar, once they are made.
void MainWindow::ColourPage(int page) {
  const Palette& palette = program_.values.palette;
  const uint32_t colour = Pages()[static_cast<size_t>(page)].panelBackground
                              ? palette.PanelColour
                              : ::GetSysColor(COLOR_BTNFACE);
  if (auto* container = Use<ui::QContainer>(built_, "fcPage", page)) {
    container->SetBackColor(colour);
  }
  if (auto* bar = Use<ui::PictureBox>(built_, "picBottom", page)) {
    bar->SetBackColor(palette.PanelColour);
  }
}

// Ties control events to this window's methods. The callbacks keep a bare pointer to the window,
// and the navigation ones to their button too, so both must live as long as events can arrive.
void MainWindow::HookEvents() {
  for (int index = 0; index < kNavigationButtons; ++index) {
    auto* button = Use<ui::QButton>(built_, "fbBar", index);
    if (button == nullptr) continue;
    // A page shows as soon as its button goes down, before the button is released.
    button->events().MouseDown = [this, index, button](ui::ButtonMouseArgs& args) {
      const ui::ButtonProperties& p = button->model().properties();
      const int page = PageOfNavigationButton(index);
      // The button of the page already shown has ToggleOn set and does nothing. A button that
      // opens no page gets a negative number from PageOfNavigationButton and is left to its Click.
      if (args.Button == ui::kLeftButton && p.Toggle && !p.ToggleOn && page >= 0) ShowPage(page);
    };
    // Page buttons match no branch here, since their press has already done the work. The actions
    // are tested first because calling an empty std::function throws; ShowPageHelp makes that test
    // itself.
    button->events().Click = [this, index] {
      if (index == kHelpButton) {
        ShowPageHelp();
      } else if (index == kWashButton && actions_.wash) {
        actions_.wash();
      } else if (index == kLockButton && actions_.lock) {
        actions_.lock();
      } else if (index == kPreviewButton && actions_.preview) {
        actions_.preview();
      }
    };
  }
  if (auto* clear = Use<ui::QButton>(built_, "fbClearLog")) {
    clear->events().Click = [this] { program_.reporter.Log().Clear(); };
  }
  if (auto* save = Use<ui::QButton>(built_, "fbSaveLog")) {
    save->events().Click = [this] { program_.reporter.SaveLog(program_.values.VersionText); };
  }
  if (auto* work = Use<ui::PictureBox>(built_, "picWork")) {
    work->Paint = [this](HDC dc, const RECT& client) { DrawWorkFrame(dc, client); };
  }
  if (auto* tray = Use<ui::PictureBox>(built_, "TrIcnWnd")) {
    // This is the window AddTrayIcon registers the icon with, so the icon's notifications arrive
    // here as mouse messages.
    tray->Mouse = [this](UINT message, WPARAM, LPARAM lParam) {
      return TrayMouse(message, lParam);
    };
  }
  if (auto* splitter = Use<ui::PictureBox>(built_, "picSplitter")) {
    splitter->Mouse = [this](UINT message, WPARAM, LPARAM lParam) {
      return SplitterMouse(message, lParam);
    };
    splitter->CaptureLost = [this] { CancelSplitterDrag(); };
  }
}

// The height is in screen pixels and callers convert it. A missing status bar counts as 0, so the
// panes then reach down to the client edge.
int MainWindow::StatusHeight() const {
  const auto* status = Use<ui::QStatusBar>(built_, "uStatus");
  return status == nullptr ? 0 : status->Height();
}

// Measures the window, lets layout_ work out the places, and moves and redraws controls only if
// the horizontal or vertical pass had something to do. Pass force when the window keeps its size
// but the log pane changed, as after a splitter drag.
void MainWindow::LayoutWindow(bool force) {
  RECT outer;
  RECT client;
  ::GetWindowRect(hwnd(), &outer);
  ::GetClientRect(hwnd(), &client);
  const LayoutPasses passes = layout_.Layout(
      ToDesign(outer.right - outer.left), ToDesign(outer.bottom - outer.top),
      ToDesign(client.right), ToDesign(client.bottom), ToDesign(StatusHeight()),
      ToDesign(::GetSystemMetrics(SM_CXVSCROLL)), force, log_);
  if (!passes.horizontal && !passes.vertical) return;
  ApplyPlacement();
  RedrawWhole(hwnd());
}

// Carries the places layout_ has computed over to the controls. Box values are design pixels
// throughout, so nothing is converted here.
void MainWindow::ApplyPlacement() {
  const FramePlacement& p = layout_.placement();
  const auto place = [this](const char* name, int index, const Box& box) {
    built_.Place(name, index, box.left, box.top, box.width, box.height);
  };
  if (auto* status = Use<ui::QStatusBar>(built_, "uStatus")) status->Dock();
  place("flTop", -1, p.topLine);
  place("imgLogo", 0, p.logo);
  place("imgLogo", 1, p.logoEnd);
  place("flNavigation", -1, p.navigation);
  place("fcButtons", -1, p.buttons);
  const ui::WindowDesign& design = built_.design();
  // Groups and buttons keep the left, top and height of their design; only the width follows the
  // navigation column, which FitNavigation may have widened for longer captions.
  for (const ui::ControlDesign* group : design.Array("flBar")) {
    place("flBar", group->index, Box{group->left, group->top, p.groupWidth, group->height});
  }
  for (const ui::ControlDesign* button : design.Array("fbBar")) {
    place("fbBar", button->index,
          Box{button->left, button->top, p.navigationButtonWidth, button->height});
  }
  // The container is initialised again only after its buttons have their new places, since its
  // scrolling has to cover them as they now lie.
  if (p.buttonsScroll) {
    if (auto* buttons = Use<ui::QContainer>(built_, "fcButtons")) buttons->InitContainer();
  }
  place("picWork", -1, p.work);
  place("flHeader", -1, p.title);
  place("flDescr", -1, p.description);
  place("picSplitter", -1, p.splitter);
  place("imgSplitter", -1, p.grip);
  place("lbLog", -1, p.log);
  place("fbClearLog", -1, p.clearLog);
  place("fbSaveLog", -1, p.saveLog);
  LayoutPage();
}

// Places the current page inside the work area and has it lay out its own rows. It runs after a
// window layout, a page change and a language change. With no page shown it stops after telling
// layout_ so.
void MainWindow::LayoutPage() {
  const int page = pages_.current();
  // Must come before placement() is read below: the page and bottom bar boxes depend on which page
  // is current.
  layout_.PlacePage(page);
  if (page < 0 || page >= kPageCount) {
    built_.DumpLayout("frmMain");
    return;
  }
  const FramePlacement& p = layout_.placement();
  built_.Place("fcPage", page, p.page.left, p.page.top, p.page.width, p.page.height);
  if (Pages()[static_cast<size_t>(page)].bottomBar) {
    built_.Place("picBottom", page, p.bottomBar.left, p.bottomBar.top, p.bottomBar.width,
                 p.bottomBar.height);
  }
  if (auto& window = pageWindows_[static_cast<size_t>(page)]) {
    auto* container = Use<ui::QContainer>(built_, "fcPage", page);
    // Read once before the first pass, so that both passes lay the rows out for the same scrolling
    // state.
    const bool scrolling = container != nullptr && container->bScroll();
    if (window->Layout(true, true, scrolling) && container != nullptr) {
      // Wrapped captions moved rows: the container scrolls from their new places.
      container->Reset();
      window->Layout(true, true, scrolling, true);
      container->InitContainer();
    }
  }
  if (auto* description = Use<ui::QLabel>(built_, "flDescr")) {
    const std::string text =
        program_.strings.Text(Pages()[static_cast<size_t>(page)].descriptionKey);
    // Compared first so that a plain resize, which comes through here as well, does not change and
    // redraw a label whose text is the same.
    if (description->properties().Caption != text) {
      description->Change([&text](ui::LabelProperties& label) { label.Caption = text; });
    }
  }
  // The page and its bar moved or showed under controls that stayed: all of it is drawn again.
  if (HWND work = built_.Handle("picWork")) RedrawWhole(work);
  built_.DumpLayout("frmMain");
  if (const auto& window = pageWindows_[static_cast<size_t>(page)]) {
    window->built().DumpLayout("page" + std::to_string(page));
  }
}

// Paints the ground behind the page: an etched border, the header band in the info colour with a
// line under it, and a line above the bottom bar for pages that have one.
void MainWindow::DrawWorkFrame(HDC dc, const RECT& client) {
  RECT all = client;
  ::DrawEdge(dc, &all, EDGE_ETCHED, BF_RECT);
  // An etched edge is two pixels wide, one for its outer and one for its inner line, so the band
  // starts at 2 and stays inside the border.
  RECT band{2, 2, client.right - 2, ToScreen(kHeaderBandHeight)};
  win32::ScopedGdiObject info(::CreateSolidBrush(program_.values.palette.InfoColour));
  ::FillRect(dc, &band, static_cast<HBRUSH>(info.get()));
  ::DrawEdge(dc, &band, EDGE_ETCHED, BF_BOTTOM);
  const int page = pages_.current();
  if (page >= 0 && page < kPageCount && Pages()[static_cast<size_t>(page)].bottomBar) {
    // Only the bottom edge of this rectangle is drawn, which puts the line just above the bar.
    // With a client height of 400 and a bar of 40 screen pixels, the rectangle ends at 360 and the
    // line takes rows 358 and 359.
    RECT above{2, 2, client.right - 2, client.bottom - ToScreen(kBottomBarHeight)};
    ::DrawEdge(dc, &above, EDGE_ETCHED, BF_BOTTOM);
  }
}

// Fills the stretch between the logo's left picture and its end picture, so the band follows any
// window width. WM_PAINT calls it; without a placed logo there is nothing to fill.
void MainWindow::PaintLogoBand(HDC dc) {
  const Box& logo = layout_.placement().logo;
  if (logo.width <= 0) return;
  RECT client;
  ::GetClientRect(hwnd(), &client);
  const Box& end = layout_.placement().logoEnd;
  const int from = ToScreen(logo.left + logo.width);
  const int top = logo.top;
  const int left = ToScreen(end.left);
  win32::ScopedGdiObject dark(::CreateSolidBrush(RGB(64, 64, 64)));
  win32::ScopedGdiObject band(::CreateSolidBrush(RGB(235, 248, 161)));
  win32::ScopedGdiObject face(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE)));
  // With top at 0 the dark lines take design rows 6 and 30 and the band rows 7 to 29. Each edge is
  // converted on its own and neighbours use the same converted value, so scaling leaves no gap or
  // overlap between them.
  const RECT upper{from, ToScreen(top + 6), left, ToScreen(top + 7)};
  const RECT lower{from, ToScreen(top + 30), left, ToScreen(top + 31)};
  const RECT middle{from, ToScreen(top + 7), left, ToScreen(top + 30)};
  ::FillRect(dc, &upper, static_cast<HBRUSH>(dark.get()));
  ::FillRect(dc, &lower, static_cast<HBRUSH>(dark.get()));
  ::FillRect(dc, &middle, static_cast<HBRUSH>(band.get()));
  // The last five design pixels of the client width, over the same rows 6 to 30, are painted in
  // the plain button face colour.
  const RECT rightEnd{client.right - ToScreen(5), ToScreen(top + 6), client.right,
                      ToScreen(top + 31)};
  ::FillRect(dc, &rightEnd, static_cast<HBRUSH>(face.get()));
}

// Draws the current state's square in the middle of its status panel. The state is read at drawing
// time, so after a change RedrawPanel is enough to bring the icon up to date.
void MainWindow::DrawState(HDC dc, const RECT& rect) {
  if (statePicture_ == nullptr) return;
  const int state = program_.reporter.GetStatus().State();
  HDC picture = ::CreateCompatibleDC(dc);
  // The bitmap can be selected into one device context at a time, so the previous object is put
  // back before this one is deleted.
  HGDIOBJ previous = ::SelectObject(picture, statePicture_);
  // Centres the square: in a panel 18 pixels wide the left margin is (18 - 12) / 2 = 3.
  const int x = rect.left + (rect.right - rect.left - kStateSide) / 2;
  const int y = rect.top + (rect.bottom - rect.top - kStateSide) / 2;
  win32::DrawTransparent(dc, x, y, kStateSide, kStateSide, picture, 0, state * kStateSide,
                         kTransparentBlue);
  ::SelectObject(picture, previous);
  ::DeleteDC(picture);
}

// The lowest screen row the log pane may reach, just above the status bar. It is in screen pixels,
// like the cursor position it is used with.
int MainWindow::PaneBottomOnScreen() const {
  RECT client;
  ::GetClientRect(hwnd(), &client);
  POINT bottom{0, client.bottom};
  ::ClientToScreen(hwnd(), &bottom);
  return bottom.y - StatusHeight();
}

// Inverting the same pixels twice restores them, so one call draws the drag line and the next
// removes it. Every change to ghost_ must therefore lie between two calls, or a stripe stays on
// the screen.
void MainWindow::InvertGhost() {
  if (ghostDc_ != nullptr) {
    ::PatBlt(ghostDc_, ghost_.left, ghost_.top, ghost_.right - ghost_.left,
             ghost_.bottom - ghost_.top, DSTINVERT);
  }
}

// Runs the drag of the log's splitter: a press draws a line on the screen, moves shift it, and
// only the release lays the window out. The cursor is read in screen coordinates, because the drag
// line and the cursor limits are in those. True means the message has been dealt with.
bool MainWindow::SplitterMouse(UINT message, LPARAM) {
  HWND bar = built_.Handle("picSplitter");
  POINT cursor;
  ::GetCursorPos(&cursor);
  switch (message) {
    case WM_LBUTTONDOWN: {
      RECT screen;
      ::GetWindowRect(bar, &screen);
      const LogSplitter::Range range = splitter_.Press(
          ToDesign(cursor.y), ToDesign(screen.top), ToDesign(PaneBottomOnScreen()), log_);
      ::SetCapture(bar);
      // A column one pixel wide, so the pointer can move up and down only, and no further than the
      // range Press returned.
      const RECT column{cursor.x, ToScreen(range.top), cursor.x + 1, ToScreen(range.bottom)};
      ::ClipCursor(&column);
      // The device context of the whole screen, so that the line can be drawn over all the child
      // windows. It is held for the drag and given back on release or in CancelSplitterDrag;
      // non-null also marks the line as showing.
      ghostDc_ = ::GetDC(nullptr);
      ghost_ = screen;
      const int top = ToScreen(splitter_.Move(ToDesign(cursor.y), log_));
      // The line's left and right edges stay fixed for the whole drag; moves change only top and
      // bottom.
      ghost_ = RECT{screen.left, top, screen.right, top + ToScreen(kSplitterHeight)};
      InvertGhost();
      return true;
    }
    case WM_MOUSEMOVE: {
      if (!splitter_.dragging() || (::GetKeyState(VK_LBUTTON) & 0x8000) == 0) return true;
      // The old line is removed before ghost_ changes and the new one drawn after it.
      InvertGhost();
      const int top = ToScreen(splitter_.Move(ToDesign(cursor.y), log_));
      ghost_.top = top;
      ghost_.bottom = top + ToScreen(kSplitterHeight);
      InvertGhost();
      return true;
    }
    case WM_LBUTTONUP: {
      if (!splitter_.dragging()) return true;
      // The line is taken down and ghostDc_ cleared before the capture is let go. Letting it go
      // reports CaptureLost, and CancelSplitterDrag would otherwise cancel the drag before Release
      // below has used it.
      InvertGhost();
      ::ReleaseDC(nullptr, ghostDc_);
      ghostDc_ = nullptr;
      ::ClipCursor(nullptr);
      ui::ReleaseCaptureOf(bar);
      // Forced, because the window's size is the same and only the split between page and log has
      // changed.
      if (splitter_.Release(ToDesign(cursor.y), ToDesign(PaneBottomOnScreen()), log_)) {
        LayoutWindow(true);
      }
      // The click that follows every release: it toggles the pane unless the bar was dragged.
      if (splitter_.Click(log_)) LayoutWindow(true);
      return true;
    }
    default:
      return false;
  }
}

// A drag whose capture went elsewhere (a window that came up, a click the system took) leaves
// no drag line on the screen and no cursor held in the splitter's column.
void MainWindow::CancelSplitterDrag() {
  // Only while the drag line is up: the release lets the capture go after taking it down.
  if (ghostDc_ == nullptr) return;
  InvertGhost();
  ::ReleaseDC(nullptr, ghostDc_);
  ghostDc_ = nullptr;
  ::ClipCursor(nullptr);
  splitter_.Cancel(log_);
}

// A navigation button's tooltip shows beside the column, level with the button: below the
// pointer it would cover the next row and take the click meant for it.
bool MainWindow::PlaceNavigationTip(const NMHDR& header) {
  if (header.code != TTN_SHOW) return false;
  HWND buttons = built_.Handle("fcButtons");
  HWND column = built_.Handle("flNavigation");
  // These tooltips identify their tool by window handle, so idFrom is the button itself. The
  // parent test below leaves tooltips of other controls where the system puts them.
  HWND button = reinterpret_cast<HWND>(header.idFrom);
  if (buttons == nullptr || column == nullptr || ::GetParent(button) != buttons) return false;
  RECT columnRect{};
  RECT buttonRect{};
  ::GetWindowRect(column, &columnRect);
  ::GetWindowRect(button, &buttonRect);
  ::SetWindowPos(header.hwndFrom, nullptr, columnRect.right + ToScreen(2), buttonRect.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // True answers TTN_SHOW and tells the tooltip to keep the position set here; otherwise it would
  // move to its default place.
  return true;
}

// pages_ keeps the current page and decides the steps of a change. It is given this window to
// carry them out, through methods such as SetPageButton, InitPage and LayOutAndFocusPage.
void MainWindow::ShowPage(int page) { pages_.Show(page, *this); }

// A language's longer captions widen the navigation column rather than lose their ends.
void MainWindow::FitNavigation() {
  int widest = 0;
  for (const char* name : {"fbBar", "flBar"}) {
    for (const ui::ControlDesign* control : built_.design().Array(name)) {
      // A window or a part the column draws alike.
      const RECT rect = built_.Extent(control->name, control->index);
      ui::CaptionExtent extent;
      if (ui::MeasureCaption(built_, *control, rect.right - rect.left, rect.bottom - rect.top,
                             &extent)) {
        widest = std::max(widest, extent.width);
      }
    }
  }
  // The column is sized by its widest caption, with the scroll bar's width given too. While the
  // window is hidden no layout follows, since Load does one before showing it.
  layout_.FitNavigation(ToDesign(widest), ToDesign(::GetSystemMetrics(SM_CXVSCROLL)));
  if (::IsWindowVisible(hwnd())) LayoutWindow(false);
}

// Applies the language to the whole window. The order counts: texts first, then alignment, then
// the column's width, which is measured from the new captions. ShowHeader follows because it
// copies its title from a navigation button.
void MainWindow::ReloadInterface() {
  if (localisation_ == nullptr) return;
  ApplyLanguage(program_, *localisation_);
  ReAlignPages(*localisation_, program_.values.TwipsPerPixelX);
  FitNavigation();
  const int page = pages_.current();
  if (page >= 0 && page < kPageCount) {
    ShowHeader(page);
    LayoutPage();
  }
  SetTrayShowCaption(::IsIconic(hwnd()) != FALSE);
  Status& status = program_.reporter.GetStatus();
  // The state is set to what it already is, so that the status goes out again after the language
  // change.
  status.SetStatus(status.State());
}

// Runs from the posted kActivated message, or directly if posting failed. Tooltips are renewed at
// each activation; focus and the tip window belong to the first one only.
void MainWindow::OnActivated() {
  if (localisation_ != nullptr) localisation_->ShowTooltips();
  // The page buttons' tooltips are the pages' descriptions, in the language now in use.
  for (int page = 0; page < kPageCount && localisation_ != nullptr; ++page) {
    if (HWND button = built_.Handle("fbBar", NavigationButtonOf(page))) {
      localisation_->AddTooltip(
          reinterpret_cast<intptr_t>(button),
          program_.strings.Text(Pages()[static_cast<size_t>(page)].descriptionKey));
    }
  }
  if (activated_) {
    for (const LanguageTooltip& tooltip : program_.localisation.MainTooltips) {
      localisation_->AddTooltip(tooltip.window, tooltip.text);
    }
    return;
  }
  activated_ = true;
  // LayOutAndFocusPage gives no focus while the window is hidden, so the page shown at start gets
  // it here.
  if (HWND container = built_.Handle("fcPage", pages_.current())) ::SetFocus(container);
  if (!program_.settings.Tips || program_.switches.StartMinimised) return;
  // A timer used once: it is stopped before the tip window opens, so that a tick arriving while
  // the tip is up cannot open a second one. Opening it from a tick also lets this activation
  // finish first.
  tipTimer_ = std::make_unique<KeysTimer>([this] {
    tipTimer_->SetInterval(0);
    RunTipWindow(program_, hwnd(), ShowTipsChosen());
  });
  if (tipTimer_->Create()) tipTimer_->SetInterval(1);
}

void MainWindow::SetTrayShowCaption(bool minimised) {
  // The entry names what a click would do next: "Show" while the window is minimised, "Minimize"
  // while it is up.
  built_.SetMenuCaption("mnuTrayShow", program_.strings.Text(minimised ? "Show" : "Minimize"));
}

void MainWindow::OnResized(WPARAM kind) {
  // ToggleFromTray sets this flag around its ShowWindow calls, which send WM_SIZE before they
  // return. It keeps the caption and wasMinimised_ itself, so here only the layout remains to be
  // done.
  if (!trayToggle_) {
    if (kind == SIZE_MINIMIZED) {
      if (HidesWhenMinimised()) ::ShowWindow(hwnd(), SW_HIDE);
      wasMinimised_ = true;
      SetTrayShowCaption(true);
    } else {
      LayoutWindow(false);
      if (wasMinimised_) {
        SetTrayShowCaption(false);
        wasMinimised_ = false;
      }
      // Remembered so that the tray icon brings a window that was maximised back as maximised.
      restoreState_ = kind == SIZE_MAXIMIZED ? SW_SHOWMAXIMIZED : SW_RESTORE;
    }
  } else if (kind != SIZE_MINIMIZED) {
    LayoutWindow(false);
  }
}

// Swaps the window between being up and being away, for a click on the icon or its menu entry.
// Away means minimised or hidden, since with the Hide setting it is both.
void MainWindow::ToggleFromTray() {
  trayToggle_ = true;
  if (::IsIconic(hwnd()) || !::IsWindowVisible(hwnd())) {
    ::ShowWindow(hwnd(), SW_SHOW);
    ::ShowWindow(hwnd(), restoreState_ == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_RESTORE);
    ::SetForegroundWindow(hwnd());
    wasMinimised_ = false;
    SetTrayShowCaption(false);
  } else {
    ::ShowWindow(hwnd(), SW_MINIMIZE);
    // Hidden only after it has been minimised, so that it is still minimised when it is shown
    // again.
    if (HidesWhenMinimised()) ::ShowWindow(hwnd(), SW_HIDE);
    wasMinimised_ = true;
    SetTrayShowCaption(true);
  }
  trayToggle_ = false;
}

bool MainWindow::TrayMouse(UINT message, LPARAM lParam) {
  if (message != WM_MOUSEMOVE) return false;
  // The icon's notifications arrive as mouse moves whose position carries the mouse message.
  const UINT notification = LOWORD(lParam);
  // While a modal dialog is open a left click does nothing; the right-click menu still opens, with
  // Show, Exit and Preview greyed.
  if (notification == WM_LBUTTONUP && !program_.ModalDialogOpen) {
    ToggleFromTray();
  } else if (notification == WM_RBUTTONUP) {
    HMENU menu = built_.Menu("mnuTray");
    if (menu == nullptr) return true;
    built_.EnableMenu("mnuTrayShow", !program_.ModalDialogOpen);
    built_.EnableMenu("mnuTrayExit", !program_.ModalDialogOpen);
    built_.EnableMenu("mnuTrayPreview", !program_.ModalDialogOpen && !program_.wash.WashBusy);
    ::SetMenuDefaultItem(menu, built_.Command("mnuTrayShow"), FALSE);
    // TrackPopupMenu needs screen coordinates, which GetCursorPos gives. The chosen entry comes
    // back to this window as WM_COMMAND. The empty message posted afterwards lets the menu close
    // properly, so that the next one does not vanish at once.
    POINT cursor;
    ::GetCursorPos(&cursor);
    // The menu closes when the user clicks elsewhere only while the window is in front.
    ::SetForegroundWindow(hwnd());
    ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, hwnd(), nullptr);
    ::PostMessageW(hwnd(), WM_NULL, 0, 0);
  }
  return true;
}

void MainWindow::SetPageButton(int page, bool on) {
  if (auto* button = Use<ui::QButton>(built_, "fbBar", NavigationButtonOf(page))) {
    button->Set(&ButtonModel::SetToggleOn, on);
  }
}

void MainWindow::ShowPageContainer(int page, bool shown) {
  built_.Show("fcPage", page, shown);
  // Pages without a bottom bar have no "picBottom" member to show or hide.
  if (Pages()[static_cast<size_t>(page)].bottomBar) built_.Show("picBottom", page, shown);
}

// Makes a page's controls at its first visit. The container comes first, then its colours, the
// page's own controls, the language and alignment, and InitOnce last, when the page is complete.
void MainWindow::InitPage(int page) {
  auto& window = pageWindows_[static_cast<size_t>(page)];
  built_.MakeOnDemand("fcPage", page);
  if (Pages()[static_cast<size_t>(page)].bottomBar) built_.MakeOnDemand("picBottom", page);
  ColourPage(page);
  HWND container = built_.Handle("fcPage", page);
  // Stops when there is no page object or its container could not be made, as nothing could be
  // built into it.
  if (window == nullptr || container == nullptr) return;
  window->SetBottomBar(built_.Handle("picBottom", page));
  window->Build(container, Resources(), kWindowFont, program_.values.TwipsPerPixelX);
  if (auto* fc = Use<ui::QContainer>(built_, "fcPage", page)) fc->InitContainer();
  if (localisation_ != nullptr) {
    localisation_->AddPart(&window->built());
    // The page's entries only: the rest of the window has its own already.
    localisation_->LimitTo(&window->built());
    ApplyLanguage(program_, *localisation_);
    // The limit must be lifted again, or the next change of language would reach this page alone.
    localisation_->LimitTo(nullptr);
    ReAlignPages(*localisation_, program_.values.TwipsPerPixelX);
  }
  window->InitOnce();
}

void MainWindow::AddTrayIcon() {
  // Adding twice is refused here. A failed add is not an error: RetryTrayIcon offers the icon
  // again, every 2000 ms.
  if (tray_.shown()) return;
  if (trayIcon_ == nullptr) {
    trayIcon_ = static_cast<HICON>(
        ::LoadImageW(Resources(), L"TRAY256", IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  }
  if (HWND trayWindow = built_.Handle("TrIcnWnd")) {
    tray_.AddTrayIcon(trayWindow, trayIcon_, Caption());
  }
  if (!tray_.shown()) RetryTrayIcon();
}

// A start at logon can come before the notification area exists: the add is tried again until
// it takes, and the shell's own "TaskbarCreated" message tries it at once.
void MainWindow::RetryTrayIcon() {
  if (unloaded_ || !tray_.wanted()) return;
  // The timer is reused: an interval of 0 means it is idle and is started again, any other means a
  // retry is already under way.
  if (trayRetry_ != nullptr) {
    if (trayRetry_->Interval() == 0) trayRetry_->SetInterval(kTrayRetryMs);
    return;
  }
  trayRetry_ = std::make_unique<KeysTimer>([this] {
    if (unloaded_ || tray_.AddAgain()) trayRetry_->SetInterval(0);
  });
  // A timer that could not be created is dropped, so that a later call starts afresh instead of
  // finding one that never ticks.
  if (!trayRetry_->Create()) {
    trayRetry_.reset();
    return;
  }
  trayRetry_->SetInterval(kTrayRetryMs);
}

void MainWindow::OnShellRestarted() {
  // The shell that started again has no icon of ours, whatever the program believed.
  if (!tray_.AddAgain()) RetryTrayIcon();
}

std::string MainWindow::Caption() const {
  // GetWindowTextW returns the length without the closing null, so the resize cuts the buffer to
  // the text itself. At most 255 characters are read, and a failure gives an empty string.
  std::wstring caption(256, L'\0');
  caption.resize(static_cast<size_t>(::GetWindowTextW(hwnd(), &caption[0], 256)));
  return win32::Narrow(caption);
}

// Minimising hides the window only while its icon is there to bring it back.
bool MainWindow::HidesWhenMinimised() const { return program_.settings.Hide && tray_.shown(); }

// Page 3 takes the picture "HDR3". The title is copied from the page's navigation button, so that
// button must have its caption in the current language before this is called.
void MainWindow::ShowHeader(int page) {
  if (auto* header = Use<ui::PictureControl>(built_, "imgHeader")) {
    header->SetBitmap(built_.Bitmap("HDR" + std::to_string(page)));
  }
  auto* button = Use<ui::QButton>(built_, "fbBar", NavigationButtonOf(page));
  auto* title = Use<ui::QLabel>(built_, "flHeader");
  if (button != nullptr && title != nullptr) {
    const std::string caption = button->model().properties().Caption;
    title->Change([&caption](ui::LabelProperties& label) { label.Caption = caption; });
  }
}

void MainWindow::LayOutAndFocusPage(int page) {
  // Page containers share the same area, so the new one is raised above the others without being
  // moved or resized.
  if (HWND container = built_.Handle("fcPage", page)) {
    ::SetWindowPos(container, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  LayoutPage();
  // A window not shown yet gives its page the focus at its first activation: focusing it now
  // would activate the hidden window.
  if (!::IsWindowVisible(hwnd())) return;
  if (HWND container = built_.Handle("fcPage", page)) ::SetFocus(container);
}

// Returns false when the list box refuses the line, by error or for lack of space. With no list
// box there is nothing to fail, so the answer is true.
bool MainWindow::Append(const std::string& line) {
  HWND list = built_.Handle("lbLog");
  if (list == nullptr) return true;
  const LRESULT added =
      ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::Wide(line).c_str()));
  return added != LB_ERR && added != LB_ERRSPACE;
}

void MainWindow::Clear() {
  if (HWND list = built_.Handle("lbLog")) ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
}

void MainWindow::SelectLast() {
  HWND list = built_.Handle("lbLog");
  if (list == nullptr) return;
  const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
  // The test passes over an empty list and the LB_ERR value of -1, for neither of which count - 1
  // would be an item.
  if (count > 0) ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(count - 1), 0);
}

// A list box does not work out its horizontal scroll range from its strings, so the width has to
// be told to it.
void MainWindow::SetHorizontalExtent(int pixels) {
  if (HWND list = built_.Handle("lbLog")) {
    ::SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(pixels), 0);
  }
}

int MainWindow::MeasureText(const std::string& line) {
  HDC dc = ::GetDC(hwnd());
  // A window's device context starts with the system font; without this selection the width would
  // be that of other letters than those shown.
  HGDIOBJ previous = ::SelectObject(dc, built_.font());
  const std::wstring wide = win32::Wide(line);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  ::SelectObject(dc, previous);
  ::ReleaseDC(hwnd(), dc);
  return size.cx;
}

void MainWindow::RedrawPanel(const std::string& key) {
  if (auto* status = Use<ui::QStatusBar>(built_, "uStatus")) status->RedrawPanel(key);
}

void MainWindow::SetPanelText(const std::string& key, const std::string& text) {
  if (auto* status = Use<ui::QStatusBar>(built_, "uStatus")) status->PanelText(key, text);
}

// Carries out a menu entry by its name, which is compared in lower case. Menu bar and tray entries
// for the same action share a line, and a name that matches nothing has no effect.
void MainWindow::Command(const std::string& entry) {
  struct PageCommand {
    const char* entry;
    int page;
  };
  // The numbers are page indexes and must follow the order of Pages(); reordering the pages means
  // changing them here too.
  constexpr PageCommand kPageCommands[] = {
      {"mnusettingswindows", 0},
      {"mnusettingsie", 1},
      {"mnusettingsother", 2},
      {"mnusettingsscr", 5},
      {"mnutoolsencryption", 3},
      {"mnutoolsautorun", 4},
      {"mnutoolswipe", 7},
      {"mnutoolspreferences", 6},
      {"mnusettingsbrowsers", kWebBrowsersPage},
  };
  for (const PageCommand& command : kPageCommands) {
    if (entry == command.entry) {
      ShowPage(command.page);
      return;
    }
  }
  if ((entry == "mnuactwash" || entry == "mnutraywash") && actions_.wash) actions_.wash();
  if ((entry == "mnuactlock" || entry == "mnutraylock") && actions_.lock) actions_.lock();
  if ((entry == "mnuactpreview" || entry == "mnutraypreview") && actions_.preview) {
    actions_.preview();
  }
  if ((entry == "mnuhelpcontents" || entry == "mnutrayhelp") && actions_.help) actions_.help("");
  if (entry == "mnutrayshow") ToggleFromTray();
  if (entry == "mnuhelpabout") RunAboutBox(program_, hwnd());
  if (entry == "mnuhelptips") RunTipWindow(program_, hwnd(), ShowTipsChosen());
  struct WebEntry {
    const char* entry;
    WebCommand command;
  };
  constexpr WebEntry kWebEntries[] = {
      {"mnuhelphome", WebCommand::kHome},
      {"mnuhelpupdates", WebCommand::kUpdates},
      {"mnutrayupd", WebCommand::kTrayUpdates},
      {"mnuhelpbugs", WebCommand::kSupport},
  };
  for (const WebEntry& web : kWebEntries) {
    if (entry == web.entry) RunWebCommand(program_, web.command);
  }
  // Posted rather than sent, so that the menu command has returned before the window is closed and
  // destroyed.
  if (entry == "mnuactexit" || entry == "mnutrayexit") ::PostMessageW(hwnd(), WM_CLOSE, 0, 0);
}

void MainWindow::OnPositionChanging(WINDOWPOS& position) {
  // A change that keeps the place or the size leaves those fields unset: take them from the
  // window, so that what is saved is where the window really is.
  RECT now{};
  ::GetWindowRect(hwnd(), &now);
  // For a window at (100, 100) to (900, 700) that is only being moved, SWP_NOSIZE is set and cx
  // and cy are filled in below as 900 - 100 = 800 and 700 - 100 = 600.
  if (position.flags & SWP_NOMOVE) {
    position.x = now.left;
    position.y = now.top;
  }
  if (position.flags & SWP_NOSIZE) {
    position.cx = now.right - now.left;
    position.cy = now.bottom - now.top;
  }
  WindowRect rect{position.x, position.y, position.cx, position.cy};
  // Tells minimum_ whether this is an ordinary placement; the rectangle of a minimised or
  // maximised window is not one to return to at the next start.
  const bool normal = !::IsIconic(hwnd()) && !::IsZoomed(hwnd());
  // The rectangle goes in as asked for and may come back changed; the lines below hand the result
  // to the system.
  minimum_.Apply(normal, rect);
  position.x = rect.x;
  position.y = rect.y;
  position.cx = rect.width;
  position.cy = rect.height;
}

// Stops everything that could still call into the window, then stores its state and saves the
// settings. WM_CLOSE, WM_DESTROY and the destructor all call it, and the flag lets only the first
// call do the work.
void MainWindow::Unload() {
  if (unloaded_ || hwnd() == nullptr) return;
  unloaded_ = true;
  // Detached first, so that moves during the closing no longer reach the rectangle saved below.
  if (listener_ != nullptr) listener_->DetachAll();
  if (localisation_ != nullptr) localisation_->ClearTooltips();
  tray_.RemoveTrayIcon();
  if (trayRetry_ != nullptr) trayRetry_->SetInterval(0);
  // The program was given a reference to keysTimer_ in CreatePolling, and has to let go of it
  // before this window destroys the timer.
  ReleaseKeysTimer(program_);
  if (tipTimer_ != nullptr) tipTimer_->SetInterval(0);
  program_.hotKeys.WhileBusy = nullptr;
  program_.reporter.Log().SetView(nullptr);
  program_.reporter.GetStatus().SetView(nullptr);
  Settings& settings = program_.settings;
  settings.PageIndex = pages_.current();
  settings.LogHeight = log_.height;
  settings.LogHeightPrev = log_.previousHeight;
  settings.LogMinimize = log_.minimised;
  const WindowRect& saved = minimum_.saved();
  settings.WindowX = saved.x;
  settings.WindowY = saved.y;
  settings.WindowW = saved.width;
  settings.WindowH = saved.height;
  SaveSettings(program_);
}

// Sets up the polling of the hot keys. The busy tests are functions rather than values, so each
// tick sees the state of that moment. If the timer cannot be created the window goes on without
// polling.
void MainWindow::CreatePolling() {
  hotKeyActions_.washBusy = [this] { return program_.wash.WashBusy; };
  hotKeyActions_.startWash = actions_.wash;
  hotKeyActions_.lockActive = [this] { return program_.LockActive; };
  hotKeyActions_.lockComputer = actions_.lock;
  // Long runs hold this thread: between their steps the windows still repaint and answer.
  program_.hotKeys.WhileBusy = AnswerWhileBusy;
  keysTimer_ = std::make_unique<KeysTimer>([this] { OnKeysTimer(program_, hotKeyActions_); });
  if (!keysTimer_->Create()) {
    keysTimer_.reset();
    return;
  }
  CreateKeysTimer(program_, *keysTimer_);
  // The key lists were filled before the timer existed: their verdict now.
  UpdatePolling(program_, false);
}

// Switches the language while the window is up and refreshes what the frame composes itself:
// header, layout, tray caption and tip, menu bar. The hooks are taken by value because the current
// page and a missing refresh function are filled in here.
void MainWindow::ChangeLanguage(int index, InterfaceHooks pageHooks) {
  if (localisation_ == nullptr) return;
  pageHooks.currentPage = pages_.current();
  // The pages made so far show texts of their own composing (the autorun page's place names, the
  // Scripts page's counter): they take the new language too.
  if (!pageHooks.refreshAutorunNames) {
    pageHooks.refreshAutorunNames = [this] {
      for (const auto& page : pageWindows_) {
        // A page without a container has not been visited yet; InitPage will build it in the
        // language then in use.
        if (page != nullptr && page->container() != nullptr) page->LanguageChanged();
      }
    };
  }
  // The qualifier is needed: inside the class the plain name means this method, not the free
  // function.
  nimbra::ChangeLanguage(program_, *localisation_, index, pageHooks);
  const int page = pages_.current();
  if (page >= 0 && page < kPageCount) {
    ShowHeader(page);
    LayoutPage();
  }
  SetTrayShowCaption(::IsIconic(hwnd()) != FALSE);
  // The icon's tip is the window's caption, which the language may name.
  tray_.SetTip(Caption());
  ::DrawMenuBar(hwnd());
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The shell's message number is registered at run time, so it cannot be a case label. Zero would
  // mean the registration failed, and must not match an ordinary message of that number.
  if (message == win32::TrayIcon::TaskbarCreatedMessage() && message != 0) {
    OnShellRestarted();
    return 0;
  }
  switch (message) {
    case WM_SIZE:
      OnResized(wParam);
      return 0;
    case WM_GETMINMAXINFO:
      // The same limit told to the system and the window manager, so that a frame dragged
      // smaller stops at it. Without the subscription (/dev_nosubcl) there is none.
      if (subscribed_ && lParam != 0) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = POINT{minimum_.leastWidth(), minimum_.leastHeight()};
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // Several activations in a row share one posted message. If posting fails the work is done
      // at once rather than lost.
      if (LOWORD(wParam) != WA_INACTIVE && !activationPosted_) {
        activationPosted_ = ::PostMessageW(hwnd(), kActivated, 0, 0) != FALSE;
        if (!activationPosted_) OnActivated();
      }
      break;
    case kActivated:
      // Cleared before the work, so that an activation arriving during it posts a new message.
      activationPosted_ = false;
      OnActivated();
      return 0;
    case WM_PAINT: {
      ui::ScopedPaint paint(hwnd());
      PaintLogoBand(paint.get());
      return 0;
    }
    case WM_COMMAND:
      // A menu choice has zero in both places. A control's notification carries its window handle
      // in lParam and is offered to the pages in turn until one accepts it.
      if (HIWORD(wParam) == 0 && lParam == 0) {
        Command(built_.CommandName(LOWORD(wParam)));
        return 0;
      }
      for (const auto& page : pageWindows_) {
        if (page != nullptr &&
            page->Command(reinterpret_cast<HWND>(lParam), static_cast<int>(HIWORD(wParam)))) {
          return 0;
        }
      }
      break;
    case WM_NOTIFY: {
      if (PlaceNavigationTip(*reinterpret_cast<const NMHDR*>(lParam))) return TRUE;
      LRESULT result = 0;
      for (const auto& page : pageWindows_) {
        if (page != nullptr && page->Notify(*reinterpret_cast<const NMHDR*>(lParam), &result)) {
          return result;
        }
      }
      break;
    }
    case WM_CLOSE:
      // Unload runs while the window and its controls still exist. DestroyWindow then brings
      // WM_DESTROY, whose own Unload call returns at once; that call serves a window destroyed
      // without WM_CLOSE.
      Unload();
      ::DestroyWindow(hwnd());
      return 0;
    case WM_DESTROY:
      Unload();
      ::PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return Default(message, wParam, lParam);
}

// Looks for another running copy of this program and brings its window to the front. A window
// counts when its title starts with the prefix, it belongs to another process, and that process
// runs the same executable file. False means there is none.
bool BringRunningWindowForward() {
  struct Search {
    std::wstring ownPath;
    HWND found = nullptr;
  } search;
  std::wstring path(MAX_PATH, L'\0');
  path.resize(::GetModuleFileNameW(nullptr, &path[0], MAX_PATH));
  search.ownPath = path;
  ::EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        // A longer title is cut to 63 characters, which is enough because only the 14 characters
        // of the prefix are compared.
        wchar_t title[64] = {};
        ::GetWindowTextW(window, title, 64);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test. Returning TRUE goes on to the next window.
        if (std::wstring_view(title).rfind(kTitlePrefix, 0) != 0) return TRUE;
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        if (process == ::GetCurrentProcessId()) return TRUE;
        // The limited right is enough to read the image path. A process that cannot be opened is
        // passed over.
        HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
        if (handle == nullptr) return TRUE;
        wchar_t image[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        const bool same = ::QueryFullProcessImageNameW(handle, 0, image, &size) &&
                          EqualsNoCase(win32::Narrow(image), win32::Narrow(s.ownPath));
        ::CloseHandle(handle);
        if (!same) return TRUE;
        s.found = window;
        // FALSE ends the enumeration at the first match.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return false;
  // A copy hidden in the notification area is not visible and has to be shown as well, not just
  // brought to the front.
  if (::IsIconic(search.found) || !::IsWindowVisible(search.found)) {
    ::ShowWindow(search.found, SW_RESTORE);
  }
  ::SetForegroundWindow(search.found);
  return true;
}

}  // namespace nimbra
