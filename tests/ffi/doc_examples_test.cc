// The JSON examples of the host authors' reference, ffi/include/kavro.md,
// run the way a host runs them: through the exported functions, every
// buffer freed and every handle released. In the document an example is a
// ```json block right after a marker line that names the call it goes to:
//
//   <!-- example: data -->    with_config, and options_data then options_build
//   <!-- example: merge -->   options_merge_data, then options_build
//   <!-- example: remove -->  options_remove_data, then options_build
//   <!-- example: format -->  format_with_json on a new KavroFormat
//
// A marker may add ", after the example above": the texts of that example
// are given first, in the same order (to the same KavroOptions, or each
// format over the one before), so that an example can show what the calls
// do together.
//
// Right after the json block comes a ```text block of what must happen, one
// line each:
//
//   error: MESSAGE             the call fails with exactly this error record
//   parse "REF" → TEXT         the built Kavro parses REF (book style name)
//   search "TEXT" → A | B      it finds these passages in TEXT, in order
//   book "NAME" → ...          find_book, then that book's record of books
//   genre "NAME" → Title: ids  find_genre
//   format "REF" → TEXT        the new format writes REF (read with the defaults)
//
// "nothing" stands for an absent result or no hit. A json block without a
// marker, a marker without its blocks, or a result line the runner cannot
// read fails the test: no example of the document escapes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>  // std::is_same_v
#include <vector>

#include "ffi/exports.h"
#include "ffi/last_error.h"
#include "kavro.h"
#include "testing/files.h"
#include "wire/passage.h"
#include "wire/reader.h"

namespace kavro::ffi {
namespace {

using testing::Bytes;
using testing::str;

// ---- The markup ----------------------------------------------------------

// One text and the reader it goes to.
struct Step {
  std::string reader;
  std::string json;
};

struct Example {
  std::string where;        // "kavro.md:LINE (reader)", LINE being the marker's
  std::vector<Step> steps;  // the example's own text last
  std::vector<std::string> results;
};

struct Markup {
  std::vector<Example> examples;
  std::vector<std::string> faults;  // each names its line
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
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);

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
      if (!fenced(lines, i)) break;  // skipped whole
    }
  }
  return m;
}

// ---- Calls ---------------------------------------------------------------

struct ReleaseKavro {
  void operator()(KavroHandle* h) const { boltffi_release_class_kavro_ffi_kavro(h); }
};
struct ReleaseFormat {
  void operator()(KavroFormatHandle* h) const { boltffi_release_class_kavro_ffi_kavro_format(h); }
};
struct ReleaseOptions {
  void operator()(KavroOptionsHandle* h) const { boltffi_release_class_kavro_ffi_kavro_options(h); }
};
using KavroPtr = std::unique_ptr<KavroHandle, ReleaseKavro>;
using FormatPtr = std::unique_ptr<KavroFormatHandle, ReleaseFormat>;
using OptionsPtr = std::unique_ptr<KavroOptionsHandle, ReleaseOptions>;

// The bytes of a result buffer, which is freed.
Bytes take(FfiBuf buf) {
  Bytes out(buf.ptr, buf.ptr + buf.len);
  boltffi_free_buf(buf);
  return out;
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
    // Anything but a configuration error record leaving *out alone shows in
    // the message, which the document's line then does not match.
    Reader r(record);
    const std::int32_t kind = r.i32();
    o.error = r.string();
    if (kind != 0) o.error = "(kind " + std::to_string(kind) + ") " + *o.error;
    if (!r.ok() || r.remaining() != 0) o.error = "(a record that does not decode) " + *o.error;
    if (out != nullptr) o.error = "(*out written) " + *o.error;
  } else if (out == nullptr) {
    o.error = "argument failure: " + testing::take_message();
  }
  return o;
}

Outcome<KavroPtr> with_config(const std::string& json) {
  const Bytes arg = str(json);
  return fallible<KavroPtr>([&](KavroHandle** out) {
    return boltffi_init_class_kavro_ffi_kavro_with_config(arg.data(), arg.size(), out);
  });
}

