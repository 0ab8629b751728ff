// Every named class, checked at every code point against what PCRE2 (UTF
// and UCP mode) matches with it, so that the linear engine, which is given
// these sets, matches exactly what PCRE2 would.
#include "util/char_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "testing/cased_chars.h"
#include "util/regex.h"
#include "util/unicode.h"

namespace kavro {
namespace {

// Every scalar value in order, as UTF-8.
const std::string& all_chars() {
  static const std::string text = test_support::text_of(CharSet::of(0, 0x10FFFF));
  return text;
}

// The characters of `text` that PCRE2 matches with `item`, a pattern that
// matches one character and takes a quantifier. `text` holds the characters
// of `held` in ascending order, or every character. Runs are taken
// possessively: a run that could backtrack keeps a frame per character,
// more than the JIT's stack holds on a long run, and the interpreter that
// takes over is many times slower.
CharSet pcre2_set(const std::string& item, const std::string& text = all_chars(),
                  const CharSet* held = nullptr) {
  auto re = Regex::compile(item + "++");
  EXPECT_TRUE(re.ok()) << item;
  if (!re.ok()) return {};
  std::vector<CharSet::Range> runs;
  for (const Span& run : (*re)->find_all(text, Utf8::Trusted)) {
    runs.emplace_back(unicode::decode(text, run.start).cp,
                      unicode::decode_before(text, run.end).cp);
  }
  const CharSet matched(std::move(runs));
  if (!held) return matched;
  // A run of `text` skips the characters it does not hold.
  return (matched.complement() | held->complement()).complement();
}

// The characters in one set and not the other, a few ranges each; empty
// when the sets are equal.
std::string difference(const CharSet& got, const CharSet& want) {
  const auto minus = [](const CharSet& a, const CharSet& b) {
    return (a.complement() | b).complement();
  };
  std::string out;
  for (const auto& [label, set] :
       {std::pair{"extra", minus(got, want)}, std::pair{"missing", minus(want, got)}}) {
    if (set.empty()) continue;
    out += std::string(label) + ":";
    std::size_t shown = 0;
    for (const auto& [first, last] : set.ranges()) {
      if (++shown > 5) {
        out += " ...";
        break;
      }
      char buf[32];
      std::snprintf(buf, sizeof buf, " %X-%X", static_cast<unsigned>(first),
                    static_cast<unsigned>(last));
      out += buf;
    }
    out += "; ";
  }
  return out;
}

TEST(CharClasses, EscapesMatchPcre2AtEveryCodePoint) {
  const struct {
    const char* escape;
    const CharSet& set;
  } kRows[] = {
      {"\\d", char_classes::digit()},          {"\\w", char_classes::word()},
      {"\\s", char_classes::space()},          {"\\h", char_classes::horizontal_space()},
      {"\\v", char_classes::vertical_space()},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(difference(r.set, pcre2_set(r.escape)), "") << r.escape;
    std::string upper = r.escape;
    upper[1] = static_cast<char>(upper[1] - 'a' + 'A');
    EXPECT_EQ(difference(r.set.complement(), pcre2_set(upper)), "") << upper;
  }
}

TEST(CharClasses, PosixClassesMatchPcre2AtEveryCodePoint) {
  for (const char* name : {"alnum", "alpha", "ascii", "blank", "cntrl", "digit", "graph", "lower",
                           "print", "punct", "space", "upper", "word", "xdigit"}) {
    const std::optional<CharSet> set = char_classes::posix(name);
    ASSERT_TRUE(set) << name;
    EXPECT_EQ(difference(*set, pcre2_set(std::string("[[:") + name + ":]]")), "") << name;
    EXPECT_EQ(difference(set->complement(), pcre2_set(std::string("[[:^") + name + ":]]")), "")
        << name;
  }
  EXPECT_FALSE(char_classes::posix("Alpha"));
  EXPECT_FALSE(char_classes::posix("letter"));
}

// Every property name PCRE2 10.42 knows, as it lists them: lower case,
// without the spaces, hyphens and underscores that it ignores. Scripts by
// long and short name; binary properties likewise; the bidi classes, which
// PCRE2 knows after "bidi" or after a property type ("bc:AL").
constexpr std::string_view kGeneralCategories =
    "c cc cf cn co cs l l& lc ll lm lo lt lu m mc me mn n nd nl no p pc pd pe pf pi po ps s sc "
    "sk sm so z zl zp zs";
constexpr std::string_view kScripts =
    "adlam adlm aghb ahom anatolianhieroglyphs arab arabic armenian armi armn avestan avst bali "
    "balinese bamu bamum bass bassavah batak batk beng bengali bhaiksuki bhks bopo bopomofo brah "
    "brahmi brai braille bugi buginese buhd buhid cakm canadianaboriginal cans cari carian "
    "caucasianalbanian chakma cham cher cherokee chorasmian chrs common copt coptic cpmn cprt "
    "cuneiform cypriot cyprominoan cyrillic cyrl deseret deva devanagari diak divesakuru dogr "
    "dogra dsrt dupl duployan egyp egyptianhieroglyphs elba elbasan elym elymaic ethi ethiopic "
    "geor georgian glag glagolitic gong gonm goth gothic gran grantha greek grek gujarati gujr "
    "gunjalagondi gurmukhi guru han hang hangul hani hanifirohingya hano hanunoo hatr hatran "
    "hebr hebrew hira hiragana hluw hmng hmnp hung imperialaramaic inherited "
    "inscriptionalpahlavi inscriptionalparthian ital java javanese kaithi kali kana kannada "
    "katakana kayahli khar kharoshthi khitansmallscript khmer khmr khoj khojki khudawadi kits "
    "knda kthi lana lao laoo latin latn lepc lepcha limb limbu lina linb lineara linearb lisu "
    "lyci lycian lydi lydian mahajani mahj maka makasar malayalam mand mandaic mani manichaean "
    "marc marchen masaramgondi medefaidrin medf meeteimayek mend mendekikakui merc mero "
    "meroiticcursive meroitichieroglyphs miao mlym modi mong mongolian mro mroo mtei mult "
    "multani myanmar mymr nabataean nand nandinagari narb nbat newa newtailue nko nkoo nshu "
    "nushu nyiakengpuachuehmong ogam ogham olchiki olck oldhungarian olditalic oldnortharabian "
    "oldpermic oldpersian oldsogdian oldsoutharabian oldturkic olduyghur oriya orkh orya osage "
    "osge osma osmanya ougr pahawhhmong palm palmyrene pauc paucinhau perm phag phagspa phli "
    "phlp phnx phoenician plrd prti psalterpahlavi qaac qaai rejang rjng rohg runic runr "
    "samaritan samr sarb saur saurashtra sgnw sharada shavian shaw shrd sidd siddham signwriting "
    "sind sinh sinhala sogd sogdian sogo sora sorasompeng soyo soyombo sund sundanese sylo "
    "sylotinagri syrc syriac tagalog tagb tagbanwa taile taitham taiviet takr takri tale talu "
    "tamil taml tang tangsa tangut tavt telu telugu tfng tglg thaa thaana thai tibetan tibt "
    "tifinagh tirh tirhuta tnsa toto ugar ugaritic unknown vai vaii vith vithkuqi wancho wara "
    "warangciti wcho xpeo xsux yezi yezidi yi yiii zanabazarsquare zanb zinh zyyy zzzz";
constexpr std::string_view kBinaryProperties =
    "ahex alpha alphabetic ascii asciihexdigit bidic bidicontrol bidim bidimirrored cased "
    "caseignorable changeswhencasefolded changeswhencasemapped changeswhenlowercased "
    "changeswhentitlecased changeswhenuppercased ci cwcf cwcm cwl cwt cwu dash "
    "defaultignorablecodepoint dep deprecated di dia diacritic ebase ecomp emod emoji "
    "emojicomponent emojimodifier emojimodifierbase emojipresentation epres ext "
    "extendedpictographic extender extpict graphemebase graphemeextend graphemelink grbase grext "
    "grlink hex hexdigit idc idcontinue ideo ideographic ids idsb idsbinaryoperator idst idstart "
    "idstrinaryoperator joinc joincontrol loe logicalorderexception lower lowercase math nchar "
    "noncharactercodepoint patsyn patternsyntax patternwhitespace patws pcm "
    "prependedconcatenationmark qmark quotationmark radical regionalindicator ri sd "
    "sentenceterminal softdotted space sterm term terminalpunctuation uideo unifiedideograph "
    "upper uppercase variationselector vs whitespace wspace xidc xidcontinue xids xidstart";
constexpr std::string_view kBidiClasses =
    "al an b bn cs en es et fsi l lre lri lro nsm on pdf pdi r rle rli rlo s ws";
constexpr std::string_view kOwn = "any xan xps xsp xuc xwd";

// The words of a list, each after `prefix`.
std::vector<std::string> spelt(std::string_view prefix, std::string_view list) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = std::min(list.find(' ', at), list.size());
    out.push_back(std::string(prefix) + std::string(list.substr(at, end - at)));
    at = end + 1;
  }
  return out;
}

