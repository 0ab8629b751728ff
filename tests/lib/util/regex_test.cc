#include "util/regex.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "util/unicode.h"

namespace kavro {
namespace {

std::shared_ptr<const Regex> compile(const std::string& pattern, RegexOptions options = {}) {
  auto r = Regex::compile(pattern, options);
  EXPECT_TRUE(r.ok()) << pattern;
  return r.ok() ? r.value() : nullptr;
}

using Spans = std::vector<Span>;

// The steps a budgeted scan charged, or the limit that stopped it.
std::string dump(const Result<std::uint64_t, ScanLimit>& scanned) {
  if (scanned.ok()) return std::to_string(*scanned) + " steps";
  const ScanLimit& l = scanned.error();
  return "limit " + std::to_string(static_cast<int>(l.kind)) + " of " + std::to_string(l.limit) +
         " at byte " + std::to_string(l.byte);
}

TEST(Regex, FindAllFollowsTheIterationRule) {
  RegexOptions multi;
  multi.multi_line = true;
  RegexOptions ascii;
  ascii.unicode = false;
  const struct {
    const char* pattern;
    RegexOptions options;
    const char* text;
    Spans want;
  } kRows[] = {
      // Empty matches advance by whole characters, never inside é.
      {"", {}, "a\xC3\xA9", {{0, 0}, {1, 1}, {3, 3}}},
      // An empty match where the previous match ended is skipped.
      {"a*", {}, "baaa", {{0, 0}, {1, 4}}},
      {"a*", {}, "abaabb", {{0, 1}, {2, 4}, {5, 5}, {6, 6}}},
      {"ab|", {}, "abab", {{0, 2}, {2, 4}}},
      // ^ in multi-line mode also matches after a final line feed.
      {"^", multi, "a\nb\n", {{0, 0}, {2, 2}, {4, 4}}},
      // $ without multi-line mode is the end of the text only.
      {"a$", {}, "a\n", {}},
      {"a$", multi, "a\na", {{0, 1}, {2, 3}}},
      // The dot stops at a line feed only.
      {".+", {}, "ab\r\ncd", {{0, 3}, {4, 6}}},
      // Unicode \d (Arabic-Indic three) only in Unicode mode.
      {"\\d", {}, "\xD9\xA3", {{0, 2}}},
      {"\\d", ascii, "\xD9\xA3", {}},
      // Case-insensitive matching folds beyond ASCII.
      {"(?i)\xC3\xA9", {}, "\xC3\x89", {{0, 2}}},
      // Invalid UTF-8 has no matches at all.
      {"a",
       {},
       "a\xFF"
       "a",
       {}},
      {"", {}, "\xC3", {}},
  };
  // The same rule on either engine; RE2 is always in Unicode mode.
  for (const auto& r : kRows) {
    for (const bool linear : {false, true}) {
      if (linear && !r.options.unicode) continue;
      RegexOptions options = r.options;
      options.linear = linear;
      const auto re = compile(r.pattern, options);
      ASSERT_TRUE(re);
      EXPECT_EQ(re->find_all(r.text), r.want) << r.pattern << " on " << r.text << " " << linear;
    }
  }
}

TEST(Regex, FindStartsAtAnOffsetButSeesTheTextBefore) {
  const auto re = compile("\\bx");
  EXPECT_EQ(re->find("ax x", Utf8::Check, 1), (Span{3, 4}));
  EXPECT_EQ(re->find("ax", Utf8::Check, 1), std::nullopt);
  EXPECT_EQ(re->find("x", Utf8::Check, 5), std::nullopt);
  // An offset inside a character finds nothing instead of splitting it.
  EXPECT_EQ(compile("")->find("\xC3\xA9", Utf8::Check, 1), std::nullopt);
}

TEST(Regex, CapturesByNumberAndName) {
  const auto re = compile("(?<book>[a-z]+)(?: (?<chapter>\\d+))?");
  const std::string text = "gen 1 ex";
  const auto all = re->captures_all(text);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name("book"), (Span{0, 3}));
  EXPECT_EQ(all[0].name("chapter"), (Span{4, 5}));
  EXPECT_EQ(all[0].group(0)->of(text), "gen 1");
  EXPECT_EQ(all[1].name("book")->of(text), "ex");
  EXPECT_EQ(all[1].name("chapter"), std::nullopt);  // took no part
  EXPECT_EQ(all[1].name("verse"), std::nullopt);    // no such group
  EXPECT_EQ(all[1].group(7), std::nullopt);
  EXPECT_EQ(re->group_count(), 2u);
}

TEST(Regex, LinearEngineCapturesAndFindsFromAnOffset) {
  RegexOptions linear;
  linear.linear = true;
  const auto re = compile("(?<book>[a-z]+)(?: (?<chapter>\\d+))?", linear);
  ASSERT_TRUE(re->linear_on("gen 1 ex"));
  const std::string text = "gen 1 ex";
  const auto all = re->captures_all(text);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name("chapter"), (Span{4, 5}));
  EXPECT_EQ(all[1].name("book")->of(text), "ex");
  EXPECT_EQ(all[1].name("chapter"), std::nullopt);
  EXPECT_EQ(re->group_count(), 2u);
  EXPECT_EQ(re->find(text, Utf8::Check, 2), (Span{2, 5}));  // "n 1": starts inside a word
  EXPECT_EQ(compile("^x", linear)->find("ax", Utf8::Check, 1), std::nullopt);
  // An empty group at the very start of an empty text took part.
  const auto empty = compile("(a*)", linear)->captures("");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->group(1), (Span{0, 0}));
}

