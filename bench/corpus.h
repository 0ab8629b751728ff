// Generated prose for the benchmarks: sermon notes with, when asked, about
// one reference per 500 bytes. English notes have a few hyphenated line
// ends; Spanish and Greek ones cite books by their names in that language
// (foreign_names_patch gives the default books those names), and Greek ones
// are almost all two-byte letters. The same size, kind and language always
// give the same text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavro::bench {

enum class References : bool { None, Every500Bytes };
enum class Language { English, Spanish, Greek };

// A text of at least `bytes` bytes; built once per (size, kind, language)
// and kept.
const std::string& prose(std::size_t bytes, References refs, Language language = Language::English);

// A merge patch with Spanish, Greek and Russian names for 34 of the default
// books (75 names, all those that Spanish and Greek prose cite among them).
std::string_view foreign_names_patch();

inline constexpr std::size_t kMegabyte = std::size_t{1} << 20;

}  // namespace kavro::bench
