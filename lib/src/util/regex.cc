// Regex over its two engines: compiling with the library's options (PCRE2
// with JIT and interpreter fallback; RE2 over the rewritten pattern, within
// a memory budget), the choice of engine for a text, the step budget, and
// the one loop that walks all matches of a text.
#include "util/regex.h"

#include <pcre2.h>
#include <pthread.h>
#include <re2/re2.h>

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "util/char_classes.h"
#include "util/linear_pattern.h"
#include "util/unicode.h"

namespace kavro {

struct Regex::Engine {
  // PCRE2: the compiled code.
  pcre2_code* code = nullptr;
  // Carries the caller's limits; read-only while matching, so shared.
  pcre2_match_context* match_context = nullptr;
  // The limit of one attempt: the caller's, else the engine's default, or
  // for a budgeted pattern the largest PCRE2 takes (the budget decides).
  std::uint32_t match_limit = 0;
  bool budgeted = false;
  // Whether the callout that charges each attempt (kAttemptCallout) is
  // compiled in front of a budgeted pattern. Where the pattern fits PCRE2's
  // code size only without it, a budgeted scan runs its attempts one by one
  // and charges each itself.
  bool attempt_callout = false;
  // Whether the JIT compiled the code (else the interpreter runs it).
  bool jitted = false;
  // RE2, for a pattern compiled with `linear` (no PCRE2 objects then).
  std::unique_ptr<const re2::RE2> re2;

