// The rewriting of linear_pattern.h: one pass over the pattern that copies
// what RE2 reads alike and rewrites the rest, tracking the groups for the
// case-insensitive flag and the count of capture groups (which decides
// whether \12 is a back-reference or an octal character, as in PCRE2).
#include "util/linear_pattern.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "util/char_classes.h"
#include "util/unicode.h"

namespace kavro {

namespace {

using Kind = RegexError::Kind;

// PCRE2's names for look-around after "(*" (its alternative spellings).
constexpr std::string_view kLookAroundVerbs[] = {"pla:",
                                                 "plb:",
                                                 "nla:",
                                                 "nlb:",
                                                 "napla:",
                                                 "naplb:",
                                                 "positive_lookahead:",
                                                 "negative_lookahead:",
                                                 "positive_lookbehind:",
                                                 "negative_lookbehind:",
                                                 "non_atomic_positive_lookahead:",
                                                 "non_atomic_positive_lookbehind:"};

// Look-around after "(".
constexpr std::string_view kLookAroundGroups[] = {"(?=", "(?!", "(?<=", "(?<!", "(?*", "(?<*"};

// PCRE2's word-boundary classes, which it makes of look-around.
constexpr std::string_view kBoundaryClasses[] = {"[[:<:]]", "[[:>:]]"};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_octal(char c) { return c >= '0' && c <= '7'; }
bool is_alpha(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool is_name_char(char c) { return is_alpha(c) || is_digit(c) || c == '_'; }

int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
  return -1;
}

// What one backslash sequence stands for.
struct Escape {
  enum Type { Char, Set, Copy, Fail } type = Copy;
  char32_t cp = 0;
  CharSet set;
  std::size_t end = 0;  // the byte after the sequence
  std::string message;  // for Fail
};

class Rewriter {
 public:
  explicit Rewriter(std::string_view pattern) : p_(pattern) {}

  Result<LinearPattern, RegexError> run() {
    while (pos_ < p_.size() && !error_) {
      switch (p_[pos_]) {
        case '\\':
          escape();
          break;
        case '[':
          char_class();
          break;
        case '(':
          open_group();
          break;
        case ')':
          close_group();
          break;
        default:
          copy(unicode::decode(p_, pos_).len);
      }
    }
    if (error_) return Failure{*std::move(error_)};
    out_.backtracking.append(p_.substr(copied_));
    return std::move(out_);
  }

 private:
  void fail(Kind kind, std::string message, std::size_t at) {
    error_ = RegexError{std::move(message), at, kind};
  }
  void refuse_look_around(std::string_view construct, std::size_t at) {
    fail(Kind::LookAround,
         "look-around is not supported: " + std::string(construct) + " at byte " +
             std::to_string(at),
         at);
  }
  void refuse_back_reference(std::string_view construct, std::size_t at) {
    fail(Kind::BackReference,
         "back-references are not supported: " + std::string(construct) + " at byte " +
             std::to_string(at),
         at);
  }

  // Copies `n` bytes of the pattern as one item.
  void copy(std::size_t n) {
    out_.text.append(p_.substr(pos_, n));
    pos_ += n;
    ++out_.items;
  }

  void literal(char32_t cp) {
    if (cp < 0x80 && is_name_char(static_cast<char>(cp))) {
      out_.text += static_cast<char>(cp);
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\x{%X}", static_cast<unsigned>(cp));
      out_.text += buf;
    }
    ++out_.items;
  }

  // A class as a whole: under (?i) neither engine may add caseless
  // partners, for the set already holds those PCRE2 gives.
  std::string class_text(const CharSet& s) const {
    return caseless_ ? "(?-i:" + s.to_class() + ")" : s.to_class();
  }
  void set(const CharSet& s) {
    out_.text += class_text(s);
    ++out_.items;
  }

  // The characters of \Q...\E from pos_ (just after \Q); pos_ ends after \E
  // or at the end of the pattern.
  std::vector<char32_t> quoted() {
    std::vector<char32_t> chars;
    while (pos_ < p_.size()) {
      if (p_.substr(pos_, 2) == "\\E") {
        pos_ += 2;
        break;
      }
      const unicode::Decoded d = unicode::decode(p_, pos_);
      chars.push_back(d.cp);
      pos_ += d.len;
    }
    return chars;
  }

