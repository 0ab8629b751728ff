// Regex: the library's one door to the regular-expression engines. Options,
// limits, the UTF-8 policy, the choice of engine and the find-all loop are
// decided here once; only regex.cc sees pcre2.h and re2/re2.h.
//
// Patterns are written in one syntax, PCRE2's (read with UTF, and with UCP
// for Unicode \d \w \s \b). Two engines run them:
// - PCRE2 (8-bit), a backtracking engine: the fixed patterns, and every
//   pattern compiled without `linear`. Its JIT runs them where it can,
//   always with the start-up optimisations off: with them on, the JIT of
//   PCRE2 10.42 misses matches that its interpreter finds ((?:ab|a)c*b# on
//   "ab#").
// - RE2, a finite-automaton engine whose searches take time linear in the
//   text, for patterns compiled with `linear` (those that callers write).
//   The pattern is rewritten into RE2's syntax with the same meaning
//   (linear_pattern.h); look-around and back-references, which no
//   finite automaton runs, are refused, and so is what RE2's syntax lacks.
//   \b and \B are the one part RE2 cannot mean as written: its word
//   boundary knows ASCII word characters only. Over a text without a
//   non-ASCII word character (a letter or number: \w) the two boundaries
//   agree at every position, so RE2 runs such a pattern there; over any
//   other text PCRE2 runs it, JIT-compiled (as written, but for the class
//   forms the JIT gets wrong, which are spelled out), under the options'
//   limits and budget. Every such pattern that PCRE2 compiles as written
//   compiles: where the spelled-out classes outgrow PCRE2's code size, its
//   interpreter runs the pattern as written; where RE2 refuses the pattern
//   for its size (its program, or a count past 1,000), PCRE2 runs it over
//   every text. The choice of engine is made per search, by one pass over
//   the text.
//
// Contracts:
// - A compiled Regex is immutable and shared as std::shared_ptr<const Regex>;
//   any number of threads may search with it at once. Every search makes its
//   own match data, so nothing mutable is shared.
// - Subjects are UTF-8. A subject is checked once per call and then searched
//   without further checks (re-checking the tail on every step of a find-all
//   would turn it quadratic). A subject that is not valid UTF-8 has no
//   matches: searches return nothing rather than guess at a repair. Callers
//   that validated the text themselves pass Utf8::Trusted to skip the check;
//   handing unchecked text in as trusted is a contract breach.
// - Iteration follows the leftmost-first rule of the patterns' original
//   syntax: after a match ending at e the next search starts at e, and an
//   empty match that starts where the previous match ended is skipped by
//   moving on one character. An empty pattern therefore cannot hang a scan.
//   A search may read past its match, to rule out an alternative that
//   comes first; the next search reads that part again. With RE2 each
//   search is linear in what it reads, so a scan costs the text times the
//   matches whose alternatives run on so (a(?:.*x)? over a line of a's),
//   and the text alone for the rest.
// - A PCRE2 search that hits the match or depth limit (or any other engine
//   failure) ends an unbudgeted scan as if no further match existed; the
//   fixed patterns never come near them. RE2 has no limits to hit.
// - A scan of a pattern compiled with `budgeted` is given a step budget
//   for all its attempts together, so that a pattern that backtracks
//   without end at every position still ends; an attempt may spend what
//   the budget has left. Such a scan never ends early in silence: a scan
//   that the budget, the match limit or the memory for backtracking
//   (kBacktrackMemory) stops is reported (ScanLimit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"
#include "util/unicode.h"