  Engine() = default;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine() {
    pcre2_match_context_free(match_context);
    pcre2_code_free(code);
  }
};

namespace {

// The callout compiled in front of a budgeted pattern: it runs once at the
// start of every match attempt; with the start-up optimisations off, which
// a budgeted pattern always has, every position is an attempt. It is the
// library's own: it takes 6 code units, which never count against a
// pattern's room in PCRE2 (a pattern that fits only without it is compiled
// without it).
constexpr std::string_view kAttemptCallout = "(?C255)";
constexpr std::uint32_t kAttemptCalloutNumber = 255;

// RE2 parses a pattern into a tree, and its simplifier walks that tree with
// a budget of a million visits; past it, it writes to standard error, which
// the library never does. A pattern of this many items (linear_pattern.h)
// stays well within: the heading pattern of 16,500 names has about 225,000.
constexpr std::size_t kMaxLinearItems = 400'000;

// RE2's memory budget for one pattern: its compiled programs and the caches
// of its automata, which grow with the text searched and are flushed when
// full. Its automata start only when the budget holds twenty of their
// largest states, and a state can be as large as the program; below that
// it searches more slowly (still in linear time). So the budget grows with
// the pattern: 2 KiB an item keeps the automata of the heading pattern of
// 16,500 names running, within RE2's default and 1 GiB.
constexpr std::int64_t kLinearMemoryPerItem = std::int64_t{2} << 10;
constexpr std::int64_t kLinearMemoryMin = std::int64_t{8} << 20;
constexpr std::int64_t kLinearMemoryMax = std::int64_t{1} << 30;

struct CompileContext {
  pcre2_compile_context* ptr = pcre2_compile_context_create(nullptr);
  ~CompileContext() { pcre2_compile_context_free(ptr); }
};

struct MatchData {
  pcre2_match_data* ptr;
  explicit MatchData(const pcre2_code* code)
      : ptr(pcre2_match_data_create_from_pattern(code, nullptr)) {}
  MatchData(const MatchData&) = delete;
  MatchData& operator=(const MatchData&) = delete;
  ~MatchData() { pcre2_match_data_free(ptr); }
};

Span span_of(pcre2_match_data* md) {
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
  return {ov[0], ov[1]};
}

std::string error_text(int code) {
  PCRE2_UCHAR buf[256];
  const int n = pcre2_get_error_message(code, buf, sizeof buf);
  if (n < 0) return "unknown regular expression error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

// Byte length of the (valid) UTF-8 character that starts with `lead`.
std::size_t char_len(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// One search from `from`; the return code of pcre2_match. Unless `budgeted`
// (whose scan runs such an attempt again on a larger JIT stack), a JIT
// stack that runs out is retried by the interpreter, which keeps its
// backtracking on the heap (bounded by the depth limit).
int match_once(const pcre2_code* code, const pcre2_match_context* limits, std::string_view text,
               std::size_t from, MatchData& md, bool budgeted = false) {
  // PCRE2 10.42 refuses a null subject even when it is empty.
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data() ? text.data() : "");
  int rc = pcre2_match(code, subject, text.size(), from, PCRE2_NO_UTF_CHECK, md.ptr,
                       const_cast<pcre2_match_context*>(limits));
  if (rc == PCRE2_ERROR_JIT_STACKLIMIT && !budgeted) {
    rc = pcre2_match(code, subject, text.size(), from, PCRE2_NO_UTF_CHECK | PCRE2_NO_JIT, md.ptr,
                     const_cast<pcre2_match_context*>(limits));
  }
  return rc;
}

Captures::NameTable read_names(const pcre2_code* code) {
  Captures::NameTable names;
  std::uint32_t count = 0, entry_size = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &count);
  if (count == 0) return names;
  pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
  pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
  for (std::uint32_t i = 0; i < count; ++i) {
    const PCRE2_SPTR entry = table + static_cast<std::size_t>(i) * entry_size;
    const std::size_t number = (static_cast<std::size_t>(entry[0]) << 8) | entry[1];
    names.emplace(reinterpret_cast<const char*>(entry + 2), number);
  }
  return names;
}

}  // namespace

Regex::Regex(std::string pattern, std::unique_ptr<Engine> engine)
    : pattern_(std::move(pattern)), engine_(std::move(engine)) {
  if (engine_->re2) {
    group_count_ = static_cast<std::size_t>(engine_->re2->NumberOfCapturingGroups());
    Captures::NameTable names;
    for (const auto& [name, number] : engine_->re2->NamedCapturingGroups()) {
      names.emplace(name, static_cast<std::size_t>(number));
    }
    names_ = std::make_shared<const Captures::NameTable>(std::move(names));
    return;
  }
  std::uint32_t captures = 0;
  pcre2_pattern_info(engine_->code, PCRE2_INFO_CAPTURECOUNT, &captures);
  group_count_ = captures;
  names_ = std::make_shared<const Captures::NameTable>(read_names(engine_->code));
}

Regex::~Regex() = default;

namespace {

int on_attempt(pcre2_callout_block* block, void* data);

// A budgeted scan starts on PCRE2's own JIT stack: 32 KiB of the calling
// thread's stack, which costs no allocation and no page fault. An attempt
// that outgrows it runs again on a large one, one a thread: kBacktrackMemory
// of address space, reserved the first time one of the thread's attempts
// needs it, kept for the thread's later scans (and filled only as deep as
// an attempt goes), and freed when the thread ends. A thread runs one match
// at a time, so no two matches share a stack. The stack is held under a
// thread-specific key rather than by a thread_local object, whose
// destructor glibc registers with an allocation that, when memory runs
// out, ends the process; a key's first slots take none.
class LargeJitStacks {
 public:
  LargeJitStacks() : ok_(pthread_key_create(&key_, release) == 0) {}
  // At exit or unload: the calling thread's stack is freed, and no thread
  // ends into code that is gone.
  ~LargeJitStacks() {
    if (!ok_) return;
    release(pthread_getspecific(key_));
    pthread_key_delete(key_);
  }
  LargeJitStacks(const LargeJitStacks&) = delete;
  LargeJitStacks& operator=(const LargeJitStacks&) = delete;

  pcre2_jit_stack* of_this_thread() {
    if (!ok_) throw std::bad_alloc();
    if (void* held = pthread_getspecific(key_)) return static_cast<pcre2_jit_stack*>(held);
    pcre2_jit_stack* stack = pcre2_jit_stack_create(32 << 10, Regex::kBacktrackMemory, nullptr);
    if (!stack) throw std::bad_alloc();
    if (pthread_setspecific(key_, stack) != 0) {
      pcre2_jit_stack_free(stack);
      throw std::bad_alloc();
    }
    return stack;
  }

