// Data patches and genre tables against the per-record reference
// (tests/testing/patch_reference.h): random data and random sequences of
// merges and removes, seeded, applied by both; after every patch the data
// and the error text must be the same, and so must the tables built from
// the result.
// The names are drawn from small pools so that records collide: names equal
// but for letter case, full stops or white space, books that share a name,
// a display abbreviation or an OSIS code, ids given twice, names that key to
// nothing, genres that name each other or themselves, and patches whose
// targets are missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "data/bible_data.h"
#include "data/patch.h"
#include "testing/patch_reference.h"

namespace kavro {
namespace {

// Book names in families, each family the names one book is meant to have:
// equal but for letter case, full stops or white space, and names that
// differ. A draw mostly stays in one family, so that most tables build; a
// name from another family makes two books share it. The last family holds
// names that key to nothing (the table skips them) beside "X".
const std::vector<std::vector<std::string>> kFamilies = {
    {"Alpha", "alpha", "ALPHA.", " Alpha ", "Al"},
    {"Beta", "beta.", "BETA", "Be"},
    {"Gen", "gen", "GEN..", "Genesis", "Gn"},
    {"Ruth", "Ru", "ruth", "RUTH."},
    // İota, i̇ota: one is the other's lower case, longer in UTF-8.
    {"Zeta", "\xC4\xB0ota", "i\xCC\x87ota", "zeta"},
    {"X", "x", "", ".", " "},
};
// Genre titles and abbreviations, "Minor Prophets" written as three keys;
// book names serve as genre names too.
const char* const kTitles[] = {
    "Law",     "law.", "LAW", "Wisdom", "wis", "Minor Prophets", "minor-prophets", "minor prophets",
    "Gospels", "G",    "g"};

class Draw {
 public:
  explicit Draw(std::uint32_t seed) : rng_(seed) {}

  std::size_t below(std::size_t n) { return rng_() % n; }
  bool chance(std::size_t percent) { return below(100) < percent; }

  std::size_t family() { return below(kFamilies.size()); }
  // A name of family f, or now and then of any family.
  std::string name(std::size_t f) {
    const auto& names = kFamilies[chance(95) ? f : family()];
    return names[below(names.size())];
  }
  std::string name() { return name(family()); }
  std::string title() {
    return chance(85) ? std::string(kTitles[below(std::size(kTitles))]) : name();
  }
  template <class Make>
  auto list(std::size_t most, Make make) {
    std::vector<decltype(make())> out(below(most + 1));
    for (auto& e : out) e = make();
    return out;
  }
  template <class Make>
  auto maybe(std::size_t percent, Make make) {
    return chance(percent) ? std::optional(make()) : std::nullopt;
  }
  // The id of family f's book, or now and then another.
  BookId id(std::size_t f) { return static_cast<BookId>(1 + (chance(97) ? f : family())); }

  BibleDataInput data() {
    BibleDataInput d;
    // A part left out becomes the embedded default; kept rare, since the
    // default book table makes every patch slow.
    if (!chance(5)) {
      d.books.emplace();
      for (std::size_t f = 0; f < kFamilies.size(); ++f) {
        if (chance(20)) continue;
        d.books->push_back({id(f), name(f), name(), maybe(50, [&] { return name(); }),
                            list(3, [&] { return name(f); }), list(2, [&] { return name(); })});
      }
      if (!d.books->empty() && chance(30)) std::swap(d.books->front(), d.books->back());
    }
    if (!chance(10)) {
      d.genres = list(7, [&] {
        return GenreInput{title(), list(2, [&] { return title(); }),
                          maybe(70, [&] { return list(3, [&] { return name(); }); }),
                          maybe(60, [&] { return list(3, [&] { return title(); }); })};
      });
    }
    if (!chance(10)) d.chapter_verses = verses();
    return d;
  }

  BookChapterVersesInput verses() {
    BookChapterVersesInput v;
    for (std::size_t i = below(5); i > 0; --i) {
      v[name()] = ChapterVerses(below(3), static_cast<std::uint8_t>(below(40)));
    }
    return v;
  }

