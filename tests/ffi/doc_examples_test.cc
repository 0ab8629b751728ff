// The examples of the host authors' documents, run the way a host runs them:
// through the exported functions, every buffer freed and every handle
// released. Two documents hold examples.
//
// ffi/include/kavro.md, the JSON reference. An example is a ```json block
// right after a marker line that names the call it goes to:
//
//   <!-- example: data -->    with_config, and options_data then options_build
//   <!-- example: merge -->   options_merge_data, then options_build
//   <!-- example: remove -->  options_remove_data, then options_build
//   <!-- example: format -->  format_with_json on a new KavroFormat
//
// A marker may add ", after the example above": the texts of that example
// are given first, in the same order (to the same KavroOptions, or each
// format over the one before), so that an example can show what the calls
// do together. Right after the json block comes a ```text block of what must
// happen, one line each: "error: MESSAGE" (the call fails with exactly this
// error record) or a call line (below, with the arrow " → "), where
// `format "REF" → TEXT` says how the new format writes REF (read with the
// defaults). A ```example block holds examples written as in the header
// ("> " lines, below), a blank line between two examples.
//
// ffi/include/kavro.h, the header. An example line is a comment line whose
// text starts with "> "; consecutive example lines make one example, run on
// one Kavro. Lines that set the Kavro up come before its first call:
//
//   > data JSON, > merge JSON, > remove JSON   the text, to one KavroOptions
//   > format JSON                 format_with_json on a new KavroFormat,
//                                 then options_format
//   > context book "NAME", > context heading "PATTERN"
//
// Without them the Kavro is the one kavro_new makes. A query line, anywhere
// in the example, is the query of the calls after it:
//
//   > query book "Mark", inside "John 3:16", testament 1, new_testament
//
// Every other line is a call with the arrow " -> ".
//
// Call lines, in both documents: VERB "ARGUMENT" [as STYLE | in UNIT] → ANSWER.
//
//   parse "REF" [as name|abbreviation|osis]   the passage's text (style name
//                                             unless given)
//   search "TEXT" [in bytes|chars|utf16]      the passages found, "A | B";
//                                             with a unit, each followed by
//                                             "at START-END, line L, column C"
//   book "NAME"                               find_book, then that book's
//                                             record of books
//   genre "NAME"                              find_genre: "Title: ids"
//   search_with "TEXT" [in UNIT]              as search, with the query
//   contradiction                             the query's contradiction
//   build                                     "built", "error: MESSAGE", or
//                                             "error" (any configuration
//                                             error: an engine's own message)
//
// "nothing" stands for an absent result or no hit, "error: MESSAGE" for an
// error record. An argument may hold \n, \r, \", \\ and \u{HEX}. A line
// that the runner cannot read fails the test, and so do a json block without
// a marker, a marker without its blocks, and a comment line of the header
// that holds " -> " without being an example: no example escapes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>  // std::is_same_v
#include <utility>      // std::pair
#include <vector>

#include "ffi/exports.h"
#include "ffi/last_error.h"
#include "kavro.h"
#include "testing/files.h"
#include "util/unicode.h"
#include "wire/passage.h"
#include "wire/reader.h"