namespace kavro {

// Pieces of pattern text that stand in for constructs of the original syntax
// that PCRE2 spells differently or lacks.
namespace regex_syntax {

// A word boundary over ASCII letters, digits and '_' only. Case-insensitive
// matching is switched off inside, so that K (Kelvin sign) and ſ (long s),
// which fold to ASCII letters, do not count as word characters.
inline constexpr std::string_view kAsciiWordBoundary =
    "(?-i:(?:(?<=[0-9A-Za-z_])(?![0-9A-Za-z_])|(?<![0-9A-Za-z_])(?=[0-9A-Za-z_])))";

// A Unicode word boundary whose word characters are Alphabetic, marks,
// decimal digits, connector punctuation and the two join controls (PCRE2's
// own \b leaves the marks out).
inline constexpr std::string_view kUnicodeWordBoundary =
    "(?-i:(?:(?<=[\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\x{200C}\\x{200D}])"
    "(?![\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\x{200C}\\x{200D}])"
    "|(?<![\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\x{200C}\\x{200D}])"
    "(?=[\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\x{200C}\\x{200D}])))";

}  // namespace regex_syntax

struct RegexOptions {
  // Unicode \d, \w, \s and POSIX classes (PCRE2_UCP). The subject and the
  // pattern are UTF-8 in either case.
  bool unicode = true;
  // ^ and $ at line feeds; ^ also after a final line feed.
  bool multi_line = false;
  // PCRE2 only: JIT-compile the pattern (with the start-up optimisations
  // off, see above); off for a pattern that is compiled only to be checked.
  bool jit = true;
  // Compile with RE2, in linear time, as described above; `unicode` is then
  // always on. The limits and the budget below serve a pattern with \b or
  // \B where PCRE2 runs it.
  bool linear = false;
  // Limits for patterns that come from callers; 0 keeps the engine default,
  // and for a budgeted scan leaves an attempt no limit but the budget.
  std::uint32_t match_limit = 0;
  std::uint32_t depth_limit = 0;
  // Count the match attempts, so that scans can be given a step budget. A
  // callout is compiled in front of the pattern, which therefore cannot
  // start with a start-of-pattern verb such as (*LF); error offsets are
  // still those of the pattern as given. The callout never makes a pattern
  // too large: one that fits PCRE2 only without it is compiled without it,
  // and its budgeted scans run one attempt a match call.
  bool budgeted = false;
};

// Whether a subject's UTF-8 still has to be checked.
enum class Utf8 : bool { Check, Trusted };

// A match or a group: the byte range [start, end) of the subject.
struct Span {
  std::size_t start = 0;
  std::size_t end = 0;

  std::string_view of(std::string_view text) const { return text.substr(start, end - start); }
  friend bool operator==(const Span&, const Span&) = default;
};

// The groups of one match; group 0 is the whole match.
class Captures {
 public:
  using NameTable = std::map<std::string, std::size_t, std::less<>>;

  std::optional<Span> group(std::size_t index) const;
  // The group with this name, none if the pattern has no such group or the
  // group took no part in the match.
  std::optional<Span> name(std::string_view group_name) const;
  std::size_t size() const { return groups_.size(); }

 private:
  friend class Regex;
  std::vector<std::optional<Span>> groups_;
  std::shared_ptr<const NameTable> names_;
};

// The compiler's complaint about a pattern: the engine's own text, or the
// library's for what it refuses itself, and the byte offset in the pattern
// where the fault was noticed (for RE2, where the piece it quotes stands,
// else 0).
struct RegexError {
  enum class Kind {
    Syntax,         // a pattern the syntax does not allow, or an engine lacks
    LookAround,     // refused by the linear engine
    BackReference,  // refused by the linear engine
    TooLarge,       // beyond what the engine compiles
    // beyond the code size that PCRE2 compiles (Regex::kBacktrackingCodeLimit),
    // for the copy of a linear pattern that runs \b and \B
    TooLargeToBacktrack,
  };
  std::string message;
  std::size_t offset = 0;
  Kind kind = Kind::Syntax;
  friend bool operator==(const RegexError&, const RegexError&) = default;
};

// Why and where a budgeted scan stopped before the end of its text.
struct ScanLimit {
  enum class Kind {
    Budget,   // the budget could not pay the next run of an attempt
    Attempt,  // one attempt reached the pattern's match limit
    Memory,   // the backtracking of one attempt outgrew kBacktrackMemory
    Engine,   // any other failure of the engine (`limit` is its code)
  };
  Kind kind = Kind::Budget;
  // The steps of the budget or of the match limit, or the bytes of memory.
  std::uint64_t limit = 0;
  // The start of the attempt that reached it: the scan has taken every
  // match before this byte, and none after.
  std::size_t byte = 0;
  friend bool operator==(const ScanLimit&, const ScanLimit&) = default;
};

class Regex {
 public:
  static Result<std::shared_ptr<const Regex>, RegexError> compile(std::string_view pattern,
                                                                  const RegexOptions& options = {});

  ~Regex();
  // Shared, never copied: the compiled code is owned once.
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  const std::string& pattern() const { return pattern_; }
  // Whether RE2 runs the pattern over `text` (valid UTF-8): always for a
  // pattern compiled with `linear` without \b or \B, with them only over a
  // text that holds no non-ASCII word character (and never where RE2
  // refused such a pattern for its size); never without `linear`.
  bool linear_on(std::string_view text) const;
  std::size_t group_count() const { return group_count_; }

  // The leftmost match starting at or after byte `from` (text before `from`
  // still serves look-behind and boundaries).
  std::optional<Span> find(std::string_view text, Utf8 utf8 = Utf8::Check,
                           std::size_t from = 0) const;
  std::optional<Captures> captures(std::string_view text, Utf8 utf8 = Utf8::Check) const;

  // Every match, left to right, by the iteration rule above. `visit` returns
  // false to stop early.
  void for_each_match(std::string_view text, Utf8 utf8,
                      const std::function<bool(const Span&)>& visit) const;
  void for_each_captures(std::string_view text, Utf8 utf8,
                         const std::function<bool(const Captures&)>& visit) const;