using OptionsSetter = KavroOptionsHandle* (*)(const KavroOptionsHandle*, const uint8_t*, size_t);

OptionsSetter options_setter(std::string_view reader) {
  if (reader == "data") return boltffi_method_class_kavro_ffi_kavro_options_data;
  if (reader == "merge") return boltffi_method_class_kavro_ffi_kavro_options_merge_data;
  if (reader == "remove") return boltffi_method_class_kavro_ffi_kavro_options_remove_data;
  return nullptr;
}

// Every text given to one KavroOptions, in order, then built.
Outcome<KavroPtr> build(const std::vector<Step>& steps) {
  OptionsPtr options(boltffi_init_class_kavro_ffi_kavro_options_create());
  for (const Step& step : steps) {
    const Bytes arg = str(step.json);
    options.reset(options_setter(step.reader)(options.get(), arg.data(), arg.size()));
  }
  return fallible<KavroPtr>([&](KavroHandle** out) {
    return boltffi_method_class_kavro_ffi_kavro_options_build(options.get(), out);
  });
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

// ---- Answers, written as the result lines write them ----------------------

// An option<Passage> result: the passage's bytes after the option flag.
std::optional<Bytes> parsed(const KavroHandle* k, std::string_view reference) {
  const Bytes arg = str(reference);
  Bytes result = take(boltffi_method_class_kavro_ffi_kavro_parse(k, arg.data(), arg.size(), 0));
  if (result.empty() || result[0] == 0) return std::nullopt;
  return Bytes(result.begin() + 1, result.end());
}

std::string parse_answer(const KavroHandle* k, std::string_view reference) {
  const std::optional<Bytes> passage = parsed(k, reference);
  if (!passage) return "nothing";
  Reader r(*passage);
  return read_passage(r).text;
}

std::string search_answer(const KavroHandle* k, std::string_view text) {
  const Bytes arg = str(text);
  const Bytes result =
      take(boltffi_method_class_kavro_ffi_kavro_search(k, arg.data(), arg.size(), 0));
  Reader r(result);
  std::string out;
  for (std::uint32_t n = r.u32(); n > 0 && r.ok(); --n) {
    out += (out.empty() ? "" : " | ") + read_passage(r).text;
    r.u32(), r.u32(), r.u32(), r.u32();  // start, end, line, column
  }
  return out.empty() ? "nothing" : out;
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

// ---- The runner ----------------------------------------------------------

// A result line as the call's outcome makes it: the same line when the
// document is right.
template <class Ptr>
std::string actual(const Outcome<Ptr>& o, const std::string& line) {
  if (line.starts_with("error: "))
    return "error: " + o.error.value_or("(none: the call succeeded)");
  constexpr std::string_view kArrow = "\" → ";
  const std::size_t open = line.find(" \"");
  const std::size_t close = line.find(kArrow);
  if (open == std::string::npos || close == std::string::npos || close < open + 2) {
    return "(a line of the form: verb \"argument\" → answer)";
  }
  if (o.error) return "error: " + *o.error;
  const std::string verb = line.substr(0, open);
  const std::string arg = line.substr(open + 2, close - open - 2);
  std::string answer;
  if constexpr (std::is_same_v<Ptr, KavroPtr>) {
    if (verb == "parse") answer = parse_answer(o.made.get(), arg);
    if (verb == "search") answer = search_answer(o.made.get(), arg);
    if (verb == "book") answer = book_answer(o.made.get(), arg);
    if (verb == "genre") answer = genre_answer(o.made.get(), arg);
  } else {
    if (verb == "format") answer = format_answer(o.made.get(), arg);
  }
  if (answer.empty()) return "(no check \"" + verb + "\" after this reader)";
  return line.substr(0, close) + std::string(kArrow) + answer;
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
}

}  // namespace
}  // namespace kavro::ffi