 private:
  static void release(void* stack) { pcre2_jit_stack_free(static_cast<pcre2_jit_stack*>(stack)); }

  pthread_key_t key_{};
  bool ok_ = false;
};

pcre2_jit_stack* large_jit_stack() {
  static LargeJitStacks stacks;
  return stacks.of_this_thread();
}

}  // namespace

// A budgeted scan: the steps left, its own match context, and the search
// for its next match, which pays for every attempt before it runs.
struct Regex::Budget {
  std::uint64_t total = 0;
  std::uint64_t left = 0;
  std::uint32_t first_limit = kFirstAttemptLimit;
  std::uint32_t attempt_limit = kFirstAttemptLimit;
  // The start of the attempt running now: the one last paid for.
  std::size_t attempt_start = 0;
  // Whether the next payment is made already: the attempt it is for ran
  // out of PCRE2's own JIT stack and runs again, on the large one.
  bool prepaid = false;
  // What stopped the scan, once something has.
  std::optional<ScanLimit> stopped;
  // The scan's own copy of the pattern's limits, with the callout.
  pcre2_match_context* context = nullptr;
  bool large_stack = false;

  explicit Budget(std::uint64_t steps) : total(steps), left(steps) {}
  Budget(const Budget&) = delete;
  Budget& operator=(const Budget&) = delete;
  ~Budget() { pcre2_match_context_free(context); }

  // The scan's match context: the pattern's limits, the callout, and
  // kBacktrackMemory for the interpreter's heap. The JIT starts on its own
  // small stack.
  void start(const Engine& engine) {
    context = engine.match_context ? pcre2_match_context_copy(engine.match_context)
                                   : pcre2_match_context_create(nullptr);
    if (!context) throw std::bad_alloc();
    pcre2_set_heap_limit(context, static_cast<std::uint32_t>(kBacktrackMemory >> 10));
    pcre2_set_callout(context, on_attempt, this);
    first_limit = std::min(kFirstAttemptLimit, engine.match_limit);
    set_limit(first_limit);
  }

  void set_limit(std::uint32_t limit) {
    attempt_limit = limit;
    pcre2_set_match_limit(context, limit);
  }

  // Charges the attempt at `start` its limit, unless it is paid for
  // already; where the budget cannot pay, stops the scan there instead.
  bool pay(std::size_t start) {
    attempt_start = start;
    if (std::exchange(prepaid, false)) return true;
    if (left < attempt_limit) {
      stopped = ScanLimit{ScanLimit::Kind::Budget, total, start};
      return false;
    }
    left -= attempt_limit;
    return true;
  }