namespace kavro::ffi {
namespace {

using testing::Bytes;
using testing::str;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// ---- Call lines ------------------------------------------------------------

// One call and the answer a document gives for it.
struct Call {
  std::string verb;
  std::optional<std::string> arg;  // unescaped
  std::string modifier;            // "as osis", "in chars", or empty
  std::string answer;
};

// The quoted string at the start of `s`, unescaped; `s` is left after the
// closing quote. Nothing when it does not close or holds an unknown escape.
std::optional<std::string> take_quoted(std::string_view& s) {
  if (!s.starts_with('"')) return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] == '"') {
      s.remove_prefix(i + 1);
      return out;
    }
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i == s.size()) return std::nullopt;
    if (s[i] == 'n' || s[i] == 'r') {
      out += s[i] == 'n' ? '\n' : '\r';
    } else if (s[i] == '"' || s[i] == '\\') {
      out += s[i];
    } else if (s[i] == 'u' && s.substr(i + 1).starts_with('{')) {
      const std::size_t close = s.find('}', i);
      if (close == std::string_view::npos) return std::nullopt;
      const std::string hex(s.substr(i + 2, close - i - 2));
      if (hex.empty() || hex.size() > 6 ||
          hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) {
        return std::nullopt;
      }
      unicode::append_utf8(out, static_cast<char32_t>(std::stoul(hex, nullptr, 16)));
      i = close;
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// The leading run of [a-z_0-9] of `s`, which is left after it.
std::string take_word(std::string_view& s) {
  std::size_t n = 0;
  while (n < s.size() &&
         ((s[n] >= 'a' && s[n] <= 'z') || s[n] == '_' || (s[n] >= '0' && s[n] <= '9')))
    ++n;
  std::string word(s.substr(0, n));
  s.remove_prefix(n);
  return word;
}

// `VERB ["ARG"] [as WORD | in WORD] ARROW ANSWER`; nothing for any other line.
std::optional<Call> read_call(std::string_view line, std::string_view arrow) {
  Call c;
  c.verb = take_word(line);
  if (c.verb.empty()) return std::nullopt;
  if (line.starts_with(" \"")) {
    line.remove_prefix(1);
    c.arg = take_quoted(line);
    if (!c.arg) return std::nullopt;
  }
  if (line.starts_with(" as ") || line.starts_with(" in ")) {
    c.modifier = std::string(line.substr(1, 3));
    line.remove_prefix(4);
    const std::string word = take_word(line);
    if (word.empty()) return std::nullopt;
    c.modifier += word;
  }
  if (!line.starts_with(arrow)) return std::nullopt;
  c.answer = std::string(line.substr(arrow.size()));
  return c;
}

// ---- Handles and fallible calls ---------------------------------------------

struct ReleaseKavro {
  void operator()(KavroHandle* h) const { boltffi_release_class_kavro_ffi_kavro(h); }
};
struct ReleaseFormat {
  void operator()(KavroFormatHandle* h) const { boltffi_release_class_kavro_ffi_kavro_format(h); }
};
struct ReleaseOptions {
  void operator()(KavroOptionsHandle* h) const { boltffi_release_class_kavro_ffi_kavro_options(h); }
};
struct ReleaseQuery {
  void operator()(KavroQueryHandle* h) const { boltffi_release_class_kavro_ffi_kavro_query(h); }
};
using KavroPtr = std::unique_ptr<KavroHandle, ReleaseKavro>;
using FormatPtr = std::unique_ptr<KavroFormatHandle, ReleaseFormat>;
using OptionsPtr = std::unique_ptr<KavroOptionsHandle, ReleaseOptions>;
using QueryPtr = std::unique_ptr<KavroQueryHandle, ReleaseQuery>;

// The bytes of a result buffer, which is freed.
Bytes take(FfiBuf buf) {
  Bytes out(buf.ptr, buf.ptr + buf.len);
  boltffi_free_buf(buf);
  return out;
}

// The message of an error record of the kind expected (0 configuration,
// 1 query). Anything else shows in the message, which the document's line
// then does not match.
std::string record_message(const Bytes& record, std::int32_t expected_kind) {
  Reader r(record);
  const std::int32_t kind = r.i32();
  std::string message = r.string();
  if (kind != expected_kind) message.insert(0, "(kind " + std::to_string(kind) + ") ");
  if (!r.ok() || r.remaining() != 0) message.insert(0, "(a record that does not decode) ");
  return message;
}

// What a fallible call gave: its new handle, or the message of its error
// record (a configuration error, the only kind these calls give).
template <class Ptr>
struct Outcome {
  Ptr made;
  std::optional<std::string> error;
};

template <class Ptr, class Call>
Outcome<Ptr> fallible(Call call) {
  typename Ptr::pointer out = nullptr;
  const Bytes record = take(call(&out));
  Outcome<Ptr> o{Ptr(out), std::nullopt};
  if (!record.empty()) {
    o.error = record_message(record, 0);
    if (out != nullptr) o.error->insert(0, "(*out written) ");
  } else if (out == nullptr) {
    o.error = "argument failure: " + testing::take_message();
  }
  return o;
}

// What a query call gave: the result it wrote to *out, or the message of
// its error record.
struct QueryOutcome {
  Bytes result;
  std::optional<std::string> error;
};

template <class Call>
QueryOutcome query_call(Call call) {
  FfiBuf out{nullptr, 0, 0, 1};
  const Bytes record = take(call(&out));
  if (!record.empty()) return {take(out), record_message(record, 1)};
  if (out.ptr == nullptr) return {{}, "argument failure: " + testing::take_message()};
  return {take(out), std::nullopt};
}

Outcome<KavroPtr> with_config(const std::string& json) {
  const Bytes arg = str(json);
  return fallible<KavroPtr>([&](KavroHandle** out) {
    return boltffi_init_class_kavro_ffi_kavro_with_config(arg.data(), arg.size(), out);
  });
}

// ---- Setting a Kavro up ------------------------------------------------------

// One text and where it goes: "data", "merge", "remove", "context book",
// "context heading" (KavroOptions setters) or "format" (a KavroFormat).
struct Step {
  std::string reader;
  std::string json;
};

using OptionsSetter = KavroOptionsHandle* (*)(const KavroOptionsHandle*, const uint8_t*, size_t);

// The function of `name` in `table`, or null.
template <class Fn>
Fn named(std::string_view name, std::initializer_list<std::pair<std::string_view, Fn>> table) {
  for (const auto& [n, fn] : table) {
    if (n == name) return fn;
  }
  return nullptr;
}

OptionsSetter options_setter(std::string_view reader) {
  return named<OptionsSetter>(
      reader, {{"data", boltffi_method_class_kavro_ffi_kavro_options_data},
               {"merge", boltffi_method_class_kavro_ffi_kavro_options_merge_data},
               {"remove", boltffi_method_class_kavro_ffi_kavro_options_remove_data},
               {"context book", boltffi_method_class_kavro_ffi_kavro_options_context_book},
               {"context heading", boltffi_method_class_kavro_ffi_kavro_options_context_heading}});
}

// Each text laid over the format the one before made, from a new format.
Outcome<FormatPtr> with_json(const std::vector<Step>& steps) {
  Outcome<FormatPtr> o{FormatPtr(boltffi_init_class_kavro_ffi_kavro_format_create()), {}};
  for (const Step& step : steps) {
    if (o.error) break;  // an earlier text already failed
    const Bytes arg = str(step.json);
    o = fallible<FormatPtr>([&](KavroFormatHandle** out) {
      return boltffi_method_class_kavro_ffi_kavro_format_with_json(o.made.get(), arg.data(),
                                                                   arg.size(), out);
    });
  }
  return o;
}

// Every text given to one KavroOptions, in order, then built; no text at
// all is the Kavro of kavro_new.
Outcome<KavroPtr> build(const std::vector<Step>& steps) {
  if (steps.empty()) return {KavroPtr(boltffi_init_class_kavro_ffi_kavro_new()), std::nullopt};
  OptionsPtr options(boltffi_init_class_kavro_ffi_kavro_options_create());
  for (const Step& step : steps) {
    if (step.reader == "format") {
      const Outcome<FormatPtr> format = with_json({step});
      if (format.error) return {nullptr, "format: " + *format.error};
      options.reset(
          boltffi_method_class_kavro_ffi_kavro_options_format(options.get(), format.made.get()));
      continue;
    }
    const Bytes arg = str(step.json);
    options.reset(options_setter(step.reader)(options.get(), arg.data(), arg.size()));
  }
  return fallible<KavroPtr>([&](KavroHandle** out) {
    return boltffi_method_class_kavro_ffi_kavro_options_build(options.get(), out);
  });
}

// ---- Answers, written as the call lines write them ---------------------------

// An option<Passage> result: the passage's bytes after the option flag.
std::optional<Bytes> parsed(const KavroHandle* k, std::string_view reference,
                            std::uint32_t style = 0) {
  const Bytes arg = str(reference);
  Bytes result = take(boltffi_method_class_kavro_ffi_kavro_parse(k, arg.data(), arg.size(), style));
  if (result.empty() || result[0] == 0) return std::nullopt;
  return Bytes(result.begin() + 1, result.end());
}

// The number of `word` in `names`, or nothing.
std::optional<std::uint32_t> index_of(std::string_view word,
                                      std::initializer_list<std::string_view> names) {
  std::uint32_t n = 0;
  for (std::string_view name : names) {
    if (word == name) return n;
    ++n;
  }
  return std::nullopt;
}

std::string parse_answer(const KavroHandle* k, const Call& c) {
  std::uint32_t style = 0;
  if (!c.modifier.empty()) {
    const auto named = c.modifier.starts_with("as ")
                           ? index_of(c.modifier.substr(3), {"name", "abbreviation", "osis"})
                           : std::nullopt;
    if (!named) return "(no book style \"" + c.modifier + "\")";
    style = *named;
  }
  const std::optional<Bytes> passage = parsed(k, *c.arg, style);
  if (!passage) return "nothing";
  Reader r(*passage);
  return read_passage(r).text;
}

// "A | B", or with `positions` "A at 0-9, line 1, column 1 | ...".
std::string matches_answer(const Bytes& result, bool positions) {
  Reader r(result);
  std::string out;
  for (std::uint32_t n = r.u32(); n > 0 && r.ok(); --n) {
    if (!out.empty()) out += " | ";
    out += read_passage(r).text;
    const std::uint32_t start = r.u32(), end = r.u32(), line = r.u32(), column = r.u32();
    if (positions) {
      out.append(" at ").append(std::to_string(start)).append("-").append(std::to_string(end));
      out.append(", line ").append(std::to_string(line));
      out.append(", column ").append(std::to_string(column));
    }
  }
  if (!r.ok() || r.remaining() != 0) return "(a list of matches that does not decode)";
  return out.empty() ? "nothing" : out;
}

// The offset unit of "in UNIT", bytes when none is given; nothing for an
// unknown one.
std::optional<std::uint32_t> unit_of(const Call& c) {
  if (c.modifier.empty()) return 0;
  if (!c.modifier.starts_with("in ")) return std::nullopt;
  return index_of(c.modifier.substr(3), {"bytes", "chars", "utf16"});
}

std::string search_answer(const KavroHandle* k, const KavroQueryHandle* query, const Call& c) {
  const std::optional<std::uint32_t> unit = unit_of(c);
  if (!unit) return "(no offset unit \"" + c.modifier + "\")";
  const Bytes arg = str(*c.arg);
  if (c.verb == "search") {
    const Bytes result =
        take(boltffi_method_class_kavro_ffi_kavro_search(k, arg.data(), arg.size(), *unit));
    return matches_answer(result, !c.modifier.empty());
  }
  const QueryOutcome o = query_call([&](FfiBuf* out) {
    return boltffi_method_class_kavro_ffi_kavro_search_with(k, arg.data(), arg.size(), *unit, query,
                                                            out);
  });
  return o.error ? "error: " + *o.error : matches_answer(o.result, !c.modifier.empty());
}

std::string contradiction_answer(const KavroHandle* k, const KavroQueryHandle* query) {
  const QueryOutcome o = query_call([&](FfiBuf* out) {
    return boltffi_method_class_kavro_ffi_kavro_contradiction(k, query, out);
  });
  if (o.error) return "error: " + *o.error;
  Reader r(o.result);
  return r.u8() == 1 ? r.string() : "nothing";
}

// "43 John, abbreviation Jn, OSIS John, 21 chapters"
std::string book_answer(const KavroHandle* k, std::string_view name) {
  const Bytes arg = str(name);
  const Bytes found =
      take(boltffi_method_class_kavro_ffi_kavro_find_book(k, arg.data(), arg.size()));
  if (found.size() != 2) return "nothing";
  const Bytes books = take(boltffi_method_class_kavro_ffi_kavro_books(k));
  Reader r(books);
  for (std::uint32_t n = r.u32(); n > 0 && r.ok(); --n) {
    const std::uint8_t id = r.u8();
    const std::string book = r.string(), abbreviation = r.string(), osis = r.string();
    const std::uint8_t chapters = r.u8();
    if (id != found[1]) continue;
    return std::to_string(id) + " " + book + ", abbreviation " + abbreviation + ", " +
           (osis.empty() ? "no OSIS code" : "OSIS " + osis) + ", " +
           (chapters == 0   ? "no verse counts"
            : chapters == 1 ? "1 chapter"
                            : std::to_string(chapters) + " chapters");
  }
  return "found, but missing from books";
}

// "Wisdom: 18 20 21"
std::string genre_answer(const KavroHandle* k, std::string_view name) {
  const Bytes arg = str(name);
  const Bytes result =
      take(boltffi_method_class_kavro_ffi_kavro_find_genre(k, arg.data(), arg.size()));
  Reader r(result);
  if (r.u8() != 1) return "nothing";
  std::string out = r.string() + ":";
  // Appended piece by piece: `" " + std::to_string(...)` inserts into a
  // temporary, which GCC 12 at -O3 takes for an overlapping copy
  // (-Wrestrict).
  for (std::uint32_t n = r.u32(); n > 0 && r.ok(); --n)
    out.append(" ").append(std::to_string(r.u8()));
  return out;
}

// The reference read with the default data, written with `format`.
std::string format_answer(const KavroFormatHandle* format, std::string_view reference) {
  const KavroPtr defaults(boltffi_init_class_kavro_ffi_kavro_new());
  const std::optional<Bytes> passage = parsed(defaults.get(), reference);
  if (!passage) return "(the defaults do not read it)";
  const Bytes result = take(boltffi_method_class_kavro_ffi_kavro_format_passage(
      defaults.get(), passage->data(), passage->size(), format));
  Reader r(result);
  return r.u8() == 1 ? r.string() : "nothing";
}

// The answer to a call on what a setup made (a Kavro and a query, or a
// format); a text in parentheses for a call the runner cannot make.
template <class Ptr>
std::string answer(const Outcome<Ptr>& o, const KavroQueryHandle* query, const Call& c) {
  const bool takes_arg = c.verb != "build" && c.verb != "contradiction";
  if (takes_arg != c.arg.has_value()) return "(\"" + c.verb + "\" with the wrong arguments)";
  if (c.verb == "build") {
    if (!o.error) return "built";
    return c.answer == "error" ? "error" : "error: " + *o.error;
  }
  if (o.error) return "error: " + *o.error;
  const bool modified = c.verb == "parse" || c.verb == "search" || c.verb == "search_with";
  if (!modified && !c.modifier.empty()) return "(\"" + c.verb + "\" takes no \"as\" or \"in\")";
  if constexpr (std::is_same_v<Ptr, KavroPtr>) {
    const KavroHandle* k = o.made.get();
    if (c.verb == "parse") return parse_answer(k, c);
    if (c.verb == "search") return search_answer(k, nullptr, c);
    if (c.verb == "book") return book_answer(k, *c.arg);
    if (c.verb == "genre") return genre_answer(k, *c.arg);
    if (query != nullptr) {
      if (c.verb == "search_with") return search_answer(k, query, c);
      if (c.verb == "contradiction") return contradiction_answer(k, query);
    }
  } else {
    if (c.verb == "format") return format_answer(o.made.get(), *c.arg);
  }
  return "(no call \"" + c.verb + "\" here)";
}

// ---- kavro.md ------------------------------------------------------------

struct Example {
  std::string where;        // "kavro.md:LINE (reader)", LINE being the marker's
  std::vector<Step> steps;  // the example's own text last
  std::vector<std::string> results;
};

// One line of a call example ("> " lines, in the header or in an ```example
// block of kavro.md), its "> " taken off.
struct HeaderLine {
  std::string where;  // "FILE:LINE"
  std::string text;
};

struct Markup {
  std::vector<Example> examples;
  std::vector<std::vector<HeaderLine>> call_examples;  // the ```example blocks
  std::vector<std::string> faults;                     // each names its line
};

// The info string of a line that opens a fenced block ("json" for
// "```json"), lower-cased; nothing for any other line.
std::optional<std::string> fence_info(std::string_view line) {
  if (!line.starts_with("```") && !line.starts_with("~~~")) return std::nullopt;
  std::string info;
  for (char c : line.substr(3)) {
    if (c != ' ' && c != '`' && c != '~') info += static_cast<char>(c | 0x20);
  }
  return info;
}

// The lines of a fenced block whose opening fence is lines[at]; `at` is left
// on the closing fence. Nothing when the block never closes.
std::optional<std::vector<std::string>> fenced(const std::vector<std::string>& lines,
                                               std::size_t& at) {
  const std::string close = lines[at].substr(0, 3);
  std::vector<std::string> body;
  while (++at < lines.size()) {
    if (lines[at] == close) return body;
    body.push_back(lines[at]);
  }
  return std::nullopt;
}

Markup read_markup(const std::string& text) {
  const std::vector<std::string> lines = lines_of(text);
  Markup m;
  constexpr std::string_view kMarker = "<!-- example: ";
  constexpr std::string_view kMarkerEnd = " -->";
  constexpr std::string_view kAfter = ", after the example above";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string where = "kavro.md:" + std::to_string(i + 1);
    if (line.starts_with(kMarker)) {
      const std::size_t end = line.rfind(kMarkerEnd);
      if (end == std::string::npos || end < kMarker.size()) {
        m.faults.push_back(where + ": the marker does not end with \" -->\"");
        continue;
      }
      Example e;
      std::string reader = line.substr(kMarker.size(), end - kMarker.size());
      e.where = where + " (" + reader + ")";
      if (reader.size() > kAfter.size() && reader.ends_with(kAfter)) {
        reader.resize(reader.size() - kAfter.size());
        if (m.examples.empty()) {
          m.faults.push_back(where + ": no example above");
          continue;
        }
        e.steps = m.examples.back().steps;
      }
      if (i + 1 == lines.size() || lines[i + 1] != "```json") {
        m.faults.push_back(where + ": a marker must stand right before a ```json block");
        continue;
      }
      ++i;
      const auto json = fenced(lines, i);
      if (!json) {
        m.faults.push_back(where + ": the json block does not close");
        break;
      }
      std::string text;
      for (std::size_t n = 0; n < json->size(); ++n) text += (n ? "\n" : "") + (*json)[n];
      e.steps.push_back({std::move(reader), std::move(text)});
      if (i + 1 == lines.size() || lines[i + 1] != "```text") {
        m.faults.push_back(where + ": the json block must be followed by a ```text block");
        continue;
      }
      ++i;
      const auto results = fenced(lines, i);
      if (!results || results->empty()) {
        m.faults.push_back(where + ": the text block is empty or does not close");
        break;
      }
      e.results = *results;
      m.examples.push_back(std::move(e));
    } else if (const std::optional<std::string> info = fence_info(line)) {
      if (info->starts_with("json")) {
        m.faults.push_back(where + ": a json block without an example marker");
      }
      const std::size_t first = i + 1;
      const auto body = fenced(lines, i);
      if (!body) break;  // skipped whole
      if (*info != "example") continue;
      // Call examples as the header writes them; a blank line ends one.
      bool in_example = false;
      for (std::size_t n = 0; n < body->size(); ++n) {
        const std::string& text = (*body)[n];
        const std::string at = "kavro.md:" + std::to_string(first + n + 1);
        if (text.empty()) {
          in_example = false;
        } else if (!text.starts_with("> ")) {
          m.faults.push_back(at + ": a line of an example block must start with \"> \"");
        } else {
          if (!in_example) m.call_examples.emplace_back();
          m.call_examples.back().push_back({at, text.substr(2)});
          in_example = true;
        }
      }
    }
  }
  return m;
}

