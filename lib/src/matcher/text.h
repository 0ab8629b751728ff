// SearchText: the text a search actually reads. Words broken by hyphenation
// at a line end ("Gen-\nesis") and soft hyphens between letters are removed
// from a working copy so that book names are found whole; every offset in the
// copy maps back to the caller's text, so callers never see the copy. When
// nothing is removed the caller's text is read in place, not copied.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavro {

namespace detail {

// One match of the fixed hyphenation pattern
//   [-\x{2010}\x{AD}][ \t]*\r?\n[ \t]*|\x{AD}
// at [start, end).
struct HyphenationMatch {
  std::size_t start;
  std::size_t end;
};

// The leftmost match of the hyphenation pattern at or after `from`, as the
// pattern engine would find it (leftmost-first alternation). A hand-written
// scanner: hyphenation_test.cc checks it against the compiled pattern.
std::optional<HyphenationMatch> next_hyphenation(std::string_view text, std::size_t from);

// The hyphenation pattern in the engine's syntax, for that comparison.
inline constexpr std::string_view kHyphenationPattern =
    "[-\\x{2010}\\x{AD}][ \\t]*\\r?\\n[ \\t]*|\\x{AD}";

}  // namespace detail

class SearchText {
 public:
  // Removes every hyphenation match that has a letter (Alphabetic) directly
  // before and directly after it in `text`. `text` must outlive this value.
  explicit SearchText(std::string_view text);

  SearchText(const SearchText&) = delete;
  SearchText& operator=(const SearchText&) = delete;

  // The searched text: the caller's text, or the repaired copy.
  std::string_view text() const { return owned_ ? std::string_view(*owned_) : borrowed_; }

  // Maps a byte offset of text() back to the caller's text. An offset at a
  // removal point maps past the removed bytes.
  std::size_t map_back(std::size_t offset) const;

  // map_back for offsets that mostly come in ascending order, as a search's
  // hits do: `hint` (0 before the first call) keeps the place in the
  // removals between calls, so each call walks a few steps instead of
  // searching them all. Any order gives the same answers, only more slowly.
  std::size_t map_back(std::size_t offset, std::size_t& hint) const;

  // (position in the copy, bytes removed up to and including this removal),
  // ascending; empty when nothing was removed.
  const std::vector<std::pair<std::size_t, std::size_t>>& offsets() const { return offsets_; }

 private:
  std::string_view borrowed_;
  std::optional<std::string> owned_;
  std::vector<std::pair<std::size_t, std::size_t>> offsets_;
};

}  // namespace kavro
