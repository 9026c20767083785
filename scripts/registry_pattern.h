// The name patterns of the registry commands: "*" any run of characters, "?" one character, "#"
// one digit, "[list]" one character of the list (ranges with "-"), "[!list]" one character not
// in it. Names and patterns are compared lower-cased.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nimbra {

class RegistryPattern {
 public:
  // Lower-cases and parses the pattern.
  explicit RegistryPattern(std::string_view pattern);

  // False for a pattern no name can be checked against: a "[" without its "]", an empty list
  // ("[]", "[!]") or a range that runs backwards ("[z-a]").
  bool Valid() const { return valid_; }
  // True when the lower-cased name matches; an invalid pattern matches nothing.
  bool Matches(std::string_view name) const;
  // True for a valid pattern without wildcards: it matches one name only.
  bool Literal() const;

 private:
  struct Token {
    enum Kind { kAnyRun, kAnyOne, kDigit, kLiteral, kList } kind = kLiteral;
    char16_t literal = 0;
    bool negated = false;
    std::vector<std::pair<char16_t, char16_t>> ranges;  // inclusive
  };

  bool MatchesOne(const Token& token, char16_t c) const;

  std::vector<Token> tokens_;
  bool valid_ = true;
};

}  // namespace nimbra