// A result line of kavro.md as the call's outcome makes it: the same line
// when the document is right.
template <class Ptr>
std::string actual(const Outcome<Ptr>& o, const std::string& line) {
  if (line.starts_with("error: "))
    return "error: " + o.error.value_or("(none: the call succeeded)");
  constexpr std::string_view kArrow = " → ";
  const std::optional<Call> c = read_call(line, kArrow);
  if (!c || !c->arg) return "(a line of the form: verb \"argument\" → answer)";
  return line.substr(0, line.size() - c->answer.size()) + answer(o, nullptr, *c);
}

template <class Ptr>
void check(const Outcome<Ptr>& o, const Example& e, std::string_view call) {
  bool error_line = false;
  for (const std::string& line : e.results) {
    error_line = error_line || line.starts_with("error: ");
    EXPECT_EQ(actual(o, line), line) << e.where << ", through " << call;
  }
  // A valid example needs a check that would fail were it not applied; a
  // mistake is shown with its message alone.
  EXPECT_TRUE(!error_line || e.results.size() == 1) << e.where << ": an error line stands alone";
}

// Below, with the header's examples.
void run_header_example(const std::vector<HeaderLine>& lines);

TEST(DocExamples, EveryExampleDoesWhatTheDocumentSays) {
  const std::optional<std::string> doc = test_support::read_file(KAVRO_HOST_DOC);
  ASSERT_TRUE(doc.has_value()) << "cannot read " << KAVRO_HOST_DOC;
  const Markup m = read_markup(*doc);
  for (const std::string& fault : m.faults) ADD_FAILURE() << fault;
  EXPECT_FALSE(m.examples.empty()) << "no example found in " << KAVRO_HOST_DOC;

  for (const Example& e : m.examples) {
    bool options = true, formats = true;
    for (const Step& step : e.steps) {
      options = options && options_setter(step.reader) != nullptr;
      formats = formats && step.reader == "format";
    }
    if (options) {
      check(build(e.steps), e, "options_build");
      // The reference data have a second door.
      if (e.steps.size() == 1 && e.steps[0].reader == "data") {
        check(with_config(e.steps[0].json), e, "with_config");
      }
    } else if (formats) {
      check(with_json(e.steps), e, "format_with_json");
    } else {
      ADD_FAILURE() << e.where << ": no such reader, or readers that do not go together";
    }
  }
  for (const std::vector<HeaderLine>& example : m.call_examples) run_header_example(example);
}

