// Window entries of a language file: parsing the targets and applying the properties.
#include "lang/window_entries.h"

#include <cmath>

#include "app/text.h"

namespace nimbra {
namespace {

// Turns "target=value" lines into changes to a window's controls. ApplyWindowEntries takes the
// lines in order: ParseWindowEntry splits each one, the window looks up the control or array
// elements named, FillValue replaces the placeholders, and ApplyProperty sets the result. A line
// that cannot be parsed, finds no control or does not fit is passed over and the next one is
// taken. CompleteEntries works on the list of lines itself and drops a last entry that was cut
// short.
struct NamedCharset {
  const char* name;
  int number;
};

// CharsetNumber compares these names with upper-cased text, so a name added here must be in
// capitals to be found.
const NamedCharset kCharsets[] = {
    {"ANSI_CHARSET", 0},          {"ARABIC_CHARSET", 178},  {"BALTIC_CHARSET", 186},
    {"CHINESEBIG5_CHARSET", 136}, {"DEFAULT_CHARSET", 1},   {"EASTEUROPE_CHARSET", 238},
    {"GB2312_CHARSET", 134},      {"GREEK_CHARSET", 161},   {"HANGEUL_CHARSET", 129},
    {"HEBREW_CHARSET", 177},      {"JOHAB_CHARSET", 130},   {"MAC_CHARSET", 77},
    {"OEM_CHARSET", 255},         {"RUSSIAN_CHARSET", 204}, {"SHIFTJIS_CHARSET", 128},
    {"SYMBOL_CHARSET", 2},        {"THAI_CHARSET", 222},    {"TURKISH_CHARSET", 162},
};

// Element numbers beyond this are no element of any window.
constexpr double kLargestElement = 1e6;

// The element number of an index text: a decimal number, rounded half to even; false when the
// text does not start with one.
bool ReadElement(std::string_view text, int* element) {
  size_t pos = 0;
  const bool negative = pos < text.size() && text[pos] == '-';
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
  double number = 0;
  bool digits = false;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, digits = true) {
    // Digits stop being added once the number is above the limit, so a very long run of digits
    // cannot grow without bound; the check after the loops then refuses it.
    if (number <= kLargestElement) number = number * 10 + (text[pos] - '0');
  }
  if (pos < text.size() && text[pos] == '.') {
    double scale = 0.1;
    for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, digits = true) {
      number += (text[pos] - '0') * scale;
      scale /= 10;
    }
  }
  // At least one digit is needed on either side of the point, so "-" and "." fail while ".5" is
  // read. Text after the number is ignored. In the default rounding mode "2.5" gives 2 and "3.5"
  // gives 4.
  if (!digits || number > kLargestElement) return false;
  *element = static_cast<int>(std::nearbyint(negative ? -number : number));
  return true;
}

std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

std::string FillValue(const std::string& value, const LanguageInfo& language,
                      const std::string& indexText) {
  // The replacements run one after another, so a placeholder inside the language name is itself
  // filled by the later ones. Entries without an element pass an empty index text, which removes
  // "%index" from the value.
  std::string filled = ReplaceAll(value, "%lang", language.name);
  filled = ReplaceAll(std::move(filled), "%index", indexText);
  return ReplaceAll(std::move(filled), "%charset", std::to_string(language.charset));
}

// Applies one property to one control; false when it does not fit.
bool ApplyProperty(LocalisedWindow& window, LocalisedControl& control, const std::string& property,
                   const std::string& value, const LanguageInfo& language,
                   std::vector<LanguageTooltip>* keptTooltips) {
  if (property == "caption" || property == "_default") {
    if (!control.SetCaption(value)) return false;
    // Menu entries take the caption only; other controls also get the language's character set, so
    // that the new text is drawn with a matching font.
    return control.IsMenuEntry() || control.SetFontCharset(language.charset);
  }
  if (property == "charset") {
    return control.SetFontCharset(static_cast<int>(LeadingInteger(value)));
  }
  if (property == "tooltip") {
    const intptr_t target = control.TooltipWindow();
    // A tooltip is kept for the caller only after the window has accepted it, so the kept list
    // holds no tooltip that was refused or that lacks a target window.
    if (target == 0 || !window.AddTooltip(target, value)) return false;
    if (keptTooltips != nullptr) keptTooltips->push_back(LanguageTooltip{target, value});
    return true;
  }
  if (property == "list") return control.SetList(ListItems(value));
  return false;
}

}  // namespace

int CharsetNumber(std::string_view text) {
  const std::string upper = UpperCase(Trim(text));
  for (const NamedCharset& charset : kCharsets) {
    if (upper == charset.name) return charset.number;
  }
  // Text that matches no name is read as a number, so "204" gives the same result as
  // "russian_charset".
  return static_cast<int>(LeadingInteger(upper));
}

