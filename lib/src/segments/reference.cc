// BibleData::parse: a written reference read with the grammar and the
// resolver. It lives here, beside the grammar it runs, so that the data
// module does not depend on the segments module.
#include "data/bible_data.h"
#include "segments/grammar/tree.h"
#include "segments/resolve.h"

namespace kavro {

std::optional<Passage> BibleData::parse(std::string_view text) const {
  const auto split = books.split_reference(text);
  if (!split) return std::nullopt;
  const auto [book, rest] = *split;
  // Node by node: a long list is never held whole.
  SegmentReader reader(rest);
  const Resolver resolver{chapter_verses.get_chapter_verses(book)};
  Resolution resolution = resolver.resolve(reader);
  if (resolution.segments.empty()) return std::nullopt;
  return Passage{std::move(resolution.segments), book};
}

}  // namespace kavro
