// CharSet: a set of Unicode scalar values held as sorted, disjoint, closed
// ranges, with the algebra a character class needs (union, complement) and
// its text in the linear engine's class syntax. A value type: immutable
// once made, compared with ==. Surrogates (U+D800..U+DFFF) are never
// members: no UTF-8 text holds them, and the linear engine refuses them in
// a class.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kavro {

class CharSet {
 public:
  using Range = std::pair<char32_t, char32_t>;  // first, last

  CharSet() = default;
  // Ranges in any order, overlapping or not; values past U+10FFFF are cut.
  explicit CharSet(std::vector<Range> ranges);
  static CharSet of(char32_t first, char32_t last) { return CharSet({{first, last}}); }

  const std::vector<Range>& ranges() const { return ranges_; }
  bool empty() const { return ranges_.empty(); }
  bool contains(char32_t cp) const;

  CharSet operator|(const CharSet& other) const;
  // Every scalar value that is not a member.
  CharSet complement() const;

  // The set as a class of the linear engine: "[\x{61}-\x{7A}\x{E9}]". An
  // empty set is a class that matches nothing.
  std::string to_class() const;

  friend bool operator==(const CharSet&, const CharSet&) = default;

 private:
  std::vector<Range> ranges_;
};

}  // namespace kavro
