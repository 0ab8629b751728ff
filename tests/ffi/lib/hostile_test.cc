// Hostile input through the exported functions: broken wire arguments,
// enumerations out of range, JSON built to exhaust a reader, heading patterns
// built to backtrack, texts of 64 MB made of one pathological run, and a
// text past 2 GiB. Every call must come back with its failure result and
// message, or with a result, in bounded time and memory; the sanitizer build
// checks that nothing is read out of bounds or leaked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ffi/exports.h"
#include "ffi/last_error.h"
#include "ffi/wire/wire_bytes.h"
#include "kavro.h"
#include "testing/cpu_time.h"
#include "testing/mapped_text.h"
#include "testing/name_tables.h"
#include "testing/patch_texts.h"
#include "testing/runs.h"
#include "util/unicode.h"
#include "wire/passage.h"
#include "wire/reader.h"

namespace kavro::ffi {
namespace {

using test_support::all_names_in_one_record;
using test_support::costs_at_most;
using test_support::json_list;
using test_support::json_object;
using test_support::numbered;
using test_support::one_name_per_record;
using test_support::run_of;
using test_support::takes_linear_time;
using testing::Bytes;
using testing::empty;
using testing::str;
using testing::take_message;
using testing::wire;

// Timing and the 64 MB texts mean something only in an optimised build
// without sanitizers; elsewhere those checks skip themselves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(NDEBUG)
constexpr bool kMeasured = false;
#else
constexpr bool kMeasured = true;
#endif

const std::uint8_t* bytes(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

std::string wire_string(std::string_view text) {
  const Bytes b = str(text);
  return std::string(b.begin(), b.end());
}

// The text of a buffer result (an error record, or a list); the buffer is
// freed.
std::string take(FfiBuf buf) {
  std::string out(reinterpret_cast<const char*>(buf.ptr), buf.len);
  boltffi_free_buf(buf);
  return out;
}

// An error record of the fallible protocol: tag 0 (configuration), then the
// message as a wire string.
std::string config_error(std::string_view message) {
  return std::string(4, '\0') + wire_string(message);
}

// The 32-bit count at the start of an encoded list.
std::uint32_t list_count(const std::string& encoded) {
  if (encoded.size() < 4) return UINT32_MAX;
  std::uint32_t n = 0;
  for (int i = 3; i >= 0; --i) n = n << 8 | static_cast<std::uint8_t>(encoded[i]);
  return n;
}

class Hostile : public ::testing::Test {
 protected:
  void SetUp() override {
    kavro_ = boltffi_init_class_kavro_ffi_kavro_new();
    format_ = boltffi_init_class_kavro_ffi_kavro_format_create();
    query_ = boltffi_init_class_kavro_ffi_kavro_query_create();
    options_ = boltffi_init_class_kavro_ffi_kavro_options_create();
    ASSERT_NE(kavro_, nullptr);
    ASSERT_NE(format_, nullptr);
    ASSERT_NE(query_, nullptr);
    ASSERT_NE(options_, nullptr);
    boltffi_clear_last_error();
  }
  void TearDown() override {
    boltffi_release_class_kavro_ffi_kavro(kavro_);
    boltffi_release_class_kavro_ffi_kavro_format(format_);
    boltffi_release_class_kavro_ffi_kavro_query(query_);
    boltffi_release_class_kavro_ffi_kavro_options(options_);
  }

  // Builds a Kavro from options changed by `change` (which returns a new
  // options handle); the build's result, and the Kavro in *out.
  std::string build(const std::function<KavroOptionsHandle*(const KavroOptionsHandle*)>& change,
                    KavroHandle** out) {
    KavroOptionsHandle* changed = change(options_);
    EXPECT_NE(changed, nullptr);
    std::string result = take(boltffi_method_class_kavro_ffi_kavro_options_build(changed, out));
    boltffi_release_class_kavro_ffi_kavro_options(changed);
    return result;
  }

  // Builds a Kavro with a heading pattern, from options changed first by
  // `change` when given; the build's result, and the Kavro in *out.
  std::string build_heading(
      std::string_view heading, KavroHandle** out,
      const std::function<KavroOptionsHandle*(const KavroOptionsHandle*)>& change = nullptr) {
    const std::string pattern = wire_string(heading);
    return build(
        [&](const KavroOptionsHandle* o) {
          KavroOptionsHandle* changed = change ? change(o) : nullptr;
          KavroOptionsHandle* headed = boltffi_method_class_kavro_ffi_kavro_options_context_heading(
              changed ? changed : o, bytes(pattern), pattern.size());
          boltffi_release_class_kavro_ffi_kavro_options(changed);
          return headed;
        },
        out);
  }

  KavroHandle* kavro_ = nullptr;
  KavroFormatHandle* format_ = nullptr;
  KavroQueryHandle* query_ = nullptr;
  KavroOptionsHandle* options_ = nullptr;
};

TEST_F(Hostile, BrokenArgumentsFailWithTheirMessage) {
  const Bytes text = str("John 3:16");
  // A passage record claiming 2^32 - 1 segments, with none behind the count.
  const Bytes all_segments = wire({43, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
  const Bytes one_segment = wire({43, 0, 0, 0, 0, 0,  0, 0, 0, 1, 0, 0, 0,  //
                                  0,  0, 0, 0, 3, 16, 0, 0, 0, 0, 0});
  const Bytes overlong = wire({2, 0, 0, 0, 0xC0, 0x80});
  const Bytes surrogate = wire({3, 0, 0, 0, 0xED, 0xA0, 0x80});
  const Bytes cut_emoji = wire({3, 0, 0, 0, 0xF0, 0x9F, 0x98});
  const Bytes lone_continuation = wire({5, 0, 0, 0, "John", 0x80});
  const Bytes above_unicode = wire({4, 0, 0, 0, 0xF4, 0x90, 0x80, 0x80});
  KavroHandle* no_kavro = nullptr;
  FfiBuf no_buf{};
  const struct {
    std::function<bool()> call;  // true when the call gave its failure result
    std::string message;
  } rows[] = {
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_verses(kavro_, all_segments.data(),
                                                                  all_segments.size()));
       },
       "passage: wire decode failed: BufferTooSmall (buf_len=13)"},
      {[&] {
         return !boltffi_method_class_kavro_ffi_kavro_contains(
             kavro_, one_segment.data(), one_segment.size(), all_segments.data(),
             all_segments.size());
       },
       "inner: wire decode failed: BufferTooSmall (buf_len=13)"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_format_passage(
             kavro_, all_segments.data(), all_segments.size(), format_));
       },
       "passage: wire decode failed: BufferTooSmall (buf_len=13)"},
      // A length that stops inside the wire string.
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_parse(kavro_, text.data(), 12, 0));
       },
       "reference: wire decode failed: BufferTooSmall (buf_len=12)"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_search(kavro_, text.data(), 3, 0));
       },
       "text: wire decode failed: BufferTooSmall (buf_len=3)"},
      // Ill-formed UTF-8 of every kind.
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_search(kavro_, overlong.data(),
                                                                  overlong.size(), 0));
       },
       "text: invalid UTF-8 (buf_len=6)"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_complete(kavro_, surrogate.data(),
                                                                    surrogate.size(), 0, 0, 0, 0));
       },
       "text: invalid UTF-8 (buf_len=7)"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_find_book(kavro_, cut_emoji.data(),
                                                                     cut_emoji.size()));
       },
       "name: invalid UTF-8 (buf_len=7)"},
      {[&] {
         return !boltffi_method_class_kavro_ffi_kavro_options_context_heading(
             options_, lone_continuation.data(), lone_continuation.size());
       },
       "pattern: invalid UTF-8 (buf_len=9)"},
      {[&] {
         return !boltffi_method_class_kavro_ffi_kavro_options_merge_data(
             options_, above_unicode.data(), above_unicode.size());
       },
       "json: invalid UTF-8 (buf_len=8)"},
      {[&] {
         return empty(boltffi_init_class_kavro_ffi_kavro_with_config(overlong.data(),
                                                                     overlong.size(), &no_kavro));
       },
       "config_json: invalid UTF-8 (buf_len=6)"},
      // Enumerations at the top of their 32-bit range.
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_search(kavro_, text.data(), text.size(),
                                                                  UINT32_MAX));
       },
       "invalid enum discriminant for OffsetUnit"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_complete(
             kavro_, text.data(), text.size(), UINT32_MAX, 0, UINT32_MAX, UINT32_MAX));
       },
       "invalid enum discriminant for BookStyle"},
      {[&] { return !boltffi_method_class_kavro_ffi_kavro_format_book(format_, UINT32_MAX); },
       "invalid enum discriminant for BookStyle"},
      {[&] { return !boltffi_method_class_kavro_ffi_kavro_query_testament(query_, 2); },
       "invalid enum discriminant for Testament"},
      {[&] {
         return !boltffi_method_class_kavro_ffi_kavro_query_exclude_testament(query_, UINT32_MAX);
       },
       "invalid enum discriminant for Testament"},
      // Second handles.
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_complete_with(
             kavro_, text.data(), text.size(), 0, 0, nullptr, 0));
       },
       "format: null class handle"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_search_with(
                    kavro_, text.data(), text.size(), 0, nullptr, &no_buf)) &&
                no_buf.ptr == nullptr;
       },
       "query: null class handle"},
      {[&] { return !boltffi_method_class_kavro_ffi_kavro_options_format(options_, nullptr); },
       "format: null class handle"},
  };
  for (const auto& row : rows) {
    EXPECT_TRUE(row.call()) << row.message;
    EXPECT_EQ(take_message(), row.message);
  }
  EXPECT_EQ(no_kavro, nullptr);
}

