// The console's names of the wash items, and the choice of items a console wash takes.
#include "wash/wash_item_names.h"

#include <algorithm>

#include "app/program.h"
#include "app/text.h"

namespace nimbra {

const std::vector<WashItemName>& WashItemNames() {
  using O = OptionArray;
  static const std::vector<WashItemName> names = {
      {O::kWindows, 0, "windows.recent-docs"},
      {O::kWindows, 1, "windows.run-history"},
      {O::kWindows, 9, "windows.frequent-programs"},
      {O::kWindows, 2, "windows.search-history"},
      {O::kWindows, 3, "windows.temp"},
      {O::kWindows, 4, "windows.recycle-bin"},
      {O::kWindows, 5, "windows.clipboard"},
      {O::kWindows, 6, "windows.app-mru"},
      {O::kWindows, 7, "windows.dialog-history"},
      {O::kWindows, 8, "windows.wallpapers"},
      {O::kWindows, 10, "windows.boot-logs"},
      {O::kWindows, 11, "windows.scandisk"},
      {O::kWindows, 12, "windows.jump-lists"},
      {O::kWindows, 13, "windows.typed-paths"},
      {O::kWindows, 14, "windows.error-reports"},
      {O::kWindows, 15, "windows.thumbnail-cache"},
      {O::kIE, 0, "ie.cache"},
      {O::kIE, 4, "ie.forms"},
      {O::kIE, 1, "ie.history"},
      {O::kIE, 2, "ie.typed-urls"},
      {O::kIE, 5, "ie.favorites"},
      {O::kIE, 3, "ie.cookies"},
      {O::kOther, 0, "netscape.cache"},
      {O::kOther, 1, "netscape.cookies"},
      {O::kOther, 2, "netscape.history"},
      {O::kOther, 3, "netscape.forms"},
      {O::kOther, 4, "netscape.mail-trash"},
      {O::kOther, 5, "opera.cache"},
      {O::kOther, 6, "opera.cookies"},
      {O::kOther, 7, "opera.history"},
      {O::kOther, 8, "opera.sessions"},
      {O::kOther, 9, "opera.mail-trash"},
      {O::kBrowsers, 0, "chromium.history"},
      {O::kBrowsers, 1, "chromium.cookies"},
      {O::kBrowsers, 2, "chromium.cache"},
      {O::kBrowsers, 3, "chromium.session"},
      {O::kBrowsers, 4, "chromium.forms"},
      {O::kBrowsers, 5, "firefox.history"},
      {O::kBrowsers, 6, "firefox.cookies"},
      {O::kBrowsers, 7, "firefox.cache"},
      {O::kBrowsers, 8, "firefox.session"},
      {O::kBrowsers, 9, "firefox.forms"},
      {O::kOther, 10, "office.history"},
      {O::kOther, 11, "office.word"},
      {O::kOther, 12, "office.excel"},
      {O::kOther, 13, "office.access"},
      {O::kOther, 14, "office.powerpoint"},
      {O::kOther, 15, "office.outlook"},
      {O::kOther, 16, "office.frontpage"},
      {O::kOther, 17, "office.binder"},
      {O::kOther, 18, "office.photo-editor"},
      {O::kOther, 19, "office.mru"},
  };
  return names;
}

std::string NameOfWashItem(OptionArray options, int checkBox) {
  for (const WashItemName& entry : WashItemNames()) {
    if (entry.options == options && entry.checkBox == checkBox) return entry.name;
  }
  return std::string();
}

bool IsWellFormedWashItemName(std::string_view name) {
  // Two words at least; a dot or hyphen only between letters or digits.
  bool dotted = false;
  char previous = '.';
  for (const char c : name) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!word && (c != '.' && c != '-')) return false;
    if (!word && (previous == '.' || previous == '-')) return false;
    dotted = dotted || c == '.';
    previous = c;
  }
  return dotted && previous != '.' && previous != '-';
}

namespace {

bool& OptionOf(Settings& settings, OptionArray options, int checkBox) {
  const size_t index = static_cast<size_t>(checkBox);
  switch (options) {
    case OptionArray::kWindows:
      return settings.WindowsOptions[index];
    case OptionArray::kIE:
      return settings.IEOptions[index];
    case OptionArray::kOther:
      return settings.OtherOptions[index];
    case OptionArray::kBrowsers:
      break;
  }
  return settings.BrowserOptions[index];
}

std::string ScriptItemName(const WashScriptChoice& script) {
  return std::string(kScriptItemPrefix) + script.name;
}

}  // namespace

std::vector<ListedWashItem> ListWashItems(Program& program,
                                          const std::vector<WashScriptChoice>& scripts) {
  std::vector<ListedWashItem> listed;
  for (const WashGroupEntry& group : WashCatalogue()) {
    const std::string groupCaption = program.strings.Text(group.captionKey);
    for (const WashItemEntry& item : group.items) {
      listed.push_back({NameOfWashItem(group.options, item.checkBox),
                        groupCaption + ": " + program.strings.Text(item.captionKey),
                        OptionOf(program.settings, group.options, item.checkBox)});
    }
  }
  const std::string scriptsCaption = program.strings.Text("Wash_Scripts");
  for (const WashScriptChoice& script : scripts) {
    listed.push_back({ScriptItemName(script), scriptsCaption + ": " + script.name, script.checked});
  }
  return listed;
}

std::vector<std::string> ChooseWashItems(Program& program, const std::vector<std::string>& names,
                                         const std::vector<WashScriptChoice>& scripts) {
  std::vector<std::string> wanted;
  for (const std::string& name : names) wanted.push_back(LowerCase(name));
  std::vector<bool> used(wanted.size(), false);
  const auto named = [&wanted, &used](const std::string& name) {
    bool found = false;
    if (name.empty()) return found;
    for (size_t i = 0; i < wanted.size(); ++i) {
      if (wanted[i] != LowerCase(name)) continue;
      used[i] = true;
      found = true;
    }
    return found;
  };

  Settings chosen = program.settings;
  for (const WashGroupEntry& group : WashCatalogue()) {
    for (const WashItemEntry& item : group.items) {
      OptionOf(chosen, group.options, item.checkBox) =
          named(NameOfWashItem(group.options, item.checkBox));
    }
  }
  std::vector<std::string> chosenScripts;
  for (const WashScriptChoice& script : scripts) {
    if (named(ScriptItemName(script))) chosenScripts.push_back(script.name);
  }

  std::vector<std::string> unknown;
  for (size_t i = 0; i < names.size(); ++i) {
    if (!used[i] && std::find(unknown.begin(), unknown.end(), names[i]) == unknown.end()) {
      unknown.push_back(names[i]);
    }
  }
  if (!unknown.empty()) return unknown;
  program.settings = chosen;
  program.wash.chosenScripts = chosenScripts;
  return {};
}

}  // namespace nimbra
