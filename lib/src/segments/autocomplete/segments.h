// Segment completions: when the text before the cursor ends with a book name
// and a reference still being typed ("John 3:16, 1", "John 3:16-",
// "John 3-4:"), propose whole references: the book, the segments already
// typed and one more candidate segment, written with the caller's
// FormatOptions. Each replaces everything from the book name to the cursor.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "data/ids.h"
#include "segments/autocomplete/completion.h"
#include "segments/segment.h"

namespace kavro {

struct BibleData;

struct SuggestedSegments {
  Segments resolved;     // the complete references before the one being typed
  Segments suggestions;  // candidates for the one being typed, in order
  std::size_t book_start = 0;
  BookId book = 0;

  friend bool operator==(const SuggestedSegments&, const SuggestedSegments&) = default;
};

// Reads the last book name of `before` and the reference after it, which
// must reach the end of the text (white space aside). Nothing when there is
// no such reference, the book has no verse counts or the reference names a
// chapter the book lacks.
std::optional<SuggestedSegments> suggest_segments(const BibleData& data, std::string_view before);

// The candidates written out, kept when their last number continues the
// digits typed at the end of `before`. Writing stops once `wanted` of them
// pass `counts` (all count when it is empty): every proposal repeats the
// whole reference, which may be megabytes long, so a caller that keeps only
// the first few should not pay for the rest.
std::vector<Completion> segment_completions(
    const BibleData& data, std::string_view before, const FormatOptions& format,
    std::size_t wanted = std::numeric_limits<std::size_t>::max(),
    const std::function<bool(const Completion&)>& counts = {});

}  // namespace kavro