TEST(CharClasses, PropertiesMatchPcre2AtEveryCodePoint) {
  // General categories (Cn holds every character PCRE2's data do not
  // know), scripts alone (their Script_Extensions) and with a type, PCRE2's
  // own properties, binary properties and bidi classes (which unassigned
  // characters have by their block), spelt loosely; then every spelling
  // PCRE2 accepts.
  std::vector<std::string> names = {"L",
                                    "Lu",
                                    "ll",
                                    "L&",
                                    "LC",
                                    "Nd",
                                    "N",
                                    "Cn",
                                    "C",
                                    "Zs",
                                    "Greek",
                                    "Latin",
                                    "Arabic",
                                    "Han",
                                    "sc:Greek",
                                    "scx=Greek",
                                    "Script=Latin",
                                    "Script_Extensions:Common",
                                    "Any",
                                    "Xan",
                                    "Xps",
                                    "Xsp",
                                    "Xwd",
                                    "Xuc",
                                    "White_Space",
                                    "bidi_class:ON",
                                    "BC=EN",
                                    "Unknown",
                                    " Lu",
                                    "Old_Italic"};
  for (const auto& [prefix, list] :
       {std::pair{"", kGeneralCategories}, std::pair{"", kScripts}, std::pair{"sc:", kScripts},
        std::pair{"", kBinaryProperties}, std::pair{"bidi", kBidiClasses},
        std::pair{"bc:", kBidiClasses}, std::pair{"", kOwn}}) {
    const std::vector<std::string> words = spelt(prefix, list);
    names.insert(names.end(), words.begin(), words.end());
  }
  // Values that Unicode 15 changed for characters PCRE2's data know are
  // read as ICU's data have them: these became Alphabetic, or Lowercase and
  // so Cased, and the unassigned characters of U+10EC0..U+10EFF, a new
  // Arabic block, took its bidi class. The characters Unicode 15 assigned
  // are read as unassigned ones outside any block: bidi class L, and not
  // Extended_Pictographic, which Unicode 14 gave the code points that its
  // new emoji took.
  const struct {
    const char* name;
    const char* difference;
  } kChanged[] = {
      {"Alphabetic", "extra: C04-C04 F82-F83 11080-11081; "},
      {"alpha", "extra: C04-C04 F82-F83 11080-11081; "},
      {"bc:AL", "extra: 10EC0-10EFC; "},
      {"bidial", "extra: 10EC0-10EFC; "},
      {"bc:R", "missing: 10EC0-10EFF; "},
      {"bidir", "missing: 10EC0-10EFF; "},
      {"bc:L", "extra: 10EFD-10EFF; "},
      {"bidil", "extra: 10EFD-10EFF; "},
      {"lowercase", "extra: 10FC-10FC A7F2-A7F4 AB69-AB69; "},
      {"lower", "extra: 10FC-10FC A7F2-A7F4 AB69-AB69; "},
      {"cased", "extra: 10FC-10FC A7F2-A7F4 AB69-AB69; "},
      {"extendedpictographic",
       "missing: 1F6DC-1F6DC 1F774-1F776 1F77B-1F77F 1F7D9-1F7D9 1FA75-1FA77 ...; "},
      {"extpict", "missing: 1F6DC-1F6DC 1F774-1F776 1F77B-1F77F 1F7D9-1F7D9 1FA75-1FA77 ...; "},
  };
  for (const auto& r : kChanged) names.push_back(r.name);
  for (const std::string& name : names) {
    const std::optional<CharSet> set = char_classes::property(name);
    ASSERT_TRUE(set) << name;
    const auto changed = std::find_if(std::begin(kChanged), std::end(kChanged), [&](const auto& r) {
      return std::equal(name.begin(), name.end(), r.name, r.name + std::strlen(r.name),
                        [](char a, char b) { return (a | 0x20) == (b | 0x20); });
    });
    EXPECT_EQ(difference(*set, pcre2_set("\\p{" + name + "}")),
              changed == std::end(kChanged) ? "" : changed->difference)
        << name;
  }
  for (const char* unknown : {"Letter", "Foo", "sc:Foo", "x:Greek", "L]"}) {
    EXPECT_FALSE(char_classes::property(unknown)) << unknown;
  }
}

