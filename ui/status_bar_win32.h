// The status bar kit: a host window holding the common status bar, with panels set and redrawn
// by key, an owner-draw event and a refresh timer for panels that show the time.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/com_client_win32.h"
#include "ui/status_bar.h"
#include "ui/window_base_win32.h"

namespace nimbra::ui {

class QStatusBar : public Window {
 public:
  QStatusBar();
  ~QStatusBar() override;

  // Creates the bar docked at the bottom of `parent`.
  bool Create(HWND parent);
  // Keeps the bar along the bottom of its parent (after the parent was resized).
  void Dock();

  // The panel's index, -1 when refused (a key already taken).
  int AddPanel(unsigned style, int minWidth, const std::string& key);
  bool PanelText(const std::string& key, const std::string& text);
  std::string PanelText(const std::string& key) const;
  // Redraws the panel (an owner-drawn panel raises OwnerDraw again); false for an unknown key.
  bool RedrawPanel(const std::string& key);
  std::string PanelKey(int index) const { return model_.PanelKey(index); }
  int Height() const;
  // The panel's rectangle within the bar.
  RECT PanelRect(int index) const;
  HWND bar() const { return bar_; }
  const StatusBarModel& model() const { return model_; }
  // True while the refresh timer runs; libraryTimer() tells whether it is the library's timer
  // (else the window's own, when the library is not available).
  bool refreshing() const { return refreshing_; }
  bool libraryTimer() const { return timer_ != nullptr; }
  // Refreshes the panels that show the time (the timer's tick).
  void Refresh();

  // Hands the owner a drawing context, the panel index and the panel rectangle.
  std::function<void(HDC dc, int panel, const RECT& rect)> OwnerDraw;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ApplyParts();
  void ApplyText(int index);
  void UpdateTimer();

  HWND bar_ = nullptr;
  StatusBarModel model_;
  std::unique_ptr<TimerHolder> timer_;
  bool refreshing_ = false;
  bool systemTimer_ = false;
};

}  // namespace nimbra::ui