// Patterns the linear engine cannot take come back as values of their kind,
// and nothing is written to standard error (RE2 logs unless told not to,
// and logs when its parser's walks run out, which the item limit prevents).
TEST(Regex, LinearEngineRefusalsAreQuietValues) {
  RegexOptions linear;
  linear.linear = true;
  using Kind = RegexError::Kind;
  const struct {
    std::string pattern;
    Kind kind;
  } kRows[] = {
      {"(?x)a", Kind::Syntax},
      {"(", Kind::Syntax},
      {"a(?=b)", Kind::LookAround},
      {"(a)\\1", Kind::BackReference},
      // Over the item limit, refused before RE2 parses it.
      {std::string(400'001, 'a'), Kind::TooLarge},
      // Few items, but a program beyond the memory budget.
      {"\\w{1000}", Kind::TooLarge},
  };
  for (const auto& r : kRows) {
    ::testing::internal::CaptureStderr();
    const auto compiled = Regex::compile(r.pattern, linear);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << r.pattern.substr(0, 20);
    ASSERT_FALSE(compiled.ok()) << r.pattern.substr(0, 20);
    EXPECT_EQ(compiled.error().kind, r.kind) << r.pattern.substr(0, 20);
  }
  // Just under the limit: empty groups, which make as many parts of the
  // parsed tree as they have items (a group, and the empty match in it).
  std::string groups;
  for (int i = 0; i < 199'999; ++i) groups += "()";
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(Regex::compile(groups, linear).ok());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// PCRE2 10.42's JIT misses matches with its start-up optimisations on (Ge,
// no x, then n#), and gets some of PCRE2's own class forms wrong (it takes
// \r for [[:print:]\V]). Patterns are JIT-compiled with the optimisations
// off, and a caller's pattern, where PCRE2 runs it, with its classes
// spelled out: both mean what the interpreter means.
TEST(Regex, JitMeansWhatTheInterpreterMeans) {
  RegexOptions interpreted;
  interpreted.jit = false;
  RegexOptions linear;
  linear.linear = true;
  for (const auto& [pattern, text] : std::vector<std::pair<std::string, std::string>>{
           {"(?:Gen|Ge)x*\\w#", "Gen#"}, {"(?:ab|a)c*b#", "ab#"}}) {
    const auto want = compile(pattern, interpreted)->find(text);
    ASSERT_EQ(want, (Span{0, text.size()})) << pattern;
    EXPECT_EQ(compile(pattern)->find(text), want) << pattern;
  }
  // \b over a text with a word character beyond ASCII: PCRE2 runs these.
  const struct {
    const char* pattern;
    const char* text;
  } kRows[] = {
      {"\\b(?:Gen|Ge)x*\\w#", "\xC3\xA9 Gen#"},
      {"\\b(?:ab|a)c*b#", "\xC3\xA9 ab#"},
      {"\\b[[:print:]\\V]", "\xC3\xA9 \r\v\xC2\x85"},
      {"\\B[[:print:]\\S]", "\xC3\xA9\r\v\xC2\x85"},
      {"\\B[^[:print:][:space:]]", "\xC3\xA9\r\v\xC2\x85"},
      {"\\b[^\\H[:print:][:space:]]|\\B[[:graph:]\\h[:^space:]]", "\xC3\xA9\t\n\xE0\xBE\x9A"},
  };
  for (const auto& r : kRows) {
    const auto jit = compile(r.pattern, linear);
    ASSERT_FALSE(jit->linear_on(r.text)) << r.pattern;
    EXPECT_EQ(jit->find_all(r.text), compile(r.pattern, interpreted)->find_all(r.text))
        << r.pattern;
  }
}

TEST(Regex, CompileErrorsAreValues) {
  for (const char* bad : {"(", "(?<a>x)(?<a>y)", "a{2,1}", "\\C", "\xFF"}) {
    const auto r = Regex::compile(bad);
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_FALSE(r.error().message.empty()) << bad;
  }
}

TEST(Regex, LimitEndsTheScanAsIfNoFurtherMatchExisted) {
  RegexOptions limited;
  limited.match_limit = 10000;
  limited.depth_limit = 1000;
  const auto re = compile("x|(a+)+b", limited);
  const std::string text = "x " + std::string(40, 'a') + " x";
  EXPECT_EQ(re->find_all(text), (Spans{{0, 1}}));
}

// The limits that the runs of one attempt take, in order, as the documents
// give them: the first, then four times the last.
constexpr std::uint64_t kRunLimits[] = {16,    64,    256,    1024,    4096,
                                        16384, 65536, 262144, 1048576, 4194304};

// What the runs of an attempt that needs `need` steps are charged: each run
// its limit (clamped to the pattern's match limit), up to the first run
// that gives the attempt enough.
std::uint64_t runs(std::uint64_t need, std::uint64_t match_limit = UINT32_MAX) {
  std::uint64_t sum = 0;
  for (const std::uint64_t limit : kRunLimits) {
    sum += std::min(limit, match_limit);
    if (std::min(limit, match_limit) >= need) return sum;
  }
  ADD_FAILURE() << "no run covers an attempt of " << need << " steps";
  return sum;
}

// The least match limit under which `scan` (of a pattern compiled with that
// limit) ends without reaching a limit: the steps of its heaviest attempt.
template <class Scan>
std::uint32_t steps_needed(const Scan& scan) {
  std::uint32_t low = 1, high = 100'000'000;
  while (low < high) {
    const std::uint32_t mid = low + (high - low) / 2;
    if (scan(mid).ok()) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return low;
}

// `pattern` with an alternative of z's that never matches, as long as PCRE2
// holds: the callout of a budgeted scan would make it too large.
std::string without_room_for_the_callout(const std::string& pattern) {
  RegexOptions checked;
  checked.jit = false;
  const auto padded = [&](std::size_t n) { return pattern + "|\\Q" + std::string(n, 'z') + "\\E"; };
  std::size_t low = 0, high = 70'000;  // the longest padding that compiles
  while (low < high) {
    const std::size_t mid = (low + high + 1) / 2;
    if (Regex::compile(padded(mid), checked).ok()) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  const auto with_callout = Regex::compile("(?C1)" + padded(low), checked);
  EXPECT_FALSE(with_callout.ok()) << pattern;
  if (!with_callout.ok()) {
    EXPECT_EQ(with_callout.error().kind, RegexError::Kind::TooLarge) << pattern;
  }
  return padded(low);
}

// A budgeted scan finds what an unbudgeted one finds until a limit stops
// it, and then says which limit and at which attempt: never a silent end.
// Every attempt (every position: the start-up optimisations are off) is
// charged 16; one that needs more runs again, alone, under 64, 256, ...,
// each run charged in full, the last one clamped to the pattern's match
// limit or to what the budget has left; the attempts after it are charged
// 16 again, whether it matched or not. The same holds for the interpreter,
// and for a pattern that PCRE2 holds only without the callout that
// charges the attempts (its scan runs and charges them one by one). Error
// offsets ignore the callout put in front of the pattern.
TEST(Regex, StepBudgetChargesEachAttemptItsOwnLimit) {
  constexpr std::uint64_t kHuge = 100'000'000;
  using Kind = ScanLimit::Kind;
  using Steps = Result<std::uint64_t, ScanLimit>;
  struct Scan {
    Spans found;
    Steps result = std::uint64_t{0};
  };
  for (const bool callout : {true, false}) {
    for (const bool jit : {true, false}) {
      const std::string mode =
          std::string(callout ? "callout" : "one by one") + (jit ? " jit" : "");
      const auto pattern_of = [&](const std::string& pattern) {
        return callout ? pattern : without_room_for_the_callout(pattern);
      };
      const auto scan = [&](const std::string& pattern, const std::string& text,
                            std::uint64_t budget, std::uint32_t match_limit = 0) {
        RegexOptions budgeted;
        budgeted.budgeted = true;
        budgeted.match_limit = match_limit;
        budgeted.jit = jit;
        Scan out;
        out.result = compile(pattern, budgeted)
                         ->for_each_captures(text, Utf8::Check, budget, [&](const Captures& c) {
                           out.found.push_back(*c.group(0));
                           return true;
                         });
        return out;
      };
      // Cheap attempts: six of them (five positions and the end), and the
      // budget stops the scan at the first attempt it cannot pay.
      {
        const std::string x = pattern_of("x");
        const Scan whole = scan(x, "x x x", kHuge);
        EXPECT_EQ(whole.found, (Spans{{0, 1}, {2, 3}, {4, 5}})) << mode;
        EXPECT_EQ(dump(whole.result), dump(std::uint64_t{96})) << mode;
        const Scan cut = scan(x, "x x x", 64);
        EXPECT_EQ(cut.found, (Spans{{0, 1}, {2, 3}})) << mode;
        EXPECT_EQ(dump(cut.result), dump(ScanLimit{Kind::Budget, 64, 4})) << mode;
        EXPECT_EQ(dump(scan(x, "x", 0).result), dump(ScanLimit{Kind::Budget, 0, 0})) << mode;
      }
      // One heavy attempt at the start of a line (only there can ^ match;
      // multi-line, so that the pattern is not anchored and every position
      // is tried), which fails on the first text and matches (after its
      // first alternative failed) on the second; on the third it fails too,
      // after three cheap attempts of the same search. 100 cheap attempts
      // and the end after it.
      const std::string heavy = pattern_of("(?m)^(?:(a|a){1,12}c|(a|a){1,12}b)");
      const std::string as(12, 'a');
      const std::string spaces(100, ' ');
      const struct {
        const char* what;
        std::string text;
        Spans found;
        std::uint64_t at;     // the heavy attempt's byte (the cheap attempts before it)
        std::uint64_t next;   // the byte of the attempt after it
        std::uint64_t after;  // the cheap attempts after it
      } kTexts[] = {
          {"fails", as + "!" + spaces, {}, 0, 1, 13 + 100},
          {"matches", as + "b" + spaces, {{0, 13}}, 0, 13, 100 + 1},
          {"fails later", "  \n" + as + "!" + spaces, {}, 3, 4, 13 + 100},
      };
      for (const auto& t : kTexts) {
        const std::string what = std::string(t.what) + ", " + mode;
        const std::uint32_t need = steps_needed(
            [&](std::uint32_t limit) { return scan(heavy, t.text, kHuge, limit).result; });
        ASSERT_GT(need, 64u) << what;
        const std::uint64_t before = 16 * t.at;
        const std::uint64_t after = 16 * t.after;
        const struct {
          std::uint32_t match_limit;
          std::uint64_t budget;
          Steps want;
        } kRows[] = {
            // No limit but the budget: the runs go on to the first that
            // covers the attempt.
            {0, kHuge, before + runs(need) + after},
            // A match limit between two runs: the last run is clamped to
            // it, and it is enough.
            {need, kHuge, before + runs(need, need) + after},
            // One step short: the attempt reaches the match limit.
            {need - 1, kHuge, ScanLimit{Kind::Attempt, need - 1, t.at}},
            // A budget that pays the runs before the last one and then the
            // steps the attempt needs: the last run gets what is left, and
            // the next attempt finds the budget spent.
            {0, before + runs(need, need),
             ScanLimit{Kind::Budget, before + runs(need, need), t.next}},
            // One step less: the heavy attempt itself is lost.
            {0, before + runs(need, need) - 1,
             ScanLimit{Kind::Budget, before + runs(need, need) - 1, t.at}},
            // A budget that pays the attempt's first run, 16 steps, but
            // cannot raise its limit: lost there too.
            {0, before + 32, ScanLimit{Kind::Budget, before + 32, t.at}},
        };
        for (const auto& r : kRows) {
          const Scan got = scan(heavy, t.text, r.budget, r.match_limit);
          EXPECT_EQ(dump(got.result), dump(r.want))
              << what << ": limit " << r.match_limit << " budget " << r.budget << " need " << need;
          if (got.result.ok()) {
            EXPECT_EQ(got.found, t.found) << what;
          }
        }
      }
    }
  }
  RegexOptions budgeted;
  budgeted.budgeted = true;
  const auto error = Regex::compile("ab(", budgeted);
  ASSERT_FALSE(error.ok());
  EXPECT_EQ(error.error().offset, Regex::compile("ab(").error().offset);
}

// The engine a pattern with \b runs on is chosen by the text: RE2 exactly
// where the text holds no character beyond ASCII that PCRE2's \w matches.
// Checked at every code point beyond ASCII (the last of each range, and
// those past U+FFFF, which the choice reads by another table) against
// PCRE2 itself, between ASCII characters that are no word characters.
TEST(Regex, EngineChoiceFollowsTheWordClassAtEveryCodePoint) {
  RegexOptions linear;
  linear.linear = true;
  const auto boundary = compile("\\b", linear);
  const auto word = compile("\\w");
  std::string wrong;
  std::size_t wrong_count = 0;
  for (char32_t cp = 0x80; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string text = "-- ";
    unicode::append_utf8(text, cp);
    text += " --";
    if (boundary->linear_on(text) != word->find(text, Utf8::Trusted).has_value()) continue;
    char name[16];
    std::snprintf(name, sizeof name, " U+%04X", static_cast<unsigned>(cp));
    if (++wrong_count <= 8) wrong += name;
  }
  EXPECT_EQ(wrong_count, 0u) << "the first:" << wrong;
}

// The backtracking of a budgeted attempt starts on PCRE2's own JIT stack
// of 32 KiB. An attempt that needs more (here one that backtracks word by
// word over a line of more than some 900 words) runs again on a stack of
// 64 MiB that its thread keeps, and is not charged again: a line of 5,000
// words costs 16 an attempt and the runs of its heavy attempt, on any
// number of threads at once, scan after scan. The attempt takes some 40
// bytes of stack a word, and gets the whole 64 MiB: a line of 1,400,000
// words (8.4 MB) passes; one of 2,000,000 reports the limit at the
// attempt's start (a later attempt of its search than the first), instead
// of ending the scan as if nothing followed. The interpreter (no JIT)
// backtracks on the heap, within the same 64 MiB, at some 256 bytes a
// word: 200,000 words pass, 400,000 report the limit.
TEST(Regex, BacktrackingMemoryIsBoundedAndReported) {
  for (const bool jit : {true, false}) {
    const auto compiled = [&](std::uint32_t match_limit) {
      RegexOptions budgeted;
      budgeted.budgeted = true;
      budgeted.multi_line = true;
      budgeted.jit = jit;
      budgeted.match_limit = match_limit;
      return compile("^(?:\\w+[^\\w\\n]+)*?x", budgeted);
    };
    const auto re = compiled(0);
    // x, a line of `words` words of 5 characters (6 bytes), and x.
    const auto text_of = [](std::size_t words) {
      std::string text = "x\n";
      for (std::size_t i = 0; i < words; ++i) text += "caf\xC3\xA9 ";
      return text + "\nx";
    };
    // The matches found and the scan.
    const auto scan = [](const Regex& regex, const std::string& text) {
      std::size_t found = 0;
      const auto scanned =
          regex.for_each_captures(text, Utf8::Trusted, UINT64_MAX, [&](const Captures&) {
            ++found;
            return true;
          });
      return std::to_string(found) + " found, " + dump(scanned);
    };
    const std::string words = text_of(5000);
    const std::uint32_t need = steps_needed([&](std::uint32_t limit) {
      std::size_t found = 0;
      return compiled(limit)->for_each_captures(words, Utf8::Trusted, UINT64_MAX,
                                                [&](const Captures&) { return ++found > 0; });
    });
    // Every character and the end is an attempt, 25,005 of them, and the one
    // at the line's start also pays the runs after its first.
    const std::string want = "2 found, " + dump(16 * 25'004 + runs(need));
    std::vector<std::string> got(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < got.size(); ++t) {
      threads.emplace_back([&, t] {
        for (int round = 0; round < 2; ++round) got[t] += scan(*re, words) + "; ";
      });
    }
    for (auto& thread : threads) thread.join();
    for (const std::string& g : got) EXPECT_EQ(g, want + "; " + want + "; ") << jit;

    const std::size_t passes = jit ? 1'400'000 : 200'000;
    const std::size_t fails = jit ? 2'000'000 : 400'000;
    const std::string passed = scan(*re, text_of(passes));
    EXPECT_TRUE(passed.starts_with("2 found, ") && passed.ends_with(" steps")) << passed << jit;
    EXPECT_EQ(scan(*re, text_of(fails)),
              "1 found, " + dump(ScanLimit{ScanLimit::Kind::Memory, 67'108'864, 2}))
        << jit;
  }
}

// A budgeted scan whose attempts fit PCRE2's own small stack takes no
// memory it has not used before: scan after scan of a short accented text
// with \b{book}-like patterns costs its thread no page faults (a stack of
// 64 MiB created and freed a scan would cost at least one each). Under a
// sanitizer every allocation takes fresh memory, so the faults are not
// counted there.
TEST(Regex, ScansThatNeedNoBacktrackingMemoryTakeNone) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  constexpr bool kFaultsCounted = false;
#else
  constexpr bool kFaultsCounted = true;
#endif
  RegexOptions budgeted;
  budgeted.budgeted = true;
  budgeted.linear = true;
  budgeted.multi_line = true;
  const auto re = compile("\\b(?:caf\xC3\xA9|d\xC3\xA9j\xC3\xA0|John)\\b", budgeted);
  std::string text;
  while (text.size() < 300) text += "the caf\xC3\xA9 was d\xC3\xA9j\xC3\xA0 full of John ";
  ASSERT_FALSE(re->linear_on(text));
  const auto faults = [] {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
  };
  const auto scan = [&] {
    std::size_t found = 0;
    const auto scanned =
        re->for_each_captures(text, Utf8::Trusted, 100'000'000, [&](const Captures&) {
          ++found;
          return true;
        });
    return scanned.ok() ? found : 0;
  };
  ASSERT_EQ(scan(), 27u);
  const long before = faults();
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(scan(), 27u);
  if (kFaultsCounted) {
    EXPECT_LT(faults() - before, 100) << "minor page faults in 1,000 scans";
  }
}

TEST(Regex, WordBoundaryPieces) {
  const std::string ascii(regex_syntax::kAsciiWordBoundary);
  const std::string uni(regex_syntax::kUnicodeWordBoundary);
  const struct {
    std::string pattern;
    const char* text;
    bool found;
  } kRows[] = {
      {ascii + "x", "ax", false},
      {ascii + "x", "a x", true},
      {ascii + "x", "\xC3\xA9x", true},  // é is no ASCII word character
      {uni + "x", "\xC3\xA9x", false},
      {uni + "x", "\xCC\x81x", false},  // a combining mark is a word character
      {uni + "x", "-x", true},
      {"x" + uni, "x\xE2\x80\x8D", false},  // so is the zero-width joiner
      // Kelvin sign folds to k but is not an ASCII word character, even
      // under case-insensitive matching.
      {"(?i)" + ascii + "k", "\xE2\x84\xAA", false},
      {"(?i)" + ascii + "k", "\xE2\x84\xAAk", true},
      {"(?i)x" + ascii, "X_", false},
  };
  for (const auto& r : kRows) {
    const auto re = compile(r.pattern);
    ASSERT_TRUE(re);
    EXPECT_EQ(re->find(r.text).has_value(), r.found) << r.pattern << " on " << r.text;
  }
}

TEST(Regex, HugeAndInvalidTextsEndQuickly) {
  std::string text(4 << 20, 'a');
  EXPECT_EQ(compile("")->find_all(text).size(), text.size() + 1);
  text[text.size() / 2] = '\x80';
  EXPECT_TRUE(compile("")->find_all(text).empty());
  EXPECT_TRUE(compile("a")->captures_all(text).empty());
}

TEST(Regex, SharedAcrossThreadsWithOwnMatchData) {
  const auto re = compile("\\d+");
  std::vector<std::thread> threads;
  std::vector<std::size_t> counts(4);
  for (std::size_t t = 0; t < counts.size(); ++t) {
    threads.emplace_back([&, t] {
      std::string text;
      for (int i = 0; i < 2000; ++i) text += "v " + std::to_string(i) + " ";
      counts[t] = re->find_all(text).size();
    });
  }
  for (auto& th : threads) th.join();
  for (const std::size_t c : counts) EXPECT_EQ(c, 2000u);
}

}  // namespace
}  // namespace kavro
