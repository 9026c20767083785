// Text helpers shared by every "compare lower-cased" rule: case folding, trimming, replacing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nimbra {

// Lower-cases ASCII, Latin-1 and Cyrillic letters of a UTF-8 text; everything else is kept.
std::string LowerCase(std::string_view text);
std::string UpperCase(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// Removes blanks, tabs and line-end characters at both ends.
std::string Trim(std::string_view text);
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
// Replaces "%1", "%2", ... by inserts[0], inserts[1], ... in one pass: what an insert holds is
// never filled in itself. A number without an insert stays as written.
std::string FillInserts(std::string_view text, const std::vector<std::string>& inserts);
std::vector<std::string> SplitText(std::string_view text, char separator);
// The integer reading of the Windows profile functions: optional blanks, optional sign, leading
// decimal digits; 0 when there are none.
long long LeadingInteger(std::string_view text);

// UTF-8 and UTF-16 (the Windows API's text), without a byte-order mark.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// Windows-1252 bytes and UTF-8 (the substitute's system code page).
std::string Utf8ToWindows1252(std::string_view text);
std::string Windows1252ToUtf8(std::string_view bytes);
// Windows-1251 (Cyrillic) bytes to UTF-8.
std::string Windows1251ToUtf8(std::string_view bytes);

}  // namespace nimbra
