#include "segments/autocomplete/segments.h"

#include <gtest/gtest.h>

#include <random>

#include "data/books.h"
#include "lib/segments/autocomplete/default_data.h"
#include "lib/segments/autocomplete/expand.h"
#include "segments/formatter.h"

namespace kavro {
namespace {

using testing::default_data;

using testing::expand;

// One line per completion: "start|label|kind"; insert_text must equal the
// label and end the length of the text.
std::string dump(std::string_view before, const std::vector<Completion>& got) {
  std::string out;
  for (const Completion& c : got) {
    EXPECT_EQ(c.insert_text, c.label);
    EXPECT_EQ(c.end, before.size());
    out += std::to_string(c.start) + "|" + c.label + "|" +
           (c.kind == CompletionKind::Chapter ? "chapter" : "verse") + "\n";
  }
  return out;
}

TEST(SegmentCompletions, DefaultData) {
  const struct {
    const char* before;
    const char* want;
  } kRows[] = {
      {"John", "0|John {1..21}|chapter"},
      {"John   ", "0|John {1..21}|chapter"},
      {"Jude", "0|Jude 1:{1..25}|verse"},
      {"John 1", "0|John 1|chapter\n0|John {10..19}|chapter"},
      {"John 3", "0|John 3|chapter"},
      {"John 3:", "0|John 3:{1..36}|verse"},
      {"John 3:1", "0|John 3:1|verse\n0|John 3:{10..19}|verse"},
      {"John 3:16-", "0|John 3:16-{17..36}|verse\n0|John 3:16-{4..21}:1|verse"},
      {"John 3:16-2", "0|John 3:16-{20..29}|verse"},
      {"John 3-", "0|John 3-{4..21}|chapter"},
      {"John 3-4:", "0|John 3:1-4:{1..54}|verse"},
      {"John 3:16-4:", "0|John 3:16-4:{1..54}|verse"},
      {"John 3:16,", "0|John 3:16,{17..36}|verse"},
      {"John 3:16, 1", "0|John 3:16,{17..19}|verse"},
      {"John 3:16; 1", "0|John 3:16; 1|chapter\n0|John 3:16; {10..19}|chapter"},
      {"Jude 5", "0|Jude 1:5|verse"},
      {"John 3:2", "0|John 3:2|verse\n0|John 3:{20..29}|verse"},
      {"John 3:16 x", ""},
      {"John 3:36, ", ""},
      {"John 22:", ""},
      {"John 30, 1", "0|John 1|chapter\n0|John {10..19}|chapter"},
      {"John 3:16 and Mark 1", "14|Mark 1|chapter\n14|Mark {10..16}|chapter"},
      {"John 3:16 is", "10|Isaiah {1..66}|chapter"},
      {"see (Rom. 8:3", "5|Romans 8:3|verse\n5|Romans 8:{30..39}|verse"},
      {"no book here 3:", ""},
      // After a bare Roman chapter a number in digits is a verse of it and
      // takes the chapter's place, as the resolver reads it.
      {"John iii, 1", "0|John 3:1|verse\n0|John 3:{10..19}|verse"},
      {"John iii, 1-", "0|John 3:1-{2..36}|verse"},
      {"John iii, 3-4:", "0|John 3:3-4:{1..54}|verse"},
      {"John iii, 4:", "0|John 3; 4:{1..54}|verse"},
      // A Roman numeral after it is a chapter again.
      {"John iii, iv", "0|John 3,{1..21}|chapter"},
      // Ranges that would run backwards are not proposed.
      {"John 5-4:", ""},
      {"John 3:16-2:", ""},
      // After a verse, "2-4:" starts at verse 2 of that chapter.
      {"John 3:16, 2-4:", "0|John 3:16,2-4:{1..54}|verse"},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(dump(r.before, segment_completions(default_data(), r.before, FormatOptions{})),
              expand(r.want))
        << r.before;
  }
}

TEST(SegmentCompletions, WrittenWithTheCallersOptions) {
  const FormatOptions abbreviated{.book = BookStyle::Abbreviation, .chapter_verse = "."};
  const FormatOptions verses_only{.chapter_in_single_chapter_books = false};
  const struct {
    const char* before;
    const FormatOptions& format;
    const char* want;
  } kRows[] = {
      {"John 3, 1", abbreviated, "0|Jn 3,1|chapter\n0|Jn 3,{10..19}|chapter"},
      // The digit filter looks at the last number written, so the chapters
      // whose verse 1 ends the range pass it as well.
      {"John 3:16-1", abbreviated, "0|Jn 3.16-{17..19}|verse\n0|Jn 3.16-{4..21}.1|verse"},
      {"Jude 5", verses_only, "0|Jude 5|verse"},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(dump(r.before, segment_completions(default_data(), r.before, r.format)),
              expand(r.want))
        << r.before;
  }
}

// Verse counts given by the caller: a book without counts gets no segment
// completions, and a chapter of 255 verses is proposed to its end.
TEST(SegmentCompletions, CallersVerseCounts) {
  BibleDataInput input;
  input.chapter_verses = BookChapterVersesInput{{"Jude", ChapterVerses{255}}};
  const BibleData data = *BibleData::create(std::move(input));
  const struct {
    const char* before;
    const char* want;
  } kRows[] = {
      {"John 3:", ""},
      {"Jude 25", "0|Jude 1:25|verse\n0|Jude 1:{250..255}|verse"},
      {"Jude 1:254-", "0|Jude 1:254-255|verse"},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(dump(r.before, segment_completions(data, r.before, FormatOptions{})), expand(r.want))
        << r.before;
  }
}

// Each candidate written whole, then tested: what segment_completions gives
// while writing the resolved segments only once.
std::vector<std::string> written_one_by_one(const BibleData& data, std::string_view before,
                                            const FormatOptions& format) {
  std::vector<std::string> out;
  const std::optional<SuggestedSegments> suggested = suggest_segments(data, before);
  if (!suggested) return out;
  const ChapterVerses* table = data.chapter_verses.get_chapter_verses(suggested->book);
  const auto digits_at_end = [](std::string_view t) {
    std::size_t start = t.size();
    while (start > 0 && t[start - 1] >= '0' && t[start - 1] <= '9') --start;
    return t.substr(start);
  };
  const std::string_view typed = digits_at_end(before);
  for (const Segment& candidate : suggested->suggestions) {
    const std::optional<std::string> written =
        format.passage(Passage{with_suggestion(suggested->resolved, candidate), suggested->book},
                       data.books, table);
    if (!written) continue;
    std::string_view run = *written;
    while (!run.empty() && !(run.back() >= '0' && run.back() <= '9')) run.remove_suffix(1);
    if (digits_at_end(run).starts_with(typed)) out.push_back(*written);
  }
  return out;
}

TEST(SegmentCompletions, AgreeWithWritingEachCandidateWhole) {
  const BibleData& data = default_data();
  const std::vector<std::string> pieces = {"1", "2", "3",   "16", "4",  ":", "-", ",",
                                           ";", " ", "iii", "f",  "ff", "5", "20"};
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    std::string before = random() % 2 == 0 ? "John " : "Jude ";
    for (int n = static_cast<int>(random() % 8); n > 0; --n) {
      before += pieces[random() % pieces.size()];
    }
    FormatOptions format;
    format.join_adjacent = random() % 2 == 0;
    format.chapter_in_single_chapter_books = random() % 2 == 0;
    if (random() % 2 != 0) format.book_separator.clear();  // else the default " "
    format.book = random() % 2 == 0 ? BookStyle::Name : BookStyle::Osis;
    std::vector<std::string> got;
    for (const Completion& c : segment_completions(data, before, format)) got.push_back(c.label);
    EXPECT_EQ(got, written_one_by_one(data, before, format)) << before;
  }
}

}  // namespace
}  // namespace kavro
