// The name patterns of the registry commands.
#include "scripts/registry_pattern.h"

#include "app/text.h"

namespace nimbra {
// Parses a wildcard pattern once into a list of tokens and then checks names against that list. A
// malformed pattern ends the parsing, clears the tokens and leaves the object marked invalid.
// Matches walks the name and the tokens side by side, handles runs itself and asks MatchesOne
// about single characters; the pattern has to cover the whole name.
RegistryPattern::RegistryPattern(std::string_view pattern) {
  const std::u16string p = Utf8ToUtf16(LowerCase(pattern));
  for (size_t i = 0; i < p.size(); ++i) {
    Token token;
    switch (p[i]) {
      case u'*':
        token.kind = Token::kAnyRun;
        break;
      case u'?':
        token.kind = Token::kAnyOne;
        break;
      case u'#':
        token.kind = Token::kDigit;
        break;
      case u'[': {
        token.kind = Token::kList;
        size_t at = i + 1;
        if (at < p.size() && p[at] == u'!') {
          token.negated = true;
          ++at;
        }
        // The first "]" closes the list, even directly after "[" or "[!", so "]" cannot be a
        // member.
        while (at < p.size() && p[at] != u']') {
          char16_t low = p[at];
          char16_t high = low;
          // "a-z" is a range; a "-" first or last in the list is itself.
          if (at + 2 < p.size() && p[at + 1] == u'-' && p[at + 2] != u']') {
            high = p[at + 2];
            at += 2;
          }
          if (high < low) valid_ = false;
          token.ranges.emplace_back(low, high);
          ++at;
        }
        if (at >= p.size() || token.ranges.empty()) valid_ = false;
        // This leaves i on the "]"; the loop's own increment steps past it.
        i = at;
        break;
      }
      default:
        token.literal = p[i];
        break;
    }
    if (!valid_) break;
    // Runs of "*" match as one.
    if (token.kind == Token::kAnyRun && !tokens_.empty() && tokens_.back().kind == Token::kAnyRun) {
      continue;
    }
    tokens_.push_back(std::move(token));
  }
  if (!valid_) tokens_.clear();
}

bool RegistryPattern::MatchesOne(const Token& token, char16_t c) const {
  switch (token.kind) {
    case Token::kAnyOne:
      return true;
    case Token::kDigit:
      return c >= u'0' && c <= u'9';
    case Token::kLiteral:
      return c == token.literal;
    case Token::kList: {
      bool inList = false;
      for (const auto& [low, high] : token.ranges) inList = inList || (c >= low && c <= high);
      // For "[!0-9]" and "x", inList is false and negated is true, so the character matches.
      return inList != token.negated;
    }
    case Token::kAnyRun:
      break;
  }
  return false;
}

bool RegistryPattern::Matches(std::string_view name) const {
  // The tokens of an invalid pattern are empty, so without this check it would match the empty
  // name.
  if (!valid_) return false;
  const std::u16string s = Utf8ToUtf16(LowerCase(name));
  // Every token but "*" takes exactly one character, so the last "*" seen is the only place to
  // back up to: linear in practice, never exponential.
  size_t t = 0;
  size_t c = 0;
  size_t starToken = std::string::npos;
  size_t starChar = 0;
  while (c < s.size()) {
    if (t < tokens_.size() && tokens_[t].kind == Token::kAnyRun) {
      starToken = t++;
      starChar = c;
    } else if (t < tokens_.size() && MatchesOne(tokens_[t], s[c])) {
      ++t;
      ++c;
    } else if (starToken != std::string::npos) {
      // Lets the "*" take one more character and retries behind it. With "*ab" and "aab", "b"
      // fails at the second "a"; matching resumes at character 1 and succeeds.
      t = starToken + 1;
      c = ++starChar;
    } else {
      return false;
    }
  }
  while (t < tokens_.size() && tokens_[t].kind == Token::kAnyRun) ++t;
  // Tokens left over mean the name was too short, as with "abc" and "ab".
  return t == tokens_.size();
}

bool RegistryPattern::Literal() const {
  if (!valid_) return false;
  for (const Token& token : tokens_) {
    if (token.kind != Token::kLiteral) return false;
  }
  // An empty pattern also arrives here; it matches only the empty name.
  return true;
}

}  // namespace nimbra
