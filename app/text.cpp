// Text helpers: case folding, trimming, inserts and the UTF-8 / UTF-16 / Windows-1252 conversions.
#include "app/text.h"

#include <cstdint>

namespace nimbra {
namespace {

// Handles UTF-8 text by code point for case folding and for the UTF-16 and Windows-1252
// conversions, and by byte for trimming, splitting and replacing. DecodeAt and Encode are the
// shared pair: the converters and MapLetters loop over DecodeAt, which advances the position
// itself, and write the result out again. The case-insensitive tests rest on the same folding. No
// state is kept between calls.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[pos]; an invalid byte decodes as itself (Latin-1) so that
// no input is lost, and advances by one.
char32_t DecodeAt(std::string_view text, size_t* pos) {
  // Plain char may be signed, so bytes from 0x80 up must be made unsigned before the range tests.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*pos);
  size_t length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++*pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    // A continuation byte without a lead, or a byte from 0xF8 up, stands alone.
    ++*pos;
    return lead;
  }
  // A sequence cut off by the end of the text gives up only its lead: E2 82 decodes as 0xE2, then
  // 0x82.
  if (*pos + length > text.size()) {
    ++*pos;
    return lead;
  }
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(*pos + i);
    // The partly built value is dropped and only the lead is consumed, so the byte that broke the
    // sequence is decoded afresh.
    if ((next & 0xC0) != 0x80) {
      ++*pos;
      return lead;
    }
    // Each continuation byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (next & 0x3F);
  }
  *pos += length;
  // Surrogates and values from 0x110000 up can come out here; Utf8ToUtf16 replaces them.
  return cp;
}

void Encode(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Covers ASCII, Latin-1 and basic Cyrillic; other letters stay as they are. 0xD7 is the
// multiplication sign inside the Latin-1 capitals. The Cyrillic block at 0x400 lies 0x50 from its
// small letters, so 0x401 becomes 0x451.
char32_t FoldLower(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
  if (cp < 0x80) return cp;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
  if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
  if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
  return cp;
}

// Mirrors FoldLower, with the division sign 0xF7 left out. 0xFF is not in the range because its
// capital lies outside Latin-1, at 0x178.
char32_t FoldUpper(char32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 0x20;
  if (cp < 0x80) return cp;
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
  if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;
  if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;
  return cp;
}

template <typename Fold>
std::string MapLetters(std::string_view text, Fold fold) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {  // fast path
      out.push_back(static_cast<char>(fold(lead)));
      ++pos;
      continue;
    }
    const size_t start = pos;
    const char32_t cp = DecodeAt(text, &pos);
    const char32_t folded = fold(cp);
    if (folded == cp) {
      // Copying the source bytes keeps an invalid byte exactly as it was when folding does not
      // change it.
      out.append(text.substr(start, pos - start));
    } else {
      // The result can be longer than the input: a lone byte 0xC9 lower-cases to 0xE9 and is
      // written as C3 A9.
      Encode(folded, &out);
    }
  }
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Windows-1252 code points of the bytes 0x80 to 0x9F (the undefined ones map to themselves).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Windows-1251 from 0x80 to 0xBF; 0xC0 to 0xFF are the letters U+0410 to U+044F in order.
constexpr char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

}  // namespace

std::string LowerCase(std::string_view text) { return MapLetters(text, FoldLower); }
std::string UpperCase(std::string_view text) { return MapLetters(text, FoldUpper); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Equal-length ASCII texts are settled here without building strings. Unequal lengths still need
  // the full comparison, since folding can change the length of malformed text.
  if (a.size() == b.size()) {
    bool ascii_equal = true;
    for (size_t i = 0; i < a.size(); ++i) {
      const unsigned char x = static_cast<unsigned char>(a[i]);
      const unsigned char y = static_cast<unsigned char>(b[i]);
      if (x >= 0x80 || y >= 0x80) {
        ascii_equal = false;
        break;
      }
      // Everything before this position was ASCII and equal, so one mismatch decides the result.
      if (FoldLower(x) != FoldLower(y)) return false;
    }
    if (ascii_equal) return true;
  }
  return LowerCase(a) == LowerCase(b);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  // The size test must come first, or the unsigned subtraction would wrap.
  return text.size() >= suffix.size() &&
         EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // An empty pattern is found at every position, so with an empty replacement the loop would never
  // end.
  if (from.empty()) return text;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    // Skipping the inserted text keeps a replacement that contains the pattern, such as "a" to
    // "aa", from being matched again.
    pos += to.size();
  }
  return text;
}

