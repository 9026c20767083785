// The Scripts page without its window.
#include "scripts/script_page.h"

#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/settings.h"
#include "app/text.h"

namespace nimbra {

ScriptListKey ScriptListKeyAction(int virtualKey, bool shift) {
  constexpr int kReturn = 0x0D;
  constexpr int kDelete = 0x2E;
  constexpr int kNumpadAdd = 0x6B;
  constexpr int kF5 = 0x74;
  switch (virtualKey) {
    case kDelete:
      return ScriptListKey::kRemove;
    case kNumpadAdd:
      return ScriptListKey::kNew;
    case kF5:
      return ScriptListKey::kReload;
    case kReturn:
      return shift ? ScriptListKey::kRun : ScriptListKey::kEdit;
    default:
      return ScriptListKey::kNone;
  }
}

void ScriptPage::LoadScriptList() {
  loading_ = true;
  bool present = false;
  std::vector<std::string> selection = LoadScriptSelection(program_, &present);
  for (std::string& name : selection) name = LowerCase(name);
  items_.clear();
  FileSearch search;
  for (std::string file = search.First(program_.system, program_.values.ScriptsFolder + "*.txt");
       !file.empty(); file = search.Next()) {
    if (search.Current().attributes & kAttrDirectory) continue;
    const std::string name = BaseNameOf(file);
    if (name.empty()) continue;
    const std::string lowered = LowerCase(name);
    bool checked = false;
    for (const std::string& selected : selection) checked = checked || selected == lowered;
    items_.push_back({name, checked});
  }
  current_ = items_.empty() ? -1 : 0;
  loading_ = false;
  ShowList();
}

void ScriptPage::ShowScriptDetails(int index) {
  if (loading_) return;
  if (index < 0) index = current_;
  const std::string name =
      index >= 0 && index < static_cast<int>(items_.size()) ? items_[index].name : std::string();
  if (view_) {
    view_->ShowDetails(ReadScriptHeader(program_, ScriptFilePath(program_, name)));
    int checked = 0;
    for (const ScriptListItem& item : items_) checked += item.checked;
    view_->ShowSelectionStatus(
        FillInserts(program_.strings.Text("Selected_Items"),
                    {std::to_string(checked), std::to_string(items_.size())}));
  }
}

void ScriptPage::ItemClicked(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  current_ = index;
  ShowScriptDetails(current_);
}

void ScriptPage::CheckChanged(int index, bool checked) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  items_[index].checked = checked;
  if (!loading_) SaveSelection();
}

void ScriptPage::SelectAll(bool checked) {
  loading_ = true;
  for (ScriptListItem& item : items_) item.checked = checked;
  loading_ = false;
  SaveSelection();
  ShowList();
}

bool ScriptPage::RemoveScript(const std::string& name, int index) {
  const std::string question = ReplaceAll(program_.strings.Text("Script_Remove"), "%1", name);
  if (program_.reporter.ShowMessage(question, kMbYesNo | kMbIconQuestion) != kIdYes) return false;
  RemoveItem(index);
  const std::string path = ScriptFilePath(program_, name);
  program_.system.SetAttributes(path, kAttrNormal);
  const int result = program_.system.DeleteFile(path);
  ShowScriptDetails(current_);
  if (result != kOk) program_.reporter.ReportError(result);
  return true;
}

bool ScriptPage::RemoveCurrent() {
  if (current_ < 0) return false;
  return RemoveScript(items_[current_].name, current_);
}

ScriptOutcome ScriptPage::RunCurrent() {
  if (current_ < 0) return {};
  return RunScript(program_, items_[current_].name, false);
}

void ScriptPage::Reload() {
  LoadScriptList();
  ShowScriptDetails(current_);
}

std::string ScriptPage::CurrentName() const {
  return current_ >= 0 ? items_[current_].name : std::string();
}

int ScriptPage::AddItem(const std::string& name) {
  items_.push_back({name, false});
  if (current_ < 0) current_ = 0;
  ShowList();
  return static_cast<int>(items_.size()) - 1;
}

void ScriptPage::RemoveItem(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  items_.erase(items_.begin() + index);
  if (current_ >= static_cast<int>(items_.size())) current_ = static_cast<int>(items_.size()) - 1;
  ShowList();
}

void ScriptPage::SaveSelection() {
  std::vector<std::string> checked;
  for (const ScriptListItem& item : items_) {
    if (item.checked) checked.push_back(item.name);
  }
  SaveScriptSelection(program_, checked);
}

void ScriptPage::ShowList() {
  if (view_) view_->ShowList(items_, current_);
}

}  // namespace nimbra
