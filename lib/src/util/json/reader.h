// Reader: the library's JSON pull reader, the only JSON parser it has. The
// caller walks one text value by value (peek, read a scalar, open an array
// or an object and step through it) and decides what each value means;
// record.h builds the record rules on top, value.h reads whole values.
//
// The text must hold exactly one value, with only JSON white space (space,
// tab, line feed, carriage return) around it (finish() checks the end), and
// it is read strictly by RFC 8259: no byte order mark, no raw control
// character and no invalid UTF-8 in strings, no lone surrogate escape, no
// leading zero. Number literals are converted as number.h says.
//
// Error contract: every method returns whether reading may go on. The first
// failure is kept in error() and every later call fails at once, so a caller
// only passes `false` up. A position is the line, counted from 1, and the
// column in bytes from the start of that line: for a syntax error the column
// of the offending byte (or the end of the text), for a value of the wrong
// type the end of a scalar that was read to name it, or the column before
// an array or object that was not entered.
//
// skip_value() never recurses, so any depth of nesting can be skipped; its
// memory is one byte per open array or object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/json/json_error.h"
#include "util/json/number.h"

namespace kavro::json {

// The kind of the value that starts at the reader's position.
enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

// What stepping through an array or an object found.
enum class Next : std::uint8_t { Item, End, Failed };

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  bool ok() const { return !error_.has_value(); }
  // The failure; only after a method returned false.
  const JsonError& error() const { return *error_; }

  // Skips white space (and the colon after a key just read) and tells the
  // kind of the value there. Fails at the end of the text or at a byte that
  // starts no value.
  std::optional<Kind> peek();

  // Each reads a value of its kind; a value of another kind is a syntax
  // error, so callers peek first.
  bool read_null();
  bool read_bool(bool& out);
  bool read_number(Number& out);
  bool read_string(std::string& out);
  // Reads and discards one value of any kind and depth; it must still be
  // well-formed.
  bool skip_value();

  // Arrays: begin_array() enters at '['; next_element() before each element
  // says whether one follows (Item: read it next) or the array ends (End:
  // call end_array(), which leaves at ']').
  bool begin_array();
  Next next_element();
  bool end_array();

  // Objects: begin_object() enters at '{'; next_key() reads the next key
  // (Item: then read or skip its value) or finds the end (End: call
  // end_object(), which leaves at '}').
  bool begin_object();
  Next next_key(std::string& key);
  bool end_object();

  // After the value: only white space may follow.
  bool finish();

  // Fails with "invalid type: {the value here}, expected {expected}". A
  // scalar is read to be named; an array or object is named unread.
  bool fail_invalid_type(std::string_view expected);
  // Fails with `message` at the current position.
  bool fail(std::string message);
  // Fails with `message` at the next byte (at the end of the text if none).
  bool fail_next(std::string message);
  // Fails with a record-level message (duplicate or missing field, wrong
  // length) met inside the current array or object: the position is taken
  // after white space and the container's closing bracket when it follows.
  bool fail_closing(std::string message);

 private:
  // One open array or object.
  struct Open {
    bool object;
    bool first;  // no element or key read yet
  };

  void skip_white_space();
  bool at_value();  // white space and a pending colon skipped, a byte follows
  bool fail_at(std::size_t index, std::string_view message);
  bool read_ident(std::string_view ident);
  bool scan_number(Number* out);
  bool scan_string(std::string* out);
  bool scan_escape(std::string* out);
  bool scan_hex4(std::uint32_t& out);
  Next next_key_or_skip(std::string* key);

  std::string_view text_;
  std::size_t pos_ = 0;
  bool colon_pending_ = false;  // a key was read; ':' precedes its value
  std::vector<Open> open_;
  std::optional<JsonError> error_;
};

}  // namespace kavro::json
