// Data and patch texts built to a size: JSON lists and maps of n generated
// entries, and the one-name book patches that a host keeping its own names
// sends, for the tests and benchmarks that judge the time of a build.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavro::test_support {

// "[e(0),e(1),...]" with n entries; `each(i)` gives entry i as JSON.
template <class Each>
std::string json_list(std::size_t n, Each each) {
  std::string out = "[";
  for (std::size_t i = 0; i < n; ++i) out.append(i ? "," : "").append(each(i));
  return out + "]";
}

// "{e(0),e(1),...}" with n members; `each(i)` gives member i as `"key": value`.
template <class Each>
std::string json_object(std::size_t n, Each each) {
  std::string out = json_list(n, each);
  out.front() = '{';
  out.back() = '}';
  return out;
}

// The JSON string of `stem` followed by the number i, e.g. "Yo17".
inline std::string numbered(std::string_view stem, std::size_t i) {
  // Appended to one string: GCC 12 at -O3 takes `"\"" + std::string(...)`
  // for an overlapping copy (-Wrestrict).
  std::string out = "\"";
  out.append(stem).append(std::to_string(i)) += '"';
  return out;
}

// A merge patch of n book records, each giving `book` one more name: stem0,
// stem1, ...
inline std::string one_name_per_record(std::string_view book, std::string_view stem,
                                       std::size_t n) {
  return "{\"books\": " +
         json_list(n,
                   [&](std::size_t i) {
                     return "{\"book\": \"" + std::string(book) + "\", \"abbreviations\": [" +
                            numbered(stem, i) + "]}";
                   }) +
         "}";
}

// The same names as one_name_per_record, in one record.
inline std::string all_names_in_one_record(std::string_view book, std::string_view stem,
                                           std::size_t n) {
  return "{\"books\": [{\"book\": \"" + std::string(book) + "\", \"abbreviations\": " +
         json_list(n, [&](std::size_t i) { return numbered(stem, i); }) + "}]}";
}

}  // namespace kavro::test_support