TEST_F(Hostile, ExtraBytesAfterAWireStringAreIgnored) {
  Bytes text = str("John 3:16");
  const std::string plain =
      take(boltffi_method_class_kavro_ffi_kavro_search(kavro_, text.data(), text.size(), 0));
  text.resize(text.size() + 1000, 0xFF);  // not UTF-8, and not part of the string
  EXPECT_EQ(take(boltffi_method_class_kavro_ffi_kavro_search(kavro_, text.data(), text.size(), 0)),
            plain);
  EXPECT_EQ(list_count(plain), 1u);
}

// JSON made to exhaust the reader: 100,000 levels of nesting, numbers of
// 10,000 digits. Skipped values cost no recursion; materialised ones stop at
// the nesting limit; numbers beyond every range fail cleanly.
TEST_F(Hostile, JsonBuiltToExhaustTheReader) {
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  const std::string digits(10'000, '7');
  enum Entry { Config, Merge, Remove, Format };
  const struct {
    Entry entry;
    std::string json;
    std::string error;  // the error record's message; empty for success
  } rows[] = {
      {Config, deep, "invalid type: sequence, expected u8 at line 1 column 3"},
      {Merge, deep, "invalid type: sequence, expected u8 at line 1 column 3"},
      {Remove, deep, "invalid type: sequence, expected u8 at line 1 column 3"},
      {Format, deep, "invalid type: sequence, expected a map at line 1 column 0"},
      {Config, "{\"unknown\":" + deep + "}", ""},
      {Merge, "{\"unknown\":" + deep + "}", ""},
      {Format, "{\"unknown\":" + deep + "}", "recursion limit exceeded at line 1 column 139"},
      {Config, digits, "number out of range at line 1 column 10000"},
      {Remove, digits, "number out of range at line 1 column 10000"},
      {Format, digits, "number out of range at line 1 column 10000"},
      {Config, "{\"books\":" + digits + "}", "number out of range at line 1 column 10009"},
      {Merge, "{\"x\":-" + digits + "}", ""},  // skipped, not converted
      {Format, "{\"range\":1e" + digits + "}", "number out of range at line 1 column 10011"},
      {Format, "{\"range\":0." + digits + "}",
       "invalid type: floating point `0.7777777777777778`, expected a string"},
  };
  for (const auto& row : rows) {
    const std::string json = wire_string(row.json);
    std::string result;
    if (row.entry == Config) {
      KavroHandle* built = nullptr;
      result =
          take(boltffi_init_class_kavro_ffi_kavro_with_config(bytes(json), json.size(), &built));
      EXPECT_EQ(built == nullptr, !row.error.empty());
      boltffi_release_class_kavro_ffi_kavro(built);
    } else if (row.entry == Format) {
      KavroFormatHandle* made = nullptr;
      result = take(boltffi_method_class_kavro_ffi_kavro_format_with_json(format_, bytes(json),
                                                                          json.size(), &made));
      EXPECT_EQ(made == nullptr, !row.error.empty());
      boltffi_release_class_kavro_ffi_kavro_format(made);
    } else {
      KavroHandle* built = nullptr;
      result = build(
          [&](const KavroOptionsHandle* o) {
            return row.entry == Merge ? boltffi_method_class_kavro_ffi_kavro_options_merge_data(
                                            o, bytes(json), json.size())
                                      : boltffi_method_class_kavro_ffi_kavro_options_remove_data(
                                            o, bytes(json), json.size());
          },
          &built);
      EXPECT_EQ(built == nullptr, !row.error.empty());
      boltffi_release_class_kavro_ffi_kavro(built);
    }
    EXPECT_EQ(result, row.error.empty() ? "" : config_error(row.error))
        << row.entry << " " << row.json.substr(0, 20);
  }
}

// Heading patterns built to backtrack exponentially: RE2 runs them without
// backtracking, those with \b too, over these texts whose word characters
// are all ASCII. (Where PCRE2 runs such a pattern, it spends the scan's
// step budget and the search fails: HeadingLimitsLoseNoHeadingInSilence.)
TEST_F(Hostile, BacktrackingHeadingPatternsFinishQuickly) {
  const auto with_heading = [&](std::string_view heading) {
    KavroHandle* built = nullptr;
    EXPECT_EQ(build_heading(heading, &built), "") << heading;
    return built;
  };
  KavroHandle* plain = with_heading("^# {book}");
  ASSERT_NE(plain, nullptr);
  const struct {
    std::string pattern;
    std::string unit;  // repeated to one megabyte
  } rows[] = {
      {"(a+)+${book}", "a"},
      {"{book}(a+)+$", "a"},
      {"{book} (a+)+$", "John " + std::string(4096, 'a') + "!\n"},
      {"(?:a|a)*b{book}", "a"},
      {"{book} (?:a|a)*b", "John " + std::string(4096, 'a') + "\n"},
      {"^(\\w+\\s?)*${book}", "aaaa aaaa "},
      {"(.*)*x{book}", "John 3:16 "},
      // Just under the match limit at every line: only a budget for the
      // whole scan ends it.
      {"(?:(a|a){1,19}b|{book})", "aaaaaaaaaaaaaaaaaaa John 3:16\n"},
      // The same with \b, which RE2 runs over ASCII word characters.
      {"\\b(a+)+${book}", "a"},
      {"\\b(?:(a|a){1,19}b|{book})", "aaaaaaaaaaaaaaaaaaa John 3:16\n"},
  };
  for (const auto& row : rows) {
    KavroHandle* built = with_heading(row.pattern);
    ASSERT_NE(built, nullptr) << row.pattern;
    const std::string text = wire_string(run_of("", row.unit, 1 << 20) + "\n3:16");
    const auto search = [&](const KavroHandle* kavro) {
      return take(boltffi_method_class_kavro_ffi_kavro_search(kavro, bytes(text), text.size(), 0));
    };
    std::string found;
    const auto work = [&] { found = search(built); };
    if (kMeasured) {
      EXPECT_TRUE(costs_at_most(
          3000.0, [&] { search(plain); }, work))
          << row.pattern;
    } else {
      work();
    }
    EXPECT_NE(list_count(found), UINT32_MAX) << row.pattern;
    boltffi_release_class_kavro_ffi_kavro(built);
  }
  boltffi_release_class_kavro_ffi_kavro(plain);
}

// Heading patterns on RE2, in time linear in the text. Templates that cost
// a backtracking engine the square of a line they do not match (0.5 s on
// 16 KB, 6 s on 64 KB) cost four times as much on a line four times as
// long, and the heading on the next line is still found. Look-around and
// back-references are refused at build, naming the construct and its byte
// offset in the template. A heading over a table of 16,500 names compiles
// and serves.
TEST_F(Hostile, HeadingPatternsRunInLinearTime) {
  for (const std::string_view heading : {"\\w*Q{book}", "[^\\n]*Q{book}"}) {
    KavroHandle* built = nullptr;
    ASSERT_EQ(build_heading(heading, &built), "") << heading;
    const auto text_of = [](std::size_t size) {
      return wire_string(run_of("", "a", size) + "\nQJohn\n3:16");
    };
    const auto search = [&](const std::string& text) {
      return list_count(
          take(boltffi_method_class_kavro_ffi_kavro_search(built, bytes(text), text.size(), 0)));
    };
    const std::string small = text_of(16 << 10);
    const std::string large = text_of(64 << 10);
    EXPECT_EQ(search(large), 1u) << heading;
    if (kMeasured) {
      EXPECT_TRUE(costs_at_most(
          8.0, [&] { search(small); }, [&] { search(large); }))
          << heading;
    }
    boltffi_release_class_kavro_ffi_kavro(built);
  }

  const struct {
    std::string_view heading;
    std::string error;
  } refused[] = {
      {"(?=[^\\n]*+Q){book}", "look-around is not supported: (?= at byte 0"},
      {"(.+)\\1Z{book}", "back-references are not supported: \\1 at byte 4"},
      {"^# {book}(?<!x)", "look-around is not supported: (?<! at byte 9"},
      {"(?<b>.)\\k<b>{book}", "back-references are not supported: \\k<b> at byte 7"},
  };
  for (const auto& row : refused) {
    KavroHandle* built = nullptr;
    EXPECT_EQ(build_heading(row.heading, &built), config_error(row.error)) << row.heading;
    EXPECT_EQ(built, nullptr);
  }

  const test_support::NameTable& table = test_support::fifty_languages();
  ASSERT_GT(table.name_count, 16'000u);
  const std::string data = wire_string(table.data_json);
  KavroHandle* big = nullptr;
  ASSERT_EQ(build_heading("^# {book}", &big,
                          [&](const KavroOptionsHandle* o) {
                            return boltffi_method_class_kavro_ffi_kavro_options_data(o, bytes(data),
                                                                                     data.size());
                          }),
            "");
  // John in language 25 (Greek script).
  const std::string text = wire_string("# " + table.names[42][25 * 5] + "\nsee 3:16");
  const std::string found =
      take(boltffi_method_class_kavro_ffi_kavro_search(big, bytes(text), text.size(), 0));
  EXPECT_EQ(list_count(found), 1u);
  EXPECT_NE(found.find("John.3.16"), std::string::npos);
  boltffi_release_class_kavro_ffi_kavro(big);
}

// Bare references with a context book inside one long list: each one that
// resolves must not read the rest of the list again for the measurement
// guard, nor one that the guard rejects resolve the list again. Either
// would make the time grow with the square of the list.
TEST_F(Hostile, BareReferencesInALongListFinishQuickly) {
  KavroHandle* built = nullptr;
  const std::string book = wire_string("John");
  ASSERT_EQ(build(
                [&](const KavroOptionsHandle* o) {
                  return boltffi_method_class_kavro_ffi_kavro_options_context_book(o, bytes(book),
                                                                                   book.size());
                },
                &built),
            "");
  const struct {
    std::string unit;  // repeated to 384 KB
    std::string tail;
    std::uint32_t count;
  } rows[] = {
      {"3:99, ", "", 0},                // no verse 99: nothing resolves
      {"3:16, 3:99, ", "", 32'768},     // each 3:16 resolves alone
      {"3:99-4:2, ", "", 39'321},       // each 4:2 resolves, ending at the next 3:99
      {"3:16, 3:99, ", "3:5 %", 0},     // the list ends in a measurement
      {"3:16, 3:99, ", "3:16-5kg", 0},  // ... or in a number glued to a unit
  };
  constexpr std::size_t kSize = 384 << 10;
  for (const auto& row : rows) {
    const auto search = [&](const std::string& text) {
      return list_count(
          take(boltffi_method_class_kavro_ffi_kavro_search(built, bytes(text), text.size(), 0)));
    };
    const std::string text = wire_string(run_of("", row.unit, kSize) + row.tail);
    EXPECT_EQ(search(text), row.count) << row.unit << row.tail;
    if (kMeasured) {
      const auto text_of = [&](std::size_t size) {
        return wire_string(run_of("", row.unit, size) + row.tail);
      };
      EXPECT_TRUE(takes_linear_time(kSize, text_of, search)) << row.unit << row.tail;
    }
  }
  boltffi_release_class_kavro_ffi_kavro(built);
}

// Data and patches as a host that keeps its own names sends them: a record
// per name or per genre, records that keep naming one target in a list that
// grows with the patch, a long title with many subcategories. Each builds in
// time linear in its size (n log n where an index is an ordered map):
// 16,000 records cost at most 8 times what 4,000 cost, where a walk of the
// list for every record costs 16 times.
struct PatchBuild {
  std::string data;  // empty: the default data
  std::vector<std::string> merges, removes;
};

// Options with a build's data and patches set, made untimed; each build()
// makes a Kavro and releases it.
class PatchOptions {
 public:
  explicit PatchOptions(const PatchBuild& b)
      : options_(boltffi_init_class_kavro_ffi_kavro_options_create()) {
    if (!b.data.empty()) set(boltffi_method_class_kavro_ffi_kavro_options_data, b.data);
    for (const std::string& m : b.merges)
      set(boltffi_method_class_kavro_ffi_kavro_options_merge_data, m);
    for (const std::string& r : b.removes)
      set(boltffi_method_class_kavro_ffi_kavro_options_remove_data, r);
  }
  PatchOptions(const PatchOptions&) = delete;
  PatchOptions& operator=(const PatchOptions&) = delete;
  ~PatchOptions() { boltffi_release_class_kavro_ffi_kavro_options(options_); }

  // The build's result: empty on success, else the error record.
  std::string build() const {
    KavroHandle* built = nullptr;
    std::string result = take(boltffi_method_class_kavro_ffi_kavro_options_build(options_, &built));
    boltffi_release_class_kavro_ffi_kavro(built);
    return result;
  }

 private:
  using Setter = KavroOptionsHandle* (*)(const KavroOptionsHandle*, const std::uint8_t*, size_t);
  void set(Setter setter, const std::string& json) {
    const std::string arg = wire_string(json);
    KavroOptionsHandle* next = setter(options_, bytes(arg), arg.size());
    boltffi_release_class_kavro_ffi_kavro_options(options_);
    options_ = next;
  }

  KavroOptionsHandle* options_;
};

std::string verse_counts(std::string_view stem, std::size_t n) {
  return json_object(n, [&](std::size_t i) { return numbered(stem, i) + ": [1]"; });
}

std::string genre_records(std::size_t n, std::string_view title, std::string_view field,
                          std::string_view stem) {
  return "{\"genres\": " +
         json_list(n,
                   [&](std::size_t i) {
                     return "{\"title\": \"" + std::string(title) + "\", \"" + std::string(field) +
                            "\": [" + numbered(stem, i) + "]}";
                   }) +
         "}";
}

const struct {
  const char* name;
  PatchBuild (*make)(std::size_t n);
} kPatchShapes[] = {
    {"merge: one book record per name",
     [](std::size_t n) {
       return PatchBuild{"", {one_name_per_record("John", "Yo", n)}, {}};
     }},
    {"merge: each record a new genre",
     [](std::size_t n) {
       return PatchBuild{
           "",
           {"{\"genres\": " +
            json_list(n,
                      [](std::size_t i) { return "{\"title\": " + numbered("Genre ", i) + "}"; }) +
            "}"},
           {}};
     }},
    {"merge: each record one abbreviation of a genre",
     [](std::size_t n) {
       return PatchBuild{"", {genre_records(n, "Wisdom", "abbreviations", "Wis")}, {}};
     }},
    {"merge: each record one book of a genre",
     [](std::size_t n) {
       return PatchBuild{"", {genre_records(n, "Wisdom", "books", "Unknown")}, {}};
     }},
    {"merge: each record one abbreviation of a genre whose title is 100 bytes per record",
     [](std::size_t n) {
       return PatchBuild{"{\"genres\": [{\"title\": \"" + std::string(100 * n, 'T') +
                             "\", \"abbreviations\": [\"lt\"]}]}",
                         {genre_records(n, "lt", "abbreviations", "Lt")},
                         {}};
     }},
    {"merge: each record one name of a book whose name is 100 bytes per record",
     [](std::size_t n) {
       return PatchBuild{
           "",
           {"{\"books\": [{\"id\": 43, \"book\": \"" + std::string(100 * n, 'J') + "\"}]}",
            "{\"books\": " +
                json_list(n,
                          [](std::size_t i) {
                            return "{\"id\": 43, \"abbreviations\": [" + numbered("Yo", i) + "]}";
                          }) +
                "}"},
           {}};
     }},
    {"merge: verse counts naming a book, over data that hold n unknown names",
     [](std::size_t n) {
       return PatchBuild{"{\"chapter_verses\": " + verse_counts("Unknown", n) + "}",
                         {all_names_in_one_record("John", "Yo", n),
                          "{\"chapter_verses\": " + verse_counts("Yo", n) + "}"},
                         {}};
     }},
    {"remove: each record one name of the same book",
     [](std::size_t n) {
       return PatchBuild{
           "", {all_names_in_one_record("John", "Yo", n)}, {one_name_per_record("John", "Yo", n)}};
     }},
    {"remove: records naming a book listed after one with n names",
     [](std::size_t n) {
       return PatchBuild{"",
                         {all_names_in_one_record("Genesis", "Yo", n)},
                         {one_name_per_record("Exodus", "Zz", n)}};
     }},
    {"remove: each record one abbreviation of a genre",
     [](std::size_t n) {
       return PatchBuild{"",
                         {"{\"genres\": [{\"title\": \"Wisdom\", \"abbreviations\": " +
                          json_list(n, [](std::size_t i) { return numbered("Wis", i); }) + "}]}"},
                         {genre_records(n, "Wisdom", "abbreviations", "Wis")}};
     }},
    {"remove: each record one book from a genre listing n books",
     [](std::size_t n) {
       return PatchBuild{
           "{\"genres\": [{\"title\": \"Long\", \"abbreviations\": [], \"books\": " +
               json_list(n, [](std::size_t i) { return numbered("Unknown", i); }) + "}]}",
           {},
           {"{\"genres\": " +
            json_list(n,
                      [](std::size_t) {
                        return std::string("{\"title\": \"Long\", \"books\": [\"John\"]}");
                      }) +
            "}"}};
     }},
    {"remove: whole genres",
     [](std::size_t n) {
       const auto genres = [&](const char* rest) {
         return "{\"genres\": " +
                json_list(n,
                          [&](std::size_t i) {
                            return "{\"title\": " + numbered("Genre ", i) + rest + "}";
                          }) +
                "}";
       };
       return PatchBuild{genres(", \"abbreviations\": []"), {}, {genres("")}};
     }},
    {"remove: verse counts over data that hold n unknown names",
     [](std::size_t n) {
       const std::string counts = "{\"chapter_verses\": " + verse_counts("Unknown", n) + "}";
       return PatchBuild{counts, {}, {counts}};
     }},
    {"data: a genre title of 100 bytes per subcategory, n subcategories",
     [](std::size_t n) {
       const std::string names = json_list(n, [](std::size_t i) { return numbered("s", i); });
       return PatchBuild{"{\"genres\": [{\"title\": \"" + std::string(100 * n, 'T') +
                             "\", \"abbreviations\": " + names + ", \"subcategories\": " + names +
                             "}]}",
                         {},
                         {}};
     }},
};

TEST_F(Hostile, DataAndPatchesBuildInLinearTime) {
  for (const auto& row : kPatchShapes) {
    if (!kMeasured) {
      EXPECT_EQ(PatchOptions(row.make(1'000)).build(), "") << row.name;
      continue;
    }
    const PatchOptions small(row.make(4'000));
    const PatchOptions big(row.make(16'000));
    EXPECT_EQ(big.build(), "") << row.name;
    EXPECT_TRUE(costs_at_most(
        8.0, [&] { small.build(); }, [&] { big.build(); }))
        << row.name;
  }
}

// A host that sends its names one record each pays about what one record of
// all of them costs: the table built from them dominates both.
TEST_F(Hostile, OneNamePerRecordCostsWhatOneRecordOfTheNamesCosts) {
  const std::size_t n = kMeasured ? 100'000 : 2'000;
  const PatchOptions per_record({"", {one_name_per_record("John", "Yo", n)}, {}});
  const PatchOptions one_record({"", {all_names_in_one_record("John", "Yo", n)}, {}});
  EXPECT_EQ(per_record.build(), "");
  EXPECT_EQ(one_record.build(), "");
  if (kMeasured) {
    EXPECT_TRUE(costs_at_most(
        3.0, [&] { one_record.build(); }, [&] { per_record.build(); }));
  }
}

// A text past 2^31 bytes, which no 32-bit signed position can hold, with
// characters of two, three and four bytes before and after the mark and
// references on both sides of it:
//
//   byte 0        "é😀 Gen 1:1\n"
//                 zero bytes up to
//   2^31 - 2      "\n", "é" across the mark, "€\n",
//                 "See John 3:16 and 😀 Rom 8:28.\nPs 2" (the end)
//
// Memory: the host's wire buffer is a mapping that takes pages only where
// written, and the library reads the text in place, so the test needs a few
// MB however long the text. Time: each call reads the 2 GiB, a few seconds.
struct HugeMatch {
  std::string osis;
  std::uint32_t start, end, line, column;
  friend bool operator==(const HugeMatch&, const HugeMatch&) = default;
};

void PrintTo(const HugeMatch& m, std::ostream* os) {
  *os << m.osis << " [" << m.start << ", " << m.end << ") line " << m.line << " column "
      << m.column;
}

std::vector<HugeMatch> read_matches(FfiBuf buf) {
  Reader r({buf.ptr, buf.len});
  std::vector<HugeMatch> out;
  for (std::uint32_t n = r.u32(); n > 0 && r.ok(); --n) {
    const Passage p = read_passage(r);
    const std::uint32_t start = r.u32(), end = r.u32(), line = r.u32(), column = r.u32();
    out.push_back(HugeMatch{p.osis, start, end, line, column});
  }
  EXPECT_TRUE(r.ok() && r.remaining() == 0);
  boltffi_free_buf(buf);
  return out;
}

// (start, end) of every proposal, and how many there are.
std::vector<std::pair<std::uint32_t, std::uint32_t>> read_completion_spans(FfiBuf buf) {
  Reader r({buf.ptr, buf.len});
  std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
  for (std::uint32_t n = r.u32(); n > 0 && r.ok(); --n) {
    r.string();  // label
    r.i32();     // kind
    const std::uint32_t start = r.u32(), end = r.u32();
    r.string();  // insert text
    out.emplace_back(start, end);
  }
  EXPECT_TRUE(r.ok() && r.remaining() == 0);
  boltffi_free_buf(buf);
  return out;
}

// Heading patterns with word boundaries over long texts: prose in lines of
// about 80 bytes with a heading line ("# John") about every 3.5 KB, and
// under each a bare reference that must take the heading's book. Prose
// whose word characters are all ASCII (curly quotes, dashes and signs
// besides) runs on RE2, in time linear in the text; prose with accented and
// Greek letters runs on PCRE2, whose budget must last to the end. So must
// it over a text of headings alone, where every line start is an attempt
// that reads through the whole table of names.
struct HeadedText {
  std::string text;
  std::vector<std::string> want;  // the OSIS string of each bare reference
};

constexpr struct {
  const char* name;
  const char* osis;
} kHeadingBooks[] = {
    {"John", "John.1.1"},       {"Mark", "Mark.1.1"},           {"Genesis", "Gen.1.1"},
    {"Romans", "Rom.1.1"},      {"Psalms", "Ps.1.1"},           {"Acts", "Acts.1.1"},
    {"Matthew", "Matt.1.1"},    {"1 Corinthians", "1Cor.1.1"},  {"Revelation", "Rev.1.1"},
    {"Hebrews", "Heb.1.1"},     {"Song of Solomon", "Song.1.1"}, {"Exodus", "Exod.1.1"},
};

constexpr std::string_view kAsciiWords[] = {
    "the",   "grace",    "of",    "God",   "was",  "shown",   "to",      "all",
    "people", "in",      "every", "place", "light", "word",   "life",    "truth",
    "we",    "read",     "that",  "faith", "hope", "love",    "remains", "with",
    "us",    "today",    "for",   "our",   "sake", "\xE2\x80\x9Cthere\xE2\x80\x9D",
    "\xE2\x80\x94", "were", "many", "who", "heard", "God\xE2\x80\x99s", "\xC2\xA7" "12",
    "\xC2\xB0", "message\xC2\xA0" "and", "believed."};

constexpr std::string_view kAccentedWords[] = {
    "the",  "caf\xC3\xA9", "\xC3\xA9lan", "na\xC3\xAFve", "d\xC3\xA9j\xC3\xA0", "\xC3\xBC" "ber",
    "grace", "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", "\xCE\xBA\xCE\xB1\xE1\xBD\xB6",
    "\xCE\xB8\xCE\xB5\xE1\xBD\xB8\xCF\x82", "\xE1\xBC\xA6\xCE\xBD", "r\xC3\xB4le", "faith",
    "\xE1\xBC\x90\xCE\xBD", "cr\xC3\xA8me", "word", "life", "Stra\xC3\x9F" "e"};

// Prose of `size` bytes from `words`, with a heading and a bare reference
// about every `every` bytes.
HeadedText headed_prose(std::size_t size, std::span<const std::string_view> words,
                        std::size_t every) {
  HeadedText out;
  std::uint32_t seed = 12345;
  std::size_t next_heading = every, heading = 0;
  std::string line;
  while (out.text.size() < size) {
    seed = seed * 1103515245 + 12345;
    line.append(words[(seed >> 16) % words.size()]);
    if (line.size() < 76) {
      line += ' ';
      continue;
    }
    out.text.append(line).push_back('\n');
    line.clear();
    if (out.text.size() >= next_heading) {
      const auto& book = kHeadingBooks[heading++ % std::size(kHeadingBooks)];
      out.text.append("# ").append(book.name).append("\nsee 1:1\n");
      out.want.emplace_back(book.osis);
      next_heading += every;
    }
  }
  return out;
}

// Heading lines alone, after one line with an accented letter (so PCRE2
// runs the patterns with \b), with a bare reference after every 64th.
HeadedText headings_alone(std::size_t size) {
  HeadedText out{"\xC3\x89tude\n", {}};
  for (std::size_t n = 1; out.text.size() < size; ++n) {
    const auto& book = kHeadingBooks[n % std::size(kHeadingBooks)];
    out.text.append("# ").append(book.name).push_back('\n');
    if (n % 64 == 0) {
      out.text += "1:1\n";
      out.want.emplace_back(book.osis);
    }
  }
  return out;
}

TEST_F(Hostile, HeadingsWithWordBoundariesAreAllFound) {
  for (const std::string_view word : kAsciiWords) {
    const std::string arg = wire_string(word);
    EXPECT_EQ(take(boltffi_method_class_kavro_ffi_kavro_find_book(kavro_, bytes(arg), arg.size())),
              std::string(1, '\0'))
        << word << " must not be a book name";
  }
  const std::size_t ascii_size = kMeasured ? 16 << 20 : 1 << 20;
  const std::size_t accented_size = kMeasured ? 4 << 20 : 512 << 10;
  const std::size_t alone_size = kMeasured ? 2 << 20 : 512 << 10;
  for (const std::string_view heading : {"^.*\\b{book}\\b", "\\b{book}\\b", "^#+\\s*{book}\\b"}) {
    KavroHandle* built = nullptr;
    ASSERT_EQ(build_heading(heading, &built), "") << heading;
    const auto osis_of = [&](const HeadedText& t) {
      const std::string text = wire_string(t.text);
      std::vector<std::string> found;
      for (const HugeMatch& m : read_matches(
               boltffi_method_class_kavro_ffi_kavro_search(built, bytes(text), text.size(), 0)))
        found.push_back(m.osis);
      return found;
    };
    const struct {
      const char* what;
      HeadedText text;
    } kRows[] = {
        {"ASCII prose", headed_prose(ascii_size, kAsciiWords, 3584)},
        {"accented prose", headed_prose(accented_size, kAccentedWords, 3584)},
        {"headings alone", headings_alone(alone_size)},
    };
    for (const auto& row : kRows) {
      ASSERT_GT(row.text.want.size(), 100u) << row.what;
      const std::vector<std::string> found = osis_of(row.text);
      const auto differ = std::mismatch(found.begin(), found.end(), row.text.want.begin(),
                                        row.text.want.end());
      EXPECT_TRUE(differ.first == found.end() && differ.second == row.text.want.end())
          << heading << " over " << row.what << ": at bare reference "
          << differ.second - row.text.want.begin() << " of " << row.text.want.size() << ", "
          << (differ.first == found.end() ? "nothing" : *differ.first) << " found";
    }
    if (kMeasured) {
      const auto text_of = [](std::size_t size) {
        return wire_string(headed_prose(size, kAsciiWords, 3584).text);
      };
      const auto search = [&](const std::string& text) {
        boltffi_free_buf(
            boltffi_method_class_kavro_ffi_kavro_search(built, bytes(text), text.size(), 0));
      };
      EXPECT_TRUE(takes_linear_time(ascii_size, text_of, search)) << heading;
    }
    boltffi_release_class_kavro_ffi_kavro(built);
  }
}

// Heading patterns with \b where PCRE2 runs them. Templates that repeat \w
// build with every default name. Over one long line of accented or Greek
// prose no limit but the search's step budget ends the scan, so the
// heading after the line is found (in a measured build, lines of 16 MB for
// ^.*\b{book}\b, which needs some 12 million steps at the line's start,
// and of 1 MB for templates that backtrack word by word and need megabytes
// of backtracking memory). A pattern that backtracks without end spends
// the budget, and the search fails: the empty result, and a last error
// naming the budget and the byte, never the references before it nor
// later ones under the wrong book. search_with fails alike and leaves
// *out alone.
TEST_F(Hostile, HeadingLimitsLoseNoHeadingInSilence) {
  const std::string accented_words =
      "caf\xC3\xA9 \xC3\xA9lan the na\xC3\xAFve d\xC3\xA9j\xC3\xA0 cr\xC3\xA8me grace r\xC3\xB4le ";
  const std::string greek_words =
      "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xCE\xBA\xCE\xB1\xE1\xBD\xB6 "
      "\xCE\xB8\xCE\xB5\xE1\xBD\xB8\xCF\x82 \xE1\xBC\xA6\xCE\xBD \xE1\xBC\x90\xCE\xBD ";
  // Templates that repeat \w, which PCRE2 holds with every default name:
  // they build, and find their heading on a short accented line.
  const std::string accents = run_of("", "\xC3\xA9", 80);
  const struct {
    std::string_view heading;
    std::string line;
  } kRepeated[] = {
      {"^(?:\\w+ ){0,20}{book}\\b", "\xC3\x89tude \xC3\xBC" "ber the caf\xC3\xA9 of John"},
      {"^\\W*(?:\\w+\\W+){0,8}{book}\\b", "** \xC3\x89tude, \xC3\xBC" "ber: John"},
      {"^(?:\\p{Lu}\\w* ){0,10}{book}\\b", "\xC3\x89tude \xC3\x9C" "ber John"},
      {"\\b(?:\\w){40}{book}", accents + "John"},
  };
  for (const auto& row : kRepeated) {
    KavroHandle* built = nullptr;
    ASSERT_EQ(build_heading(row.heading, &built), "") << row.heading;
    const std::string text = wire_string(row.line + "\nsee 3:16\n");
    const std::vector<HugeMatch> found = read_matches(
        boltffi_method_class_kavro_ffi_kavro_search(built, bytes(text), text.size(), 0));
    ASSERT_EQ(found.size(), 1u) << row.heading;
    EXPECT_EQ(found[0].osis, "John.3.16") << row.heading;
    boltffi_release_class_kavro_ffi_kavro(built);
  }

  const std::size_t long_line = kMeasured ? 16 << 20 : 256 << 10;
  const std::size_t word_line = kMeasured ? 1 << 20 : 64 << 10;
  const struct {
    std::string_view heading;
    const std::string& words;
    std::size_t size;
  } kRows[] = {
      {"^.*\\b{book}\\b", accented_words, long_line},
      {"^.*\\b{book}\\b", greek_words, long_line},
      {"^(?:\\w+ )*{book}\\b", accented_words, word_line},
      {"^(?:\\w+[^\\w\\n]+)*?{book}\\b", accented_words, word_line},
  };
  for (const auto& row : kRows) {
    KavroHandle* built = nullptr;
    ASSERT_EQ(build_heading(row.heading, &built), "") << row.heading;
    const std::string text =
        wire_string("Mark\nsee 1:1\n" + run_of("", row.words, row.size) + "\nJohn\nsee 3:16\n");
    std::vector<std::string> found;
    for (const HugeMatch& m : read_matches(
             boltffi_method_class_kavro_ffi_kavro_search(built, bytes(text), text.size(), 0)))
      found.push_back(m.osis);
    EXPECT_EQ(found, (std::vector<std::string>{"Mark.1.1", "John.3.16"}))
        << row.heading << " over " << row.size << " bytes";
    boltffi_release_class_kavro_ffi_kavro(built);
  }

  KavroHandle* runaway = nullptr;
  ASSERT_EQ(build_heading("\\b(a+)+$|{book}", &runaway), "");
  const std::string lines = run_of("", "aaaaaaaaaaaaaaab \xC3\xA9\n", 5000 * 20);
  const std::string text = wire_string("John\nsee 3:16\n" + lines + "Mark\nsee 1:1\n");
  const std::string budget = std::to_string(100'000'000 + 64 * (text.size() - 4));
  boltffi_clear_last_error();
  const FfiBuf buf = boltffi_method_class_kavro_ffi_kavro_search(runaway, bytes(text), text.size(), 0);
  EXPECT_EQ(buf.len, 0u);
  boltffi_free_buf(buf);
  const std::string message = take_message();
  const std::string prefix = "heading pattern: step budget of " + budget + " steps spent at byte ";
  ASSERT_EQ(message.substr(0, prefix.size()), prefix) << message;
  const std::size_t byte = std::stoul(message.substr(prefix.size()));
  EXPECT_GE(byte, 14u) << message;  // within the lines of a's
  EXPECT_LT(byte, 14u + lines.size()) << message;

  boltffi_clear_last_error();
  FfiBuf out{nullptr, 0, 0, 7};
  EXPECT_EQ(take(boltffi_method_class_kavro_ffi_kavro_search_with(runaway, bytes(text), text.size(),
                                                                 0, query_, &out)),
            "");
  EXPECT_EQ(out.align, 7u);  // not written
  EXPECT_EQ(take_message(), message);
  boltffi_release_class_kavro_ffi_kavro(runaway);
}

// A search that a heading pattern's limit stops fails with that limit's
// message, exact: the budget (100,000,000 steps plus 64 a byte of the text
// searched, which lacks the bytes that the search removed: a soft hyphen
// and a hyphenated line break) and the byte of the caller's text where the
// attempt that spent it starts, behind those; the memory of one attempt,
// 64 MiB, which an attempt that outgrows PCRE2's own small stack still gets
// in full, and reaches over a line of 16 MB at the line's start.
TEST_F(Hostile, HeadingLimitMessagesAreExact) {
  const std::string accented_words = "caf\xC3\xA9 \xC3\xA9lan the na\xC3\xAFve ";
  const struct {
    std::string_view heading;
    std::string text;
    std::string message;
  } kRows[] = {
      // 44 bytes before the line of a's, where the runaway attempt starts;
      // 99 bytes in all, 4 of them removed.
      {"\\b{book}|^(a+)+$",
       "John\nsee 3:16\nfoot\xC2\xADnote hyphen-\nated caf\xC3\xA9\n" + std::string(40, 'a') +
           "b\nMark\nsee 1:1\n",
       "heading pattern: step budget of 100006080 steps spent at byte 44"},
      {"^(?:\\w+[^\\w\\n]+)*?# {book}\\b",
       "# Mark\nsee 1:1\n" + run_of("", accented_words, 16 << 20) + "\n# John\nsee 3:16\n",
       "heading pattern: backtracking memory limit of 64 MiB reached at byte 15"},
  };
  for (const auto& row : kRows) {
    KavroHandle* built = nullptr;
    ASSERT_EQ(build_heading(row.heading, &built), "") << row.heading;
    const std::string text = wire_string(row.text);
    boltffi_clear_last_error();
    const FfiBuf buf =
        boltffi_method_class_kavro_ffi_kavro_search(built, bytes(text), text.size(), 0);
    EXPECT_EQ(buf.len, 0u) << row.heading;
    boltffi_free_buf(buf);
    EXPECT_EQ(take_message(), row.message) << row.heading;
    boltffi_release_class_kavro_ffi_kavro(built);
  }
}

TEST_F(Hostile, TextPastTwoGibibytesGivesExactOffsets) {
  if (!kMeasured) {
    GTEST_SKIP() << "a 2 GiB text takes minutes in an unoptimised or sanitized build";
  }
  constexpr std::uint32_t T = 1u << 31;
  const std::string_view head = "\xC3\xA9\xF0\x9F\x98\x80 Gen 1:1\n";
  const std::string_view tail =
      "\n\xC3\xA9\xE2\x82\xAC\nSee John 3:16 and \xF0\x9F\x98\x80 Rom 8:28.\nPs 2";
  ASSERT_EQ(tail.size(), 44u);
  const std::size_t size = std::size_t{T} - 2 + tail.size();
  test_support::MappedText wire_text(4 + size);
  if (!wire_text.ok()) GTEST_SKIP() << "no 2 GiB of address space to map";
  const auto n = static_cast<std::uint32_t>(size);
  wire_text.write(0, std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)});
  wire_text.write(4, head);
  wire_text.write(4 + std::size_t{T} - 2, tail);
  const std::uint8_t* arg = wire_text.bytes();

  // Each position in bytes, characters and UTF-16 units. Before the tail
  // (at byte 2^31 - 2) the head's é has one continuation byte and its 😀
  // three, and the 😀 is two UTF-16 units; in the tail, é, € and 😀 have 1,
  // 2 and 3 continuation bytes.
  using Units = std::array<std::uint32_t, 3>;
  const struct {
    std::string osis;
    Units start, end;
    std::uint32_t line;
    Units column;
  } kMatches[] = {
      {"Gen.1.1", {7, 3, 4}, {14, 10, 11}, 1, {8, 4, 5}},
      {"John.3.16", {T + 9, T + 2, T + 3}, {T + 18, T + 11, T + 12}, 4, {5, 5, 5}},
      {"Rom.8.28", {T + 28, T + 18, T + 20}, {T + 36, T + 26, T + 28}, 4, {24, 21, 22}},
      {"Ps.2", {T + 38, T + 28, T + 30}, {T + 42, T + 32, T + 34}, 5, {1, 1, 1}},
  };
  const Units text_end = {T + 42, T + 32, T + 34};
  const Units ps = {T + 38, T + 28, T + 30};  // the start of the last "Ps 2"
  for (std::uint32_t unit = 0; unit < 3; ++unit) {
    std::vector<HugeMatch> want;
    for (const auto& m : kMatches) {
      want.push_back({m.osis, m.start[unit], m.end[unit], m.line, m.column[unit]});
    }
    EXPECT_EQ(
        read_matches(boltffi_method_class_kavro_ffi_kavro_search(kavro_, arg, 4 + size, unit)),
        want)
        << "unit " << unit;
    const auto spans = read_completion_spans(boltffi_method_class_kavro_ffi_kavro_complete(
        kavro_, arg, 4 + size, text_end[unit], unit, 0, 0));
    EXPECT_FALSE(spans.empty()) << "unit " << unit;
    for (const auto& [start, end] : spans) {
      EXPECT_EQ(start, ps[unit]) << "unit " << unit;
      EXPECT_EQ(end, text_end[unit]) << "unit " << unit;
    }
    // A cursor one unit past the end places nowhere: no proposals.
    EXPECT_TRUE(read_completion_spans(boltffi_method_class_kavro_ffi_kavro_complete(
                                          kavro_, arg, 4 + size, text_end[unit] + 1, unit, 0, 0))
                    .empty());
  }
  EXPECT_EQ(take_message(), "");
}

// 64 MB texts through search, parse and complete (cursor at the end): prose
// full of references, and runs that keep the grammar going for the whole
// text. Time and memory stay linear (the segment list is never held whole).
// One test per row, so that each stays within its time.
enum class Call { Search, Parse, Complete };

struct BigText {
  const char* name;
  Call call;
  std::string_view head, unit;
  std::uint32_t count;  // list count of the result; for parse, 1 when a passage was read
  std::size_t megabytes = 64;
  std::string_view tail = "";  // after the run
  // Completion: the unit of the cursor (at the end) and of the offsets, and
  // the limit; 0 is no limit.
  std::uint32_t offset_unit = 0;
  std::uint32_t limit = 1;
};

// Test listings name the row, not its bytes.
void PrintTo(const BigText& row, std::ostream* os) { *os << row.name; }

class SixtyFourMegabytes : public Hostile, public ::testing::WithParamInterface<BigText> {};

// A row's text of some size as the call's argument, with the end of the
// text in each offset unit (the cursor of a completion).
struct BigInput {
  std::size_t bytes;
  std::string text;  // a wire string
  std::size_t end[3];
};

BigInput big_input(const BigText& row, std::size_t bytes) {
  const std::string plain = run_of(row.head, row.unit, bytes).append(row.tail);
  return {bytes,
          wire_string(plain),
          {plain.size(), unicode::char_count(plain), unicode::utf16_count(plain)}};
}

// Runs the row's call, with completions limited to `limit`; the list count
// of the result (for parse, 1 when a passage was read).
std::uint32_t run_big(const KavroHandle* kavro, const BigText& row, const BigInput& in,
                      std::uint32_t limit) {
  const std::string& text = in.text;
  switch (row.call) {
    case Call::Search:
      return list_count(
          take(boltffi_method_class_kavro_ffi_kavro_search(kavro, bytes(text), text.size(), 0)));
    case Call::Parse: {
      const std::string result =
          take(boltffi_method_class_kavro_ffi_kavro_parse(kavro, bytes(text), text.size(), 0));
      return result.empty() ? UINT32_MAX : static_cast<std::uint8_t>(result[0]);
    }
    case Call::Complete:
      // A limit of one, but where the proposals are short: every proposal
      // repeats the whole reference.
      return list_count(take(boltffi_method_class_kavro_ffi_kavro_complete(
          kavro, bytes(text), text.size(), static_cast<std::uint32_t>(in.end[row.offset_unit]),
          row.offset_unit, 0, limit)));
  }
  return UINT32_MAX;
}

TEST_P(SixtyFourMegabytes, FinishInLinearTime) {
  if (!kMeasured) GTEST_SKIP() << "64 MB texts run only in an optimised build without sanitizers";
  const BigText& row = GetParam();
  // Linear time, judged against the same call on an eighth of the text.
  const std::size_t bytes = row.megabytes << 20;
  std::uint32_t count = UINT32_MAX;  // of the whole text
  const auto input = [&](std::size_t size) { return big_input(row, size); };
  const auto call = [&](const BigInput& in) {
    const std::uint32_t got = run_big(kavro_, row, in, row.limit);
    if (in.bytes == bytes) count = got;
  };
  EXPECT_TRUE(takes_linear_time(bytes, input, call));
  EXPECT_EQ(count, row.count);
  if (row.call == Call::Complete && row.limit == 0) {
    // Every proposal but the first costs next to nothing: their offsets are
    // converted in one walk of the text, not a walk each. Judged against the
    // same call with limit 1, which walks the text as often; a walk for each
    // of the 150 proposals would cost ten times as much and more.
    const BigInput in = big_input(row, bytes);
    EXPECT_EQ(run_big(kavro_, row, in, 1), 1u);
    EXPECT_TRUE(costs_at_most(
        4.0, [&] { run_big(kavro_, row, in, 1); }, [&] { run_big(kavro_, row, in, 0); }))
        << "against limit 1";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, SixtyFourMegabytes,
    ::testing::Values(BigText{"search_prose", Call::Search, "",
                              "See John 3:16 and Gen 1:1-3, 5; 2:4 in prose. ", 2'917'776},
                      BigText{"search_comma_list", Call::Search, "John 1", ",1", 1},
                      BigText{"search_semicolon_list", Call::Search, "John 1:1", "; 3:1", 1},
                      BigText{"search_digits", Call::Search, "John ", "1", 0},
                      BigText{"search_roman", Call::Search, "John ", "i", 0},
                      BigText{"search_commas", Call::Search, "John 1", ",", 1},
                      BigText{"search_book_names", Call::Search, "", "John ", 0},
                      // A footnote number glued to every name; numbered names
                      // glued to words, or with no number, ending a list.
                      BigText{"search_footnote_names", Call::Search, "", "1 Ps 23:1 ",
                              6'710'886},
                      BigText{"search_dropped_names", Call::Search, "John 3:16, ",
                              "1 Coly, 2 John; ", 1},
                      // Numbered names wrapped across lines, standing alone
                      // or after a name that owns their number.
                      BigText{"search_wrapped_names", Call::Search, "", "1\nJohn 1:1 ",
                              6'100'805},
                      BigText{"search_owned_numbers", Call::Search, "Gen ", "1\nJohn ",
                              9'586'980},
                      BigText{"parse_comma_list", Call::Parse, "John 1", ",1", 1},
                      BigText{"parse_digits", Call::Parse, "John ", "1", 0},
                      BigText{"parse_dashes", Call::Parse, "John 1", "-", 1},
                      BigText{"complete_prose", Call::Complete, "",
                              "See John 3:16 and Gen 1:1-3, 5; 2:4 in prose. ", 0},
                      // The reference is written once, not once per proposal.
                      BigText{"complete_comma_list", Call::Complete, "John 1", ",1", 1},
                      BigText{"complete_dash_list", Call::Complete, "John 1", "-1", 0},
                      BigText{"complete_digits", Call::Complete, "John ", "1", 0},
                      BigText{"complete_roman", Call::Complete, "John ", "i", 0},
                      BigText{"complete_commas", Call::Complete, "John 1", ",", 0},
                      // A big document ending in a book with many chapters:
                      // one proposal per chapter of Psalms, in UTF-16 units.
                      BigText{"complete_big_document", Call::Complete, "",
                              "Notes on John 3:16 and Gen 1:1-3 by Zo\xC3\xAB \xF0\x9F\x98\x80. ",
                              150, 16, "Psalm ", 2, 0}),
    [](const ::testing::TestParamInfo<BigText>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavro::ffi
