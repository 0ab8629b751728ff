/*
 * Implements the argument helpers: each checks the host pointer and length with arg_bytes, decodes
 * the bytes with the wire reader or decode_passage, then checks that the decoded texts are UTF-8.
 * At the first failing step it stores a message and returns nothing. Each body runs inside
 * guarded, with an empty result as the fallback value. string_arg reuses text_arg and only copies
 * its view, so both report the same messages.
 */
#include "args.h"

#include <new>
#include <span>
#include <string>

#include "status.h"
#include "util/unicode.h"
#include "wire/reader.h"

namespace kavro::ffi {
namespace {

// The host's bytes, or none (message stored) for NULL with a length. NULL
// with length 0 is empty input, which then fails to decode.
std::optional<std::span<const std::uint8_t>> arg_bytes(std::string_view name,
                                                       const std::uint8_t* ptr, std::size_t len) {
  if (ptr == nullptr) {
    if (len != 0) {
      set_last_error_len(name, "null pointer with non-zero length", len);
      return std::nullopt;
    }
    return std::span<const std::uint8_t>();
  }
  return std::span<const std::uint8_t>(ptr, len);
}

// The message carries len, the whole buffer length given by the host, not the point where decoding
// stopped.
void decode_failed(std::string_view name, DecodeError error, std::size_t len) {
  set_last_error_display(name, "wire decode failed", error.display(), len);
}

// Texts are checked in list order and the loop stops at the first invalid one; the message names
// the parameter but not which of its texts failed.
bool all_utf8(std::initializer_list<std::string_view> texts, std::string_view name,
              std::size_t len) {
  for (std::string_view text : texts) {
    if (!unicode::is_valid_utf8(text)) {
      set_last_error_len(name, "invalid UTF-8", len);
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string_view> text_arg(std::string_view name, const std::uint8_t* ptr,
                                         std::size_t len) noexcept {
  return guarded(std::optional<std::string_view>(), [&]() -> std::optional<std::string_view> {
    const auto bytes = arg_bytes(name, ptr, len);
    if (!bytes) return std::nullopt;
    Reader r(*bytes);
    // The view points into the host's bytes, so it lives only as long as they do; a failed read is
    // caught by the ok() check below.
    const std::string_view text = r.string_in_place();
    if (!r.ok()) {
      decode_failed(name, *r.error(), len);
      return std::nullopt;
    }
    if (!all_utf8({text}, name, len)) return std::nullopt;
    return text;
  });
}

std::optional<std::string> string_arg(std::string_view name, const std::uint8_t* ptr,
                                      std::size_t len) noexcept {
  return guarded(std::optional<std::string>(), [&]() -> std::optional<std::string> {
    const std::optional<std::string_view> text = text_arg(name, ptr, len);
    if (!text) return std::nullopt;
    // The only copy of the text is made here, after all checks have passed.
    return std::string(*text);
  });
}

std::optional<Passage> passage_arg(std::string_view name, const std::uint8_t* ptr,
                                   std::size_t len) noexcept {
  return guarded(std::optional<Passage>(), [&]() -> std::optional<Passage> {
    const auto bytes = arg_bytes(name, ptr, len);
    if (!bytes) return std::nullopt;
    auto decoded = decode_passage(*bytes);
    if (!decoded) {
      decode_failed(name, decoded.error(), len);
      return std::nullopt;
    }
    Passage& p = decoded->passage;
    if (!all_utf8({p.name, p.text, p.osis}, name, len)) return std::nullopt;
    // Moving the passage out of the decode result avoids copying its strings and segments.
    return std::move(p);
  });
}

bool enum_arg(std::uint32_t value, std::uint32_t count, std::string_view enum_name) noexcept {
  // In-range values return before guarded is entered, so only the failing path builds a message.
  if (value < count) return true;
  return guarded(false, [&] {
    set_last_error(std::string("invalid enum discriminant for ").append(enum_name));
    return false;
  });
}

}  // namespace kavro::ffi
