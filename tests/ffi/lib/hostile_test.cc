// Hostile input through the exported functions: broken wire arguments,
// enumerations out of range, JSON built to exhaust a reader, heading patterns
// built to backtrack, and texts of 64 MB made of one pathological run. Every
// call must come back with its failure result and message, or with a
// result, in bounded time and memory; the sanitizer build checks that
// nothing is read out of bounds or leaked.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "ffi/exports.h"
#include "ffi/last_error.h"
#include "ffi/wire/wire_bytes.h"
#include "kavro.h"

namespace kavro::ffi {
namespace {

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

// CPU time of the calling thread, in seconds. The library does its work on
// the caller's thread, and CPU time, unlike wall-clock time, does not grow
// when other tests load the machine.
double thread_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double seconds_since(double start) { return thread_seconds() - start; }

// `head` followed by `unit` repeated until the text is `size` bytes or just
// under.
std::string run_of(std::string_view head, std::string_view unit, std::size_t size) {
  std::string text(head);
  text.reserve(size);
  while (text.size() + unit.size() <= size) text += unit;
  return text;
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

// Heading patterns that backtrack exponentially stop at the engine's limits:
// one megabyte of text is searched within a second.
TEST_F(Hostile, BacktrackingHeadingPatternsFinishQuickly) {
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
  };
  for (const auto& row : rows) {
    KavroHandle* built = nullptr;
    const std::string pattern = wire_string(row.pattern);
    ASSERT_EQ(build(
                  [&](const KavroOptionsHandle* o) {
                    return boltffi_method_class_kavro_ffi_kavro_options_context_heading(
                        o, bytes(pattern), pattern.size());
                  },
                  &built),
              "")
        << row.pattern;
    const std::string text = wire_string(run_of("", row.unit, 1 << 20) + "\n3:16");
    const double start = thread_seconds();
    const std::string found =
        take(boltffi_method_class_kavro_ffi_kavro_search(built, bytes(text), text.size(), 0));
    const double took = seconds_since(start);
    EXPECT_NE(list_count(found), UINT32_MAX) << row.pattern;
    if (kMeasured) {
      EXPECT_LT(took, 1.0) << row.pattern;
    }
    boltffi_release_class_kavro_ffi_kavro(built);
  }
}

// Bare references with a context book inside one long list: each one that
// resolves must not read the rest of the list again for the measurement
// guard, nor one that the guard rejects resolve the list again.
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
  for (const auto& row : rows) {
    const std::string text = wire_string(run_of("", row.unit, 384 << 10) + row.tail);
    const double start = thread_seconds();
    const std::string found =
        take(boltffi_method_class_kavro_ffi_kavro_search(built, bytes(text), text.size(), 0));
    const double took = seconds_since(start);
    EXPECT_EQ(list_count(found), row.count) << row.unit << row.tail;
    if (kMeasured) {
      EXPECT_LT(took, 0.5) << row.unit << row.tail;
    }
  }
  boltffi_release_class_kavro_ffi_kavro(built);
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
};

// Test listings name the row, not its bytes.
void PrintTo(const BigText& row, std::ostream* os) { *os << row.name; }

class SixtyFourMegabytes : public Hostile, public ::testing::WithParamInterface<BigText> {};

// Runs the row's call over a text of `megabytes`; returns the list count of
// the result (for parse, 1 when a passage was read) and the thread CPU time.
std::pair<std::uint32_t, double> run_big(const KavroHandle* kavro, const BigText& row,
                                         std::size_t megabytes) {
  const std::string text = wire_string(run_of(row.head, row.unit, megabytes << 20));
  const double start = thread_seconds();
  std::string result;
  std::uint32_t count = 0;
  switch (row.call) {
    case Call::Search:
      result =
          take(boltffi_method_class_kavro_ffi_kavro_search(kavro, bytes(text), text.size(), 0));
      count = list_count(result);
      break;
    case Call::Parse:
      result = take(boltffi_method_class_kavro_ffi_kavro_parse(kavro, bytes(text), text.size(), 0));
      count = result.empty() ? UINT32_MAX : static_cast<std::uint8_t>(result[0]);
      break;
    case Call::Complete:
      // A limit of one: every proposal repeats the whole reference.
      result = take(boltffi_method_class_kavro_ffi_kavro_complete(
          kavro, bytes(text), text.size(), static_cast<std::uint32_t>(text.size() - 4), 0, 0, 1));
      count = list_count(result);
      break;
  }
  return {count, seconds_since(start)};
}

TEST_P(SixtyFourMegabytes, FinishInLinearTime) {
  if (!kMeasured) GTEST_SKIP() << "64 MB texts run only in an optimised build without sanitizers";
  const BigText& row = GetParam();
  // Linear time, judged against the same call on a quarter of the text: a
  // linear call takes about four times as long, a quadratic one sixteen.
  // The ratio holds on a loaded machine, where a fixed bound would not.
  const auto [small_count, small_seconds] = run_big(kavro_, row, row.megabytes / 4);
  const auto [count, seconds] = run_big(kavro_, row, row.megabytes);
  EXPECT_EQ(count, row.count);
  EXPECT_LT(seconds, 7.0 * small_seconds + 0.5) << "small: " << small_seconds << " s";
  EXPECT_LT(seconds, 60.0);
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
                      BigText{"complete_commas", Call::Complete, "John 1", ",", 0}),
    [](const ::testing::TestParamInfo<BigText>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavro::ffi