  int search(const Engine& engine, std::string_view text, std::size_t from, MatchData& md);
};

namespace {

// Runs at the start of every attempt of a budgeted search, and pays for it
// or stops the search. Other callouts written in a pattern do nothing, as
// without a callout function.
int on_attempt(pcre2_callout_block* block, void* data) {
  if (block->callout_number != kAttemptCalloutNumber) return 0;
  return static_cast<Regex::Budget*>(data)->pay(block->start_match) ? 0 : PCRE2_ERROR_CALLOUT;
}

// What stopped a budgeted search that failed with `rc` (neither a match nor
// no match, nor a limit the scan raises, nor the budget).
ScanLimit limit_reached(int rc, const Regex::Budget& budget, std::uint32_t match_limit) {
  using Kind = ScanLimit::Kind;
  switch (rc) {
    case PCRE2_ERROR_MATCHLIMIT:
      return {Kind::Attempt, match_limit, budget.attempt_start};
    case PCRE2_ERROR_JIT_STACKLIMIT:
    case PCRE2_ERROR_HEAPLIMIT:
    case PCRE2_ERROR_DEPTHLIMIT:
      return {Kind::Memory, Regex::kBacktrackMemory, budget.attempt_start};
    case PCRE2_ERROR_NOMEMORY:
      throw std::bad_alloc();
    default:
      break;
  }
  return {Kind::Engine, static_cast<std::uint64_t>(-static_cast<std::int64_t>(rc)),
          budget.attempt_start};
}

}  // namespace

// The leftmost match at or after `from`: the return code of the last run
// (a match in `md`, or no match), or a failure with `stopped` set. Runs
// try every attempt from their start on, each paid for by the callout, or,
// where the pattern has no callout, one attempt each (the offset limit),
// paid for here. An attempt that reaches its limit runs again, alone,
// under a limit kAttemptLimitGrowth times larger (or what the budget has
// left, when that is less but still more than it had), each run charged
// its limit; the attempts after it start at the first limit again. An
// attempt that outgrows PCRE2's own JIT stack runs again on the thread's
// large one, without a second charge: it costs what it would have cost on
// the large stack from the start, and the rest of the scan runs there.
int Regex::Budget::search(const Engine& engine, std::string_view text, std::size_t from,
                          MatchData& md) {
  std::size_t start = from;
  bool raised = false;
  while (true) {
    const bool alone = raised || !engine.attempt_callout;
    if (!engine.attempt_callout && !pay(start)) return PCRE2_ERROR_CALLOUT;
    pcre2_set_offset_limit(context, alone ? start : PCRE2_UNSET);
    const int rc = match_once(engine.code, context, text, start, md, true);
    if (stopped) return rc;  // the callout found the budget spent
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT && !large_stack) {
      pcre2_jit_stack_assign(context, nullptr, large_jit_stack());
      large_stack = true;
      prepaid = true;
      start = attempt_start;
      continue;
    }
    if (rc == PCRE2_ERROR_MATCHLIMIT && attempt_limit < engine.match_limit) {
      const std::uint64_t larger = std::min<std::uint64_t>(
          std::uint64_t{attempt_limit} * kAttemptLimitGrowth, engine.match_limit);
      const std::uint64_t next = std::min(larger, left);
      if (next <= attempt_limit) {
        stopped = ScanLimit{ScanLimit::Kind::Budget, total, attempt_start};
        return rc;
      }
      set_limit(static_cast<std::uint32_t>(next));
      raised = true;
      start = attempt_start;
      continue;
    }
    if (raised) {
      set_limit(first_limit);
      raised = false;
    }
    if (rc == PCRE2_ERROR_NOMATCH && alone && start < text.size()) {
      start += char_len(static_cast<unsigned char>(text[start]));
      continue;
    }
    if (rc < 0 && rc != PCRE2_ERROR_NOMATCH) stopped = limit_reached(rc, *this, engine.match_limit);
    return rc;
  }
}

namespace {

// Whether `text` (valid UTF-8) holds a word character (\w) beyond ASCII:
// the one kind of character at which the word boundaries of RE2 (ASCII)
// and PCRE2 (Unicode) part ways.
bool has_non_ascii_word_char(std::string_view text) {
  // The Basic Multilingual Plane as a table; the rest by the set's ranges.
  static const std::vector<bool> bmp = [] {
    std::vector<bool> table(0x10000);
    for (const auto& [first, last] : char_classes::word().ranges()) {
      for (char32_t cp = first; cp <= last && cp < table.size(); ++cp) table[cp] = true;
    }
    return table;
  }();
  for (std::size_t i = unicode::skip_ascii(text, 0); i < text.size();) {
    const unicode::Decoded d = unicode::decode_multibyte(text, i);
    if (d.cp < bmp.size() ? bmp[d.cp] : char_classes::word().contains(d.cp)) return true;
    i = unicode::skip_ascii(text, i + d.len);
  }
  return false;
}

}  // namespace

Result<std::shared_ptr<const Regex>, RegexError> Regex::compile(std::string_view pattern,
                                                                const RegexOptions& options) {
  return options.linear ? compile_linear(pattern, options) : compile_backtracking(pattern, options);
}

