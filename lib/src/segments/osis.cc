// The OSIS reader and writer.
#include "segments/osis.h"

#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "data/books.h"
#include "util/unicode.h"

namespace kavro {
namespace {

// An optional '+' and one or more ASCII digits, read exactly: leading zeros
// are fine, a value above 255 is rejected rather than wrapped.
std::optional<std::uint8_t> parse_number(std::string_view piece) {
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  int value = 0;
  for (const char c : piece) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > 255) return std::nullopt;  // stops before int could overflow
  }
  return static_cast<std::uint8_t>(value);
}

// The pieces of `text` between white-space characters (Unicode White_Space),
// empty pieces dropped. Ill-formed UTF-8 decodes as U+FFFD, never white space.
std::vector<std::string_view> split_white_space(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unicode::Decoded d = unicode::decode(text, pos);
    if (unicode::is_white_space(d.cp)) {
      if (pos > start) tokens.push_back(text.substr(start, pos - start));
      start = pos + d.len;
    }
    pos += d.len;
  }
  if (pos > start) tokens.push_back(text.substr(start, pos - start));
  return tokens;
}

// The segment of one token, or none when the token is not a point or a
// range within one book.
struct Token {
  BookId book;
  Segment segment;
};
std::optional<Token> parse_token(const Books& books, std::string_view token) {
  const std::size_t dash = token.find('-');
  const auto start = parse_osis_point(books, token.substr(0, dash));
  if (!start) return std::nullopt;
  const BookId book = start->book;
  if (dash == std::string_view::npos) {
    if (start->verse) return Token{book, Segment::verse(start->chapter, *start->verse)};
    return Token{book, Segment::full_chapter(start->chapter)};
  }
  const auto end = parse_osis_point(books, token.substr(dash + 1));
  if (!end || end->book != book) return std::nullopt;
  if (end->verse) {
    // A chapter alone as the start begins at its first verse.
    const Point from{start->chapter, start->verse.value_or(1)};
    return Token{book, Segment::from_points(from, {end->chapter, *end->verse})};
  }
  if (start->verse) return std::nullopt;  // "Gen.1.1-Gen.2": a verse cannot end at a chapter
  return Token{book, Segment::chapter_range(start->chapter, end->chapter)};
}

}  // namespace

std::optional<OsisPoint> parse_osis_point(const Books& books, std::string_view text) {
  // Book, chapter and an optional verse: at most three pieces, kept on the
  // stack.
  std::array<std::string_view, 3> pieces;
  std::size_t count = 0;
  std::size_t start = 0;
  for (std::size_t dot; (dot = text.find('.', start)) != std::string_view::npos; start = dot + 1) {
    if (count == 2) return std::nullopt;  // a fourth piece follows
    pieces[count++] = text.substr(start, dot - start);
  }
  pieces[count++] = text.substr(start);
  if (count < 2) return std::nullopt;

  const auto id = books.id_by_osis.find(std::string(pieces[0]));
  if (id == books.id_by_osis.end()) return std::nullopt;
  const auto chapter = parse_number(pieces[1]);
  if (!chapter) return std::nullopt;
  OsisPoint point{id->second, *chapter, std::nullopt};
  if (count == 3) {
    point.verse = parse_number(pieces[2]);
    if (!point.verse) return std::nullopt;
  }
  return point;
}

Result<Passage> parse_osis(const Books& books, std::string_view text) {
  const auto invalid = [text] { return KavroError::InvalidOsis(std::string(text)); };
  // Every point has a '.' after its book code. Written references
  // ("John 3:16"), which callers try after OSIS, mostly have none and are
  // refused here without splitting.
  if (text.find('.') == std::string_view::npos) return invalid();
  const std::vector<std::string_view> tokens = split_white_space(text);
  if (tokens.empty()) return invalid();
  Passage passage;
  passage.segments.reserve(tokens.size());
  for (const std::string_view t : tokens) {
    const auto token = parse_token(books, t);
    if (!token) return invalid();
    if (passage.segments.empty()) {
      passage.book = token->book;
    } else if (token->book != passage.book) {
      return invalid();
    }
    passage.segments.push_back(token->segment);
  }
  return passage;
}

std::optional<std::string> Passage::to_osis(const Books& books) const {
  const std::string* code = books.get_osis(book);
  if (code == nullptr) return std::nullopt;
  // Appended piece by piece into one string: no temporary per number.
  std::string out;
  out.reserve(segments.size() * (2 * code->size() + 16));
  const auto number = [&out](int n) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
  };
  const auto point = [&](int chapter, std::optional<int> verse) {
    out += *code;
    out += '.';
    number(chapter);
    if (verse) {
      out += '.';
      number(*verse);
    }
  };
  for (const Segment& s : segments) {
    if (!out.empty()) out += ' ';
    switch (s.kind()) {
      case SegmentKind::Verse:
        point(s.chapter(), s.verse());
        break;
      case SegmentKind::VersesInChapter:
      case SegmentKind::VersesAcrossChapters:
        point(s.start_chapter(), s.start_verse());
        out += '-';
        point(s.end_chapter(), s.end_verse());
        break;
      case SegmentKind::FullChapter:
        point(s.chapter(), std::nullopt);
        break;
      case SegmentKind::ChapterRange:
        point(s.start_chapter(), std::nullopt);
        out += '-';
        point(s.end_chapter(), std::nullopt);
        break;
    }
  }
  return out;
}

}  // namespace kavro
