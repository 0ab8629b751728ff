// The exported C functions, called as a host calls them, in sequences the
// input describes (input.h): the default, a JSON configuration or options
// built step by step (data, patches, context, format), then up to eight
// calls of the Kavro class with text, passages, formats and queries built
// from the input. Nothing may crash or leak: every buffer and handle a call
// returns is freed here, a bad argument is a value, and search hits lie in
// the text in the offset unit asked for.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "../check.h"
#include "../input.h"
#include "kavro.h"
#include "util/unicode.h"
#include "wire/passage.h"
#include "wire/reader.h"

namespace {

using kavro::fuzz::Input;
using Bytes = std::span<const std::uint8_t>;

// A wire string holding the bytes, whatever they are.
std::vector<std::uint8_t> wire_string(Bytes text) {
  // The four-byte little-endian length comes first, then the bytes copied as they are, so invalid
  // UTF-8 also reaches the exports.
  std::vector<std::uint8_t> out(4 + text.size());
  // This cannot truncate, because inputs are capped at 4096 bytes.
  const auto n = static_cast<std::uint32_t>(text.size());
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(n >> (8 * i));
  std::copy(text.begin(), text.end(), out.begin() + 4);
  return out;
}

void release(FfiBuf buf) { boltffi_free_buf(buf); }

// The result of a call with an `out` handle: an error record (freed here)
// and no handle, the empty buffer and a handle, or for a bad argument the
// empty buffer, no handle and a last-error message.
void check_out(FfiBuf error, const void* handle) {
  // A non-empty buffer is an encoded error record; its content is not inspected.
  const bool failed = error.len != 0;
  release(error);
  // A domain failure must come with no handle.
  if (failed) FUZZ_CHECK(handle == nullptr);
  // Success with a handle, or an error that has already been checked, ends here; what is left is
  // the empty buffer with a null handle.
  if (failed || handle != nullptr) return;
  FfiString message{nullptr, 0, 0};
  boltffi_last_error_message(&message);
  // That case is allowed only for a bad argument, which must leave a message behind.
  FUZZ_CHECK(message.len != 0);
  boltffi_free_string(message);
}

// Unit 0 counts bytes, 1 counts characters and anything else counts UTF-16 units; for example "é"
// measures 2, 1 and 1.
std::size_t length_in(std::string_view text, std::uint32_t unit) {
  switch (unit) {
    case 0:
      return text.size();
    case 1:
      return kavro::unicode::char_count(text);
    default:
      return kavro::unicode::utf16_count(text);
  }
}

// A search result: a list of match records, each inside the text.
void check_matches(FfiBuf buf, Bytes text, std::uint32_t unit) {
  const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
  if (buf.len == 0) return;  // a failed call: the argument was not accepted
  // A non-empty result means the export accepted its arguments, so it must have refused any unit
  // above 2 and any text that is not valid UTF-8.
  FUZZ_CHECK(unit <= 2 && kavro::unicode::is_valid_utf8(view));
  kavro::ffi::Reader r({buf.ptr, buf.len});
  // Each element is decoded with the real passage reader, so a malformed record fails r and then
  // the final check.
  const std::uint32_t count = r.u32();
  const std::size_t length = length_in(view, unit);
  std::uint32_t last_end = 0;
  // Testing r.ok() ends the loop on a short buffer, so a huge count cannot spin.
  for (std::uint32_t i = 0; i < count && r.ok(); ++i) {
    // The passage is read only to move past it; its fields are not checked.
    kavro::ffi::read_passage(r);
    const std::uint32_t start = r.u32();
    const std::uint32_t end = r.u32();
    const std::uint32_t line = r.u32();
    r.u32();  // column
    // Hits must be non-empty, in order, non-overlapping and inside the text's length in the chosen
    // unit, with lines counted from 1; for example, after a hit ending at 5 the next may start at
    // 5 but not at 4.
    FUZZ_CHECK(last_end <= start && start < end && end <= length && line >= 1);
    last_end = end;
  }
  // The whole buffer must decode, with no bytes left over.
  FUZZ_CHECK(r.ok() && r.remaining() == 0);
}

// A builder chain: up to `max_steps - 1` steps, each a method call that
// returns a new handle from the current one; a step that returns null (a
// bad argument) leaves the current handle as it was. Every handle replaced
// is released.
template <class H, class Step>
H* build(H* handle, Input& in, int max_steps, void (*release_handle)(H*), Step&& step) {
  // With max_steps 4, a byte of 7 gives 3 steps and a byte of 8 gives none.
  for (int steps = in.u8() % max_steps; steps > 0; --steps) {
    H* next = step(static_cast<const H*>(handle));
    // A null result leaves nothing new to free, and the current handle stays owned here.
    if (next == nullptr) continue;
    // The old handle is released only after the step that read from it has returned its
    // replacement.
    release_handle(handle);
    handle = next;
  }
  return handle;
}

KavroQueryHandle* build_query(Input& in) {
  return build(
      boltffi_init_class_kavro_ffi_kavro_query_create(), in, 4,
      boltffi_release_class_kavro_ffi_kavro_query,
      [&](const KavroQueryHandle* query) -> KavroQueryHandle* {
        // Seven ops, one per query builder method; the same chunk serves as a name, a testament
        // byte or raw argument bytes.
        const std::uint8_t op = in.u8() % 7;
        const Bytes chunk = in.chunk();
        const std::vector<std::uint8_t> name = wire_string(chunk);
        // Gives a value from 0 to 2 taken from the first byte; an empty chunk gives 0.
        const std::uint32_t testament = chunk.empty() ? 0 : chunk[0] % 3;
        switch (op) {
          case 0:
            return boltffi_method_class_kavro_ffi_kavro_query_testament(query, testament);
          case 1:
            return boltffi_method_class_kavro_ffi_kavro_query_exclude_testament(query, testament);
          case 2:
            return boltffi_method_class_kavro_ffi_kavro_query_genre(query, name.data(),
                                                                    name.size());
          case 3:
            return boltffi_method_class_kavro_ffi_kavro_query_exclude_book(query, name.data(),
                                                                           name.size());
          case 4:
            return boltffi_method_class_kavro_ffi_kavro_query_book(query, name.data(), name.size());
          case 5:
            // inside and any_overlap receive the raw chunk rather than a wire string, so arbitrary
            // bytes reach their argument decoding.
            return boltffi_method_class_kavro_ffi_kavro_query_inside(query, chunk.data(),
                                                                     chunk.size());
          default:
            return boltffi_method_class_kavro_ffi_kavro_query_any_overlap(query, chunk.data(),
                                                                          chunk.size());
        }
      });
}

KavroFormatHandle* build_format(Input& in) {
  return build(
      boltffi_init_class_kavro_ffi_kavro_format_create(), in, 4,
      boltffi_release_class_kavro_ffi_kavro_format,
      [&](const KavroFormatHandle* format) -> KavroFormatHandle* {
        const std::uint8_t op = in.u8() % 5;
        const Bytes chunk = in.chunk();
        const std::vector<std::uint8_t> text = wire_string(chunk);
        switch (op) {
          case 0:
            return boltffi_method_class_kavro_ffi_kavro_format_book(
                format, chunk.empty() ? 0 : chunk[0] % 4);
          case 1:
            return boltffi_method_class_kavro_ffi_kavro_format_range(format, text.data(),
                                                                     text.size());
          case 2:
            // Any non-empty chunk turns the flag on.
            return boltffi_method_class_kavro_ffi_kavro_format_join_adjacent(format,
                                                                             !chunk.empty());
          case 3:
            return boltffi_method_class_kavro_ffi_kavro_format_chapter_in_single_chapter_books(
                format, !chunk.empty());
          default: {
            KavroFormatHandle* next = nullptr;
            // with_json reports through an out handle in the same way as the constructors, so
            // check_out applies; a null next keeps the current format.
            const FfiBuf error = boltffi_method_class_kavro_ffi_kavro_format_with_json(
                format, text.data(), text.size(), &next);
            check_out(error, next);
            return next;
          }
        }
      });
}

KavroOptionsHandle* build_options(Input& in) {
  return build(boltffi_init_class_kavro_ffi_kavro_options_create(), in, 5,
               boltffi_release_class_kavro_ffi_kavro_options,
               [&](const KavroOptionsHandle* options) -> KavroOptionsHandle* {
                 const std::uint8_t op = in.u8() % 6;
                 // This op builds a whole format chain first, nesting one builder inside another
                 // on the same input.
                 if (op == 5) {
                   KavroFormatHandle* format = build_format(in);
                   KavroOptionsHandle* next =
                       boltffi_method_class_kavro_ffi_kavro_options_format(options, format);
                   // The format is released here whatever the call returned, so it never outlives
                   // this step.
                   boltffi_release_class_kavro_ffi_kavro_format(format);
                   // Passing a format is not treated as a bad argument, so this step must always
                   // produce a handle.
                   FUZZ_CHECK(next != nullptr);
                   return next;
                 }
                 // Ops 0 to 4 all take a wire string made from the next chunk.
                 const std::vector<std::uint8_t> text = wire_string(in.chunk());
                 switch (op) {
                   case 0:
                     return boltffi_method_class_kavro_ffi_kavro_options_data(options, text.data(),
                                                                              text.size());
                   case 1:
                     return boltffi_method_class_kavro_ffi_kavro_options_merge_data(
                         options, text.data(), text.size());
                   case 2:
                     return boltffi_method_class_kavro_ffi_kavro_options_remove_data(
                         options, text.data(), text.size());
                   case 3:
                     return boltffi_method_class_kavro_ffi_kavro_options_context_book(
                         options, text.data(), text.size());
                   default:
                     return boltffi_method_class_kavro_ffi_kavro_options_context_heading(
                         options, text.data(), text.size());
                 }
               });
}

void call(const KavroHandle* k, Input& in) {
  // One byte picks one of ten call groups, and the next byte supplies both unit and style.
  const std::uint8_t op = in.u8() % 10;
  const std::uint8_t arg = in.u8();
  const std::uint32_t unit = arg % 4;  // 3 is out of range
  // This uses bits 2 and 3 of the same byte; for example 0b1110 gives unit 2 and style 3.
  const std::uint32_t style = (arg >> 2) % 4;
  const Bytes chunk = in.chunk();
  const std::vector<std::uint8_t> text = wire_string(chunk);
  switch (op) {
    case 0:
      // The parse result is released unchecked; only crashes and leaks count here.
      release(boltffi_method_class_kavro_ffi_kavro_parse(k, text.data(), text.size(), style));
      break;
    case 1: {
      const FfiBuf hits =
          boltffi_method_class_kavro_ffi_kavro_search(k, text.data(), text.size(), unit);
      // Called with the raw chunk because hits are measured against the text itself, not its wire
      // form.
      check_matches(hits, chunk, unit);
      release(hits);
      break;
    }
    case 2: {
      KavroQueryHandle* query = build_query(in);
      // Starts as the empty buffer so the release below has a defined value even if the call
      // leaves it unwritten.
      FfiBuf hits{nullptr, 0, 0, 1};
      const FfiBuf error = boltffi_method_class_kavro_ffi_kavro_search_with(
          k, text.data(), text.size(), unit, query, &hits);
      // Hits are checked only when no error record came back.
      if (error.len == 0) check_matches(hits, chunk, unit);
      release(error);
      release(hits);
      boltffi_release_class_kavro_ffi_kavro_query(query);
      break;
    }
    case 3: {
      KavroQueryHandle* query = build_query(in);
      FfiBuf why{nullptr, 0, 0, 1};
      // Both the returned buffer and the out buffer are released, whichever of them was filled.
      release(boltffi_method_class_kavro_ffi_kavro_contradiction(k, query, &why));
      release(why);
      boltffi_release_class_kavro_ffi_kavro_query(query);
      break;
    }
    case 4:
      // The cursor and the final small argument both come from further input bytes.
      release(boltffi_method_class_kavro_ffi_kavro_complete(k, text.data(), text.size(), in.u16(),
                                                            unit, style, in.u8() % 8));
      break;
    case 5: {
      KavroFormatHandle* format = build_format(in);
      release(boltffi_method_class_kavro_ffi_kavro_complete_with(k, text.data(), text.size(),
                                                                 in.u16(), unit, format, in.u8()));
      // format_passage gets the raw chunk, so its passage decoding sees arbitrary bytes; the same
      // format serves both calls.
      release(boltffi_method_class_kavro_ffi_kavro_format_passage(k, chunk.data(), chunk.size(),
                                                                  format));
      boltffi_release_class_kavro_ffi_kavro_format(format);
      break;
    }
    case 6:
      // verse_ranges and verses both decode the same raw chunk as a passage.
      release(boltffi_method_class_kavro_ffi_kavro_verse_ranges(k, chunk.data(), chunk.size()));
      release(boltffi_method_class_kavro_ffi_kavro_verses(k, chunk.data(), chunk.size()));
      break;
    case 7: {
      const Bytes other = in.chunk();
      // The two results are not kept; only the decoding of two raw chunks is exercised.
      boltffi_method_class_kavro_ffi_kavro_contains(k, chunk.data(), chunk.size(), other.data(),
                                                    other.size());
      boltffi_method_class_kavro_ffi_kavro_overlaps(k, chunk.data(), chunk.size(), other.data(),
                                                    other.size());
      break;
    }
    case 8:
      release(boltffi_method_class_kavro_ffi_kavro_find_book(k, text.data(), text.size()));
      release(boltffi_method_class_kavro_ffi_kavro_find_genre(k, text.data(), text.size()));
      break;
    case 9:
      // Neither call takes any input.
      release(boltffi_method_class_kavro_ffi_kavro_books(k));
      release(boltffi_method_class_kavro_ffi_kavro_genres(k));
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The cap also keeps every wire string length far below the 32-bit limit.
  if (size > 4096) return 0;
  // Built once and never released, so every run without a configuration shares this instance.
  static KavroHandle* const kDefault = boltffi_init_class_kavro_ffi_kavro_new();
  Input in({data, size});

  KavroHandle* configured = nullptr;
  // 0 keeps the default, 1 builds from a JSON string and 2 builds through an options chain.
  switch (in.u8() % 3) {
    case 1: {
      const std::vector<std::uint8_t> config = wire_string(in.chunk());
      const FfiBuf error =
          boltffi_init_class_kavro_ffi_kavro_with_config(config.data(), config.size(), &configured);
      check_out(error, configured);
      break;
    }
    case 2: {
      KavroOptionsHandle* options = build_options(in);
      const FfiBuf error = boltffi_method_class_kavro_ffi_kavro_options_build(options, &configured);
      check_out(error, configured);
      // Only the built instance is kept; the options are released right after the build.
      boltffi_release_class_kavro_ffi_kavro_options(options);
      break;
    }
  }
  // A refused configuration falls back to the default instance, so the calls still run.
  const KavroHandle* k = configured != nullptr ? configured : kDefault;
  // Makes up to eight calls, stopping early when the input runs out.
  for (int calls = 0; calls < 8 && !in.empty(); ++calls) call(k, in);
  // Only the configured handle is released here; kDefault lives for the whole process.
  boltffi_release_class_kavro_ffi_kavro(configured);
  // Clearing the last error stops one run's message from satisfying the next run's check_out.
  boltffi_clear_last_error();
  return 0;
}
