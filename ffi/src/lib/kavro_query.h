// KavroQuery: the restrictions of one search, as the host adds them. An
// immutable value: every adder returns a changed copy and leaves the receiver
// as it was. Entries are kept as given, in the order added, duplicates
// included; names and passages are checked only when a Kavro uses the query
// (Kavro::search_with, Kavro::contradiction).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavro::ffi {

// The values are the numbers the host passes (and those of the library's
// own Testament, to which they are handed unchanged).
enum class Testament : std::uint32_t { Old = 0, New = 1 };

class KavroQuery {
 public:
  static KavroQuery create() { return {}; }

  KavroQuery testament(Testament testament) const;
  KavroQuery exclude_testament(Testament testament) const;
  KavroQuery old_testament() const { return testament(Testament::Old); }
  KavroQuery new_testament() const { return testament(Testament::New); }
  KavroQuery genre(std::string genre) const;
  KavroQuery exclude_genre(std::string genre) const;
  KavroQuery book(std::string book) const;
  KavroQuery exclude_book(std::string book) const;
  KavroQuery inside(std::string passage) const;
  KavroQuery any_overlap(std::string passage) const;
  KavroQuery explicit_overlap(std::string passage) const;
  KavroQuery exact_overlap(std::string passage) const;
  KavroQuery exclude_overlap(std::string passage) const;

  friend bool operator==(const KavroQuery&, const KavroQuery&) = default;

  std::vector<Testament> testaments;
  std::vector<Testament> exclude_testaments;
  std::vector<std::string> genres;
  std::vector<std::string> exclude_genres;
  std::vector<std::string> books;
  std::vector<std::string> exclude_books;
  std::vector<std::string> inside_passages;
  std::vector<std::string> any_overlap_passages;
  std::vector<std::string> explicit_overlap_passages;
  std::vector<std::string> exact_overlap_passages;
  std::vector<std::string> exclude_overlap_passages;
};

}  // namespace kavro::ffi
