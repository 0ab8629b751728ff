// Completion of a partly typed reference at a cursor: the proposal type and
// the entry point that gathers book completions (books.h) and segment
// completions (segments.h), drops proposals that would change nothing and
// applies the caller's limit. Pure functions over read-only data; any number
// of threads may complete over the same BibleData at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "segments/formatter.h"

namespace kavro {

struct BibleData;

// What a completion completes; the numbers are those of the host's record.
enum class CompletionKind : std::uint8_t {
  Book = 0,
  Chapter = 1,  // the proposed segment is a whole chapter or a chapter range
  Verse = 2,
};

// One proposal: `insert_text` replaces the bytes [start, end) of the text,
// and `end` is always the cursor.
struct Completion {
  std::string label;
  std::string insert_text;
  std::size_t start = 0;
  std::size_t end = 0;
  CompletionKind kind = CompletionKind::Book;

  friend bool operator==(const Completion&, const Completion&) = default;
};

struct CompleteOptions {
  // Keep at most this many completions; absent keeps all.
  std::optional<std::size_t> limit;
  // Book style and book separator of book completions, and the whole text of
  // segment completions.
  FormatOptions format;
};

// Completions for `text` with the cursor at byte `cursor`: book completions
// first, then segment completions. A cursor past the end of the text or
// inside a multi-byte character gives none. Never fails.
std::vector<Completion> complete(const BibleData& data, std::string_view text, std::size_t cursor,
                                 const CompleteOptions& options);

}  // namespace kavro