std::optional<RegexError> Regex::compile_pcre2(std::string_view pattern,
                                               const RegexOptions& options, Engine& engine) {
  CompileContext context;
  if (!context.ptr) throw std::bad_alloc();
  pcre2_set_newline(context.ptr, PCRE2_NEWLINE_LF);

  // DOLLAR_ENDONLY: without multi-line, $ is the end of the text only, not
  // also the place before a final line feed. \C could split a character and
  // break every offset promise, so it is refused.
  std::uint32_t flags = PCRE2_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_BACKSLASH_C;
  if (options.unicode || options.linear) flags |= PCRE2_UCP;
  if (options.multi_line) flags |= PCRE2_MULTILINE | PCRE2_ALT_CIRCUMFLEX;
  // The JIT misses matches with the start-up optimisations on (regex.h).
  // Without them every position is an attempt, which a budget then charges
  // alike on either of PCRE2's engines.
  if (options.jit || options.budgeted) flags |= PCRE2_NO_START_OPTIMIZE;
  // An offset limit keeps a run of a budgeted scan to one attempt.
  if (options.budgeted) flags |= PCRE2_USE_OFFSET_LIMIT;

  int code = 0;
  PCRE2_SIZE offset = 0;
  std::string_view prefix;
  const auto compile = [&](std::string_view callout) {
    prefix = callout;
    const std::string compiled = std::string(prefix) + std::string(pattern);
    engine.code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(compiled.data()), compiled.size(),
                                flags, &code, &offset, context.ptr);
  };
  engine.attempt_callout = options.budgeted;
  compile(engine.attempt_callout ? kAttemptCallout : std::string_view());
  // The callout is the library's, not the pattern's: a pattern that only
  // the callout makes too large goes without it.
  if (!engine.code && code == PCRE2_ERROR_PATTERN_TOO_LARGE && engine.attempt_callout) {
    engine.attempt_callout = false;
    compile(std::string_view());
  }
  if (!engine.code) {
    if (code == PCRE2_ERROR_NOMEMORY) throw std::bad_alloc();
    const std::size_t at = static_cast<std::size_t>(offset);
    const RegexError::Kind kind = code == PCRE2_ERROR_PATTERN_TOO_LARGE ? RegexError::Kind::TooLarge
                                                                        : RegexError::Kind::Syntax;
    return RegexError{error_text(code), at > prefix.size() ? at - prefix.size() : 0, kind};
  }
  engine.budgeted = options.budgeted;
  engine.match_limit = options.match_limit;
  if (engine.match_limit == 0 && options.budgeted) {
    engine.match_limit = UINT32_MAX;
  } else if (engine.match_limit == 0) {
    pcre2_config(PCRE2_CONFIG_MATCHLIMIT, &engine.match_limit);
  }
  // JIT is an optimisation only: where it is unavailable (or the pattern is
  // beyond it) the interpreter runs the same pattern.
  engine.jitted = options.jit && pcre2_jit_compile(engine.code, PCRE2_JIT_COMPLETE) == 0;

  if (options.match_limit != 0 || options.depth_limit != 0) {
    engine.match_context = pcre2_match_context_create(nullptr);
    if (!engine.match_context) throw std::bad_alloc();
    if (options.match_limit != 0) pcre2_set_match_limit(engine.match_context, options.match_limit);
    if (options.depth_limit != 0) pcre2_set_depth_limit(engine.match_context, options.depth_limit);
  }
  return std::nullopt;
}

Result<std::shared_ptr<const Regex>, RegexError> Regex::compile_backtracking(
    std::string_view pattern, const RegexOptions& options) {
  auto engine = std::make_unique<Engine>();
  if (auto error = compile_pcre2(pattern, options, *engine)) return Failure{*std::move(error)};
  return std::shared_ptr<const Regex>(new Regex(std::string(pattern), std::move(engine)));
}

