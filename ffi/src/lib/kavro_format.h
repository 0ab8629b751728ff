// KavroFormat: how passages are written, as the host composes it. An
// immutable value: every setter returns a changed copy and leaves the
// receiver as it was; with_json changes several options at once from a JSON
// object laid over the receiver's options.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "result.h"
#include "segments/formatter.h"
#include "wire/error_record.h"

namespace kavro::ffi {

class KavroFormat {
 public:
  static KavroFormat create() { return KavroFormat(FormatOptions::defaults()); }
  explicit KavroFormat(FormatOptions options) : options_(std::move(options)) {}

  KavroFormat book(BookStyle style) const;
  KavroFormat book_separator(std::string separator) const;
  KavroFormat chapter_verse(std::string separator) const;
  KavroFormat range(std::string separator) const;
  KavroFormat verse_separator(std::string separator) const;
  KavroFormat chapter_separator(std::string separator) const;
  KavroFormat omit_first_verse_of_chapter_range(bool enabled) const;
  KavroFormat join_adjacent(bool enabled) const;
  KavroFormat chapter_in_single_chapter_books(bool enabled) const;

  // The receiver's options with every top-level key of the JSON object
  // `json` put in place of (or beside) the key of the same name, read back
  // as options. Keys the object does not name keep the receiver's values.
  // Malformed JSON, a value other than an object, an unknown key or a value
  // of the wrong type is a Config error with the JSON reader's message.
  Result<KavroFormat, KavroError> with_json(std::string_view json) const;

  const FormatOptions& options() const { return options_; }

  friend bool operator==(const KavroFormat&, const KavroFormat&) = default;

 private:
  FormatOptions options_;
};

}  // namespace kavro::ffi