  // A remove takes a record away unless it lists values; such patches are
  // kept short, or the data would soon be gone.
  DataPatch patch(bool merge) {
    DataPatch p;
    p.books = list(merge ? 6 : 3, [&] {
      const std::size_t f = family();
      BookPatch b;
      if (chance(40)) b.id = id(f);
      if (chance(85)) b.book = name(f);
      if (chance(40)) b.abbreviation = name(f);
      if (chance(30)) b.osis = name();
      if (merge || chance(60)) b.abbreviations = list(3, [&] { return name(f); });
      if (merge || chance(30)) b.ambiguous = list(2, [&] { return name(); });
      return b;
    });
    p.genres = list(merge ? 3 : 2, [&] {
      GenrePatch g{title(), {}, {}, {}};
      if (merge || chance(60)) {
        g.abbreviations = list(2, [&] { return title(); });
        g.books = list(3, [&] { return name(); });
        g.subcategories = list(2, [&] { return title(); });
      }
      return g;
    });
    p.chapter_verses = verses();
    return p;
  }

 private:
  std::mt19937 rng_;
};

std::string join(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& s : list) out += "'" + s + "' ";
  return out;
}

std::string dump(const BibleDataInput& d) {
  std::string out;
  if (d.books) {
    for (const Book& b : *d.books) {
      out += "book " + std::to_string(b.id) + " '" + b.book + "' '" + b.abbreviation + "' " +
             (b.osis ? "'" + *b.osis + "'" : "-") + " [" + join(b.abbreviations) + "] [" +
             join(b.ambiguous) + "]\n";
    }
  }
  if (d.genres) {
    for (const GenreInput& g : *d.genres) {
      out += "genre '" + g.title + "' [" + join(g.abbreviations) + "] " +
             (g.books ? "[" + join(*g.books) + "]" : "-") + " " +
             (g.subcategories ? "[" + join(*g.subcategories) + "]" : "-") + "\n";
    }
  }
  if (d.chapter_verses) {
    for (const auto& [name, counts] : *d.chapter_verses) {
      out += "verses '" + name + "' " + std::to_string(counts.size()) + "\n";
    }
  }
  return out;
}

std::string message(const std::optional<KavroError>& e) { return e ? e->message() : "(ok)"; }

// The tables built from equal inputs: the reference expands subcategories
// one at a time.
void expect_same_tables(const BibleDataInput& data, const std::string& where) {
  auto built = BibleData::create(data);
  auto books = data.books ? Books::create(*data.books) : Result<Books>(Books::defaults());
  ASSERT_EQ(built.ok(), books.ok()) << where;
  if (!built.ok()) {
    EXPECT_EQ(built.error(), books.error()) << where;
    return;
  }
  const Genres want =
      reference::genres_create(*books, data.genres ? *data.genres : default_genres_input());
  EXPECT_EQ(built->genres.genres, want.genres) << where;
  EXPECT_EQ(built->genres.key_by_name, want.key_by_name) << where;
  const BookChapterVerses verses = BookChapterVerses::create(
      *books, data.chapter_verses ? *data.chapter_verses : default_chapter_verses_input());
  EXPECT_EQ(built->chapter_verses.verses_by_id, verses.verses_by_id) << where;
}

TEST(PatchDifferential, RandomPatchSequencesMatchTheReference) {
  constexpr std::uint32_t kSequences = 3000;
  for (std::uint32_t seed = 1; seed <= kSequences; ++seed) {
    Draw draw(seed);
    BibleDataInput got = draw.data();
    BibleDataInput want = got;
    bool failed = false;
    for (std::size_t step = 0, steps = 1 + draw.below(4); step < steps && !failed; ++step) {
      const bool merge = draw.chance(50);
      const DataPatch patch = draw.patch(merge);
      const auto e =
          merge ? bible_data_input_merge(got, patch) : bible_data_input_remove(got, patch);
      const auto r = merge ? reference::merge(want, patch) : reference::remove(want, patch);
      const std::string where = "seed " + std::to_string(seed) + ", step " + std::to_string(step) +
                                (merge ? " (merge)" : " (remove)");
      ASSERT_EQ(message(e), message(r)) << where;
      // An error leaves what the records before it did: that must match too.
      ASSERT_EQ(dump(got), dump(want)) << where;
      ASSERT_EQ(got, want) << where;
      failed = e.has_value();
    }
    if (!failed) expect_same_tables(got, "seed " + std::to_string(seed));
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace kavro
