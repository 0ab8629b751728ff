// Heading templates as they run (RE2, or PCRE2's JIT over the rewritten
// pattern where a word boundary meets a word character beyond ASCII)
// against the same templates on PCRE2's interpreter, as they ran before RE2
// took them: random templates from the syntax both engines take (anchors,
// \b and \B, classes with \d \w \s \h \V and POSIX classes, negations,
// alternation, repetition, groups, (?i), {book} once or not at all) over
// random texts in several scripts with headings, and over texts whose word
// characters are all ASCII among other characters beyond it. Every
// template compiles on both or on neither, and gives the same regions
// (position and book) on every text, from the same matches.
//
// The reasons the engines may differ, which the generator therefore leaves
// out: PCRE2 giving up at its match limit (no quantifier or alternative is
// put inside a repeated group here), and, as linear_pattern_test.cc shows,
// which iteration a repeated group that can match empty reports ({book} is
// never repeated here).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "data/bible_data.h"
#include "data/data_json.h"
#include "data/word_space.h"
#include "matcher/context.h"
#include "util/char_classes.h"
#include "util/unicode.h"

namespace kavro {
namespace {

// A few books, with names in English, Spanish, Greek and Russian (a small
// table keeps the many compilations quick).
const BibleData& data() {
  static const BibleData all = [] {
    auto input = bible_data_input_from_json(R"({"books": [
        {"id": 1, "book": "Genesis", "abbreviation": "Gen", "abbreviations": ["Génesis", "Gén"]},
        {"id": 41, "book": "Mark", "abbreviation": "Mk"},
        {"id": 43, "book": "John", "abbreviation": "Jn", "abbreviations": ["Ιωάννης", "Ιω"]},
        {"id": 44, "book": "Acts", "abbreviation": "Ac", "abbreviations": ["Деяния", "Деян"]},
        {"id": 62, "book": "1 John", "abbreviation": "1Jn"}]})");
    EXPECT_TRUE(input.ok());
    return std::move(BibleData::create(std::move(input).value()).value());
  }();
  return all;
}

std::string pick(std::mt19937& rng, const std::vector<std::string>& from) {
  return from[rng() % from.size()];
}

// Random templates of the syntax both engines take.
class TemplateMaker {
 public:
  explicit TemplateMaker(std::mt19937& rng) : rng_(rng) {}

  std::string make() {
    book_left_ = rng_() % 4 != 0;  // a quarter have no {book}
    std::string t = alternation(0, true);
    if (book_left_) t += "{book}";
    return t;
  }

 private:
  bool chance(unsigned percent) { return rng_() % 100 < percent; }

  std::string alternation(int depth, bool book_allowed) {
    std::string out = sequence(depth, book_allowed);
    while (chance(25)) out.append("|").append(sequence(depth, book_allowed));
    return out;
  }

  std::string sequence(int depth, bool book_allowed) {
    std::string out;
    const int n = 1 + static_cast<int>(rng_() % 4);
    for (int i = 0; i < n; ++i) {
      if (book_allowed && book_left_ && chance(20)) {
        out += "{book}";
        book_left_ = false;
        continue;
      }
      out += item(depth, book_allowed);
    }
    return out;
  }

  std::string item(int depth, bool book_allowed) {
    switch (rng_() % 10) {
      case 0:
        return pick(rng_, {"^", "$", "\\A", "\\z", "(?i)", "(?-i)", "\\b", "\\B", "\\b"});
      case 1:
        if (depth < 2) {
          const std::string open = pick(
              rng_, {"(", "(?:", "(?i:", "(?-i:", "(?<g" + std::to_string(rng_() % 1000) + ">"});
          // A repeated group holds plain atoms only: with quantifiers or
          // alternatives inside, PCRE2 backtracks beyond its match limit on
          // a text of a few dozen characters and gives up, where RE2 finds
          // the headings (the hostile tests show that); and {book} in a
          // repeated group may be reported for another iteration.
          if (chance(40)) {
            std::string atoms;
            for (int n = 1 + static_cast<int>(rng_() % 3); n > 0; --n) atoms += atom();
            return open + atoms + ")" + quantifier();
          }
          return open + alternation(depth + 1, book_allowed) + ")";
        }
        [[fallthrough]];
      default:
        return atom() + (chance(35) ? quantifier() : "");
    }
  }

  std::string atom() {
    switch (rng_() % 4) {
      case 0:
        return pick(rng_, {"\\d", "\\w", "\\s", "\\D", "\\W", "\\S", "\\h", "."});
      case 1:
        return char_class();
      default:
        return pick(rng_, {"#", " ", "a", "A", "x", "\xC3\xA9", "\xCE\xA3", "\xCF\x83", "\xC3\x9F",
                           "1", ":", "\\.", "\\-", "\\x{41}", "\\t", "\\n", "_", "\\#"});
    }
  }

