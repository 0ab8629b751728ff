// KavroError: the one error type of the reference library. Every operation
// that can fail because of its data, an OSIS string or a query returns its
// value or one of these. Each variant owns one text and has one message
// template; only the message (display form) leaves the library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavro {

class KavroError {
 public:
  enum class Kind : std::uint8_t {
    InvalidPassage,
    UnknownBook,
    UnknownGenre,
    InvalidOsis,
    InvalidData
  };

  static KavroError InvalidPassage(std::string text) {
    return {Kind::InvalidPassage, std::move(text)};
  }
  static KavroError UnknownBook(std::string text) { return {Kind::UnknownBook, std::move(text)}; }
  static KavroError UnknownGenre(std::string text) { return {Kind::UnknownGenre, std::move(text)}; }
  static KavroError InvalidOsis(std::string text) { return {Kind::InvalidOsis, std::move(text)}; }
  static KavroError InvalidData(std::string text) { return {Kind::InvalidData, std::move(text)}; }

  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }

  // The display form: the variant's template with its text in place.
  std::string message() const;
  // The variant's name and its text quoted, e.g. UnknownBook("Jo").
  std::string debug() const;

  friend bool operator==(const KavroError&, const KavroError&) = default;

 private:
  KavroError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

  Kind kind_;
  std::string text_;
};

// Writes text as a double-quoted literal: backslash, double quote, tab, CR,
// LF and NUL escaped; marks, controls, format, private-use, unassigned and
// separator characters (except the ASCII space) as \u{hex}; the rest as is.
std::string quote_debug(std::string_view text);

}  // namespace kavro
