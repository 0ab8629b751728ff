// Applying data patches (patch_json.h) to the caller's data before the data
// set is built: merging adds records, renames books and adds names or books
// to records; removing takes records or listed values away. Both change the
// BibleDataInput in place and fill every part it lacks with the embedded
// default of that part, so that a patch on a part the caller left out
// applies to the default. A failure leaves the records applied before it:
// there is no rollback, and the caller drops the whole value on error.
//
// Every comparison of two names here compares their
// Books::normalize_book_name forms, genre titles included (so "Minor
// Prophets" and "Minor-Prophets" are different titles to these operations).
#pragma once

#include <optional>

#include "data/inputs.h"
#include "data/patch_json.h"
#include "error.h"

namespace kavro {

// The three embedded default parts, read anew on every call (no book table
// is built).
BibleDataInput bible_data_input_defaults();

// Merges one patch: book patches first (found by id, else by name; a book
// not found is added when the patch gives an id and a name), then genre
// patches, then verse counts, the names of the last two resolved with a
// book table built from the merged books. Fails with KavroError::InvalidData
// for a book that can be neither found nor added, or with the error of
// Books::create for the merged book list.
std::optional<KavroError> bible_data_input_merge(BibleDataInput& data, DataPatch patch);

// Removes what one patch names: whole books and genres when a record lists
// no values, else only the listed values; verse counts by book. Names are
// resolved with a book table built before anything is removed, so a name of
// a book this same patch removes still resolves. Fails with
// KavroError::InvalidData for a book or genre that is not in the data, or
// with the error of Books::create for the book list as it was.
std::optional<KavroError> bible_data_input_remove(BibleDataInput& data, DataPatch patch);

}  // namespace kavro
