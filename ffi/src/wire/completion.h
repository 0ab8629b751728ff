// ffi::Completion: one completion proposal as the host sees it, and its wire
// codec: label, kind (signed 32-bit), start and end (32-bit, in the host's
// offset unit) and the text to insert.
#pragma once

#include <cstdint>
#include <string>

#include "wire/writer.h"

namespace kavro::ffi {

// The same numbers as the library's completion kinds.
enum class CompletionKind : std::int32_t { Book = 0, Chapter = 1, Verse = 2 };

struct Completion {
  std::string label;
  CompletionKind kind = CompletionKind::Book;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::string insert_text;

  friend bool operator==(const Completion&, const Completion&) = default;
};

void encode_to(Writer& w, const Completion& completion);

}  // namespace kavro::ffi