  std::string char_class() {
    std::string out = chance(40) ? "[^" : "[";
    const int n = 1 + static_cast<int>(rng_() % 3);
    for (int i = 0; i < n; ++i) {
      out += pick(rng_, {"\\d", "\\w", "\\s", "\\D", "\\W", "\\S", "\\h", "[:alpha:]", "[:^digit:]",
                         "[:space:]", "#", "a-f", "\xC3\xA0-\xC3\xB6", "\xCE\xB1-\xCF\x89", "_",
                         "\\n", "A", "\xCE\xA3", "\xE2\x84\xAA", "[:print:]", "[:graph:]",
                         "[:^print:]", "[:punct:]", "\\V", "\\H", "\\v"});
    }
    return out + "]";
  }

  std::string quantifier() {
    return pick(rng_, {"*", "+", "?", "{0,2}", "{1,3}", "{2}"}) + (chance(30) ? "?" : "");
  }

  std::mt19937& rng_;
  bool book_left_ = false;
};

// Pieces of random texts: lines of headings in several scripts and letter
// cases, prose, digits of several scripts, spaces of several kinds.
const std::vector<std::string>& any_script() {
  static const std::vector<std::string> pieces = {
      "# ",
      "## ",
      "#",
      "\n",
      "\n",
      "\r\n",
      " ",
      "\t",
      "\xC2\xA0",
      "\xE2\x80\x83",
      "see ",
      "3:16",
      "1:1",
      "John",
      "JOHN",
      "john",
      "1 John",
      "Mark",
      "Gen",
      "Acts",
      "Jn",
      "G\xC3\xA9nesis",
      "G\xC3\x89NESIS",
      "\xCE\x99\xCF\x89\xCE\xAC\xCE\xBD\xCE\xBD\xCE\xB7\xCF\x82",
      "\xCE\x99\xCE\xA9\xCE\x86\xCE\x9D\xCE\x9D\xCE\x97\xCE\xA3",
      "\xD0\x94\xD0\x95\xD0\xAF\xD0\x9D\xD0\x98\xD0\xAF",
      "\xD0\xB4\xD0\xB5\xD1\x8F\xD0\xBD\xD0\xB8\xD1\x8F",
      "\xCE\xA3",
      "\xCF\x82",
      "\xCD\x85",
      "\xE2\x84\xAA",
      "\xC5\xBF",
      "\xD9\xA3",
      "\xE0\xA5\xA9",
      "x",
      "a",
      "_",
      ":",
      ".",
      "\xC3\xA9",
      "\xC3\x9F",
      "1",
      "\xE2\x80\xA8"};
  return pieces;
}

