/*
 * Checks book_completions against the default reference data: each row gives the text before the
 * cursor and a FormatOptions, and dump flattens the result to one line per completion for a single
 * string comparison. The rows cover prefix matching that ignores case, names already complete,
 * text where no book name is being typed, and the abbreviation and OSIS styles, which change both
 * the label and the separator inserted after it.
 */
#include "segments/autocomplete/books.h"

#include <gtest/gtest.h>

#include "lib/segments/autocomplete/default_data.h"

namespace kavro {
namespace {

using testing::default_data;

// One line per completion: "start|label|insert_text".
std::string dump(std::string_view before, const std::vector<Completion>& got) {
  // Every completion must replace text up to the end of `before` and be of Book kind, so those two
  // are asserted here and left out of the expected strings.
  std::string out;
  for (const Completion& c : got) {
    EXPECT_EQ(c.end, before.size());
    EXPECT_EQ(c.kind, CompletionKind::Book);
    out += std::to_string(c.start) + "|" + c.label + "|" + c.insert_text + "\n";
  }
  return out;
}

// The start column is the byte where the partial name begins, not always 0: in "rom 3, Ma" it is
// 7, and in "(Gen" it is 1, past the parenthesis.
TEST(BookCompletions, DefaultData) {
  // Default options write the full name followed by a single space, as the "Job " insert texts
  // show.
  FormatOptions names;
  const FormatOptions abbreviations{.book = BookStyle::Abbreviation};
  // With the OSIS style and "." as separator, "Gene" completes to "Gen" with insert text "Gen.".
  const FormatOptions osis{.book = BookStyle::Osis, .book_separator = "."};
  const struct {
    const char* before;
    const FormatOptions& format;
    const char* want;
  } kRows[] = {
      // Shortest matching names first (job, joh, jol, jon, jos), each book once.
      {"Jo", names, "0|Job|Job \n0|John|John \n0|Joel|Joel \n0|Jonah|Jonah \n0|Joshua|Joshua \n"},
      {"jh", names, ""},  // only through "jhn", which "John" does not continue
      {"jhn", names, "0|John|John \n"},
      {"John", names, ""},
      {"JOHN", names, ""},
      {"Phil", names, "0|Philippians|Philippians \n0|Philemon|Philemon \n"},
      {"1 Jo", names, "0|1 John|1 John \n"},
      {"Song of So", names, "0|Song of Solomon|Song of Solomon \n"},
      {"rom 3, Ma", names, "7|Malachi|Malachi \n7|Mark|Mark \n7|Matthew|Matthew \n"},
      {"(Gen", names, "1|Genesis|Genesis \n"},
      {"John 3", names, ""},
      {"Gen.", names, ""},
      {"John 3:16, Jo ", names, ""},
      {"", names, ""},
      {"John", abbreviations, "0|Jn|Jn \n"},
      {"Phil", abbreviations, "0|Phlm|Phlm \n"},
      {"Gene", osis, "0|Gen|Gen.\n"},
  };
  // All rows share the data built once by default_data; the row's text is printed on failure to
  // tell the rows apart.
  for (const auto& r : kRows) {
    EXPECT_EQ(dump(r.before, book_completions(default_data(), r.before, r.format)), r.want)
        << r.before;
  }
}

}  // namespace
}  // namespace kavro
