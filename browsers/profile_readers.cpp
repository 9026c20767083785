// Readers of Local State and profiles.ini.
#include "browsers/profile_readers.h"

#include <cstdint>
#include <optional>

#include "app/profile_document.h"
#include "app/text.h"

namespace nimbra {
namespace {

// A JSON reader that walks the text once and keeps only what the caller asks for: the member
// names and "name" texts of the object at profile.info_cache. Nesting deeper than any Local State
// needs is refused, so a hostile file cannot exhaust the stack.
class JsonWalker {
 public:
  explicit JsonWalker(std::string_view text) : text_(text) {}

  std::vector<ListedProfile> InfoCacheProfiles() {
    std::vector<ListedProfile> found;
    SkipBlanks();
    if (!Peek('{')) return found;
    bool ok = true;
    ForEachMember([&](const std::string& key) {
      if (key != "profile") return SkipValue(1);
      if (!Peek('{')) return SkipValue(1);
      return ForEachMember([&](const std::string& inner) {
        if (inner != "info_cache" || !Peek('{')) return SkipValue(2);
        return ForEachMember([&](const std::string& folder) {
          ListedProfile profile;
          profile.folder = folder;
          if (Peek('{')) {
            ok = ForEachMember([&](const std::string& field) {
              if (field != "name" || !Peek('"')) return SkipValue(4);
              std::optional<std::string> name = String();
              if (!name) return false;
              profile.name = *name;
              return true;
            });
            if (!ok) return false;
          } else if (!SkipValue(3)) {
            return false;
          }
          found.push_back(profile);
          return true;
        });
      });
    });
    return found;
  }

 private:
  static constexpr int kDeepest = 64;

  void SkipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n')) {
      ++at_;
    }
  }
  bool Peek(char c) {
    SkipBlanks();
    return at_ < text_.size() && text_[at_] == c;
  }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++at_;
    return true;
  }

  // Calls visit(key) with the position at the member's value; visit consumes the value.
  template <typename Visit>
  bool ForEachMember(Visit visit) {
    if (!Take('{')) return false;
    if (Take('}')) return true;
    for (;;) {
      SkipBlanks();
      std::optional<std::string> key = String();
      if (!key || !Take(':')) return false;
      if (!visit(*key)) return false;
      if (Take(',')) continue;
      return Take('}');
    }
  }

  std::optional<uint32_t> Hex4() {
    if (text_.size() - at_ < 4) return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<uint32_t>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    return value;
  }

  std::optional<std::string> String() {
    if (!Take('"')) return std::nullopt;
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return out;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (at_ >= text_.size()) return std::nullopt;
      const char escaped = text_[at_++];
      switch (escaped) {
        case 'n':
          out.push_back('\n');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'u': {
          std::optional<uint32_t> unit = Hex4();
          if (!unit) return std::nullopt;
          std::u16string units(1, static_cast<char16_t>(*unit));
          // A surrogate pair names one character.
          if (*unit >= 0xD800 && *unit < 0xDC00 && text_.substr(at_, 2) == "\\u") {
            at_ += 2;
            std::optional<uint32_t> low = Hex4();
            if (!low) return std::nullopt;
            units.push_back(static_cast<char16_t>(*low));
          }
          out += Utf16ToUtf8(units);
          break;
        }
        default:
          out.push_back(escaped);
          break;  // \" \\ \/
      }
    }
    return std::nullopt;
  }

  bool SkipValue(int depth) {
    if (depth > kDeepest) return false;
    SkipBlanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '"') return String().has_value();
    if (c == '{') {
      return ForEachMember([&](const std::string&) { return SkipValue(depth + 1); });
    }
    if (c == '[') {
      ++at_;
      if (Take(']')) return true;
      for (;;) {
        if (!SkipValue(depth + 1)) return false;
        if (Take(',')) continue;
        return Take(']');
      }
    }
    // Numbers, true, false and null: the characters they may be made of.
    const size_t start = at_;
    while (at_ < text_.size()) {
      const char d = text_[at_];
      const bool part = (d >= '0' && d <= '9') || (d >= 'a' && d <= 'z') || d == '-' || d == '+' ||
                        d == '.' || d == 'E';
      if (!part) break;
      ++at_;
    }
    return at_ > start;
  }

  std::string_view text_;
  size_t at_ = 0;
};

// A folder name or relative path that stays inside the folder it is relative to.
bool StaysInside(const std::string& path, bool singleName) {
  if (path.empty()) return false;
  if (singleName && path.find_first_of("\\/:") != std::string::npos) return false;
  for (const std::string& part : SplitText(path, '\\')) {
    if (part == "..") return false;
  }
  return path.find(':') == std::string::npos && path[0] != '\\';
}

}  // namespace

std::vector<ListedProfile> ReadLocalStateProfiles(std::string_view json) {
  std::vector<ListedProfile> profiles;
  for (ListedProfile& profile : JsonWalker(json).InfoCacheProfiles()) {
    if (profile.folder == "." || !StaysInside(profile.folder, true)) continue;
    profiles.push_back(std::move(profile));
  }
  return profiles;
}

std::vector<ListedProfile> ReadProfilesIni(std::string_view text) {
  std::vector<ListedProfile> profiles;
  const ProfileDocument document{std::string(text)};
  for (const std::string& section : document.SectionNames()) {
    if (!StartsWithNoCase(section, "Profile")) continue;
    const std::string_view* path = document.FindValue(section, "Path");
    if (path == nullptr || path->empty()) continue;
    ListedProfile profile;
    profile.folder = ReplaceAll(std::string(*path), "/", "\\");
    // The browser itself skips a section without IsRelative, and takes only "1" as relative.
    const std::string_view* relative = document.FindValue(section, "IsRelative");
    if (relative == nullptr) continue;
    profile.relative = *relative == "1";
    if (const std::string_view* name = document.FindValue(section, "Name")) profile.name = *name;
    if (profile.relative && !StaysInside(profile.folder, false)) continue;
    profiles.push_back(std::move(profile));
  }
  return profiles;
}

}  // namespace nimbra
