// KavroQuery's adders: copy the receiver, append one entry to one list.
#include "lib/kavro_query.h"

#include <utility>

namespace kavro::ffi {

namespace {

// T is deduced from both the member pointer and the entry, so each caller must pass exactly the
// list's element type; that is why the strings are moved in as std::string. The whole query is
// copied, all eleven lists, and only the chosen one grows. With q.genres {"Law"},
// q.genre("Poetry") returns genres {"Law", "Poetry"} while q keeps {"Law"}. There is no duplicate
// check.
template <class T>
KavroQuery appended(const KavroQuery& query, std::vector<T> KavroQuery::*list, T entry) {
  KavroQuery copy = query;
  (copy.*list).push_back(std::move(entry));
  return copy;
}

}  // namespace

KavroQuery KavroQuery::testament(Testament testament) const {
  return appended(*this, &KavroQuery::testaments, testament);
}
KavroQuery KavroQuery::exclude_testament(Testament testament) const {
  return appended(*this, &KavroQuery::exclude_testaments, testament);
}
KavroQuery KavroQuery::genre(std::string genre) const {
  return appended(*this, &KavroQuery::genres, std::move(genre));
}
KavroQuery KavroQuery::exclude_genre(std::string genre) const {
  return appended(*this, &KavroQuery::exclude_genres, std::move(genre));
}
KavroQuery KavroQuery::book(std::string book) const {
  return appended(*this, &KavroQuery::books, std::move(book));
}
KavroQuery KavroQuery::exclude_book(std::string book) const {
  return appended(*this, &KavroQuery::exclude_books, std::move(book));
}
// Passage text is stored verbatim; nothing here parses it.
KavroQuery KavroQuery::inside(std::string passage) const {
  return appended(*this, &KavroQuery::inside_passages, std::move(passage));
}
KavroQuery KavroQuery::any_overlap(std::string passage) const {
  return appended(*this, &KavroQuery::any_overlap_passages, std::move(passage));
}
KavroQuery KavroQuery::explicit_overlap(std::string passage) const {
  return appended(*this, &KavroQuery::explicit_overlap_passages, std::move(passage));
}
KavroQuery KavroQuery::exact_overlap(std::string passage) const {
  return appended(*this, &KavroQuery::exact_overlap_passages, std::move(passage));
}
// Appends to its own list rather than removing from the overlap lists, so the same passage can sit
// in both.
KavroQuery KavroQuery::exclude_overlap(std::string passage) const {
  return appended(*this, &KavroQuery::exclude_overlap_passages, std::move(passage));
}

}  // namespace kavro::ffi