// ---- kavro.h -------------------------------------------------------------

// One example line of the header: its number and its text after "> ".
struct HeaderMarkup {
  std::vector<std::vector<HeaderLine>> examples;
  std::vector<std::string> faults;
};

HeaderMarkup read_header_markup(const std::string& header) {
  const std::vector<std::string> lines = lines_of(header);
  HeaderMarkup m;
  bool in_example = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view text = lines[i];
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
    if (text.starts_with("/*"))
      text.remove_prefix(2);
    else if (text.starts_with('*') && !text.starts_with("*/"))
      text.remove_prefix(1);
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
    if (text.ends_with("*/")) text.remove_suffix(2);
    while (text.ends_with(' ')) text.remove_suffix(1);

    const bool example = text.starts_with("> ");
    if (example) {
      if (!in_example) m.examples.emplace_back();
      m.examples.back().push_back(
          {"kavro.h:" + std::to_string(i + 1), std::string(text.substr(2))});
    } else if (text.find(" -> ") != std::string_view::npos) {
      m.faults.push_back("kavro.h:" + std::to_string(i + 1) +
                         ": a call with \" -> \" on a line that does not start with \"> \"");
    }
    in_example = example;
  }
  return m;
}

using QueryText = KavroQueryHandle* (*)(const KavroQueryHandle*, const uint8_t*, size_t);
using QueryNumber = KavroQueryHandle* (*)(const KavroQueryHandle*, uint32_t);
using QueryPlain = KavroQueryHandle* (*)(const KavroQueryHandle*);

