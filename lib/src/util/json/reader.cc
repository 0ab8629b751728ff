// The pull reader: white space, separators, literals, strings, numbers and
// the iterative skip. Methods follow one contract: return whether reading
// may go on; on false, error_ is set (see reader.h).
#include "util/json/reader.h"

#include <algorithm>  // std::count

#include "util/unicode.h"

namespace kavro::json {
namespace {

bool is_white_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Used by skip_value() and the scanners, which check and handle quotes and backslashes before a
// byte reaches here.
void Reader::skip_white_space() {
  while (pos_ < text_.size() && is_white_space(text_[pos_])) ++pos_;
}

// Only the first failure is kept; later calls return false without touching error_. The line is
// one plus the line feeds before index, and the column is the count of bytes between the last line
// feed and index. For "[1,\n  x]" and index 6, one line feed lies at 3, so the line is 2 and the
// column is 6 - 4 = 2.
bool Reader::fail_at(std::size_t index, std::string_view message) {
  if (error_) return false;
  // Positions are counted only now: reading never pays for them.
  const std::string_view before = text_.substr(0, index);
  const std::size_t last_newline = before.rfind('\n');
  const std::size_t line_start = last_newline == std::string_view::npos ? 0 : last_newline + 1;
  const auto lines = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  error_.emplace(std::string(message), lines + 1, index - line_start);
  return false;
}

// At pos_ the column counts the bytes already consumed on the line, so it marks the end of
// whatever was last read, such as a scalar literal.
bool Reader::fail(std::string message) { return fail_at(pos_, message); }

// Passing pos_ + 1 makes the column the 1-based column of the byte at pos_, the offending one. At
// the end of the text the clamp reports the text's end instead.
bool Reader::fail_next(std::string message) {
  return fail_at(std::min(pos_ + 1, text_.size()), message);
}

// Moving past one closing bracket puts a missing-field or wrong-length error just after the '}' or
// ']'. For {"a":1} the position is column 7. After a key the next byte is ':', so nothing is
// consumed and the error sits after the key. open_ is not popped, but error_ stops all further
// reading.
bool Reader::fail_closing(std::string message) {
  skip_white_space();
  if (pos_ < text_.size() && (text_[pos_] == ']' || text_[pos_] == '}')) ++pos_;
  return fail(std::move(message));
}

// The colon after a key is consumed here, lazily, because next_key returns before it so that the
// caller can still choose between reading and skipping the value. A text ending where the colon
// should be reports the object, not the value.
bool Reader::at_value() {
  if (error_) return false;
  skip_white_space();
  if (colon_pending_) {
    if (pos_ == text_.size()) return fail_next(std::string(message::kEofWhileParsingObject));
    if (text_[pos_] != ':') return fail_next(std::string(message::kExpectedColon));
    ++pos_;
    colon_pending_ = false;
    skip_white_space();
  }
  if (pos_ == text_.size()) return fail_next(std::string(message::kEofWhileParsingValue));
  return true;
}

// pos_ stays on the value's first byte, so peek can be repeated and a read_* call follows it.
// Kinds are chosen by that byte alone: "nul" is Null here and fails later in read_ident. A byte
// such as '+' or '.' fails with "expected value" at its own column.
std::optional<Kind> Reader::peek() {
  if (!at_value()) return std::nullopt;
  switch (text_[pos_]) {
    case 'n':
      return Kind::Null;
    case 't':
    case 'f':
      return Kind::Bool;
    case '"':
      return Kind::String;
    case '[':
      return Kind::Array;
    case '{':
      return Kind::Object;
    default:
      if (text_[pos_] == '-' || is_digit(text_[pos_])) return Kind::Number;
  }
  fail_next(std::string(message::kExpectedValue));
  return std::nullopt;
}

// At the end of the text mid-word, pos_ jumps to the end and the error points there. On a wrong
// byte, pos_ moves to it and fail_next names its column. For "nule" the mismatch is at i = 3, so
// the error is at the 'e'.
bool Reader::read_ident(std::string_view ident) {
  // The first byte was peeked; each further byte must match.
  for (std::size_t i = 1; i < ident.size(); ++i) {
    if (pos_ + i == text_.size()) {
      pos_ = text_.size();
      return fail(std::string(message::kEofWhileParsingValue));
    }
    if (text_[pos_ + i] != ident[i]) {
      pos_ += i;
      return fail_next(std::string(message::kExpectedIdent));
    }
  }
  pos_ += ident.size();
  return true;
}

bool Reader::read_null() {
  if (!at_value()) return false;
  if (text_[pos_] != 'n') return fail_next(std::string(message::kExpectedValue));
  return read_ident("null");
}

bool Reader::read_bool(bool& out) {
  if (!at_value()) return false;
  // out is set before read_ident checks the rest, so it holds the guessed value even when the word
  // fails.
  if (text_[pos_] == 't') {
    out = true;
    return read_ident("true");
  }
  if (text_[pos_] == 'f') {
    out = false;
    return read_ident("false");
  }
  return fail_next(std::string(message::kExpectedValue));
}

bool Reader::read_number(Number& out) {
  if (!at_value()) return false;
  return scan_number(&out);
}

bool Reader::read_string(std::string& out) {
  if (!at_value()) return false;
  if (text_[pos_] != '"') return fail_next(std::string(message::kExpectedString));
  // Cleared only after the quote check; scan_string then appends to out.
  out.clear();
  return scan_string(&out);
}

// number = [ "-" ] ( "0" / 1-9 *DIGIT ) [ "." 1*DIGIT ] [ ( "e" / "E" ) [ "+" / "-" ] 1*DIGIT ]
bool Reader::scan_number(Number* out) {
  // start keeps the literal's first byte, so the exact checked text goes to number_from_literal.
  const std::size_t start = pos_;
  const std::size_t n = text_.size();
  // One or more digits must follow; fails at the byte that is not one.
  auto digits = [&]() {
    if (pos_ == n) return fail_next(std::string(message::kEofWhileParsingValue));
    if (!is_digit(text_[pos_])) return fail_next(std::string(message::kInvalidNumber));
    while (pos_ < n && is_digit(text_[pos_])) ++pos_;
    return true;
  };
  if (text_[pos_] == '-') ++pos_;
  if (pos_ < n && text_[pos_] == '0') {
    ++pos_;
    // A leading zero may not be followed by a digit: "01" fails at the '1', while "0.5" and "0e1"
    // go on.
    if (pos_ < n && is_digit(text_[pos_])) return fail_next(std::string(message::kInvalidNumber));
  } else if (!digits()) {
    return false;
  }
  if (pos_ < n && text_[pos_] == '.') {
    ++pos_;
    if (!digits()) return false;
  }
  if (pos_ < n && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    ++pos_;
    if (pos_ < n && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    if (!digits()) return false;
  }
  // skip_value passes nullptr and gets a syntax check only, so a literal like 1e400 is skipped but
  // fails when read.
  if (!out) return true;
  const std::optional<Number> number = number_from_literal(text_.substr(start, pos_ - start));
  // The position is pos_, just past the literal.
  if (!number) return fail(std::string(message::kNumberOutOfRange));
  *out = *number;
  return true;
}

// Reads from the opening quote to the closing one; out == nullptr only
// checks the string.
bool Reader::scan_string(std::string* out) {
  const std::size_t n = text_.size();
  ++pos_;  // the opening quote
  for (;;) {
    // A run of plain ASCII bytes is appended in one piece. The run stops at a quote, a backslash,
    // a control byte or any byte at or above 0x80.
    const std::size_t run = pos_;
    while (pos_ < n) {
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
      ++pos_;
    }
    if (out) out->append(text_.substr(run, pos_ - run));
    // No closing quote before the end of the text.
    if (pos_ == n) return fail(std::string(message::kEofWhileParsingString));
    const auto c = static_cast<unsigned char>(text_[pos_]);
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (c == '\\') {
      ++pos_;
      if (!scan_escape(out)) return false;
    } else if (c < 0x20) {
      // A raw byte below 0x20 must be escaped, so it fails at its own column.
      return fail_next(std::string(message::kControlCharacter));
    } else {
      // A non-ASCII byte starts a multi-byte sequence. It is checked by unicode::decode and copied
      // unchanged, d.len bytes.
      const unicode::Decoded d = unicode::decode(text_, pos_);
      if (!d.valid) return fail_next(std::string(message::kInvalidUnicode));
      if (out) out->append(text_.substr(pos_, d.len));
      pos_ += d.len;
    }
  }
}

bool Reader::scan_hex4(std::uint32_t& out) {
  // The length test comes first, so the loop below never reads past the text.
  if (text_.size() - pos_ < 4) {
    pos_ = text_.size();
    return fail(std::string(message::kEofWhileParsingString));
  }
  out = 0;
  for (int i = 0; i < 4; ++i) {
    const int v = hex_value(text_[pos_]);
    if (v < 0) return fail_next(std::string(message::kInvalidEscape));
    // The digits are read most significant first: "00e9" gives 0xE9.
    out = out * 16 + static_cast<std::uint32_t>(v);
    ++pos_;
  }
  return true;
}

// After a backslash.
bool Reader::scan_escape(std::string* out) {
  if (pos_ == text_.size()) return fail(std::string(message::kEofWhileParsingString));
  // plain stays 0 only for 'u', since no single-letter escape stands for NUL.
  char plain = 0;
  switch (text_[pos_]) {
    case '"':
      plain = '"';
      break;
    case '\\':
      plain = '\\';
      break;
    case '/':
      plain = '/';
      break;
    case 'b':
      plain = '\b';
      break;
    case 'f':
      plain = '\f';
      break;
    case 'n':
      plain = '\n';
      break;
    case 'r':
      plain = '\r';
      break;
    case 't':
      plain = '\t';
      break;
    case 'u':
      break;
    default:
      return fail_next(std::string(message::kInvalidEscape));
  }
  ++pos_;
  if (plain != 0) {
    if (out) out->push_back(plain);
    return true;
  }
  std::uint32_t unit = 0;
  if (!scan_hex4(unit)) return false;
  // A trailing surrogate with no leading one fails at pos_, just after its four digits.
  if (unit >= 0xDC00 && unit <= 0xDFFF) return fail(std::string(message::kLoneTrailingSurrogate));
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    // A leading surrogate needs a trailing one, escaped right after it.
    if (pos_ == text_.size()) return fail(std::string(message::kEofWhileParsingString));
    // The next escape must follow at once. If only one byte is left, substr returns one byte, the
    // comparison fails and the error is a lone surrogate, not EOF.
    if (text_.substr(pos_, 2) != "\\u")
      return fail_next(std::string(message::kLoneLeadingSurrogate));
    pos_ += 2;
    std::uint32_t low = 0;
    if (!scan_hex4(low)) return false;
    if (low < 0xDC00 || low > 0xDFFF) return fail(std::string(message::kLoneLeadingSurrogate));
    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }
  if (out) unicode::append_utf8(*out, static_cast<char32_t>(unit));
  return true;
}

bool Reader::begin_array() {
  if (!at_value()) return false;
  if (text_[pos_] != '[') return fail_next(std::string(message::kExpectedValue));
  ++pos_;
  // The entry is an array, with no element read yet.
  open_.push_back({false, true});
  return true;
}

// A comma is required before every element but the first. ']' is left unconsumed for end_array.
// With first still set, "[,1]" returns Item and the ',' later fails in peek as "expected value".
Next Reader::next_element() {
  if (error_) return Next::Failed;
  skip_white_space();
  if (pos_ == text_.size()) {
    fail_next(std::string(message::kEofWhileParsingList));
    return Next::Failed;
  }
  if (text_[pos_] == ']') return Next::End;
  Open& open = open_.back();
  if (!open.first) {
    if (text_[pos_] != ',') {
      fail_next(std::string(message::kExpectedListCommaOrEnd));
      return Next::Failed;
    }
    ++pos_;
    skip_white_space();
    if (pos_ < text_.size() && text_[pos_] == ']') {
      fail_next(std::string(message::kTrailingComma));
      return Next::Failed;
    }
  }
  open.first = false;
  return Next::Item;
}

// Called after End, or by a reader that stopped after a fixed count. A ',' then means an extra
// element: ", ]" is a trailing comma, and anything else reports trailing characters.
bool Reader::end_array() {
  if (error_) return false;
  skip_white_space();
  if (pos_ == text_.size()) return fail_next(std::string(message::kEofWhileParsingList));
  if (text_[pos_] == ']') {
    ++pos_;
    open_.pop_back();
    return true;
  }
  if (text_[pos_] == ',') {
    // Another element where the array was meant to end.
    ++pos_;
    skip_white_space();
    if (pos_ < text_.size() && text_[pos_] == ']') {
      return fail_next(std::string(message::kTrailingComma));
    }
    return fail_next(std::string(message::kTrailingCharacters));
  }
  return fail_next(std::string(message::kExpectedListCommaOrEnd));
}

bool Reader::begin_object() {
  if (!at_value()) return false;
  if (text_[pos_] != '{') return fail_next(std::string(message::kExpectedValue));
  ++pos_;
  open_.push_back({true, true});
  return true;
}

Next Reader::next_key(std::string& key) {
  key.clear();
  return next_key_or_skip(&key);
}

// With key == nullptr the key string is checked but not stored (skip_value). first is cleared
// before the key is read. After a comma, '}' reports a trailing comma. colon_pending_ makes the
// next at_value demand ':'.
Next Reader::next_key_or_skip(std::string* key) {
  if (error_) return Next::Failed;
  skip_white_space();
  if (pos_ == text_.size()) {
    fail_next(std::string(message::kEofWhileParsingObject));
    return Next::Failed;
  }
  if (text_[pos_] == '}') return Next::End;
  Open& open = open_.back();
  if (!open.first) {
    if (text_[pos_] != ',') {
      fail_next(std::string(message::kExpectedObjectCommaOrEnd));
      return Next::Failed;
    }
    ++pos_;
    skip_white_space();
  }
  open.first = false;
  // The text ends right after a comma.
  if (pos_ == text_.size()) {
    fail_next(std::string(message::kEofWhileParsingValue));
    return Next::Failed;
  }
  if (text_[pos_] != '"') {
    fail_next(
        std::string(text_[pos_] == '}' ? message::kTrailingComma : message::kKeyMustBeAString));
    return Next::Failed;
  }
  if (!scan_string(key)) return Next::Failed;
  colon_pending_ = true;
  return Next::Item;
}

bool Reader::end_object() {
  if (error_) return false;
  skip_white_space();
  if (pos_ == text_.size()) return fail_next(std::string(message::kEofWhileParsingObject));
  // Unlike end_array, a ',' here is not treated apart, since record reading reaches End before it
  // calls this.
  if (text_[pos_] != '}') return fail_next(std::string(message::kExpectedObjectCommaOrEnd));
  ++pos_;
  open_.pop_back();
  return true;
}

// base is the depth at entry. Each outer pass consumes one scalar whole, or just the opener of a
// container. The inner loop then steps the innermost container: Item goes back to skip the next
// value, and End closes the container and moves up. For [[1],2]: open, open, 1, close, 2, close,
// and the depth is back at base.
bool Reader::skip_value() {
  // A loop over the open containers, not a recursion: the depth of the
  // skipped value costs memory in open_, never stack.
  const std::size_t base = open_.size();
  for (;;) {
    const std::optional<Kind> kind = peek();
    if (!kind) return false;
    bool ok = true;
    switch (*kind) {
      case Kind::Null:
        ok = read_ident("null");
        break;
      case Kind::Bool:
        // The first byte tells which word; read_ident checks the rest.
        ok = read_ident(text_[pos_] == 't' ? "true" : "false");
        break;
      case Kind::Number:
        ok = scan_number(nullptr);
        break;
      case Kind::String:
        ok = scan_string(nullptr);
        break;
      case Kind::Array:
        ok = begin_array();
        break;
      case Kind::Object:
        ok = begin_object();
        break;
    }
    if (!ok) return false;
    // Find the next value to skip, closing the containers that end first.
    for (;;) {
      // Back at the entry depth, the value, scalar or container, is fully consumed.
      if (open_.size() == base) return true;
      const bool object = open_.back().object;
      const Next next = object ? next_key_or_skip(nullptr) : next_element();
      if (next == Next::Failed) return false;
      if (next == Next::Item) break;
      if (!(object ? end_object() : end_array())) return false;
    }
  }
}

bool Reader::finish() {
  if (error_) return false;
  skip_white_space();
  // The error names the first byte after the white space that is not white space.
  if (pos_ != text_.size()) return fail_next(std::string(message::kTrailingCharacters));
  return true;
}

// A scalar is read in full to name it, so the error sits at its end. A syntax or range error in it
// wins, and then the invalid-type message is never built. Arrays and objects are not entered, so
// pos_ stays on '[' or '{' and the column is the one before it.
bool Reader::fail_invalid_type(std::string_view expected) {
  const std::optional<Kind> kind = peek();
  if (!kind) return false;
  std::string met;
  switch (*kind) {
    case Kind::Null:
      if (!read_null()) return false;
      met = unexpected::kNull;
      break;
    case Kind::Bool: {
      bool value = false;
      if (!read_bool(value)) return false;
      met = unexpected::boolean(value);
      break;
    }
    case Kind::Number: {
      Number number;
      if (!read_number(number)) return false;
      met = describe(number);
      break;
    }
    case Kind::String: {
      std::string value;
      if (!read_string(value)) return false;
      met = unexpected::string(value);
      break;
    }
    case Kind::Array:
      met = unexpected::kSequence;
      break;
    case Kind::Object:
      met = unexpected::kMap;
      break;
  }
  return fail(message::invalid_type(met, expected));
}

}  // namespace kavro::json
