// Written text and passages agree: what the formatter writes with the
// default options, the parser reads back as the same passage.
#include <gtest/gtest.h>

#include "data/bible_data.h"
#include "segments/formatter.h"

namespace kavro {
namespace {

// Built once and shared by every check. value() assumes that the default data load.
const BibleData& defaults() {
  static const BibleData data = BibleData::create({}).value();
  return data;
}

// Formats the passage with the default options, using the book names and that book's verse table.
// It then expects parsing the text to return an equal passage, printing the text on a mismatch.
void expect_reads_back(const Passage& passage) {
  const BibleData& data = defaults();
  const auto text = FormatOptions::defaults().passage(
      passage, data.books, data.chapter_verses.get_chapter_verses(passage.book));
  // Formatting may yield nothing. Asserting here stops this check before the text is dereferenced.
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(data.parse(*text), passage) << *text;
}

TEST(FormatParseRoundTrip, ParsedReferences) {
  const char* kTexts[] = {
      "John 3:16",    "John 3:16-18, 20; 4:1", "John 3:16-4:2, 5", "John 3, 5",    "John 3; 4:1",
      "John 3:16; 4", "John 4:1; 3:16",        "Jude 3, 5-7",      "Ps 119:1-176", "Gen 1-3",
      "Rev 22:21",    "1 John 5:7-8",          "Song 1:1-2:3; 8",  "Obad 1-3",     "Philem 25",
  };
  for (const char* text : kTexts) {
    const auto passage = defaults().parse(text);
    ASSERT_TRUE(passage.has_value()) << text;
    expect_reads_back(*passage);
  }
}

TEST(FormatParseRoundTrip, FirstAndLastOfEveryBook) {
  const BibleData& data = defaults();
  // Every book that has a name gets the same set of first and last forms.
  for (const auto& [book, name] : data.books.name_by_id) {
    const ChapterVerses* verses = data.chapter_verses.get_chapter_verses(book);
    // Every named book must have a verse table. Otherwise the counts below would dereference null.
    ASSERT_NE(verses, nullptr) << name;
    // The chapter count is the table's size, and back() is the last chapter's verse count. Both
    // are narrowed to uint8_t, matching Segment's numbers.
    const auto last_chapter = static_cast<std::uint8_t>(verses->size());
    const std::uint8_t last_verse = verses->back();
    const std::uint8_t first_end = (*verses)[0];
    expect_reads_back({{Segment::verse(1, 1)}, book});
    expect_reads_back({{Segment::verse(last_chapter, last_verse)}, book});
    // Chapter 1 written as verses 1 through its last one. The arguments are start verse, end
    // verse, chapter.
    expect_reads_back({{Segment::verses_in_chapter(1, first_end, 1)}, book});
    // The chapter-level forms and the cross-chapter range need a second chapter. In a one-chapter
    // book a bare number would read as a verse.
    if (last_chapter > 1) {
      expect_reads_back({{Segment::full_chapter(last_chapter)}, book});
      expect_reads_back({{Segment::chapter_range(1, last_chapter)}, book});
      expect_reads_back({{Segment::verses_across_chapters(1, first_end, 2, 1)}, book});
    }
  }
}

}  // namespace
}  // namespace kavro
