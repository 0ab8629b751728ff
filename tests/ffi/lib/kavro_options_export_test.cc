// The exported functions of KavroOptions: argument checks with their exact
// messages, build's fallible protocol, and Kavro objects built through the
// C interface from caller data, patches, a context and a format.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/data_json.h"
#include "ffi/exports.h"
#include "ffi/last_error.h"
#include "ffi/wire/wire_bytes.h"
#include "kavro.h"
#include "wire/passage.h"
#include "wire/reader.h"

namespace kavro::ffi {
namespace {

using testing::Bytes;
using testing::empty;
using testing::str;
using testing::take_message;
using testing::wire;

// Each setter returns a new handle; the receiver is released here.
using Setter = KavroOptionsHandle* (*)(const KavroOptionsHandle*, const uint8_t*, size_t);
// Wraps one setter call: the text goes through str() into wire bytes, the new handle is checked to
// be non-null, and the old handle is released. Callers must reassign their pointer to the result
// and never touch the old one again.
KavroOptionsHandle* set(KavroOptionsHandle* options, Setter setter, std::string_view text) {
  const Bytes arg = str(text);
  KavroOptionsHandle* next = setter(options, arg.data(), arg.size());
  EXPECT_NE(next, nullptr) << text;
  boltffi_release_class_kavro_ffi_kavro_options(options);
  return next;
}

// The five exported setters that share one signature, named so that test rows can carry a setter
// as data.
const Setter kData = boltffi_method_class_kavro_ffi_kavro_options_data;
const Setter kMerge = boltffi_method_class_kavro_ffi_kavro_options_merge_data;
const Setter kRemove = boltffi_method_class_kavro_ffi_kavro_options_remove_data;
const Setter kBook = boltffi_method_class_kavro_ffi_kavro_options_context_book;
const Setter kHeading = boltffi_method_class_kavro_ffi_kavro_options_context_heading;

// A built Kavro, or null with the failure's error record in `error`:
// {tag, message}.
struct Built {
  // Left null when build returns an error record, which the helper asserts.
  KavroHandle* kavro = nullptr;
  // -1 marks that no error record was read. A failure overwrites it with the record's tag, which
  // every config failure below gives as 0.
  std::int32_t tag = -1;
  std::string message;
};
Built build(const KavroOptionsHandle* options) {
  Built b;
  // An empty returned buffer means success, with the Kavro written through the out-parameter. A
  // non-empty one holds the error record, read as an i32 tag and then a string. The buffer is
  // freed in both cases.
  FfiBuf result = boltffi_method_class_kavro_ffi_kavro_options_build(options, &b.kavro);
  if (result.len != 0) {
    Reader r({result.ptr, result.len});
    b.tag = r.i32();
    b.message = r.string();
    // The record must decode completely, with no bytes left over.
    EXPECT_TRUE(r.ok() && r.remaining() == 0);
    EXPECT_EQ(b.kavro, nullptr);
  }
  boltffi_free_buf(result);
  return b;
}

// "name text@start-end" for each hit of a search in characters.
std::vector<std::string> hits(const KavroHandle* k, std::string_view text) {
  const Bytes arg = str(text);
  FfiBuf result = boltffi_method_class_kavro_ffi_kavro_search(k, arg.data(), arg.size(), 1);
  Reader r({result.ptr, result.len});
  std::vector<std::string> out;
  // Each hit on the wire is a passage record followed by four u32 values. The loop stops as soon
  // as the reader fails, and the ok() check after it then reports the malformed buffer.
  for (std::uint32_t n = r.u32(); n > 0 && r.ok(); --n) {
    const Passage p = read_passage(r);
    const std::uint32_t start = r.u32(), end = r.u32();
    r.u32(), r.u32();  // line, column
    out.push_back(p.name + " " + p.text + "@" + std::to_string(start) + "-" + std::to_string(end));
  }
  EXPECT_TRUE(r.ok() && r.remaining() == 0);
  boltffi_free_buf(result);
  return out;
}

class OptionsExports : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a fresh default options handle and a cleared last error, so
    // take_message() sees only the messages this test causes.
    options_ = boltffi_init_class_kavro_ffi_kavro_options_create();
    ASSERT_NE(options_, nullptr);
    boltffi_clear_last_error();
  }
  // Releases whatever handle options_ holds at the end. Tests that reassign it through set() rely
  // on this for their final handle.
  void TearDown() override { boltffi_release_class_kavro_ffi_kavro_options(options_); }

  KavroOptionsHandle* options_ = nullptr;
};