Result<std::shared_ptr<const Regex>, RegexError> Regex::compile_linear(
    std::string_view pattern, const RegexOptions& options) {
  auto rewritten = to_linear_pattern(pattern);
  if (!rewritten) return Failure{std::move(rewritten).error()};
  if (rewritten->items > kMaxLinearItems) {
    return RegexError{"regular expression is too large: " + std::to_string(rewritten->items) +
                          " items, at most " + std::to_string(kMaxLinearItems),
                      0, RegexError::Kind::TooLarge};
  }
  re2::RE2::Options re2_options;
  re2_options.set_log_errors(false);  // the library writes no log
  re2_options.set_max_mem(
      std::clamp(static_cast<std::int64_t>(rewritten->items) * kLinearMemoryPerItem,
                 kLinearMemoryMin, kLinearMemoryMax));
  const std::string text = (options.multi_line ? "(?m)" : "") + rewritten->text;
  auto re2 = std::make_unique<const re2::RE2>(text, re2_options);
  // A pattern with \b or \B that RE2 refuses for its size (its program, or
  // a count past 1,000, alone or by nesting) runs on PCRE2 over every text,
  // as far as PCRE2 compiles it.
  const bool too_large_for_re2 = re2->error_code() == re2::RE2::ErrorPatternTooLarge ||
                                 re2->error_code() == re2::RE2::ErrorRepeatSize;
  if (!re2->ok() && !(rewritten->word_boundary && too_large_for_re2)) {
    const std::size_t quoted =
        re2->error_arg().empty() ? std::string_view::npos : pattern.find(re2->error_arg());
    const RegexError::Kind kind = re2->error_code() == re2::RE2::ErrorPatternTooLarge
                                      ? RegexError::Kind::TooLarge
                                      : RegexError::Kind::Syntax;
    return RegexError{re2->error(), quoted == std::string_view::npos ? 0 : quoted, kind};
  }
  auto engine = std::make_unique<Engine>();
  if (re2->ok()) engine->re2 = std::move(re2);
  // Where a text holds a word character beyond ASCII, RE2's \b would not
  // mean PCRE2's: there PCRE2's JIT runs the pattern as written, but for the
  // classes it gets wrong, which are spelled out as ranges (linear_pattern.h).
  // Should they outgrow PCRE2's code size, the interpreter runs the pattern
  // as written, as slowly as its own classes are right. What PCRE2 refuses
  // can only be a pattern too large for it, so no offset is given.
  if (rewritten->word_boundary) {
    std::optional<RegexError> error = compile_pcre2(rewritten->backtracking, options, *engine);
    if (error && error->kind == RegexError::Kind::TooLarge && rewritten->backtracking != pattern) {
      RegexOptions interpreted = options;
      interpreted.jit = false;
      error = compile_pcre2(pattern, interpreted, *engine);
    }
    if (error) {
      error->offset = 0;
      if (error->kind == RegexError::Kind::TooLarge) {
        error->kind = RegexError::Kind::TooLargeToBacktrack;
      }
      return Failure{*std::move(error)};
    }
  }
  return std::shared_ptr<const Regex>(new Regex(std::string(pattern), std::move(engine)));
}

std::optional<std::size_t> Regex::backtracking_size(std::string_view pattern,
                                                    const RegexOptions& options) {
  RegexOptions plain = options;
  plain.jit = false;
  plain.budgeted = false;
  const auto size = [&](std::string_view p) -> std::optional<std::size_t> {
    Engine engine;
    if (compile_pcre2(p, plain, engine)) return std::nullopt;
    std::size_t bytes = 0;
    pcre2_pattern_info(engine.code, PCRE2_INFO_SIZE, &bytes);
    return bytes;
  };
  const std::optional<std::size_t> whole = size(pattern);
  if (!whole) return std::nullopt;
  return *whole - std::min(*whole, size("").value_or(0));
}

bool Regex::linear_on(std::string_view text) const {
  return engine_->re2 && (!engine_->code || !has_non_ascii_word_char(text));
}

