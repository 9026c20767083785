// The "Settings" page on screen: its check boxes, fields and lists show the settings and forward
// every change to the page's model; Refresh reads the languages again and Change... opens the
// password dialog.
#pragma once

#include <functional>
#include <thread>

#include "app/program.h"
#include "main/settings_page.h"
#include "ui/page_win32.h"

namespace nimbra {

class SettingsPageWindow : public ui::PageWindow, private SettingsPageView {
 public:
  explicit SettingsPageWindow(Program& program);
  ~SettingsPageWindow() override;
  void InitOnce() override;
  bool Command(HWND control, int code) override;

  // The Change... button; main/ hands in the password dialog.
  std::function<void()> changePassword;
  // The language list's choice is the whole window's business; its holder sets the hook.
  SettingsPage& model() { return model_; }

 protected:
  void OnBuilt() override;
  void Arrange(ui::PageArrangement& arrangement, bool horizontal, bool vertical) override;

 private:
  // SettingsPageView
  void SetChecked(const std::string& name, bool checked) override;
  void SetEnabled(const std::string& name, bool enabled) override;
  void SetText(const std::string& name, const std::string& text) override;
  std::string Text(const std::string& name) override;
  void FillList(const std::string& name, int index, const std::vector<std::string>& entries,
                int selected) override;
  void SelectEntry(const std::string& name, int index, int position) override;
  int EntryCount(const std::string& name, int index) override;

  HWND Handle(const std::string& name, int index = -1) { return built().Handle(name, index); }
  void ReadScheduleAside();

  SettingsPage model_;
  bool showing_ = false;  // a field is being filled, not typed in
  // Reads the Task Scheduler away from the window's thread; its answer, in readSchedule_, is
  // told by a command of the schedule box posted to the window.
  std::thread scheduleReader_;
  WashSchedule readSchedule_;
};

}  // namespace nimbra
