// Data patches: the records a merge or remove patch is read into
// (DataPatch, BookPatch, GenrePatch) and their JSON reader. Values are kept
// exactly as written; what a patch does to the data is decided where it is
// applied. The keys are those of the full data (data_json.h), with these
// differences: no part of a patch accepts null, every book field is
// optional, and a genre patch needs only its title.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ids.h"
#include "data/inputs.h"
#include "result.h"
#include "util/json/json_error.h"

namespace kavro {

// The changes to one book; every field may be left out (or null, for the
// four optional ones). The two lists reject null.
struct BookPatch {
  std::optional<BookId> id;
  std::optional<std::string> book;
  std::optional<std::string> abbreviation;
  std::optional<std::string> osis;
  std::vector<std::string> abbreviations;
  std::vector<std::string> ambiguous;

  friend bool operator==(const BookPatch&, const BookPatch&) = default;
};

// The changes to one genre, named by its title or any of its abbreviations.
// Only the title is required; the lists reject null.
struct GenrePatch {
  std::string title;
  std::vector<std::string> abbreviations;
  std::vector<std::string> books;          // book names
  std::vector<std::string> subcategories;  // names of other genres

  friend bool operator==(const GenrePatch&, const GenrePatch&) = default;
};

// One patch text: each part absent is empty; null is rejected.
struct DataPatch {
  std::vector<BookPatch> books;
  std::vector<GenrePatch> genres;
  BookChapterVersesInput chapter_verses;

  friend bool operator==(const DataPatch&, const DataPatch&) = default;
};

// Reads a whole patch text: an object with "books", "genres" and
// "chapter_verses", or an array of them in that order.
Result<DataPatch, json::JsonError> data_patch_from_json(std::string_view text);

}  // namespace kavro
