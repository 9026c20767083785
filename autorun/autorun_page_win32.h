// The Autorun Manager page on screen: the check-box list of every autorun entry, the details of
// the current one, and the buttons, forwarded to the page's logic.
#pragma once

#include <memory>
#include <string>

#include "app/program.h"
#include "autorun/autorun_entries.h"
#include "autorun/autorun_page.h"
#include "ui/page_win32.h"

namespace nimbra {

class AutorunPageWindow : public ui::PageWindow, private AutorunPageView {
 public:
  explicit AutorunPageWindow(Program& program);
  ~AutorunPageWindow() override;
  bool Command(HWND control, int code) override;
  bool Notify(const NMHDR& header, LRESULT* result) override;

 protected:
  void OnBuilt() override;
  void Arrange(ui::PageArrangement& arrangement, bool horizontal, bool vertical) override;
  void LanguageChanged() override { page_.Relabel(); }

 private:
  class Mailbox;
  // AutorunPageView
  void ShowList(const AutorunListModel& list) override;
  void ShowDetails(const AutorunDetails& details) override;
  void EnableApply(bool enabled) override;
  void FitExtent() override;
  intptr_t OwnerWindow() override;

  static LRESULT CALLBACK FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
  // A key pressed in a detail field; true when the page used it.
  bool FieldKey(int virtualKey);
  void ShowAddDialog();
  std::string FieldText(int index);
  void SetFieldText(int index, const std::string& text);
  HWND list() { return built().Handle("lbAutorun"); }

  Program& program_;
  AutorunManager manager_;
  AutorunPage page_;
  std::unique_ptr<Mailbox> mailbox_;
  bool showingList_ = false;  // the list view is being filled: its notifications are ours
  int listWidth_ = 0;
};

}  // namespace nimbra