  // Reads the sequence at `at` (a backslash) as far as it means the same in
  // and out of a class; the caller handles the rest.
  Escape decode_escape(std::size_t at, bool in_class) const {
    Escape e;
    if (at + 1 >= p_.size()) {
      e.type = in_class ? Escape::Fail : Escape::Copy;
      e.message = "\\ at end of pattern";
      e.end = p_.size();
      return e;
    }
    const char c = p_[at + 1];
    e.end = at + 2;
    const auto character = [&](char32_t cp) {
      e.type = Escape::Char;
      e.cp = cp;
      return e;
    };
    const auto named_set = [&](const CharSet& s, bool negated) {
      e.type = Escape::Set;
      e.set = negated ? s.complement() : s;
      return e;
    };
    switch (c) {
      case 'd':
      case 'D':
        return named_set(char_classes::digit(), c == 'D');
      case 'w':
      case 'W':
        return named_set(char_classes::word(), c == 'W');
      case 's':
      case 'S':
        return named_set(char_classes::space(), c == 'S');
      case 'h':
      case 'H':
        return named_set(char_classes::horizontal_space(), c == 'H');
      case 'v':
      case 'V':
        return named_set(char_classes::vertical_space(), c == 'V');
      case 'p':
      case 'P':
        return property(at, c == 'P');
      case 'a':
        return character(0x07);
      case 'e':
        return character(0x1B);
      case 'f':
        return character(0x0C);
      case 'n':
        return character(0x0A);
      case 'r':
        return character(0x0D);
      case 't':
        return character(0x09);
      case 'x':
        return hex(at);
      case 'o':
        return braced_number(at + 2, 8);
      case '0':
        return octal(at + 1);
      case 'c': {
        if (at + 2 >= p_.size() || static_cast<unsigned char>(p_[at + 2]) >= 0x80) break;
        char x = p_[at + 2];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        e.end = at + 3;
        return character(static_cast<char32_t>(x ^ 0x40));
      }
      case 'N':
        if (p_.substr(at + 2, 3) == "{U+") return braced_number(at + 2, 16, 2);
        if (in_class) break;
        return named_set(CharSet::of('\n', '\n'), true);
      case 'b':
        if (in_class) return character(0x08);
        break;
      default:
        if (in_class && is_octal(c)) return octal(at + 1);
        // \8 and \9 in a class are the digits themselves.
        if (in_class && is_digit(c)) return character(static_cast<char32_t>(c));
        if (static_cast<unsigned char>(c) >= 0x80) {
          const unicode::Decoded d = unicode::decode(p_, at + 1);
          e.end = at + 1 + d.len;
          return character(d.cp);
        }
        if (!is_name_char(c)) return character(static_cast<char32_t>(c));
    }
    e.type = in_class ? Escape::Fail : Escape::Copy;
    e.message = "unsupported escape in a character class: \\" + std::string(1, c);
    return e;
  }

  // \xhh (up to two digits, none for U+0000) or \x{h...}.
  Escape hex(std::size_t at) const {
    if (at + 2 < p_.size() && p_[at + 2] == '{') return braced_number(at + 2, 16);
    Escape e;
    e.type = Escape::Char;
    std::size_t i = at + 2;
    for (int n = 0; n < 2 && i < p_.size() && hex_value(p_[i]) >= 0; ++n, ++i) {
      e.cp = e.cp * 16 + static_cast<char32_t>(hex_value(p_[i]));
    }
    e.end = i;
    return e;
  }

  // Up to three octal digits from `from`.
  Escape octal(std::size_t from) const {
    Escape e;
    e.type = Escape::Char;
    std::size_t i = from;
    for (; i < from + 3 && i < p_.size() && is_octal(p_[i]); ++i) {
      e.cp = e.cp * 8 + static_cast<char32_t>(p_[i] - '0');
    }
    e.end = i;
    return e;
  }

  // {digits} at `brace` in base 8 or 16, a scalar value; `skip` characters
  // after the brace ("U+") come before the digits.
  Escape braced_number(std::size_t brace, int base, std::size_t skip = 0) const {
    Escape e;
    e.type = Escape::Fail;
    e.message = "malformed character number";
    e.end = brace;
    if (brace >= p_.size() || p_[brace] != '{') return e;
    const std::size_t digits = brace + 1 + skip;
    std::size_t i = digits;
    char32_t cp = 0;
    for (; i < p_.size() && p_[i] != '}'; ++i) {
      const int v = hex_value(p_[i]);
      if (v < 0 || v >= base || cp > 0x10FFFF) return e;
      cp = cp * static_cast<char32_t>(base) + static_cast<char32_t>(v);
    }
    if (i >= p_.size() || i == digits || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return e;
    }
    e.type = Escape::Char;
    e.cp = cp;
    e.end = i + 1;
    return e;
  }

