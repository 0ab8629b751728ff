// The match filter's decision for one hit (complex_filter.h).
#include "matcher/complex_filter.h"

#include <algorithm>

#include "data/bible_data.h"

namespace kavro {

bool ComplexFilter::keep(const Passage& passage, const BibleData& data) const {
  // The book test first: hits outside the allowed books cost one lookup.
  if (books && !books->contains(passage.book)) return false;
  const ChapterVerses* verses = data.chapter_verses.get_chapter_verses(passage.book);

  const auto any = [](const std::vector<Passage>& list, auto&& test) {
    return std::any_of(list.begin(), list.end(), test);
  };
  const bool has_acceptance = !inside.empty() || !any_overlap.empty() ||
                              !explicit_overlap.empty() || !exact_overlap.empty();
  if (has_acceptance) {
    bool accepted =
        any(inside, [&](const Passage& q) { return q.contains_passage(passage, verses); }) ||
        any(any_overlap, [&](const Passage& q) { return q.overlaps_passage(passage, verses); });
    // The verse-level part is built only when this list can still decide.
    if (!accepted && !explicit_overlap.empty()) {
      if (const std::optional<Passage> e = passage.explicit_verses()) {
        accepted =
            any(explicit_overlap, [&](const Passage& q) { return q.overlaps_passage(*e, verses); });
      }
    }
    if (!accepted) {
      accepted = any(exact_overlap, [&](const Passage& q) {
        return q.contains_passage(passage, verses) && passage.contains_passage(q, verses);
      });
    }
    if (!accepted) return false;
  }
  return !any(exclude_overlap,
              [&](const Passage& q) { return q.overlaps_passage(passage, verses); });
}

}  // namespace kavro
