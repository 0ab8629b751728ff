// Message and debug forms of KavroError, and the quoting they share.
#include "error.h"

#include <cstdio>

#include "util/unicode.h"

namespace kavro {

// The text is walked by code point, so escapes apply to characters rather than to bytes; the extra
// two reserved bytes are for the quotes.
std::string quote_debug(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unicode::Decoded d = unicode::decode(text, pos);
    switch (d.cp) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case 0:
        out += "\\0";
        break;
      default:
        if (unicode::needs_debug_escape(d.cp)) {
          char buf[16];
          std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(d.cp));
          out += buf;
        } else if (!d.valid) {
          // Only a C++ caller can hand in ill-formed text; the message stays
          // valid UTF-8 all the same.
          out += "\xEF\xBF\xBD";
        } else {
          // A valid character is copied as its original bytes.
          out.append(text.substr(pos, d.len));
        }
    }
    pos += d.len;
  }
  out.push_back('"');
  return out;
}

// Every kind quotes its text except InvalidData, whose text follows the colon as it is; the return
// after the switch covers a kind value outside the enumerators.
std::string KavroError::message() const {
  switch (kind_) {
    case Kind::InvalidPassage:
      return "could not parse the passage " + quote_debug(text_);
    case Kind::UnknownBook:
      return "unknown book " + quote_debug(text_);
    case Kind::UnknownGenre:
      return "unknown genre " + quote_debug(text_);
    case Kind::InvalidOsis:
      return "invalid OSIS reference " + quote_debug(text_);
    case Kind::InvalidData:
      return "invalid book data: " + text_;
  }
  return text_;
}

std::string KavroError::debug() const {
  // Any kind not named in the switch keeps the name InvalidData. Unlike message(), the text is
  // quoted for every kind, e.g. InvalidData("x").
  const char* name = "InvalidData";
  switch (kind_) {
    case Kind::InvalidPassage:
      name = "InvalidPassage";
      break;
    case Kind::UnknownBook:
      name = "UnknownBook";
      break;
    case Kind::UnknownGenre:
      name = "UnknownGenre";
      break;
    case Kind::InvalidOsis:
      name = "InvalidOsis";
      break;
    case Kind::InvalidData:
      break;
  }
  return std::string(name) + "(" + quote_debug(text_) + ")";
}

}  // namespace kavro
