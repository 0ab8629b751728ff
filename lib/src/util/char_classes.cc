// The named character classes and caseless orbits of char_classes.h, from
// ICU's data cut at PCRE2's Unicode version.
#include "util/char_classes.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "util/regex.h"
#include "util/unicode.h"

namespace kavro::char_classes {

namespace {

CharSet as_of(std::string_view set_pattern) {
  return CharSet(unicode::ranges_as_of(set_pattern, regex_unicode_version()));
}

std::optional<CharSet> property_as_of(std::string_view property, std::string_view value) {
  auto ranges = unicode::property_ranges_as_of(property, value, regex_unicode_version());
  if (!ranges) return std::nullopt;
  return CharSet(*std::move(ranges));
}

// A general category by its one- or two-letter name (loose, as PCRE2
// compares names), or none. The categories patterns name are each read
// from the Unicode data once per process, when first asked for: a
// pattern may name one many times over (the word spaces of the book
// names each hold a class of the space separators).
std::optional<CharSet> general_category(std::string_view key) {
  static constexpr std::array<std::string_view, 37> kNames = {
      "c",  "cc", "cf", "cn", "co", "cs", "l",  "ll", "lm", "lo", "lt", "lu", "m",
      "mc", "me", "mn", "n",  "nd", "nl", "no", "p",  "pc", "pd", "pe", "pf", "pi",
      "po", "ps", "s",  "sc", "sk", "sm", "so", "z",  "zl", "zp", "zs"};
  const auto it = std::find(kNames.begin(), kNames.end(), key);
  if (it == kNames.end()) return property_as_of("gc", key);
  const auto i = static_cast<std::size_t>(it - kNames.begin());
  static std::array<std::once_flag, kNames.size()> read;
  static std::array<std::optional<CharSet>, kNames.size()> sets;
  std::call_once(read[i], [&] { sets[i] = property_as_of("gc", key); });
  return sets[i];
}

// A property name as PCRE2 compares it: lower case, without spaces, hyphens
// and underscores. Names are ASCII; anything else is kept and fails later.
std::string loose(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == ' ' || c == '-' || c == '_') continue;
    out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

const CharSet& letters() {
  static const CharSet set = as_of("[:L:]");
  return set;
}

const CharSet& letters_and_numbers() {
  static const CharSet set = as_of("[:L:][:N:]");
  return set;
}

// Characters with glyphs that mark the page (PCRE2's [:graph:]).
const CharSet& graph() {
  static const CharSet set =
      as_of("[[:L:][:M:][:N:][:P:][:S:][:Cf:]-[\\u061C\\u180E\\u2066-\\u2069]]");
  return set;
}

const CharSet& ascii() {
  static const CharSet set = CharSet::of(0, 0x7F);
  return set;
}

// The characters of a script by PCRE2's reading of Script_Extensions: those
// whose script it is, and those that list it among their extensions. The
// two differ for Common and Inherited, which no extension lists (U+060C,
// whose script is Common, has Arabic and others as its extensions).
std::optional<CharSet> script_extensions(std::string_view script) {
  const std::optional<CharSet> own = property_as_of("sc", script);
  const std::optional<CharSet> listed = property_as_of("scx", script);
  if (!own || !listed) return std::nullopt;
  return *own | *listed;
}

// Everything from U+00A0 on, and $ @ ` (PCRE2's Xuc).
CharSet universal_character_names() {
  return CharSet({{'$', '$'}, {'@', '@'}, {'`', '`'}, {0xA0, 0x10FFFF}});
}

// Orbits of simple case folding: the characters that fold to one
// character, and that character. Each orbit's members are listed under its
// number in `members`, and `orbit_of` maps each member to that number.
struct Orbits {
  std::vector<std::vector<char32_t>> members;
  std::vector<std::pair<char32_t, std::size_t>> orbit_of;  // sorted by character
};

const Orbits& orbits() {
  static const Orbits all = [] {
    Orbits o;
    std::vector<std::pair<char32_t, char32_t>> by_folding;  // (folding, character)
    for (const auto& [cp, folded] : unicode::simple_foldings(regex_unicode_version())) {
      by_folding.emplace_back(folded, cp);
    }
    std::sort(by_folding.begin(), by_folding.end());
    for (std::size_t i = 0; i < by_folding.size();) {
      const char32_t folded = by_folding[i].first;
      std::vector<char32_t> orbit = {folded};
      for (; i < by_folding.size() && by_folding[i].first == folded; ++i) {
        orbit.push_back(by_folding[i].second);
      }
      for (const char32_t cp : orbit) o.orbit_of.emplace_back(cp, o.members.size());
      o.members.push_back(std::move(orbit));
    }
    std::sort(o.orbit_of.begin(), o.orbit_of.end());
    return o;
  }();
  return all;
}

}  // namespace

const CharSet& digit() {
  static const CharSet set = as_of("[:Nd:]");
  return set;
}

const CharSet& word() {
  static const CharSet set = letters_and_numbers() | CharSet::of('_', '_');
  return set;
}

const CharSet& space() {
  static const CharSet set =
      as_of("[:Z:]") | CharSet({{0x09, 0x0D}, {0x85, 0x85}, {0x180E, 0x180E}});
  return set;
}

const CharSet& horizontal_space() {
  static const CharSet set({{0x09, 0x09},
                            {0x20, 0x20},
                            {0xA0, 0xA0},
                            {0x1680, 0x1680},
                            {0x180E, 0x180E},
                            {0x2000, 0x200A},
                            {0x202F, 0x202F},
                            {0x205F, 0x205F},
                            {0x3000, 0x3000}});
  return set;
}

const CharSet& vertical_space() {
  static const CharSet set({{0x0A, 0x0D}, {0x85, 0x85}, {0x2028, 0x2029}});
  return set;
}

std::optional<CharSet> posix(std::string_view name) {
  if (name == "alnum") return letters_and_numbers();
  if (name == "alpha") return letters();
  if (name == "ascii") return ascii();
  if (name == "blank") return horizontal_space();
  if (name == "cntrl") return as_of("[:Cc:]");
  if (name == "digit") return digit();
  if (name == "graph") return graph();
  if (name == "lower") return as_of("[:Ll:]");
  // [:graph:], the space separators, and U+180E.
  if (name == "print") return graph() | as_of("[:Zs:]\\u180E");
  // Punctuation, and the symbols of ASCII.
  if (name == "punct") return as_of("[[:P:][[:S:]&[\\u0000-\\u007F]]]");
  if (name == "space") return space();
  if (name == "upper") return as_of("[:Lu:]");
  if (name == "word") return word();
  if (name == "xdigit") return CharSet({{'0', '9'}, {'A', 'F'}, {'a', 'f'}});
  return std::nullopt;
}

std::optional<CharSet> property(std::string_view name) {
  const std::string key = loose(name);
  const std::size_t colon = key.find_first_of(":=");
  if (colon != std::string::npos) {
    const std::string type = key.substr(0, colon);
    const std::string value = key.substr(colon + 1);
    if (type == "sc" || type == "script") return property_as_of("sc", value);
    if (type == "scx" || type == "scriptextensions") return script_extensions(value);
    if (type == "bc" || type == "bidiclass") return property_as_of("bc", value);
    return std::nullopt;
  }
  if (key == "any") return CharSet::of(0, 0x10FFFF);
  if (key == "ascii") return ascii();
  // Bidi_Mirrored as PCRE2's data have it: only the characters that have
  // a mirror glyph.
  if (key == "bidim" || key == "bidimirrored") {
    return CharSet(unicode::mirrored_pair_ranges(regex_unicode_version()));
  }
  if (key == "l&" || key == "lc") return as_of("[:Lu:][:Ll:][:Lt:]");
  if (key == "xan") return letters_and_numbers();
  if (key == "xps" || key == "xsp") return space();
  if (key == "xwd") return word();
  if (key == "xuc") return universal_character_names();
  // PCRE2's names do not overlap, so the first kind that knows one wins:
  // general categories have one or two letters; a script name alone means
  // its Script_Extensions ("Yi" has two letters); then binary properties
  // ("CI" has two); bidi classes follow "bidi" ("bidiAL").
  if (key.size() <= 2) {
    if (auto category = general_category(key)) return category;
  }
  if (auto script = script_extensions(key)) return script;
  if (auto binary = property_as_of(key, "yes")) return binary;
  if (key.starts_with("bidi")) return property_as_of("bc", key.substr(4));
  return std::nullopt;
}

CharSet caseless(const CharSet& literals) {
  const Orbits& o = orbits();
  std::vector<CharSet::Range> out = literals.ranges();
  std::vector<bool> taken(o.members.size(), false);
  for (const auto& [first, last] : literals.ranges()) {
    auto it = std::lower_bound(o.orbit_of.begin(), o.orbit_of.end(),
                               std::pair<char32_t, std::size_t>{first, 0});
    for (; it != o.orbit_of.end() && it->first <= last; ++it) {
      if (taken[it->second]) continue;
      taken[it->second] = true;
      for (const char32_t cp : o.members[it->second]) out.emplace_back(cp, cp);
    }
  }
  return CharSet(std::move(out));
}

}  // namespace kavro::char_classes
