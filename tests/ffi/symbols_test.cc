// The shared object exports the C interface and nothing else: every defined
// dynamic symbol is one of ours (boltffi_*), apart from the few the linker
// itself may define.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "testing/command.h"

namespace {

// Runs `nm -D --defined-only` on the built library and keeps each output line's last
// space-separated field. Any version suffix from the first '@' on is cut, so "0000 T foo@@V" gives
// "foo". A line with no space is taken whole, and empty names are dropped.
std::set<std::string> exported_symbols() {
  const std::string command = std::string("nm -D --defined-only '") + KAVRO_SHARED_OBJECT + "'";
  const std::optional<std::string> out = kavro::test_support::command_output(command);
  // `EXPECT` rather than `ASSERT`, since gtest's `ASSERT` macros only compile in functions
  // returning void; on failure the set comes back empty.
  EXPECT_TRUE(out.has_value()) << command;
  std::set<std::string> names;
  std::istringstream lines(out.value_or(""));
  for (std::string line; std::getline(lines, line);) {
    const auto space = line.rfind(' ');
    std::string name = line.substr(space == std::string::npos ? 0 : space + 1);
    if (const auto at = name.find('@'); at != std::string::npos) name.resize(at);
    if (!name.empty()) names.insert(name);
  }
  return names;
}

TEST(Symbols, OnlyTheCInterfaceIsExported) {
  const std::set<std::string> names = exported_symbols();
  // Without this check, an `nm` failure would give an empty set and the loop below would pass
  // having checked nothing.
  ASSERT_FALSE(names.empty());
  // Names the linker itself may define are skipped.
  const std::set<std::string> linker = {"_init", "_fini", "_edata", "_end", "__bss_start"};
  for (const std::string& name : names) {
    if (linker.count(name) != 0) continue;
    // `rfind` from position 0 can match only at the start, so this is a prefix test for
    // "boltffi_".
    EXPECT_EQ(name.rfind("boltffi_", 0), 0u) << name << " is exported";
  }
}

TEST(Symbols, RuntimeFunctionsAreExported) {
  const std::set<std::string> names = exported_symbols();
  for (const char* name :
       {"boltffi_buf_from_bytes", "boltffi_buf_with_len", "boltffi_buf_into_string",
        "boltffi_free_buf", "boltffi_free_string", "boltffi_last_error_message",
        "boltffi_clear_last_error", "boltffi_callback_error", "boltffi_pending_cancel",
        "boltffi_pending_free"}) {
    // The names sit in a set, so a count of 1 just means the function is present.
    EXPECT_EQ(names.count(name), 1u) << name;
  }
}

// The whole list: the runtime and the class functions, and nothing besides.
TEST(Symbols, ExactlyTheInterfaceIsExported) {
  // The set is a mutable copy so the linker's names can be erased; erasing a name that is absent
  // does nothing.
  std::set<std::string> names = exported_symbols();
  for (const char* linker : {"_init", "_fini", "_edata", "_end", "__bss_start"})
    names.erase(linker);
  // The runtime's ten functions, then each of four classes: constructors under
  // boltffi_init_class_, methods under boltffi_method_class_, and one boltffi_release_class_
  // entry. Adding or removing an exported member means editing this list.
  const std::set<std::string> expected = {
      "boltffi_buf_from_bytes",
      "boltffi_buf_with_len",
      "boltffi_buf_into_string",
      "boltffi_free_buf",
      "boltffi_free_string",
      "boltffi_last_error_message",
      "boltffi_clear_last_error",
      "boltffi_callback_error",
      "boltffi_pending_cancel",
      "boltffi_pending_free",
      "boltffi_init_class_kavro_ffi_kavro_new",
      "boltffi_init_class_kavro_ffi_kavro_with_config",
      "boltffi_method_class_kavro_ffi_kavro_parse",
      "boltffi_method_class_kavro_ffi_kavro_search",
      "boltffi_method_class_kavro_ffi_kavro_search_with",
      "boltffi_method_class_kavro_ffi_kavro_contradiction",
      "boltffi_method_class_kavro_ffi_kavro_complete",
      "boltffi_method_class_kavro_ffi_kavro_complete_with",
      "boltffi_method_class_kavro_ffi_kavro_format_passage",
      "boltffi_method_class_kavro_ffi_kavro_verse_ranges",
      "boltffi_method_class_kavro_ffi_kavro_verses",
      "boltffi_method_class_kavro_ffi_kavro_contains",
      "boltffi_method_class_kavro_ffi_kavro_overlaps",
      "boltffi_method_class_kavro_ffi_kavro_books",
      "boltffi_method_class_kavro_ffi_kavro_genres",
      "boltffi_method_class_kavro_ffi_kavro_find_book",
      "boltffi_method_class_kavro_ffi_kavro_find_genre",
      "boltffi_release_class_kavro_ffi_kavro",
      "boltffi_init_class_kavro_ffi_kavro_format_create",
      "boltffi_method_class_kavro_ffi_kavro_format_book",
      "boltffi_method_class_kavro_ffi_kavro_format_book_separator",
      "boltffi_method_class_kavro_ffi_kavro_format_chapter_verse",
      "boltffi_method_class_kavro_ffi_kavro_format_range",
      "boltffi_method_class_kavro_ffi_kavro_format_verse_separator",
      "boltffi_method_class_kavro_ffi_kavro_format_chapter_separator",
      "boltffi_method_class_kavro_ffi_kavro_format_omit_first_verse_of_chapter_range",
      "boltffi_method_class_kavro_ffi_kavro_format_join_adjacent",
      "boltffi_method_class_kavro_ffi_kavro_format_chapter_in_single_chapter_books",
      "boltffi_method_class_kavro_ffi_kavro_format_with_json",
      "boltffi_release_class_kavro_ffi_kavro_format",
      "boltffi_init_class_kavro_ffi_kavro_options_create",
      "boltffi_method_class_kavro_ffi_kavro_options_data",
      "boltffi_method_class_kavro_ffi_kavro_options_merge_data",
      "boltffi_method_class_kavro_ffi_kavro_options_remove_data",
      "boltffi_method_class_kavro_ffi_kavro_options_context_book",
      "boltffi_method_class_kavro_ffi_kavro_options_context_heading",
      "boltffi_method_class_kavro_ffi_kavro_options_format",
      "boltffi_method_class_kavro_ffi_kavro_options_build",
      "boltffi_release_class_kavro_ffi_kavro_options",
      "boltffi_init_class_kavro_ffi_kavro_query_create",
      "boltffi_method_class_kavro_ffi_kavro_query_testament",
      "boltffi_method_class_kavro_ffi_kavro_query_exclude_testament",
      "boltffi_method_class_kavro_ffi_kavro_query_old_testament",
      "boltffi_method_class_kavro_ffi_kavro_query_new_testament",
      "boltffi_method_class_kavro_ffi_kavro_query_genre",
      "boltffi_method_class_kavro_ffi_kavro_query_exclude_genre",
      "boltffi_method_class_kavro_ffi_kavro_query_book",
      "boltffi_method_class_kavro_ffi_kavro_query_exclude_book",
      "boltffi_method_class_kavro_ffi_kavro_query_inside",
      "boltffi_method_class_kavro_ffi_kavro_query_any_overlap",
      "boltffi_method_class_kavro_ffi_kavro_query_explicit_overlap",
      "boltffi_method_class_kavro_ffi_kavro_query_exact_overlap",
      "boltffi_method_class_kavro_ffi_kavro_query_exclude_overlap",
      "boltffi_release_class_kavro_ffi_kavro_query",
  };
  // Comparing whole sets shows both extra and missing names in a single failure message.
  EXPECT_EQ(names, expected);
}

}  // namespace