  // \pX, \p{name}, \p{^name} (and \P).
  Escape property(std::size_t at, bool negated) const {
    Escape e;
    e.type = Escape::Fail;
    std::string_view name;
    if (at + 2 < p_.size() && p_[at + 2] == '{') {
      const std::size_t close = p_.find('}', at + 3);
      if (close == std::string_view::npos) {
        e.message = "malformed \\p or \\P sequence";
        e.end = p_.size();
        return e;
      }
      name = p_.substr(at + 3, close - at - 3);
      e.end = close + 1;
    } else if (at + 2 < p_.size()) {
      name = p_.substr(at + 2, 1);
      e.end = at + 3;
    } else {
      e.message = "malformed \\p or \\P sequence";
      e.end = p_.size();
      return e;
    }
    if (!name.empty() && name.front() == '^') {
      negated = !negated;
      name.remove_prefix(1);
    }
    const std::optional<CharSet> s = char_classes::property(name);
    if (!s) {
      e.message = "unknown property name after \\p or \\P: " + std::string(name);
      return e;
    }
    e.type = Escape::Set;
    e.set = negated ? s->complement() : *s;
    return e;
  }

  // A backslash outside a class.
  void escape() {
    const std::size_t at = pos_;
    const char c = at + 1 < p_.size() ? p_[at + 1] : '\0';
    switch (c) {
      case 'Q':
        pos_ += 2;
        for (const char32_t cp : quoted()) literal(cp);
        return;
      case 'E':
        pos_ += 2;
        return;
      case 'b':
      case 'B':
        out_.word_boundary = true;
        copy(2);
        return;
      case 'C':
        fail(Kind::Syntax, "\\C is not supported: it matches one byte, not one character", at);
        return;
      case 'g':
        // \g<...> and \g'...' call a group: RE2 refuses them as they stand.
        if (at + 2 < p_.size() && (p_[at + 2] == '<' || p_[at + 2] == '\'')) {
          copy(2);
          return;
        }
        refuse_back_reference(reference_text(at), at);
        return;
      case 'k':
        refuse_back_reference(reference_text(at), at);
        return;
      default:
        break;
    }
    if (c >= '1' && c <= '9') {
      digits(at);
      return;
    }
    const Escape e = decode_escape(at, false);
    switch (e.type) {
      case Escape::Char:
        literal(e.cp);
        pos_ = e.end;
        return;
      case Escape::Set:
        set(e.set);
        pos_ = e.end;
        return;
      case Escape::Copy:
        copy(e.end - at);
        return;
      case Escape::Fail:
        fail(Kind::Syntax, e.message, at);
        return;
    }
  }

  // The text of a back-reference at `at`: \k<name>, \g{-1}, \g2 and so on.
  std::string reference_text(std::size_t at) const {
    std::size_t end = at + 2;
    if (end < p_.size()) {
      const char open = p_[end];
      const char close = open == '<' ? '>' : open == '{' ? '}' : open == '\'' ? '\'' : '\0';
      if (close != '\0') {
        const std::size_t found = p_.find(close, end + 1);
        end = found == std::string_view::npos ? p_.size() : found + 1;
      } else {
        if (p_[end] == '-' || p_[end] == '+') ++end;
        while (end < p_.size() && is_digit(p_[end])) ++end;
      }
    }
    return std::string(p_.substr(at, end - at));
  }

  // \ and a digit 1-9 outside a class: a back-reference when the number is
  // below 10, starts with 8 or 9, or names a group opened before it;
  // otherwise up to three octal digits.
  void digits(std::size_t at) {
    std::size_t end = at + 1;
    std::size_t number = 0;
    for (; end < p_.size() && is_digit(p_[end]); ++end) {
      if (number < 100000) number = number * 10 + static_cast<std::size_t>(p_[end] - '0');
    }
    if (number < 10 || p_[at + 1] == '8' || p_[at + 1] == '9' || number <= captures_) {
      refuse_back_reference(p_.substr(at, end - at), at);
      return;
    }
    const Escape e = octal(at + 1);
    literal(e.cp);
    pos_ = e.end;
  }