TEST_F(OptionsExports, ArgumentFailuresStoreTheirMessageAndReturnTheFailureResult) {
  // Four length bytes and one byte that is not valid UTF-8, which gives the buf_len=5 in the
  // expected message.
  const Bytes bad_utf8 = wire({1, 0, 0, 0, 0xC0});
  // The length prefix asks for more than the three bytes that follow, so decoding runs out of
  // buffer at seven bytes.
  const Bytes short_text = wire({9, 0, 0, 0, "abc"});
  const uint8_t* null = nullptr;
  // A sentinel address that is never dereferenced. The build row checks that a failing call leaves
  // the out-parameter as it was.
  KavroHandle* untouched = reinterpret_cast<KavroHandle*>(8);
  const struct {
    std::function<bool()> call;  // true when the call gave its failure result
    std::string message;
  } rows[] = {
      {[&] { return !kData(nullptr, null, 1); }, "__boltffi_receiver: null class handle"},
      {[&] { return !kMerge(nullptr, null, 1); }, "__boltffi_receiver: null class handle"},
      {[&] { return !kRemove(nullptr, null, 1); }, "__boltffi_receiver: null class handle"},
      {[&] { return !kBook(nullptr, null, 1); }, "__boltffi_receiver: null class handle"},
      {[&] { return !kHeading(nullptr, null, 1); }, "__boltffi_receiver: null class handle"},
      {[&] { return !boltffi_method_class_kavro_ffi_kavro_options_format(nullptr, nullptr); },
       "__boltffi_receiver: null class handle"},
      {[&] {
         // build signals an argument failure with an empty buffer rather than a null handle, and
         // the sentinel must still read 8 afterwards.
         return empty(boltffi_method_class_kavro_ffi_kavro_options_build(nullptr, &untouched)) &&
                untouched == reinterpret_cast<KavroHandle*>(8);
       },
       "__boltffi_receiver: null class handle"},
      {[&] { return !kData(options_, null, 4); },
       "json: null pointer with non-zero length (buf_len=4)"},
      {[&] { return !kMerge(options_, null, 0); },
       "json: wire decode failed: BufferTooSmall (buf_len=0)"},
      {[&] { return !kRemove(options_, bad_utf8.data(), bad_utf8.size()); },
       "json: invalid UTF-8 (buf_len=5)"},
      {[&] { return !kBook(options_, short_text.data(), short_text.size()); },
       "book: wire decode failed: BufferTooSmall (buf_len=7)"},
      {[&] { return !kHeading(options_, null, 2); },
       "pattern: null pointer with non-zero length (buf_len=2)"},
      {[&] { return !boltffi_method_class_kavro_ffi_kavro_options_format(options_, nullptr); },
       "format: null class handle"},
  };
  // Each message starts with the parameter at fault (the receiver, json, book, pattern or format).
  // Where the bytes were inspected, it also carries their buffer length.
  for (const auto& r : rows) {
    EXPECT_TRUE(r.call()) << r.message;
    EXPECT_EQ(take_message(), r.message);
  }
}

// Caller data with non-ASCII names: the name patterns then use the Unicode
// word boundary, and upper and lower case still match.
constexpr std::string_view kSpanish = R"({
  "books": [
    {"id": 1, "book": "Génesis", "abbreviation": "Gn", "osis": "Gen", "abbreviations": ["gén"]},
    {"id": 2, "book": "Éxodo", "abbreviation": "Éx", "osis": "Exod", "abbreviations": ["éx"]}],
  "genres": [{"title": "Pentateuco", "abbreviations": [], "books": ["Génesis", "Éxodo"]}],
  "chapter_verses": {"Génesis": [31, 25, 24], "Éxodo": [22, 25, 22, 31]}})";

TEST_F(OptionsExports, CustomDataWithNonAsciiNames) {
  // Replaces the built-in data entirely, so John 3:16 in the sample text is never found.
  options_ = set(options_, kData, kSpanish);
  const Built b = build(options_);
  ASSERT_NE(b.kavro, nullptr) << b.message;
  // Offsets are in characters. 'Véase ' is six characters, so Génesis 1:2 spans 6 to 17. ÉXODO
  // matches Éxodo despite its case, and 'éx.' matches the abbreviation. aÉxodo is skipped because
  // no word boundary comes before Éxodo.
  EXPECT_EQ(hits(b.kavro, "Véase Génesis 1:2 y ÉXODO 3:4-5; éx. 4:1, no aÉxodo 2:2 ni John 3:16"),
            (std::vector<std::string>{"Génesis Génesis 1:2@6-17", "Éxodo Éxodo 3:4-5@20-31",
                                      "Éxodo Éxodo 4:1@33-40"}));
  // Verse counts of the caller's data: Génesis has three chapters.
  EXPECT_TRUE(hits(b.kavro, "Génesis 4:1").empty());
  // The built Kavro is released on its own, apart from the options that built it.
  boltffi_release_class_kavro_ffi_kavro(b.kavro);

  // A merge adds a book under a non-ASCII name; the context book is looked
  // up in the patched data.
  options_ = set(options_, kMerge,
                 R"({"books": [{"id": 3, "book": "Levítico", "abbreviation": "Lv"}],
                     "chapter_verses": {"Levítico": [17, 16]}})");
  // The context book is given in lower case and still resolves to the merged Levítico.
  options_ = set(options_, kBook, "levítico");
  const Built c = build(options_);
  ASSERT_NE(c.kavro, nullptr) << c.message;
  // The bare 1:5 at character 21 names no book, so it takes the context book.
  EXPECT_EQ(
      hits(c.kavro, "Levítico 2:3 y luego 1:5"),
      (std::vector<std::string>{"Levítico Levítico 2:3@0-12", "Levítico Levítico 1:5@21-24"}));
  boltffi_release_class_kavro_ffi_kavro(c.kavro);
}

