// The installed languages and the change of language while the program runs.
#include "lang/language_list.h"

#include "app/paths.h"
#include "app/settings.h"
#include "app/text.h"
#include "lang/language_file.h"
#include "lang/realignment.h"

namespace nimbra {
namespace {

// Lists the installed language files and switches the running program between them. ListLanguages
// fills LanguagePaths in step with the names it returns, so the position picked in the box leads
// ChangeLanguage to the right path. ChangeLanguage stores that path and has ReloadInterface bring
// the main window's texts, layout and tooltips up to date, then refills the key lists.
// CurrentLanguageIndex records which entry is in use.
constexpr uint32_t kFolderAttribute = 0x10;
constexpr int kPageCount = 9;

const char* const kPageDescriptionKeys[kPageCount] = {
    "Page_Windows", "Page_IE",      "Page_Other",  "Page_Crypt",    "Page_Autorun",
    "Page_Scripts", "Page_Options", "Page_Wiping", "Page_Browsers",
};
// The navigation button of each page: the buttons after the first eight pages' kept their indices
// (language files name them so), and the last page's button came after them.
constexpr int kPageButtons[kPageCount] = {0, 1, 2, 3, 4, 5, 6, 7, 12};

// Page 8 gives button 12; a number outside 0 to 8 comes back unchanged.
int PageButton(int page) { return page >= 0 && page < kPageCount ? kPageButtons[page] : page; }

// Accepts null, so the result of Find can be passed straight in.
void SetCaption(LocalisedControl* control, const std::string& text) {
  if (control != nullptr) control->SetCaption(text);
}

}  // namespace

LanguageList ListLanguages(Program& program) {
  Localisation& state = program.localisation;
  state.LanguageListFilling = true;
  state.LanguagePaths.clear();
  LanguageList list;
  const std::string& folder = program.values.LangFolder;
  int inUse = -1;
  for (std::string name = program.searches.FindFirstName(folder + "*.lng"); !name.empty();
       name = program.searches.FindNextName()) {
    // Skips a folder named like a language file before either list grows, which keeps names and
    // paths the same length.
    if ((program.searches.SharedSearch().Current().attributes & kFolderAttribute) != 0) continue;
    const std::string path = LowerCase(folder + name);
    // The comparison is exact, so the setting must be lower-cased like the path. The size is taken
    // before the name is added and is therefore this entry's index.
    if (path == program.settings.LanguageFile) inUse = static_cast<int>(list.names.size());
    state.LanguagePaths.push_back(path);
    program.profile.SelectProfile(path, kInfoSection);
    list.names.push_back(program.profile.ReadText("Language", BaseNameOf(name), kLangInfoLength));
  }
  program.searches.EndFind();
  // A language in use that is not listed (its file is gone) selects no entry: each entry is then
  // another language than the one in use, and picking it changes the language.
  list.selected = inUse;
  state.CurrentLanguageIndex = inUse;
  state.LanguageListFilling = false;
  return list;
}

std::string PageDescription(const StringTable& strings, int page) {
  if (page < 0 || page >= kPageCount) return {};
  return strings.Text(kPageDescriptionKeys[page]);
}

void ReloadInterface(Program& program, LocalisedWindow& mainWindow, const InterfaceHooks& hooks) {
  // Has to come first: the descriptions, tray entry and tooltips below are read from this table.
  LoadStrings(program);
  ReportProfileTooLarge(program, program.settings.LanguageFile, false);
  ApplyLanguage(program, mainWindow);
  Status& status = program.reporter.GetStatus();
  // Sets the state it already has, to show it again in the new language.
  status.SetStatus(status.State());

  // The header copies the button's caption, so this must follow ApplyLanguage, which may just have
  // changed it.
  if (LocalisedControl* button = mainWindow.FindElement("fbBar", PageButton(hooks.currentPage))) {
    std::string title;
    if (hooks.currentPage < kPageCount && button->Caption(&title)) {
      SetCaption(mainWindow.Find("flHeader"), title);
    }
  }
  if (hooks.currentPage >= 0 && hooks.currentPage < kPageCount) {
    SetCaption(mainWindow.Find("flDescr"), PageDescription(program.strings, hooks.currentPage));
  }
  SetCaption(mainWindow.Find("mnuTrayShow"), program.strings.Text("Minimize"));

  // Runs once the new captions are in, so that it aligns the texts now shown.
  ReAlignPages(mainWindow, program.values.TwipsPerPixelX);

  for (int page = 0; page < kPageCount; ++page) {
    const LocalisedControl* button = mainWindow.FindElement("fbBar", PageButton(page));
    // A button without a window has nothing for a tooltip to attach to.
    if (button == nullptr || button->TooltipWindow() == 0) continue;
    mainWindow.AddTooltip(button->TooltipWindow(), PageDescription(program.strings, page));
  }
  if (hooks.refreshAutorunNames) hooks.refreshAutorunNames();
}

void ChangeLanguage(Program& program, LocalisedWindow& mainWindow, int index,
                    const InterfaceHooks& hooks) {
  Localisation& state = program.localisation;
  if (state.LanguageListFilling) {
    state.CurrentLanguageIndex = index;
    return;
  }
  if (index == state.CurrentLanguageIndex) return;
  // Ignores an index with no path behind it, such as -1 for no selection.
  if (index < 0 || static_cast<size_t>(index) >= state.LanguagePaths.size()) return;

  // Must be set before the calls below, which read the language file through this setting.
  program.settings.LanguageFile = state.LanguagePaths[static_cast<size_t>(index)];
  UpdateHelpFolders(program);
  // Drops the old language's tooltips before ReloadInterface passes this list on for the new ones.
  state.MainTooltips.clear();
  ReloadInterface(program, mainWindow, hooks);
  const std::array<KeyListState, 3> keyLists = FillKeyLists(program, false);
  if (hooks.showKeyLists) hooks.showKeyLists(keyLists);
  if (hooks.reselectDeleteModes) hooks.reselectDeleteModes();
  // Recorded last, so the hooks above still see the previous index.
  state.CurrentLanguageIndex = index;
}

}  // namespace nimbra