  void open_group() {
    const std::size_t at = pos_;
    const std::string_view rest = p_.substr(at);
    if (rest.starts_with("(?#")) {
      const std::size_t close = p_.find(')', at);
      pos_ = close == std::string_view::npos ? p_.size() : close + 1;
      return;
    }
    for (const std::string_view group : kLookAroundGroups) {
      if (rest.starts_with(group)) return refuse_look_around(group, at);
    }
    if (rest.starts_with("(*")) {
      for (const std::string_view verb : kLookAroundVerbs) {
        if (rest.substr(2).starts_with(verb))
          return refuse_look_around(rest.substr(0, 2 + verb.size()), at);
      }
      push_group(false);
      copy(1);
      return;
    }
    if (rest.starts_with("(?P=")) {
      const std::size_t close = p_.find(')', at);
      return refuse_back_reference(
          p_.substr(at, close == std::string_view::npos ? p_.size() - at : close + 1 - at), at);
    }
    // Named groups: (?<name>, (?'name' and (?P<name>.
    std::size_t name_start = 0;
    char name_end = '>';
    if (rest.starts_with("(?P<")) {
      name_start = at + 4;
    } else if (rest.starts_with("(?<") && rest.size() > 3 && is_name_char(rest[3])) {
      name_start = at + 3;
    } else if (rest.starts_with("(?'")) {
      name_start = at + 3;
      name_end = '\'';
    }
    if (name_start != 0) {
      std::size_t end = name_start;
      while (end < p_.size() && is_name_char(p_[end])) ++end;
      if (end >= p_.size() || p_[end] != name_end) {
        fail(Kind::Syntax, "malformed group name", at);
        return;
      }
      push_group(true);
      out_.text += "(?P<";
      out_.text.append(p_.substr(name_start, end - name_start));
      out_.text += '>';
      ++out_.items;
      pos_ = end + 1;
      return;
    }
    if (rest.starts_with("(?")) {
      flags(at);
      return;
    }
    push_group(true);
    copy(1);
  }

  // (?flags) and (?flags:...); other (? groups are copied for RE2 to judge.
  void flags(std::size_t at) {
    std::size_t end = at + 2;
    bool on = true;
    bool caseless = caseless_;
    for (; end < p_.size(); ++end) {
      const char c = p_[end];
      if (c == '-') {
        on = false;
      } else if (c == '^') {
        caseless = false;
      } else if (c == 'i') {
        caseless = on;
      } else if (!is_alpha(c)) {
        break;
      }
    }
    if (end < p_.size() && p_[end] == ')') {
      caseless_ = caseless;
      copy(end + 1 - at);
      return;
    }
    push_group(false);
    if (end < p_.size() && p_[end] == ':') {
      caseless_ = caseless;
      copy(end + 1 - at);
      return;
    }
    copy(2);
  }

  void push_group(bool capture) {
    groups_.push_back(caseless_);
    if (capture) ++captures_;
  }

  void close_group() {
    if (!groups_.empty()) {
      caseless_ = groups_.back();
      groups_.pop_back();
    }
    copy(1);
  }

  // PCRE2's test for [:name:] at `at` (a '[' inside a class): a terminator
  // ':', '.' or '=' right after it, then the same terminator and ']' before
  // any other ']' or "[:". The end of the terminator's name, if it is one.
  std::optional<std::size_t> posix_end(std::size_t at) const {
    if (at + 1 >= p_.size()) return std::nullopt;
    const char terminator = p_[at + 1];
    if (terminator != ':' && terminator != '.' && terminator != '=') return std::nullopt;
    for (std::size_t i = at + 2; i < p_.size(); ++i) {
      if (p_[i] == '\\' && i + 1 < p_.size() && (p_[i + 1] == ']' || p_[i + 1] == '\\')) {
        ++i;
      } else if ((p_[i] == '[' && i + 1 < p_.size() && p_[i + 1] == terminator) || p_[i] == ']') {
        return std::nullopt;
      } else if (p_[i] == terminator && i + 1 < p_.size() && p_[i + 1] == ']') {
        return i;
      }
    }
    return std::nullopt;
  }