  // for_each_captures with a step budget for the whole scan, for a pattern
  // compiled with `budgeted` where PCRE2 runs it (RE2 needs none, and a
  // pattern compiled without `budgeted` has none). Each attempt (start
  // position) runs under a small match limit (kFirstAttemptLimit) and is
  // charged that limit before it starts. An attempt that hits it is run
  // again, alone, under a limit four times larger, and again, up to the
  // pattern's own match limit (none but the budget when the options gave
  // none); each run is charged its limit, and the last one the budget can
  // pay runs under what is left. Attempts after it start small again. So
  // an attempt costs the budget at most the steps of its failed runs (each
  // spent in full) and four times its own work, and one heavy attempt
  // raises the price of no other. The JIT runs on PCRE2's own small stack
  // (32 KiB); an attempt that outgrows it runs again on a stack of
  // kBacktrackMemory that each thread keeps for its scans, and that run is
  // not charged again: the attempt costs what it would have cost there from
  // the start. The interpreter's heap may grow to kBacktrackMemory too.
  // Returns the steps
  // charged (0 where no budget is kept), or, where the budget, the match
  // limit or the memory stopped the scan, which and where: the matches
  // before it have been visited, and the scan is incomplete.
  Result<std::uint64_t, ScanLimit> for_each_captures(
      std::string_view text, Utf8 utf8, std::uint64_t step_budget,
      const std::function<bool(const Captures&)>& visit) const;

  std::vector<Span> find_all(std::string_view text, Utf8 utf8 = Utf8::Check) const;
  std::vector<Captures> captures_all(std::string_view text, Utf8 utf8 = Utf8::Check) const;

  // The match limit each budgeted attempt starts with, and the factor by
  // which a run of an attempt that hits it raises it.
  static constexpr std::uint32_t kFirstAttemptLimit = 16;
  static constexpr std::uint32_t kAttemptLimitGrowth = 4;
  // The memory one budgeted attempt may take for backtracking: the large
  // JIT stack (address space that a thread reserves the first time one of
  // its attempts outgrows PCRE2's own 32 KiB, keeps until it ends, and fills
  // only as deep as an attempt goes), or the interpreter's heap where no
  // JIT runs.
  // Measured on lines of accented prose, ^(?:\w+ )*x takes about 2 MiB of
  // JIT stack a megabyte of line, ^(?:\w+[^\w\n]+)*?x up to 16.
  static constexpr std::size_t kBacktrackMemory = std::size_t{64} << 20;
  // The compiled code PCRE2 holds (it is built with 16-bit links), in code
  // units (bytes).
  static constexpr std::size_t kBacktrackingCodeLimit = std::size_t{1} << 16;

  // The code units of `pattern` as PCRE2 compiles it with `options` (as
  // written, without JIT; `linear` reads it with UCP), beside what every
  // pattern takes; none when PCRE2 does not compile it.
  static std::optional<std::size_t> backtracking_size(std::string_view pattern,
                                                      const RegexOptions& options);

  // A budgeted scan under way (public for the engine's callout only).
  struct Budget;

 private:
  struct Engine;  // the PCRE2 objects, the RE2 object, or both
  Regex(std::string pattern, std::unique_ptr<Engine> engine);

  static Result<std::shared_ptr<const Regex>, RegexError> compile_backtracking(
      std::string_view pattern, const RegexOptions& options);
  static Result<std::shared_ptr<const Regex>, RegexError> compile_linear(
      std::string_view pattern, const RegexOptions& options);
  // Compiles `pattern` with PCRE2 into `engine`; the compiler's complaint,
  // if any.
  static std::optional<RegexError> compile_pcre2(std::string_view pattern,
                                                 const RegexOptions& options, Engine& engine);

  // Every match, over the engine that runs the pattern on `text`, with its
  // first `groups` groups.
  // Where a budget is kept, why and where the scan stopped early, if it did.
  template <class Visit>
  std::optional<ScanLimit> scan(std::string_view text, Utf8 utf8, Budget* budget,
                                std::size_t groups, Visit&& visit) const;
  std::optional<ScanLimit> scan_captures(std::string_view text, Utf8 utf8, Budget* budget,
                                         const std::function<bool(const Captures&)>& visit) const;

  std::string pattern_;
  std::unique_ptr<Engine> engine_;
  std::size_t group_count_ = 0;
  std::shared_ptr<const Captures::NameTable> names_;
};

// The Unicode version of the engine's own character data (properties and
// case folding), which may be older than ICU's: code that must match
// exactly as a pattern does reads characters as of this version.
unicode::Version regex_unicode_version();

}  // namespace kavro