namespace {

// RE2 wants a subject even when the text is empty.
const char* subject_of(std::string_view text) { return text.data() ? text.data() : ""; }

// The leftmost match of `re` starting at or after `from`, at a character
// boundary: found[0] the match, found[i] group i. RE2 moves on byte by byte,
// so an empty match can fall inside a character (\B between two bytes of
// one); PCRE2 tries character boundaries only, so the search goes on from
// the next one. (Nothing but an empty match can start there: the program
// matches whole characters.)
bool re2_search(const re2::RE2& re, std::string_view text, std::size_t from,
                std::span<re2::StringPiece> found) {
  const char* subject = subject_of(text);
  while (re.Match(re2::StringPiece(subject, text.size()), from, text.size(),
                  re2::RE2::UNANCHORED, found.data(), static_cast<int>(found.size()))) {
    const auto start = static_cast<std::size_t>(found[0].data() - subject);
    if (unicode::is_char_boundary(text, start)) return true;
    from = start + 1;
    while (!unicode::is_char_boundary(text, from)) ++from;
  }
  return false;
}

// Where a piece that RE2 found stands in `text`; none for a group that did
// not take part.
std::optional<Span> span_in(std::string_view text, const re2::StringPiece& piece) {
  if (piece.data() == nullptr) return std::nullopt;
  const auto start = static_cast<std::size_t>(piece.data() - subject_of(text));
  return Span{start, start + piece.size()};
}

// The iteration rule, written once for both engines. `search(from)` is the
// leftmost match starting at or after `from` (none ends the scan); `visit`
// sees each match taken and returns whether to go on.
template <class Search, class Visit>
void iterate(std::string_view text, Search&& search, Visit&& visit) {
  std::size_t pos = 0;
  bool have_last = false;
  std::size_t last_end = 0;
  while (pos <= text.size()) {
    const std::optional<Span> match = search(pos);
    if (!match) return;
    if (match->start == match->end && have_last && match->start == last_end) {
      if (pos >= text.size()) return;
      pos += char_len(static_cast<unsigned char>(text[pos]));
      continue;
    }
    if (!visit(*match)) return;
    have_last = true;
    last_end = match->end;
    pos = match->end;
  }
}

}  // namespace

// `visit(match, group)` sees each match, where group(i) is the i-th group
// (i below `groups`) or none, and returns whether to go on.
template <class Visit>
std::optional<ScanLimit> Regex::scan(std::string_view text, Utf8 utf8, Budget* budget,
                                     std::size_t groups, Visit&& visit) const {
  if (utf8 == Utf8::Check && !unicode::is_valid_utf8(text)) return std::nullopt;
  if (linear_on(text)) {
    std::vector<re2::StringPiece> found(std::max<std::size_t>(groups, 1));
    const auto group = [&](std::size_t i) { return span_in(text, found[i]); };
    iterate(
        text,
        [&](std::size_t from) -> std::optional<Span> {
          if (!re2_search(*engine_->re2, text, from, found)) return std::nullopt;
          return group(0);
        },
        [&](const Span& match) { return visit(match, group); });
    return std::nullopt;
  }

  MatchData md(engine_->code);
  if (!md.ptr) throw std::bad_alloc();
  if (budget) budget->start(*engine_);
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.ptr);
  const std::uint32_t pairs = pcre2_get_ovector_count(md.ptr);
  const auto group = [&](std::size_t i) -> std::optional<Span> {
    if (i >= pairs || ov[2 * i] == PCRE2_UNSET || ov[2 * i] > ov[2 * i + 1]) return std::nullopt;
    return Span{ov[2 * i], ov[2 * i + 1]};
  };
  iterate(
      text,
      [&](std::size_t from) -> std::optional<Span> {
        const int rc = budget ? budget->search(*engine_, text, from, md)
                              : match_once(engine_->code, engine_->match_context, text, from, md);
        // Any failure (no match, a limit reached, an engine error) ends the
        // scan; so does a match that \K makes start after its end, which
        // means nothing here.
        if (rc <= 0 || ov[0] > ov[1]) return std::nullopt;
        return Span{ov[0], ov[1]};
      },
      [&](const Span& match) { return visit(match, group); });
  return budget ? budget->stopped : std::nullopt;
}

