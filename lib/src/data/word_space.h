// WordSpace: how a space inside a book name is read in text. Names are
// stored with ASCII spaces ("1 john", "song of solomon"), but text writes
// them with whatever word space its source used: web pages keep "1&nbsp;John"
// on one line, and wrapped text puts "1" and "John" on two lines. So a
// single space between two characters that are not white space, in a stored
// name, matches
//   - one space separator (general category Zs: U+0020, U+00A0, U+202F,
//     the thin space, ...), or
//   - one line break (LF or CR LF) with any spaces and tabs beside it;
// a tab alone, two spaces (columns of a table) and a blank line (two
// paragraphs) do not. Every other white space in a stored name matches
// itself. The form is a pattern (kWordSpacePattern, in the book-name
// alternation) and a scanner (word_space_at) of the same meaning.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavro {

// The word space as a pattern, for a space of a name in the alternation.
// Before the name's next character, which is no white space, at most one of
// the two alternatives can match, and only with its longest run of blanks.
// No character of it has another case, so the group is case-sensitive: the
// engines need not fold it. The blanks are an alternation rather than the
// class [ \t], which PCRE2 would store as a bitmap of 32 bytes each time.
inline constexpr std::string_view kWordSpacePattern = "(?-i:\\p{Zs}|(?: |\\t)*\\r?\\n(?: |\\t)*)";

// Whether the byte at `pos` of a stored name is a space that reads as a
// word space: U+0020 with a character that is no white space on each side.
bool is_word_space_in_name(std::string_view name, std::size_t pos);

// The length of the word space that starts at `pos` of `text`, as the
// pattern reads it before a character that is no white space: the line
// break with its blanks where there is one, else one space separator; 0
// when neither starts there. Reads the blanks once.
std::size_t word_space_at(std::string_view text, std::size_t pos);

// Whether a byte can start a word space: a space, a tab, CR, LF, or the
// first byte of a space separator beyond ASCII.
inline bool may_start_word_space(unsigned char b) {
  return b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == 0xC2 || b == 0xE1 ||
         b == 0xE2 || b == 0xE3;
}

// A name as written in text with each word space (a form of word_space_at
// between two characters that are not white space) replaced by one ASCII
// space: "1\u00A0John" and "1\nJohn" become "1 John".
std::string with_plain_word_spaces(std::string_view written);

}  // namespace kavro
