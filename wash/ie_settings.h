// The Internet Explorer settings editor: the eight fields of the page, read from and written to the
// registry, and the page's logic (Apply enabling, Reset, folder choosers) behind a small view.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace nimbra {

class Program;

// What the page's text boxes hold.
struct IESettingsFields {
  enum Setting { kWindowTitle = 0, kHomePage = 1 };
  enum Path { kCache = 0, kCookies = 1, kHistory = 2, kFavorites = 3, kSave = 4, kDownload = 5 };
  static constexpr int kSettingCount = 2;
  static constexpr int kPathCount = 6;

  std::array<std::string, kSettingCount> settings;  // txtIESetting
  std::array<std::string, kPathCount> paths;        // txtIEPath
};

// The title shown when the registry names none.
inline constexpr char kDefaultWindowTitle[] = "Microsoft Internet Explorer";

// Where the window title lives: HKEY_CURRENT_USER on the NT family, HKEY_LOCAL_MACHINE otherwise.
uint32_t IESettingsRoot(const Program& program);
// The eight fields as the registry holds them; a missing value gives an empty field (the window
// title gives kDefaultWindowTitle).
IESettingsFields LoadIESettings(Program& program);
// Writes the eight fields back as REG_SZ values (an empty field writes an empty value; nothing is
// deleted). Failed writes are not reported.
void ApplyIESettings(Program& program, const IESettingsFields& fields);

// The page as the editor sees it.
class IESettingsView {
 public:
  virtual ~IESettingsView() = default;
  virtual void ShowFields(const IESettingsFields& fields) = 0;
  virtual void EnableApply(bool enabled) = 0;
  // The window that owns the folder chooser (0: the main window).
  virtual intptr_t Window() = 0;
};

// The editor's half of the Internet Explorer page: the window shows and forwards, this decides.
class IESettingsPage {
 public:
  IESettingsPage(Program& program, IESettingsView& view) : program_(program), view_(view) {}

  // Loading the main window and the Reset button: the registry's values, Apply disabled.
  void Load();
  void Reset() { Load(); }
  // A text box changed (the view forwards every change): Apply becomes enabled.
  void SettingChanged(int index, const std::string& text);
  void PathChanged(int index, const std::string& text);
  // The Browse button beside a path field: the chosen folder replaces the field's text; a
  // cancelled chooser leaves it. Indexes without a button do nothing.
  void Browse(int index);
  // The Apply button: the fields go to the registry, Apply is disabled and the log says so.
  void Apply();

  const IESettingsFields& Fields() const { return fields_; }
  bool ApplyEnabled() const { return applyEnabled_; }

 private:
  void SetApplyEnabled(bool enabled);

  Program& program_;
  IESettingsView& view_;
  IESettingsFields fields_;
  bool applyEnabled_ = false;
};

}  // namespace nimbra