// Pieces of texts whose word characters are all ASCII: the ASCII pieces
// above, and characters beyond ASCII that are no word characters (spaces,
// quotes, dashes, signs, a combining mark, joiners, a connector).
const std::vector<std::string>& ascii_words() {
  static const std::vector<std::string> pieces = [] {
    std::vector<std::string> out;
    for (const std::string& piece : any_script()) {
      if (std::all_of(piece.begin(), piece.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        out.push_back(piece);
    }
    for (const char* other :
         {"\xC2\xA0", "\xE2\x80\x83", "\xE2\x80\x9C", "\xE2\x80\x9D", "\xE2\x80\x94",
          "\xC2\xA7", "\xC2\xB0", "\xCC\x81", "\xCD\x85", "\xE2\x80\x8D", "\xE2\x80\x8C",
          "\xE2\x80\xBF", "\xC2\x85", "\xE2\x80\xA8", "\xEF\xBB\xBF"})
      out.emplace_back(other);
    return out;
  }();
  return pieces;
}

std::string make_text(std::mt19937& rng, const std::vector<std::string>& pieces) {
  std::string text;
  const int n = static_cast<int>(rng() % 24);
  for (int i = 0; i < n; ++i) text += pick(rng, pieces);
  return text;
}

bool has_non_ascii_word_char(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unicode::Decoded d = unicode::decode(text, i);
    if (d.cp >= 0x80 && char_classes::word().contains(d.cp)) return true;
    i += d.len;
  }
  return false;
}

std::string dump(const std::vector<Region>& regions) {
  std::string out;
  for (const Region& r : regions)
    out += std::to_string(r.position) + ":" + std::to_string(r.book) + " ";
  return out;
}

// Every match of a heading pattern and the span of its group `book`, which
// the regions are made of: a fault that the names of the table happen to
// hide from the regions still shows here.
std::string dump_matches(const Regex& pattern, std::string_view text) {
  std::string out;
  for (const Captures& c : pattern.captures_all(text)) {
    const auto span = [](const std::optional<Span>& s) {
      return s ? std::to_string(s->start) + "-" + std::to_string(s->end) : std::string("none");
    };
    out += span(c.group(0)) + "/" + span(c.name("book")) + " ";
  }
  return out;
}

TEST(HeadingEngines, RandomTemplatesGiveTheSameRegionsOnBoth) {
  const std::string& alternation = data().books.regexes.alternation;
  RegexOptions before;
  before.multi_line = true;
  before.jit = false;
  std::mt19937 rng(20240923);
  TemplateMaker maker(rng);
  int compiled = 0;
  int on_pcre2 = 0;
  for (int round = 0; round < 1500; ++round) {
    const std::string heading_template = maker.make();
    const auto pcre2 =
        Regex::compile(BookContext::heading_pattern(alternation, heading_template), before);
    const auto now = BookContext::headings(alternation, heading_template);
    ASSERT_EQ(now.ok(), pcre2.ok())
        << heading_template << ": " << (now.ok() ? pcre2.error().message : now.error().message);
    if (!pcre2.ok()) continue;
    ++compiled;
    const BookContext reference{BookContext::Headings{*pcre2}};
    const Regex& heading = *std::get<BookContext::Headings>(now->value).pattern;
    const bool boundary = heading_template.find("\\b") != std::string::npos ||
                          heading_template.find("\\B") != std::string::npos;
    for (int i = 0; i < 60; ++i) {
      const std::string text = make_text(rng, i % 2 == 0 ? any_script() : ascii_words());
      const bool linear = !boundary || !has_non_ascii_word_char(text);
      ASSERT_EQ(heading.linear_on(text), linear) << heading_template << " on " << text;
      on_pcre2 += linear ? 0 : 1;
      ASSERT_EQ(dump(now->regions(data(), text).value()), dump(reference.regions(data(), text).value()))
          << heading_template << " on " << ::testing::PrintToString(text);
      ASSERT_EQ(dump_matches(heading, text), dump_matches(**pcre2, text))
          << heading_template << " on " << ::testing::PrintToString(text);
    }
  }
  // The generator makes templates that compile, mostly, and sends a good
  // share of them to PCRE2.
  EXPECT_GT(compiled, 1400);
  EXPECT_GT(on_pcre2, 5000);
}

// Templates that repeat \w or another class many times, with every default
// book name: each compiles where PCRE2 compiles it as written (PCRE2 holds
// \w as one item, where a class spelled out as ranges would outgrow its
// code size), and finds what PCRE2's interpreter finds on texts with
// accented and Greek words. So does a template whose spelled-out classes
// ([:print:] beside another member) outgrow it, which the interpreter runs
// as written, and templates that RE2 refuses (a program too large for it,
// a count past 1,000), which PCRE2 runs over every text, ASCII words or
// not. A template too large for PCRE2 itself is refused, naming the code
// units it would need and the limit.
std::string run_of(std::string_view unit, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

TEST(HeadingEngines, RepeatedClassesBuildWithEveryDefaultName) {
  const BibleData defaults{Books::defaults(), Genres::defaults(), BookChapterVerses::defaults()};
  const std::string& alternation = defaults.books.regexes.alternation;
  RegexOptions before;
  before.multi_line = true;
  before.jit = false;
  const std::string texts[] = {
      "\xC3\x89tude\nIn the caf\xC3\xA9 John\nsee 3:16\nna\xC3\xAFve words of Mark 2\nsee 1:1\n"
      "\xC3\x89tude \xC3\x9C" "ber Luke\nsee 1:2",
      "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 Romans\nsee 8:28\nR\xC3\xB4le Acts 2\n2:1",
      "** Genesis \xC3\xA9lan **\n1:1\nThe Book of Psalms\nsee 23:1\n" + run_of("\xC3\xA9", 40) +
          "Jude\n1:3",
      "In the Gospel of John\nsee 3:16\nThe Acts of the Apostles\n2:1",  // ASCII words
  };
  const struct {
    const char* heading_template;
    bool refused_by_re2;
  } kTemplates[] = {
      {"^(?:\\w+ ){0,20}{book}\\b", false},
      {"^\\W*(?:\\w+\\W+){0,8}{book}\\b", false},
      {"^(?:\\p{Lu}\\w* ){0,10}{book}\\b", false},
      {"\\b(?:\\w){40}{book}", false},
      {"^(?:[[:print:]\\s]){0,40}\\b{book}\\b", false},
      {"^(?:\\w+ ){0,700}{book}\\b", true},   // a program too large for RE2
      {"^(?:\\w+ ){0,1200}{book}\\b", true},  // a count past 1,000
  };
  for (const auto& [heading_template, refused_by_re2] : kTemplates) {
    const auto pcre2 =
        Regex::compile(BookContext::heading_pattern(alternation, heading_template), before);
    ASSERT_TRUE(pcre2.ok()) << heading_template;
    const auto now = BookContext::headings(alternation, heading_template);
    ASSERT_TRUE(now.ok()) << heading_template << ": " << now.error().message;
    const BookContext reference{BookContext::Headings{*pcre2}};
    const Regex& heading = *std::get<BookContext::Headings>(now->value).pattern;
    std::string all;  // every region found
    for (const std::string& text : texts) {
      const bool ascii_words = &text == &texts[std::size(texts) - 1];
      ASSERT_EQ(heading.linear_on(text), ascii_words && !refused_by_re2) << heading_template;
      const std::string want = dump(reference.regions(defaults, text).value());
      all += want;
      EXPECT_EQ(dump(now->regions(defaults, text).value()), want)
          << heading_template << " on " << text;
      EXPECT_EQ(dump_matches(heading, text), dump_matches(**pcre2, text))
          << heading_template << " on " << text;
    }
    EXPECT_NE(all, "") << heading_template;
  }
  // Twelve copies of the name group, each of thousands of code units.
  const auto too_large = BookContext::headings(alternation, "\\b(?:{book} ){0,12}");
  ASSERT_FALSE(too_large.ok());
  EXPECT_EQ(too_large.error().kind, RegexError::Kind::TooLargeToBacktrack);
  const std::string& message = too_large.error().message;
  const std::string prefix = "regular expression is too large: about ";
  const std::string suffix = " code units for PCRE2, which runs \\b and \\B, at most 65536";
  ASSERT_TRUE(message.starts_with(prefix) && message.ends_with(suffix)) << message;
  EXPECT_GT(std::stoul(message.substr(prefix.size())), 65'536u) << message;
}

// The size a refusal gives is the template's own, as PCRE2 counts it, with
// every name: here tables of one or two long names, whose code units are
// known (23 for ^(?<book>(?i:))\b, 2 a letter, 3 between two names, 44 for
// the group a name may hold for one of its spaces). The library's own
// additions do not count: a template that fits PCRE2 only without the
// callout that charges its attempts builds, and finds its heading over a
// text of ASCII words (RE2) and over one with an accented letter (PCRE2).
TEST(HeadingEngines, TooLargeGivesTheTemplatesSize) {
  const std::string space(kWordSpacePattern);
  const std::string a(20'000, 'a');
  const std::string b(20'000, 'b');
  std::string words = std::string(9, 'w');  // 1,200 words of a name, a group between each two
  for (int i = 1; i < 1200; ++i) words += space + std::string(9, 'w');
  const struct {
    std::string alternation;
    std::size_t needed;
  } kRows[] = {
      {a + a, 80'023},                   // 23 + 2 * 40,000
      {a + "|" + b, 80'026},             // 23 + 2 * 40,000 + 3
      {a + space + b, 80'067},           // 23 + 2 * 40,000 + 44
      {a + space + b + "|c|d", 80'077},  // ... + 2 * (3 + 2)
      {words, 74'379},                   // 23 + 2 * 10,800 + 44 * 1,199
      {"c|" + words + "|d", 74'389},     // ... + 2 * (3 + 2)
  };
  for (const auto& r : kRows) {
    const auto refused = BookContext::headings(r.alternation, "^{book}\\b");
    ASSERT_FALSE(refused.ok()) << r.needed;
    EXPECT_EQ(refused.error().message,
              "regular expression is too large: about " + std::to_string(r.needed) +
                  " code units for PCRE2, which runs \\b and \\B, at most 65536");
  }

  // 65,533 code units, and the callout would take 6 more.
  const std::string name(32'755, 'a');
  const auto built = BookContext::headings(name, "^{book}\\b");
  ASSERT_TRUE(built.ok()) << built.error().message;
  const Regex& heading = *std::get<BookContext::Headings>(built->value).pattern;
  for (const std::string& before : {std::string("Notes\n"), std::string("\xC3\x89tude\n")}) {
    const std::string text = before + name + "\nsee 3:16\n" + name + "b\n";
    std::string found;
    const auto scanned =
        heading.for_each_captures(text, Utf8::Trusted, 100'000'000, [&](const Captures& c) {
          found +=
              std::to_string(c.name("book")->start) + "-" + std::to_string(c.name("book")->end);
          return true;
        });
    ASSERT_TRUE(scanned.ok()) << before;
    EXPECT_EQ(found, std::to_string(before.size()) + "-" + std::to_string(before.size() + 32'755))
        << before;
    EXPECT_EQ(heading.linear_on(text), before == "Notes\n");
  }
}

}  // namespace
}  // namespace kavro
