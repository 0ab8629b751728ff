#include "segments/autocomplete/completion.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/segments/autocomplete/default_data.h"
#include "lib/segments/autocomplete/expand.h"

namespace kavro {
namespace {

using testing::default_data;

using testing::expand;

constexpr std::size_t kEnd = std::string_view::npos;  // cursor at the end of the text

const char* kind_name(CompletionKind kind) {
  switch (kind) {
    case CompletionKind::Book:
      return "book";
    case CompletionKind::Chapter:
      return "chapter";
    case CompletionKind::Verse:
      return "verse";
  }
  return "?";
}

// One line per completion: "label|insert_text|start|end|kind".
std::string dump(const std::vector<Completion>& got) {
  std::string out;
  for (const Completion& c : got) {
    out += c.label + "|" + c.insert_text + "|" + std::to_string(c.start) + "|" +
           std::to_string(c.end) + "|" + kind_name(c.kind) + "\n";
  }
  return out;
}

CompleteOptions options(std::optional<std::size_t> limit = std::nullopt) {
  return CompleteOptions{limit, FormatOptions{}};
}
CompleteOptions with_format(void (*change)(FormatOptions&)) {
  CompleteOptions o = options();
  change(o.format);
  return o;
}

TEST(Complete, Cases) {
  const CompleteOptions abbreviations =
      with_format([](FormatOptions& f) { f.book = BookStyle::Abbreviation; });
  const CompleteOptions no_separator = with_format([](FormatOptions& f) { f.book_separator = ""; });
  const CompleteOptions verses_only =
      with_format([](FormatOptions& f) { f.chapter_in_single_chapter_books = false; });
  const struct {
    const char* text;
    std::size_t cursor;
    CompleteOptions options;
    const char* want;
  } kRows[] = {
      {"Jo", kEnd, options(),
       "Job|Job |0|2|book\nJohn|John |0|2|book\nJoel|Joel |0|2|book\n"
       "Jonah|Jonah |0|2|book\nJoshua|Joshua |0|2|book"},
      {"Jo", kEnd, options(2), "Job|Job |0|2|book\nJohn|John |0|2|book"},
      {"Jo", kEnd, options(0), ""},
      // A complete name gets no book completion, only its chapters.
      {"John", kEnd, options(), "John {1..21}|John {1..21}|0|4|chapter"},
      {"John", kEnd, abbreviations, "Jn|Jn |0|4|book\nJn {1..21}|Jn {1..21}|0|4|chapter"},
      {"rom 3, Ma", kEnd, options(),
       "Malachi|Malachi |7|9|book\nMark|Mark |7|9|book\nMatthew|Matthew |7|9|book"},
      {"John 3:16-2", kEnd, options(), "John 3:16-{20..29}|John 3:16-{20..29}|0|11|verse"},
      {"John 3:16; 1", kEnd, options(), "John 3:16; {10..19}|John 3:16; {10..19}|0|12|chapter"},
      {"Jude 5", kEnd, options(), "Jude 1:5|Jude 1:5|0|6|verse"},
      // Completions that would change nothing are dropped, whatever made them.
      {"John 1", kEnd, options(), "John {10..19}|John {10..19}|0|6|chapter"},
      {"Jude 5", kEnd, verses_only, ""},
      {"John 3 ", kEnd, options(),
       "John {1..2}|John {1..2}|0|7|chapter\nJohn {4..21}|John {4..21}|0|7|chapter"},
      // The separator already at the cursor is not inserted twice.
      {"Jo 3:16", 2, options(),
       "Job|Job|0|2|book\nJohn|John|0|2|book\nJoel|Joel|0|2|book\n"
       "Jonah|Jonah|0|2|book\nJoshua|Joshua|0|2|book"},
      {"1 Jo\tx", 4, options(), "1 John|1 John|0|4|book"},
      {"1 Jo", kEnd, no_separator, "1 John|1 John|0|4|book"},
      {"1 Jo:3", 4, with_format([](FormatOptions& f) { f.book_separator = ":"; }),
       "1 John|1 John|0|4|book"},
      // Book completions come first, then those of the last book name.
      {"John 3:16 Ma", kEnd, options(3),
       "Malachi|Malachi |10|12|book\nMark|Mark |10|12|book\nMatthew|Matthew |10|12|book"},
      // The cursor cuts the text; what follows it is not read.
      {"John 3:16", 8, options(), "John 3:{10..19}|John 3:{10..19}|0|8|verse"},
      {"Jo", 0, options(), ""},
      {"Jo", 3, options(), ""},
      {"G\xC3\xA9n", 2, options(), ""},  // inside the two bytes of é
  };
  for (const auto& r : kRows) {
    const std::size_t cursor = r.cursor == kEnd ? std::string_view(r.text).size() : r.cursor;
    const std::string want = expand(r.want);
    EXPECT_EQ(dump(complete(default_data(), r.text, cursor, r.options)), want)
        << r.text << " at " << cursor;
  }
}

// Any cursor in any text, valid UTF-8 or not, with any limit: no crash, and
// every completion replaces bytes of the text ending at the cursor.
TEST(Complete, EveryCursorOfAnyText) {
  const std::string kTexts[] = {
      "Jo",
      "John 3:16-2",
      "rom 3, Ma",
      "John 3:16; 1",
      "Jude 5",
      "Song of So",
      "G\xC3\xA9n\xC3\xA8se 1:\xE2\x80\x93 2",
      "John iii, 1-4:",
      "John 3:16-\xF0\x9F\x98\x80 ff",
      "Jo\xFF\xFE 3:\xC3",
      "\xE2\x80",
      "1 John 255-255:255, 999; 0",
      std::string("Jo\0hn 3", 7),
  };
  for (const std::string& text : kTexts) {
    for (std::size_t cursor = 0; cursor <= text.size() + 1; ++cursor) {
      for (std::optional<std::size_t> limit :
           {std::optional<std::size_t>(0), std::optional<std::size_t>(1),
            std::optional<std::size_t>()}) {
        const std::vector<Completion> got =
            complete(default_data(), text, cursor, CompleteOptions{limit, FormatOptions{}});
        EXPECT_LE(got.size(), limit.value_or(got.size()));
        EXPECT_TRUE(cursor <= text.size() || got.empty());
        for (const Completion& c : got) {
          EXPECT_EQ(c.end, cursor) << text;
          EXPECT_LE(c.start, c.end) << text;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kavro