// What caseless matching adds to a class's characters: each cased
// character alone, against every cased character; and whole ranges,
// against every character.
TEST(CharClasses, CaselessMatchesPcre2) {
  const CharSet cased_set = test_support::cased_chars();
  const std::string cased = test_support::text_of(cased_set);
  for (const auto& [first, last] : cased_set.ranges()) {
    for (char32_t cp = first; cp <= last; ++cp) {
      char item[32];
      std::snprintf(item, sizeof item, "(?i)[\\x{%X}]", static_cast<unsigned>(cp));
      ASSERT_EQ(difference(char_classes::caseless(CharSet::of(cp, cp)),
                           pcre2_set(item, cased, &cased_set)),
                "")
          << item;
    }
  }
  for (const auto& [pattern, first, last] :
       {std::tuple{"(?i)[a-z]", U'a', U'z'},
        std::tuple{"(?i)[\\x{100}-\\x{17F}]", U'\u0100', U'\u017F'},
        std::tuple{"(?i)[\\x{370}-\\x{3FF}]", U'\u0370', U'\u03FF'},
        std::tuple{"(?i)[\\x{0}-\\x{10FFFF}]", char32_t{0}, char32_t{0x10FFFF}}}) {
    EXPECT_EQ(difference(char_classes::caseless(CharSet::of(first, last)), pcre2_set(pattern)), "")
        << pattern;
  }
}

}  // namespace
}  // namespace kavro