std::string FillInserts(std::string_view text, const std::vector<std::string>& inserts) {
  // One pass over the text: an insert is never read again, so a path holding "%2" stays as it is.
  const auto digitAt = [&text](size_t at) {
    return at < text.size() && text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : -1;
  };
  const auto named = [&inserts](int number) {
    return number >= 1 && static_cast<size_t>(number) <= inserts.size();
  };
  std::string filled;
  filled.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const int first = text[i] == '%' ? digitAt(i + 1) : -1;
    const int second = first >= 1 ? digitAt(i + 2) : -1;
    // "%12" is the twelfth insert when there are twelve, else the first followed by "2".
    if (second >= 0 && named(first * 10 + second)) {
      filled += inserts[first * 10 + second - 1];
      i += 2;
    } else if (named(first)) {
      filled += inserts[first - 1];
      i += 1;
    } else {
      filled += text[i];
    }
  }
  return filled;
}

// Empty parts are kept: "a,,b" gives three parts, a trailing separator adds an empty one, and
// empty text gives a single empty part.
std::vector<std::string> SplitText(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// Stops at the first character that is not a digit and gives 0 when there are no digits: " -12px"
// yields -12.
long long LeadingInteger(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }
  unsigned long long value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + static_cast<unsigned>(text[pos] - '0');
    // Wrapping at each step also keeps the next multiplication within 64 bits; 4294967297 becomes
    // 1.
    if (value > 0xFFFFFFFFull) value &= 0xFFFFFFFFull;  // 32-bit arithmetic, as Windows does
    ++pos;
  }
  const long long result = static_cast<long long>(value);
  // The sign is applied after the wrap, so the result can lie below the 32-bit signed range.
  return negative ? -result : result;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = DecodeAt(text, &pos);
    // These values have no valid UTF-16 form; surrogates passed through could pair up into a
    // different character.
    if (cp >= 0x110000 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // U+1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten DE00.
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A high half counts only when a low half follows; the length test guards the look-ahead at
    // the end.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // An unpaired half becomes U+FFFD, because UTF-8 cannot carry surrogates.
      cp = kReplacement;
    }
    Encode(cp, &out);
  }
  return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = DecodeAt(text, &pos);
    // 0x80 to 0x9F are left to the table, where Windows-1252 departs from Latin-1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    // Stays "?" when the code page has no such character, so the conversion can lose text.
    char mapped = '?';
    for (int i = 0; i < 32; ++i) {
      if (kCp1252High[i] == cp) {
        mapped = static_cast<char>(0x80 + i);
        break;
      }
    }
    out.push_back(mapped);
  }
  return out;
}

namespace {

// Single-byte text whose upper half `high` maps; ASCII stays as it is.
template <typename High>
std::string SingleByteToUtf8(std::string_view bytes, High high) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else {
      Encode(high(b), &out);
    }
  }
  return out;
}

}  // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
  return SingleByteToUtf8(bytes, [](unsigned char b) -> char32_t {
    return b < 0xA0 ? kCp1252High[b - 0x80] : b;
  });
}

std::string Windows1251ToUtf8(std::string_view bytes) {
  return SingleByteToUtf8(bytes, [](unsigned char b) -> char32_t {
    return b < 0xC0 ? kCp1251High[b - 0x80] : 0x0410 + (b - 0xC0);
  });
}

}  // namespace nimbra