TEST_F(OptionsExports, HeadingPatternAttributesBareReferences) {
  // A heading line sets the book for the bare references below it. 'see 8:28' starts at character
  // 17, after the 13 characters of the first line and the four of 'see '.
  options_ = set(options_, kHeading, "^== {book} ==$");
  const Built b = build(options_);
  ASSERT_NE(b.kavro, nullptr) << b.message;
  EXPECT_EQ(hits(b.kavro, "== Romans ==\nsee 8:28\n== Jude ==\nverse 1:3"),
            (std::vector<std::string>{"Romans Romans 8:28@17-21", "Jude Jude 1:3@39-42"}));
  boltffi_release_class_kavro_ffi_kavro(b.kavro);
}

TEST_F(OptionsExports, BuildFailuresComeBackAsConfigRecords) {
  // The expected messages for the data rows come from bible_data_input_from_json on the same text,
  // so build must pass the reader's error text through unchanged.
  const std::string bad_data = R"({"books": [{"id": 1, "book": "A"}]})";
  const struct {
    Setter setter;
    std::string text;
    std::string message;  // empty: the compiler's text, not compared
  } rows[] = {
      {kData, bad_data, bible_data_input_from_json(bad_data).error().text()},
      {kData, "{\"genres\": [}", bible_data_input_from_json("{\"genres\": [}").error().text()},
      {kHeading, "^# ({book}", ""},
      {kHeading, "{book} {book}", ""},  // the group name twice
      {kBook, "Nowhere", "unknown book `Nowhere`"},
  };
  for (const auto& r : rows) {
    // Each row builds from its own fresh handle. set() releases the fresh handle and returns the
    // configured one, which is released at the end of the loop.
    KavroOptionsHandle* options =
        set(boltffi_init_class_kavro_ffi_kavro_options_create(), r.setter, r.text);
    const Built b = build(options);
    // Every failure in this table is a Config record with tag 0.
    EXPECT_EQ(b.tag, 0) << r.text;
    if (r.message.empty()) {
      EXPECT_FALSE(b.message.empty()) << r.text;
    } else {
      EXPECT_EQ(b.message, r.message);
    }
    // A domain failure sets no last error.
    EXPECT_EQ(take_message(), "") << r.text;
    boltffi_release_class_kavro_ffi_kavro_options(options);
  }
}

TEST_F(OptionsExports, BuildersCopyTheirReceiverAndTheFormat) {
  const Bytes style_json = str(R"({"book": "osis", "chapter_verse": "."})");
  KavroFormatHandle* plain = boltffi_init_class_kavro_ffi_kavro_format_create();
  KavroFormatHandle* osis = nullptr;
  // with_json returns an empty buffer on success and writes the new format handle to osis.
  ASSERT_TRUE(empty(boltffi_method_class_kavro_ffi_kavro_format_with_json(
      plain, style_json.data(), style_json.size(), &osis)));
  KavroOptionsHandle* formatted =
      boltffi_method_class_kavro_ffi_kavro_options_format(options_, osis);
  ASSERT_NE(formatted, nullptr);
  // Released before the build: the options hold their own copy.
  boltffi_release_class_kavro_ffi_kavro_format(osis);
  boltffi_release_class_kavro_ffi_kavro_format(plain);

  const Built with_format = build(formatted);
  const Built without = build(options_);
  ASSERT_NE(with_format.kavro, nullptr);
  ASSERT_NE(without.kavro, nullptr);
  // John's OSIS code is also John, so the osis style shows only through the '.' chapter-verse
  // separator.
  EXPECT_EQ(hits(with_format.kavro, "John 3:16"), (std::vector<std::string>{"John John 3.16@0-9"}));
  EXPECT_EQ(hits(without.kavro, "John 3:16"), (std::vector<std::string>{"John John 3:16@0-9"}));
  boltffi_release_class_kavro_ffi_kavro(with_format.kavro);
  boltffi_release_class_kavro_ffi_kavro(without.kavro);
  boltffi_release_class_kavro_ffi_kavro_options(formatted);

  // Success with no out-parameter builds nothing that outlives the call.
  EXPECT_TRUE(empty(boltffi_method_class_kavro_ffi_kavro_options_build(options_, nullptr)));
  // The release function is called with a null handle here.
  boltffi_release_class_kavro_ffi_kavro_options(nullptr);
}

}  // namespace
}  // namespace kavro::ffi