void Regex::for_each_match(std::string_view text, Utf8 utf8,
                           const std::function<bool(const Span&)>& visit) const {
  scan(text, utf8, nullptr, 1, [&](const Span& match, const auto&) { return visit(match); });
}

void Regex::for_each_captures(std::string_view text, Utf8 utf8,
                              const std::function<bool(const Captures&)>& visit) const {
  scan_captures(text, utf8, nullptr, visit);
}

Result<std::uint64_t, ScanLimit> Regex::for_each_captures(
    std::string_view text, Utf8 utf8, std::uint64_t step_budget,
    const std::function<bool(const Captures&)>& visit) const {
  if (!engine_->budgeted) {
    scan_captures(text, utf8, nullptr, visit);
    return std::uint64_t{0};
  }
  Budget budget(step_budget);
  if (std::optional<ScanLimit> stopped = scan_captures(text, utf8, &budget, visit)) {
    return *stopped;
  }
  return step_budget - budget.left;
}

std::optional<ScanLimit> Regex::scan_captures(
    std::string_view text, Utf8 utf8, Budget* budget,
    const std::function<bool(const Captures&)>& visit) const {
  return scan(text, utf8, budget, group_count_ + 1, [&](const Span&, const auto& group) {
    Captures c;
    c.names_ = names_;
    c.groups_.reserve(group_count_ + 1);
    for (std::size_t i = 0; i <= group_count_; ++i) c.groups_.push_back(group(i));
    return visit(c);
  });
}

std::optional<Span> Regex::find(std::string_view text, Utf8 utf8, std::size_t from) const {
  if (from > text.size() || !unicode::is_char_boundary(text, from)) return std::nullopt;
  if (utf8 == Utf8::Check && !unicode::is_valid_utf8(text)) return std::nullopt;
  if (linear_on(text)) {
    re2::StringPiece found;
    if (!re2_search(*engine_->re2, text, from, {&found, 1})) return std::nullopt;
    return span_in(text, found);
  }
  MatchData md(engine_->code);
  if (!md.ptr) throw std::bad_alloc();
  if (match_once(engine_->code, engine_->match_context, text, from, md) <= 0) return std::nullopt;
  const Span s = span_of(md.ptr);
  if (s.start > s.end) return std::nullopt;
  return s;
}

std::optional<Captures> Regex::captures(std::string_view text, Utf8 utf8) const {
  std::optional<Captures> first;
  for_each_captures(text, utf8, [&](const Captures& c) {
    first = c;
    return false;
  });
  return first;
}

std::vector<Span> Regex::find_all(std::string_view text, Utf8 utf8) const {
  std::vector<Span> out;
  for_each_match(text, utf8, [&](const Span& s) {
    out.push_back(s);
    return true;
  });
  return out;
}

std::vector<Captures> Regex::captures_all(std::string_view text, Utf8 utf8) const {
  std::vector<Captures> out;
  for_each_captures(text, utf8, [&](const Captures& c) {
    out.push_back(c);
    return true;
  });
  return out;
}

std::optional<Span> Captures::group(std::size_t index) const {
  return index < groups_.size() ? groups_[index] : std::nullopt;
}

std::optional<Span> Captures::name(std::string_view group_name) const {
  if (!names_) return std::nullopt;
  const auto it = names_->find(group_name);
  return it == names_->end() ? std::nullopt : group(it->second);
}

unicode::Version regex_unicode_version() {
  static const unicode::Version version = [] {
    // PCRE2 writes its version as text, such as "14.0.0".
    char text[32] = {};
    pcre2_config(PCRE2_CONFIG_UNICODE_VERSION, text);
    unicode::Version v;
    const char* p = text;
    for (; *p >= '0' && *p <= '9'; ++p) v.major = v.major * 10 + static_cast<unsigned>(*p - '0');
    if (*p == '.') {
      for (++p; *p >= '0' && *p <= '9'; ++p)
        v.minor = v.minor * 10 + static_cast<unsigned>(*p - '0');
    }
    return v;
  }();
  return version;
}

}  // namespace kavro
