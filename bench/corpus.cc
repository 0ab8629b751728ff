// Prose generation for the benchmarks (corpus.h).
#include "corpus.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace kavro::bench {

namespace {

std::string generate(std::size_t bytes, References refs) {
  static const char* const kWords[] = {
      "the",     "word",      "of",     "grace",     "people",   "today",   "we",      "read",
      "that",    "light",     "shines", "in",        "darkness", "and",     "truth",   "remains",
      "for",     "all",       "who",    "seek",      "with",     "hope",    "every",   "morning",
      "brings",  "new",       "mercy",  "here",      "sermon",   "notes",   "written", "under",
      "heading", "while",     "study",  "continues", "through",  "chapter", "verse",   "passage",
      "Is",      "it",        "so",     "Am",        "me",       "Job",     "act",     "mark",
      "long-",   "suffering", "well-",  "known"};
  static const char* const kRefs[] = {
      "John 3:16", "Gen 1:1-3",     "1 Cor 13:4-7", "Rom 8:28; 12:1", "Ps 23",
      "Is 40:3",   "Matt 5:3-12",   "Jude 5",       "Rev. 21:1-22:5", "Gen-\nesis 12:1",
      "see 3:16",  "Acts 2:38, 41", "Ex 20:1-17",   "II Kings 2:11",  "Phil 4:13"};
  std::string s;
  s.reserve(bytes + 64);
  std::uint32_t seed = 42;
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  std::size_t since_ref = 0;
  std::size_t ref = 0;
  int words = 0;
  while (s.size() < bytes) {
    const std::size_t before = s.size();
    s += kWords[next() % std::size(kWords)];
    s += ++words % 14 == 0 ? '\n' : ' ';
    since_ref += s.size() - before;
    if (refs == References::Every500Bytes && since_ref >= 500) {
      s += kRefs[ref++ % std::size(kRefs)];
      s += ' ';
      since_ref = 0;
    }
  }
  return s;
}

}  // namespace

const std::string& prose(std::size_t bytes, References refs) {
  static std::mutex mutex;
  static std::map<std::pair<std::size_t, References>, std::string> texts;
  const std::lock_guard lock(mutex);
  auto [it, fresh] = texts.try_emplace({bytes, refs});
  if (fresh) it->second = generate(bytes, refs);
  return it->second;
}

}  // namespace kavro::bench