  void char_class() {
    const std::size_t at = pos_;
    for (const std::string_view boundary : kBoundaryClasses) {
      if (p_.substr(at).starts_with(boundary)) return refuse_look_around(boundary, at);
    }
    ++pos_;
    const bool negated = pos_ < p_.size() && p_[pos_] == '^';
    if (negated) ++pos_;
    std::vector<CharSet::Range> literals;
    CharSet sets;
    // Whether the JIT may read the class otherwise than the interpreter.
    bool jit_differs = false;
    // The literal a '-' would start a range from, if any.
    bool can_range = false;
    char32_t range_start = 0;
    bool first = true;
    while (true) {
      if (pos_ >= p_.size()) {
        return fail(Kind::Syntax, "missing terminating ] for character class", at);
      }
      const char c = p_[pos_];
      if (c == ']' && !first) {
        ++pos_;
        break;
      }
      first = false;
      if (c == '-' && can_range && pos_ + 1 < p_.size() && p_[pos_ + 1] != ']') {
        const std::size_t dash = pos_;
        ++pos_;
        const std::optional<char32_t> last = class_char();
        if (error_) return;
        if (!last) return fail(Kind::Syntax, "invalid range in character class", dash);
        if (*last < range_start) {
          return fail(Kind::Syntax, "range out of order in character class", dash);
        }
        literals.emplace_back(range_start, *last);
        can_range = false;
        continue;
      }
      if (p_.substr(pos_, 2) == "\\Q") {
        pos_ += 2;
        for (const char32_t cp : quoted()) {
          literals.emplace_back(cp, cp);
          can_range = true;
          range_start = cp;
        }
        continue;
      }
      if (p_.substr(pos_, 2) == "\\E") {
        pos_ += 2;
        continue;
      }
      if (c == '[') {
        if (const std::optional<std::size_t> end = posix_end(pos_)) {
          if (p_[pos_ + 1] != ':') {
            return fail(Kind::Syntax, "POSIX collating elements are not supported", pos_);
          }
          std::string_view name = p_.substr(pos_ + 2, *end - pos_ - 2);
          const bool posix_negated = !name.empty() && name.front() == '^';
          if (posix_negated) name.remove_prefix(1);
          const std::optional<CharSet> s = char_classes::posix(name);
          if (!s) return fail(Kind::Syntax, "unknown POSIX class name", pos_);
          jit_differs = jit_differs || name == "graph" || name == "print";
          sets = sets | (posix_negated ? s->complement() : *s);
          can_range = false;
          pos_ = *end + 2;
          continue;
        }
      }
      if (c == '\\') {
        const Escape e = decode_escape(pos_, true);
        if (e.type == Escape::Fail) return fail(Kind::Syntax, e.message, pos_);
        pos_ = e.end;
        if (e.type == Escape::Set) {
          sets = sets | e.set;
          can_range = false;
        } else {
          literals.emplace_back(e.cp, e.cp);
          can_range = true;
          range_start = e.cp;
        }
        continue;
      }
      const unicode::Decoded d = unicode::decode(p_, pos_);
      pos_ += d.len;
      literals.emplace_back(d.cp, d.cp);
      can_range = true;
      range_start = d.cp;
    }
    CharSet members(std::move(literals));
    if (caseless_) members = char_classes::caseless(members);
    members = members | sets;
    const CharSet whole = negated ? members.complement() : members;
    set(whole);
    if (jit_differs) {
      out_.backtracking.append(p_.substr(copied_, at - copied_)).append(class_text(whole));
      copied_ = pos_;
    }
  }

  // The character that ends a range: a literal character or an escape that
  // stands for one. None for anything else (a set, a class, the end).
  std::optional<char32_t> class_char() {
    if (pos_ >= p_.size()) return std::nullopt;
    if (p_[pos_] == '\\') {
      const Escape e = decode_escape(pos_, true);
      if (e.type == Escape::Fail) {
        fail(Kind::Syntax, e.message, pos_);
        return std::nullopt;
      }
      if (e.type != Escape::Char) return std::nullopt;
      pos_ = e.end;
      return e.cp;
    }
    if (p_[pos_] == '[' && posix_end(pos_)) return std::nullopt;
    const unicode::Decoded d = unicode::decode(p_, pos_);
    pos_ += d.len;
    return d.cp;
  }

  std::string_view p_;
  std::size_t pos_ = 0;
  LinearPattern out_;
  bool caseless_ = false;
  std::vector<bool> groups_;  // caseless_ as it was before each open group
  std::size_t captures_ = 0;  // capture groups opened so far
  std::optional<RegexError> error_;
  // The pattern up to here is in out_.backtracking, but for p_[copied_, pos_).
  std::size_t copied_ = 0;
};

}  // namespace

Result<LinearPattern, RegexError> to_linear_pattern(std::string_view pattern) {
  return Rewriter(pattern).run();
}

}  // namespace kavro