int CharsetCodePage(int charset) {
  struct CharsetPage {
    int charset;
    int codePage;
  };
  static constexpr CharsetPage kPages[] = {
      {0, 1252},   {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},
      {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
      {186, 1257}, {204, 1251}, {222, 874},  {238, 1250},
  };
  for (const CharsetPage& page : kPages) {
    if (page.charset == charset) return page.codePage;
  }
  return 0;
}

bool ParseWindowEntry(std::string_view line, WindowEntryTarget* target, std::string* value) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string text = Trim(line.substr(0, equals));
  // A line counts as a comment only if it has an "=", since one without it has already been
  // refused; blanks before the ";" are trimmed away first.
  if (!text.empty() && text.front() == ';') return false;
  *value = std::string(line.substr(equals + 1));

  WindowEntryTarget parsed;
  std::string_view rest = text;
  const size_t open = text.find('(');
  const size_t dot = text.find('.');
  // A bracket is an index only when it comes before the first dot. "lblLock(1).Caption=Hi" gives
  // control "lbllock", element 1, property "caption" and value "Hi"; in "a.b(1)=Hi" the bracket is
  // part of the property "b(1)".
  if (open != std::string::npos && (dot == std::string::npos || open < dot)) {
    const size_t close = text.find(')', open);
    if (close == std::string::npos) return false;
    parsed.control = LowerCase(Trim(text.substr(0, open)));
    const std::string index = LowerCase(Trim(text.substr(open + 1, close - open - 1)));
    // Empty brackets mean the same as "(all)": every element of the array.
    if (index.empty() || index == "all") {
      parsed.index = EntryIndex::kAll;
    } else if (ReadElement(index, &parsed.element)) {
      parsed.index = EntryIndex::kOne;
    } else {
      return false;
    }
    rest = TrimmedView(std::string_view(text).substr(close + 1));
    // Only a property may follow the closing bracket, so "name(1)x" is refused while "name(1)
    // .caption" passes.
    if (!rest.empty() && rest.front() != '.') return false;
  } else {
    parsed.control = LowerCase(Trim(text.substr(0, dot == std::string::npos ? text.size() : dot)));
    rest = dot == std::string::npos ? std::string_view() : std::string_view(text).substr(dot);
  }
  // An empty control name stands for the window itself, but only without an index and with a
  // property: ".caption=Title" is accepted, "=Title" and "(2).caption=Title" are not.
  if (parsed.control.empty() && (parsed.index != EntryIndex::kNone || rest.empty())) return false;
  parsed.property = rest.empty() ? "_default" : LowerCase(Trim(rest.substr(1)));
  *target = std::move(parsed);
  return true;
}

std::vector<std::string> ListItems(std::string_view value) {
  std::vector<std::string> items;
  if (value.empty()) return items;
  // Splitting has to come before the replacement, or a semicolon written as "%scolon" would
  // separate items too: "a;b%scolonc" gives "a" and "b;c".
  for (const std::string& item : SplitText(value, ';')) {
    items.push_back(ReplaceAll(item, "%scolon", ";"));
  }
  return items;
}

void ApplyWindowEntries(LocalisedWindow& window, const std::vector<std::string>& lines,
                        const LanguageInfo& language, std::vector<LanguageTooltip>* keptTooltips) {
  for (const std::string& line : lines) {
    WindowEntryTarget target;
    std::string value;
    if (!ParseWindowEntry(line, &target, &value)) continue;
    if (target.control.empty()) {
      ApplyProperty(window, *window.Self(), target.property, FillValue(value, language, {}),
                    language, keptTooltips);
    } else if (target.index == EntryIndex::kNone) {
      LocalisedControl* control = window.Find(target.control);
      if (control == nullptr) continue;
      ApplyProperty(window, *control, target.property, FillValue(value, language, {}), language,
                    keptTooltips);
    } else if (target.index == EntryIndex::kOne) {
      // The element number was rounded in parsing, and the same rounded number fills "%index"
      // below.
      LocalisedControl* control = window.FindElement(target.control, target.element);
      if (control == nullptr) continue;
      ApplyProperty(window, *control, target.property,
                    FillValue(value, language, std::to_string(target.element)), language,
                    keptTooltips);
    } else {
      for (const auto& [index, control] : window.FindArray(target.control)) {
        ApplyProperty(window, *control, target.property,
                      FillValue(value, language, std::to_string(index)), language, keptTooltips);
      }
    }
  }
}

std::vector<std::string> CompleteEntries(const std::vector<std::string>& fitted,
                                         const std::vector<std::string>& whole) {
  std::vector<std::string> complete = fitted;
  // A cut section ends in an entry shorter than in the file, or in one that is whole but not
  // followed by the rest; only the first kind is incomplete.
  if (!complete.empty() && complete.size() <= whole.size() &&
      complete.back() != whole[complete.size() - 1]) {
    // With "a=1" and "b=2" fitted where the file has "a=1" and "b=22", the last entry differs and
    // is dropped. Had it been "b=22" it would stay, even with more entries following in the file.
    complete.pop_back();
  }
  return complete;
}

}  // namespace nimbra
