// Candidate segments for each incomplete shape. Counting is done in int: a
// chapter of 255 verses must end its loop, and a number 255 plus 1 stays 255
// because chapters and verses are 8-bit. Every candidate passes the
// resolver's existence test, so nothing is proposed that would not read back
// as written (a backwards range, a start point the book lacks).
#include "segments/autocomplete/incomplete.h"

#include <algorithm>

#include "segments/resolve.h"

namespace kavro {
namespace {

constexpr int kMaxNumber = 255;

int plus_one(int n) { return std::min(n + 1, kMaxNumber); }

std::uint8_t u8(int n) { return static_cast<std::uint8_t>(n); }

// Collects the candidates that the resolver accepts.
class Candidates {
 public:
  explicit Candidates(const ChapterVerses& table) : table_(table), resolver_{&table} {}

  // Chapters that can be named: the table's, but no more than 8 bits hold.
  int chapters() const { return std::min<int>(static_cast<int>(table_.size()), kMaxNumber); }
  bool valid(int chapter) const {
    return chapter >= 1 && chapter <= static_cast<int>(table_.size());
  }
  // Only for valid chapters.
  int count(int chapter) const { return table_[static_cast<std::size_t>(chapter - 1)]; }

  void add(Segment segment) {
    if (resolver_.exists(segment)) out_.push_back(segment);
  }
  // Segment::from_points from `start` to (chapter, v) for every verse v of
  // `chapter` from `first` on.
  void verses_to(Point start, int chapter, int first) {
    for (int v = first; v <= count(chapter); ++v) {
      add(Segment::from_points(start, {u8(chapter), u8(v)}));
    }
  }

  Segments take() { return std::move(out_); }

 private:
  const ChapterVerses& table_;
  Resolver resolver_;
  Segments out_;
};

}  // namespace

std::optional<Segments> IncompleteSegment::suggest(const ChapterVerses& table,
                                                   std::optional<Segment> last,
                                                   std::optional<std::uint8_t> context) const {
  Candidates c(table);
  if (std::holds_alternative<Number>(shape)) {
    if (context) {
      const int x = *context;
      if (!c.valid(x)) return std::nullopt;
      // After verses of this chapter, go on after the last one written.
      int first = 1;
      if (last && !last->is_chapter_level() && last->end_chapter() == x) {
        first = plus_one(last->end_verse());
      }
      for (int v = first; v <= c.count(x); ++v) c.add(Segment::verse(u8(x), u8(v)));
    } else {
      for (int ch = 1; ch <= c.chapters(); ++ch) c.add(Segment::full_chapter(u8(ch)));
    }
  } else if (const auto* range = std::get_if<NumberRange>(&shape)) {
    if (context) {
      const int x = *context;
      if (!c.valid(x)) return std::nullopt;
      c.verses_to({u8(x), range->start}, x, plus_one(range->start));
    } else {
      for (int ch = plus_one(range->start); ch <= c.chapters(); ++ch) {
        c.add(Segment::chapter_range(range->start, u8(ch)));
      }
    }
  } else if (const auto* cv = std::get_if<ChapterVerse>(&shape)) {
    if (!c.valid(cv->chapter)) return std::nullopt;
    for (int v = 1; v <= c.count(cv->chapter); ++v) c.add(Segment::verse(cv->chapter, u8(v)));
  } else if (const auto* cvr = std::get_if<ChapterVerseRange>(&shape)) {
    if (!c.valid(cvr->chapter)) return std::nullopt;
    const Point start{cvr->chapter, cvr->verse};
    c.verses_to(start, cvr->chapter, plus_one(cvr->verse));
    for (int ch = plus_one(cvr->chapter); ch <= c.chapters(); ++ch) {
      c.add(Segment::from_points(start, {u8(ch), 1}));
    }
  } else if (const auto* crv = std::get_if<ChapterRangeVerse>(&shape)) {
    if (!c.valid(crv->end_chapter)) return std::nullopt;
    // With a context chapter the resolver reads "18-4:" as verse 18 of that
    // chapter to chapter 4, not as chapter 18 to chapter 4.
    const Point start =
        context ? Point{*context, crv->start_chapter} : Point{crv->start_chapter, 1};
    c.verses_to(start, crv->end_chapter, 1);
  } else if (const auto* ccr = std::get_if<CrossChapterRange>(&shape)) {
    if (!c.valid(ccr->end_chapter)) return std::nullopt;
    c.verses_to({ccr->start_chapter, ccr->start_verse}, ccr->end_chapter, 1);
  }
  return c.take();
}

}  // namespace kavro
