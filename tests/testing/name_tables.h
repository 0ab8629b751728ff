// A large book table for tests and benchmarks: one Bible's names in fifty
// made-up languages. Every default book keeps its record (display
// abbreviation, OSIS code, English names, ambiguous names) and gains five
// names in each language, written in that language's script: Latin with
// diacritics, Greek, Cyrillic, Armenian, Georgian, Hebrew, Arabic,
// Devanagari, Thai, Hangul, CJK ideographs or Ethiopic. The names are 8 to 16
// characters long, random (so they share little prefix), lower case, distinct
// and made only of characters that are their own simple case fold; the
// book's display name is its first name in language 0. The same table comes
// out every time (a fixed seed, the generator's own arithmetic).
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/data_json.h"
#include "data/default_data.h"
#include "util/unicode.h"

namespace kavro::test_support {

struct NameTable {
  static constexpr int kLanguages = 50;
  static constexpr int kNamesPerLanguage = 5;

  // The books data JSON: {"books": [...]}; genres and verse counts are left
  // to the defaults, which find the books by their English names.
  std::string data_json;
  // names[book - 1][language * kNamesPerLanguage + i]: the made-up names of
  // each default book, in the order generated.
  std::vector<std::vector<std::string>> names;
  // Count and total length in characters of the made-up names.
  std::size_t name_count = 0;
  std::size_t name_chars = 0;
};

namespace name_tables_detail {

// The letters of one script, as ranges of code points, and whether a name
// in it may carry a combining sign after a letter (Devanagari, Thai).
struct Script {
  std::vector<std::pair<char32_t, char32_t>> letters;
  std::vector<std::pair<char32_t, char32_t>> signs;
};

inline const std::vector<Script>& scripts() {
  static const std::vector<Script> all = {
      // Latin: ASCII letters and accented ones (no dotless i, long s, sharp s).
      {{{U'a', U'z'},
        {U'à', U'å'},
        {U'ç', U'ï'},
        {U'ñ', U'ö'},
        {U'ø', U'ý'},
        {U'č', U'č'},
        {U'ě', U'ě'},
        {U'ł', U'ł'},
        {U'ř', U'ř'},
        {U'š', U'š'},
        {U'ž', U'ž'}},
       {}},
      // Greek without the final sigma (it folds to σ) and without ΐ, ΰ.
      {{{U'α', U'ρ'}, {U'σ', U'ω'}, {U'ά', U'ί'}, {U'ό', U'ώ'}}, {}},
      // Cyrillic, Russian and Ukrainian letters.
      {{{U'а', U'я'}, {U'ё', U'ё'}, {U'є', U'є'}, {U'і', U'ї'}}, {}},
      {{{0x0561, 0x0586}}, {}},                    // Armenian small letters (no ligature)
      {{{0x10D0, 0x10F0}}, {}},                    // Georgian Mkhedruli
      {{{0x05D0, 0x05EA}}, {}},                    // Hebrew
      {{{0x0627, 0x063A}, {0x0641, 0x064A}}, {}},  // Arabic
      {{{0x0915, 0x0939}}, {{0x093E, 0x094C}}},    // Devanagari
      {{{0x0E01, 0x0E2E}}, {{0x0E31, 0x0E31}, {0x0E34, 0x0E39}}},  // Thai
      {{{0xAC00, 0xD7A3}}, {}},                                    // Hangul syllables
      {{{0x4E00, 0x9FA5}}, {}},                                    // CJK ideographs
      {{{0x1200, 0x1248}}, {}},                                    // Ethiopic syllables
  };
  return all;
}

inline char32_t pick(std::mt19937& rng, const std::vector<std::pair<char32_t, char32_t>>& ranges) {
  std::uint32_t total = 0;
  for (const auto& [lo, hi] : ranges) total += hi - lo + 1;
  std::uint32_t n = rng() % total;
  for (const auto& [lo, hi] : ranges) {
    if (n <= hi - lo) return lo + n;
    n -= hi - lo + 1;
  }
  return ranges.front().first;
}

// A name of `length` characters (a sign counts as one); a Latin name always
// holds a letter beyond ASCII, so no made-up name is an English one.
inline std::string make_name(std::mt19937& rng, const Script& script, std::size_t length) {
  std::string name;
  bool beyond_ascii = false;
  for (std::size_t i = 0; i < length; ++i) {
    char32_t cp = pick(rng, script.letters);
    if (i + 1 == length && !beyond_ascii && cp < 0x80) cp = U'é';
    beyond_ascii |= cp >= 0x80;
    unicode::append_utf8(name, cp);
    if (!script.signs.empty() && i + 1 < length && rng() % 2 == 0) {
      unicode::append_utf8(name, pick(rng, script.signs));
      ++i;
    }
  }
  return name;
}

inline std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

inline void append_list(std::string& json, const std::vector<std::string>& items) {
  json += '[';
  for (std::size_t i = 0; i < items.size(); ++i) json += (i ? ", " : "") + json_string(items[i]);
  json += ']';
}

inline NameTable generate() {
  NameTable table;
  auto books = books_input_from_json(default_books_json()).value();
  std::mt19937 rng(20240613);
  std::set<std::string> taken;
  table.names.resize(books.size());
  for (int language = 0; language < NameTable::kLanguages; ++language) {
    const Script& script = scripts()[language % scripts().size()];
    for (std::size_t b = 0; b < books.size(); ++b) {
      // Numbered books keep their number, as "1 Samuel" does.
      const char first = books[b].book.front();
      const std::string number = first >= '0' && first <= '9' ? std::string{first, ' '} : "";
      for (int i = 0; i < NameTable::kNamesPerLanguage; ++i) {
        std::string name;
        do {
          name = number + make_name(rng, script, 8 + rng() % 9);
        } while (!taken.insert(name).second);
        table.name_count += 1;
        table.name_chars += unicode::char_count(name);
        table.names[b].push_back(std::move(name));
      }
    }
  }
  table.data_json = "{\"books\": [\n";
  for (std::size_t b = 0; b < books.size(); ++b) {
    Book& book = books[b];
    std::vector<std::string> further = {book.book};
    further.insert(further.end(), book.abbreviations.begin(), book.abbreviations.end());
    further.insert(further.end(), table.names[b].begin() + 1, table.names[b].end());
    table.data_json += (b ? ",\n" : "") + std::string("{\"id\": ") + std::to_string(book.id) +
                       ", \"book\": " + json_string(table.names[b].front()) +
                       ", \"abbreviation\": " + json_string(book.abbreviation) +
                       ", \"osis\": " + json_string(book.osis.value_or("")) +
                       ", \"abbreviations\": ";
    append_list(table.data_json, further);
    table.data_json += ", \"ambiguous\": ";
    append_list(table.data_json, book.ambiguous);
    table.data_json += '}';
  }
  table.data_json += "]}";
  return table;
}

}  // namespace name_tables_detail

// Built once per process.
inline const NameTable& fifty_languages() {
  static const NameTable table = name_tables_detail::generate();
  return table;
}

}  // namespace kavro::test_support