QueryText query_text_method(std::string_view name) {
  return named<QueryText>(
      name, {{"genre", boltffi_method_class_kavro_ffi_kavro_query_genre},
             {"exclude_genre", boltffi_method_class_kavro_ffi_kavro_query_exclude_genre},
             {"book", boltffi_method_class_kavro_ffi_kavro_query_book},
             {"exclude_book", boltffi_method_class_kavro_ffi_kavro_query_exclude_book},
             {"inside", boltffi_method_class_kavro_ffi_kavro_query_inside},
             {"any_overlap", boltffi_method_class_kavro_ffi_kavro_query_any_overlap},
             {"explicit_overlap", boltffi_method_class_kavro_ffi_kavro_query_explicit_overlap},
             {"exact_overlap", boltffi_method_class_kavro_ffi_kavro_query_exact_overlap},
             {"exclude_overlap", boltffi_method_class_kavro_ffi_kavro_query_exclude_overlap}});
}

QueryNumber query_number_method(std::string_view name) {
  return named<QueryNumber>(
      name, {{"testament", boltffi_method_class_kavro_ffi_kavro_query_testament},
             {"exclude_testament", boltffi_method_class_kavro_ffi_kavro_query_exclude_testament}});
}

QueryPlain query_plain_method(std::string_view name) {
  return named<QueryPlain>(
      name, {{"old_testament", boltffi_method_class_kavro_ffi_kavro_query_old_testament},
             {"new_testament", boltffi_method_class_kavro_ffi_kavro_query_new_testament}});
}

