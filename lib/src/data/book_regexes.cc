// Building the book-name alternation and compiling the three book-name
// patterns. The operations that use the patterns are in books.cc.
#include "data/book_regexes.h"

#include <algorithm>
#include <map>

#include "data/name_scanner.h"
#include "util/regex.h"
#include "util/unicode.h"

namespace kavro {

namespace detail {

std::string escape_book_name(std::string_view name) {
  static constexpr std::string_view kMeta = "#$&()*+-.?[\\]^{|}~";
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    if (kMeta.find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::vector<std::string> longest_first(std::vector<std::string> names) {
  std::vector<std::pair<std::size_t, std::string>> keyed;
  keyed.reserve(names.size());
  for (auto& n : names) {
    const std::size_t chars = unicode::char_count(n);
    keyed.emplace_back(chars, std::move(n));
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  names.clear();
  for (auto& k : keyed) names.push_back(std::move(k.second));
  return names;
}

namespace {

struct TrieNode {
  std::map<char, TrieNode> children;
  bool ends_name = false;
  std::size_t height = 0;  // longest continuation below this node
};

void emit(const TrieNode& node, std::string& out) {
  if (node.children.empty()) return;
  // Longer continuations first, the end of a name (the empty alternative)
  // last: at a branch the engine then tries the longest name first, as the
  // flat longest-first list does.
  std::vector<std::pair<char, const TrieNode*>> kids;
  for (const auto& [c, child] : node.children) kids.emplace_back(c, &child);
  std::stable_sort(kids.begin(), kids.end(), [](const auto& a, const auto& b) {
    return a.second->height > b.second->height;
  });
  const bool group = kids.size() > 1 || node.ends_name;
  if (group) out += "(?:";
  for (std::size_t i = 0; i < kids.size(); ++i) {
    if (i > 0) out.push_back('|');
    out += escape_book_name(std::string_view(&kids[i].first, 1));
    emit(*kids[i].second, out);
  }
  if (group) out += node.ends_name ? ")?" : ")";
}

std::size_t set_heights(TrieNode& node) {
  std::size_t h = 0;
  for (auto& [c, child] : node.children) h = std::max(h, set_heights(child) + 1);
  return node.height = h;
}

}  // namespace

std::string trie_alternation(const std::vector<std::string>& names) {
  TrieNode root;
  for (const auto& name : names) {
    TrieNode* node = &root;
    for (const char c : name) node = &node->children[c];
    node->ends_name = true;
  }
  set_heights(root);
  std::string out;
  emit(root, out);
  return out;
}

std::array<std::string, 3> book_pattern_texts(std::string_view alternation, bool ascii_boundary) {
  const std::string b(ascii_boundary ? regex_syntax::kAsciiWordBoundary
                                     : regex_syntax::kUnicodeWordBoundary);
  const std::string alt(alternation);
  return {
      "(?i)" + b + "((?:" + alt + ")\\.?)",
      "(?i)" + b + "((?:" + alt + ")" + b + "\\.?)",
      "(?i)" + b + "((?:" + alt + "))" + b + "\\.?(.*)",
  };
}

}  // namespace detail

namespace {

bool all_ascii(const std::vector<std::string>& names) {
  return std::all_of(names.begin(), names.end(), [](const std::string& n) {
    return std::all_of(n.begin(), n.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  });
}

// The trie is exact only when no two sibling characters can match the same
// text character; among ASCII names, case folding never joins two distinct
// lower-case names' characters, so the trie is used for ASCII names only. Its
// emission recurses once per character, hence the cap on name length.
bool trie_fits(const std::vector<std::string>& names) {
  constexpr std::size_t kMaxTrieName = 1000;
  return !names.empty() && all_ascii(names) &&
         std::all_of(names.begin(), names.end(),
                     [](const std::string& n) { return !n.empty() && n.size() <= kMaxTrieName; });
}

// Where the next character must match an ASCII letter or digit of a name
// (case-insensitively), the ASCII boundary before it reduces to: no word
// character before and an ASCII word character next, or else a word character
// before and one of the two non-ASCII characters that fold to ASCII letters
// (Kelvin sign, long s) next.
constexpr std::string_view kAsciiWordStart =
    "(?-i:(?(?<![0-9A-Za-z_])(?=[0-9A-Za-z_])|(?=[\\x{212A}\\x{17F}])))";

bool is_ascii_word_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool all_start_with_ascii_word_char(const std::vector<std::string>& names) {
  return !names.empty() && std::all_of(names.begin(), names.end(), [](const std::string& n) {
    return !n.empty() && is_ascii_word_char(n[0]);
  });
}

}  // namespace

Result<BookRegexes> BookRegexes::create(const std::vector<std::string>& names) {
  const std::vector<std::string> ordered = detail::longest_first(names);

  BookRegexes out;
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    if (i > 0) out.alternation.push_back('|');
    out.alternation += detail::escape_book_name(ordered[i]);
  }
  out.fast_alternation = trie_fits(ordered) ? detail::trie_alternation(ordered) : out.alternation;

  auto texts = detail::book_pattern_texts(out.fast_alternation, all_ascii(names));
  if (all_ascii(names) && all_start_with_ascii_word_char(ordered)) {
    // The leading boundary then only has to tell which side of the name's
    // first character is the word: a conditional instead of an alternation
    // of look-arounds, which the engine tries at almost every letter.
    const std::string_view b = regex_syntax::kAsciiWordBoundary;
    for (auto& t : texts) t.replace(t.find(b), b.size(), kAsciiWordStart);
  }
  std::shared_ptr<const Regex>* slots[3] = {&out.candidate_regex, &out.whole_name_regex,
                                            &out.reference_regex};
  for (int i = 0; i < 3; ++i) {
    auto compiled = Regex::compile(texts[i]);
    if (!compiled) {
      return KavroError::InvalidData("book names do not form a regex: " + compiled.error().message);
    }
    *slots[i] = std::move(compiled).value();
  }
  if (auto scanner = NameScanner::create(ordered)) {
    out.candidate_scanner = std::make_shared<const NameScanner>(*std::move(scanner));
  }
  return out;
}

}  // namespace kavro