// A query from "ENTRY, ENTRY, ...", each entry a method's name and its
// argument (a quoted string, a number, or none); null when an entry does
// not read.
QueryPtr read_query(std::string_view entries) {
  QueryPtr q(boltffi_init_class_kavro_ffi_kavro_query_create());
  while (true) {
    const std::string name = take_word(entries);
    KavroQueryHandle* next = nullptr;
    if (entries.starts_with(" \"")) {
      entries.remove_prefix(1);
      const std::optional<std::string> arg = take_quoted(entries);
      const QueryText method = query_text_method(name);
      if (!arg || !method) return nullptr;
      const Bytes bytes = str(*arg);
      next = method(q.get(), bytes.data(), bytes.size());
    } else if (entries.starts_with(' ')) {
      entries.remove_prefix(1);
      const std::string number = take_word(entries);
      const QueryNumber method = query_number_method(name);
      if (!method || number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return nullptr;
      next = method(q.get(), static_cast<std::uint32_t>(std::stoul(number)));
    } else {
      const QueryPlain method = query_plain_method(name);
      if (!method) return nullptr;
      next = method(q.get());
    }
    q.reset(next);
    if (entries.empty()) return q;
    if (!entries.starts_with(", ")) return nullptr;
    entries.remove_prefix(2);
  }
}

// Runs one example of the header; each line that fails names its number.
void run_header_example(const std::vector<HeaderLine>& lines) {
  std::vector<Step> steps;
  std::optional<Outcome<KavroPtr>> kavro;  // built at the first call
  QueryPtr query;                          // null before a query line
  for (const HeaderLine& line : lines) {
    const std::string& where = line.where;
    std::string_view rest = line.text;
    const std::string word = take_word(rest);
    if (word == "data" || word == "merge" || word == "remove" || word == "format" ||
        word == "context") {
      std::string reader = word;
      if (word == "context") {
        rest.remove_prefix(std::min<std::size_t>(1, rest.size()));
        reader += " " + take_word(rest);
      }
      std::optional<std::string> text;
      if (rest.starts_with(' ')) {
        rest.remove_prefix(1);
        text = word == "context" ? take_quoted(rest) : std::string(rest);
      }
      if (kavro || !text || (word == "context" && !rest.empty()) ||
          (word != "format" && options_setter(reader) == nullptr)) {
        ADD_FAILURE() << where << ": cannot read this setup line (a setup line comes before "
                      << "the first call): " << line.text;
        continue;
      }
      steps.push_back({std::move(reader), std::move(*text)});
    } else if (word == "query") {
      query = rest.starts_with(' ') ? read_query(rest.substr(1)) : nullptr;
      if (!query) ADD_FAILURE() << where << ": cannot read this query: " << line.text;
    } else if (const std::optional<Call> c = read_call(line.text, " -> ")) {
      if (!kavro) kavro = build(steps);
      EXPECT_EQ(c->answer, answer(*kavro, query.get(), *c)) << where << ": " << line.text;
    } else {
      ADD_FAILURE() << where << ": neither a setup line nor a call: " << line.text;
    }
  }
}

TEST(DocExamples, EveryHeaderExampleDoesWhatItSays) {
  const std::optional<std::string> header = test_support::read_file(KAVRO_HOST_HEADER);
  ASSERT_TRUE(header.has_value()) << "cannot read " << KAVRO_HOST_HEADER;
  const HeaderMarkup m = read_header_markup(*header);
  for (const std::string& fault : m.faults) ADD_FAILURE() << fault;
  EXPECT_FALSE(m.examples.empty()) << "no example found in " << KAVRO_HOST_HEADER;
  for (const std::vector<HeaderLine>& example : m.examples) run_header_example(example);
}

}  // namespace
}  // namespace kavro::ffi
