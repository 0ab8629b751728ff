// Book names beyond ASCII, as a host with its own data meets them: a table in
// three scripts (Latin with accents, Greek, Cyrillic) merged into the
// defaults, and a table of one Bible's names in fifty languages given as
// the books data. Searched, parsed and completed through the Kavro class,
// offsets in every unit.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/kavro.h"
#include "lib/kavro_options.h"
#include "result.h"
#include "testing/name_tables.h"

namespace kavro::ffi {
namespace {

// Genesis, Exodus, John and Acts renamed in Spanish, Greek and Russian; the
// English names stay as further names.
constexpr std::string_view kThreeScripts = R"({"books": [
  {"id": 1, "book": "Génesis", "abbreviation": "Gén"},
  {"id": 2, "book": "Éxodo", "abbreviation": "Éx"},
  {"id": 43, "book": "Ιωάννης", "abbreviation": "Ιω"},
  {"id": 44, "book": "Деяния", "abbreviation": "Деян"}]})";

// The Kavro that was built; null, and a failure of the calling test, when
// the options were refused.
const Kavro* built(const Result<Kavro, KavroError>& result) {
  if (!result.ok()) ADD_FAILURE() << result.error().message;
  return result.ok() ? &result.value() : nullptr;
}

const Kavro* three_scripts() {
  static const auto k = KavroOptions::create().merge_data(std::string(kThreeScripts)).build();
  return built(k);
}

const Kavro* defaults() {
  static const Kavro k = Kavro::create();
  return &k;
}

const test_support::NameTable& table() { return test_support::fifty_languages(); }

const Kavro* fifty_languages() {
  static const auto k = KavroOptions::create().data(table().data_json).build();
  return built(k);
}

// "osis text@start-end line:column" for each hit, offsets in `unit`.
std::vector<std::string> hits(const Kavro& k, std::string_view text,
                              OffsetUnit unit = OffsetUnit::Bytes) {
  std::vector<std::string> out;
  const auto found = k.search(text, unit);
  for (const Match& m : found.value()) {
    out.push_back(m.passage.osis + " " + m.passage.text + "@" + std::to_string(m.start) + "-" +
                  std::to_string(m.end) + " " + std::to_string(m.line) + ":" +
                  std::to_string(m.column));
  }
  return out;
}

// "label|insert_text@start-end" for each completion at the end of the text.
std::vector<std::string> completions(const Kavro& k, std::string_view text, OffsetUnit unit,
                                     std::uint32_t cursor, std::uint32_t limit = 0) {
  std::vector<std::string> out;
  for (const Completion& c : k.complete(text, cursor, unit, BookStyle::Name, limit)) {
    out.push_back(c.label + "|" + c.insert_text + "@" + std::to_string(c.start) + "-" +
                  std::to_string(c.end));
  }
  return out;
}

TEST(ThreeScripts, SearchCountsOffsetsInEveryUnit) {
  // An emoji (4 bytes, 1 character, 2 UTF-16 units) and two-byte letters
  // before the references, which sit on the second line.
  const std::string_view text =
      "Notas 😀 del día\n«Génesis 1:1» y (Éxodo 2:2); ΙΩΆΝΝΗΣ 3:16 — ДЕЯния 2:1";
  const struct {
    OffsetUnit unit;
    std::vector<std::string> want;
  } rows[] = {
      {OffsetUnit::Bytes,
       {"Gen.1.1 Génesis 1:1@22-34 2:3", "Exod.2.2 Éxodo 2:2@40-50 2:21",
        "John.3.16 Ιωάννης 3:16@53-72 2:34", "Acts.2.1 Деяния 2:1@77-93 2:58"}},
      {OffsetUnit::Chars,
       {"Gen.1.1 Génesis 1:1@17-28 2:2", "Exod.2.2 Éxodo 2:2@33-42 2:18",
        "John.3.16 Ιωάννης 3:16@45-57 2:30", "Acts.2.1 Деяния 2:1@60-70 2:45"}},
      {OffsetUnit::Utf16,
       {"Gen.1.1 Génesis 1:1@18-29 2:2", "Exod.2.2 Éxodo 2:2@34-43 2:18",
        "John.3.16 Ιωάννης 3:16@46-58 2:30", "Acts.2.1 Деяния 2:1@61-71 2:45"}},
  };
  const Kavro* k = three_scripts();
  ASSERT_NE(k, nullptr);
  for (const auto& r : rows) EXPECT_EQ(hits(*k, text, r.unit), r.want) << static_cast<int>(r.unit);
}

TEST(ThreeScripts, CaseAndWordBoundaryInSearch) {
  ASSERT_NE(three_scripts(), nullptr);
  using Hits = std::vector<std::string>;
  const struct {
    const Kavro* k;
    std::string_view text;
    Hits want;
  } rows[] = {
      // Capitals and capitals followed by small letters, in each script.
      {three_scripts(), "GÉNESIS 1:1", {"Gen.1.1 Génesis 1:1@0-12 1:1"}},
      {three_scripts(), "GÉNesis 1:1", {"Gen.1.1 Génesis 1:1@0-12 1:1"}},
      {three_scripts(), "ΙΩΆΝΝΗΣ 3:16", {"John.3.16 Ιωάννης 3:16@0-19 1:1"}},
      {three_scripts(), "ΙΩάννης 3:16", {"John.3.16 Ιωάννης 3:16@0-19 1:1"}},
      {three_scripts(), "ДЕЯНИЯ 2:1", {"Acts.2.1 Деяния 2:1@0-16 1:1"}},
      {three_scripts(), "ДЕЯния 2:1", {"Acts.2.1 Деяния 2:1@0-16 1:1"}},
      // A small letter followed by a capital is refused in every script, as
      // "jOHN 3:16" is.
      {three_scripts(), "gÉnEsIs 1:1", {}},
      {three_scripts(), "дЕяНиЯ 2:1", {}},
      // Letters match under simple case folding only: Α is the capital of α,
      // not of ά, so Greek capitals written without the tonos name nothing.
      {three_scripts(), "ΙΩΑΝΝΗΣ 3:16", {}},
      // A name is looked up by its lower case: a small sigma ending the word
      // folds like the final one but is not the name.
      {three_scripts(), "Ιωάννησ 3:16", {}},
      // A name starts at a Unicode word boundary: no letter (of any
      // script), digit or underscore just before it.
      {three_scripts(), "aÉxodo 2:2", {}},
      {three_scripts(), "éÉxodo 2:2", {}},
      {three_scripts(), "_Éxodo 2:2", {}},
      {three_scripts(), "ωΙωάννης 3:16", {}},
      {three_scripts(), "1Деяния 2:1", {}},
      {three_scripts(), "(Éxodo 2:2)", {"Exod.2.2 Éxodo 2:2@1-11 1:2"}},
      {three_scripts(), "Éxodo2:2", {"Exod.2.2 Éxodo 2:2@0-9 1:1"}},
      // One name beyond ASCII puts every name of the table under the
      // Unicode boundary; the defaults keep the ASCII one.
      {three_scripts(), "éGenesis 1:1", {}},
      {defaults(), "éGenesis 1:1", {"Gen.1.1 Genesis 1:1@2-13 1:3"}},
      {three_scripts(), "Genesis 1:1", {"Gen.1.1 Génesis 1:1@0-11 1:1"}},
  };
  for (const auto& r : rows) EXPECT_EQ(hits(*r.k, r.text), r.want) << r.text;
}

TEST(ThreeScripts, Parse) {
  const struct {
    std::string_view reference;
    BookStyle style;
    std::optional<std::string> text, osis;
  } rows[] = {
      {"véase Génesis 1:1-3", BookStyle::Name, "Génesis 1:1-3", "Gen.1.1-Gen.1.3"},
      {"Éxodo 2:2", BookStyle::Abbreviation, "Éx 2:2", "Exod.2.2"},
      {"Éxodo 2:2", BookStyle::Osis, "Exod 2:2", "Exod.2.2"},
      {"Ιωάννης. 3:16", BookStyle::Abbreviation, "Ιω 3:16", "John.3.16"},
      // Parsing has no case test: any mix of capitals reads.
      {"gÉnEsIs 1:1", BookStyle::Name, "Génesis 1:1", "Gen.1.1"},
      {"ιΩΆννΗΣ 3:16", BookStyle::Name, "Ιωάννης 3:16", "John.3.16"},
      {"дЕяНиЯ 2:1-4", BookStyle::Abbreviation, "Деян 2:1-4", "Acts.2.1-Acts.2.4"},
      // A boundary on both sides of the name.
      {"aÉxodo 2:2", BookStyle::Name, std::nullopt, std::nullopt},
      {"Éxodos 2:2", BookStyle::Name, std::nullopt, std::nullopt},
      // Capitals without the tonos are not the name's.
      {"ΙΩΑΝΝΗΣ 3:16", BookStyle::Name, std::nullopt, std::nullopt},
      // The leftmost name decides, even when its lower case is no name: a
      // small sigma ending the word matches the final one.
      {"Ιωάννησ 3:16 και Ιωάννης 3:17", BookStyle::Name, std::nullopt, std::nullopt},
      {"Ιωάννη 3:16 και Ιωάννης 3:17", BookStyle::Name, "Ιωάννης 3:17", "John.3.17"},
  };
  const Kavro* k = three_scripts();
  ASSERT_NE(k, nullptr);
  for (const auto& r : rows) {
    const auto p = k->parse(r.reference, r.style);
    EXPECT_EQ(p ? std::optional(p->text) : std::nullopt, r.text) << r.reference;
    EXPECT_EQ(p ? std::optional(p->osis) : std::nullopt, r.osis) << r.reference;
  }
}

TEST(ThreeScripts, Complete) {
  const struct {
    std::string_view text;
    OffsetUnit unit;
    std::uint32_t cursor, limit;
    std::vector<std::string> want;
  } rows[] = {
      // Book names, the typed prefix in any case; offsets in every unit.
      {"😀 Géne", OffsetUnit::Bytes, 10, 0, {"Génesis|Génesis @5-10"}},
      {"😀 Géne", OffsetUnit::Chars, 6, 0, {"Génesis|Génesis @2-6"}},
      {"😀 Géne", OffsetUnit::Utf16, 7, 0, {"Génesis|Génesis @3-7"}},
      {"ΙΩ", OffsetUnit::Chars, 2, 0, {"Ιωάννης|Ιωάννης @0-2"}},
      {"see дея", OffsetUnit::Bytes, 10, 0, {"Деяния|Деяния @4-10"}},
      // Verses after a whole name, in any case; a proposal that only
      // rewrites the name as the display name is still one.
      {"😀 Ιωάννης 3:1",
       OffsetUnit::Utf16,
       14,
       0,
       {"Ιωάννης 3:10|Ιωάννης 3:10@3-14", "Ιωάννης 3:11|Ιωάννης 3:11@3-14",
        "Ιωάννης 3:12|Ιωάννης 3:12@3-14", "Ιωάννης 3:13|Ιωάννης 3:13@3-14",
        "Ιωάννης 3:14|Ιωάννης 3:14@3-14", "Ιωάννης 3:15|Ιωάννης 3:15@3-14",
        "Ιωάννης 3:16|Ιωάννης 3:16@3-14", "Ιωάννης 3:17|Ιωάννης 3:17@3-14",
        "Ιωάννης 3:18|Ιωάννης 3:18@3-14", "Ιωάννης 3:19|Ιωάννης 3:19@3-14"}},
      {"ΙΩΆΝΝΗΣ 3:1",
       OffsetUnit::Bytes,
       18,
       2,
       {"Ιωάννης 3:1|Ιωάννης 3:1@0-18", "Ιωάννης 3:10|Ιωάννης 3:10@0-18"}},
      {"дЕяНиЯ 2:",
       OffsetUnit::Chars,
       9,
       3,
       {"Деяния 2:1|Деяния 2:1@0-9", "Деяния 2:2|Деяния 2:2@0-9", "Деяния 2:3|Деяния 2:3@0-9"}},
      // No name where a letter stands before it.
      {"aÉxodo 2:", OffsetUnit::Chars, 9, 0, {}},
  };
  const Kavro* k = three_scripts();
  ASSERT_NE(k, nullptr);
  for (const auto& r : rows) {
    EXPECT_EQ(completions(*k, r.text, r.unit, r.cursor, r.limit), r.want) << r.text;
  }
}

TEST(FiftyLanguages, TheTableIsWhatItSays) {
  EXPECT_EQ(table().name_count, 16'500u);
  EXPECT_EQ(table().name_chars, 206'444u);
  // Deterministic: the names the tests below use.
  EXPECT_EQ(table().names[32][0], "ôpìjzaçýřgûm");
  EXPECT_EQ(table().names[32][25 * 5 + 2], "εήκδύιψήηεβυχ");
  EXPECT_EQ(table().names[45][31 * 5 + 4], "1 कलऴॊहीऴघच");
  EXPECT_EQ(table().names[65][46 * 5 + 3], "炟阨閂皐朊醿獥趚釽峚窧腇虞促");
}

TEST(FiftyLanguages, SearchFindsNamesFromTheMiddle) {
  const Kavro* k = fifty_languages();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->books().size(), 66u);
  const struct {
    std::string_view text;
    OffsetUnit unit;
    std::vector<std::string> want;
  } rows[] = {
      // Micah in language 25 (Greek script), in small letters and capitals.
      {"😀 (εήκδύιψήηεβυχ 3:4)", OffsetUnit::Bytes, {"Mic.3.4 ôpìjzaçýřgûm 3:4@6-36 1:7"}},
      {"😀 (εήκδύιψήηεβυχ 3:4)", OffsetUnit::Chars, {"Mic.3.4 ôpìjzaçýřgûm 3:4@3-20 1:4"}},
      {"😀 (εήκδύιψήηεβυχ 3:4)", OffsetUnit::Utf16, {"Mic.3.4 ôpìjzaçýřgûm 3:4@4-21 1:5"}},
      {"x\nΕΉΚΔΎΙΨΉΗΕΒΥΧ 3:4", OffsetUnit::Chars, {"Mic.3.4 ôpìjzaçýřgûm 3:4@2-19 2:1"}},
      // 1 Corinthians in language 31 (Devanagari, with vowel signs).
      {"see 1 कलऴॊहीऴघच 13:4-7",
       OffsetUnit::Chars,
       {"1Cor.13.4-1Cor.13.7 1 pcyeâežk 13:4-7@4-22 1:5"}},
      // Revelation in language 46 (CJK ideographs): between ideographs there
      // is no word boundary, so a name must stand apart from them.
      {"参见「炟阨閂皐朊醿獥趚釽峚窧腇虞促 21:1」",
       OffsetUnit::Bytes,
       {"Rev.21.1 ådnniàřèèjóë 21:1@9-56 1:10"}},
      {"参见炟阨閂皐朊醿獥趚釽峚窧腇虞促 21:1", OffsetUnit::Bytes, {}},
      // The English names stay.
      {"Micah 3:4", OffsetUnit::Bytes, {"Mic.3.4 ôpìjzaçýřgûm 3:4@0-9 1:1"}},
  };
  for (const auto& r : rows) EXPECT_EQ(hits(*k, r.text, r.unit), r.want) << r.text;
}

TEST(FiftyLanguages, ParseAndComplete) {
  const Kavro* k = fifty_languages();
  ASSERT_NE(k, nullptr);
  const auto p = k->parse("see εήκδύιψήηεβυχ 3:4-5", BookStyle::Osis);
  EXPECT_EQ(p ? std::optional(p->osis) : std::nullopt, "Mic.3.4-Mic.3.5");
  // A prefix of a display name proposes its book.
  EXPECT_EQ(completions(*k, "see ôpì", OffsetUnit::Chars, 7),
            (std::vector<std::string>{"ôpìjzaçýřgûm|ôpìjzaçýřgûm @4-7"}));
  // After any of a book's names, its verses.
  EXPECT_EQ(
      completions(*k, "εήκδύιψήηεβυχ 3:1", OffsetUnit::Chars, 17),
      (std::vector<std::string>{
          "ôpìjzaçýřgûm 3:1|ôpìjzaçýřgûm 3:1@0-17", "ôpìjzaçýřgûm 3:10|ôpìjzaçýřgûm 3:10@0-17",
          "ôpìjzaçýřgûm 3:11|ôpìjzaçýřgûm 3:11@0-17", "ôpìjzaçýřgûm 3:12|ôpìjzaçýřgûm 3:12@0-17"}));
}

// A heading pattern embeds every name of the table; over this one it still
// compiles, and its headings name books in any script and letter case.
TEST(FiftyLanguages, HeadingsNameBooksInAnyScript) {
  const auto headed =
      KavroOptions::create().data(table().data_json).context_heading("^#+ {book}$").build();
  const Kavro* k = built(headed);
  ASSERT_NE(k, nullptr);
  const struct {
    std::string_view text;
    std::vector<std::string> want;
  } rows[] = {
      // Micah in language 25 (Greek script), in capitals.
      {"# ΕΉΚΔΎΙΨΉΗΕΒΥΧ\nsee 3:4", {"Mic.3.4 ôpìjzaçýřgûm 3:4@33-36 2:5"}},
      // 1 Corinthians in language 31 (Devanagari), then Revelation in
      // language 46 (CJK ideographs): each heading starts its own region.
      {"## 1 कलऴॊहीऴघच\nsee 13:4\n# 炟阨閂皐朊醿獥趚釽峚窧腇虞促\nsee 21:1",
       {"1Cor.13.4 1 pcyeâežk 13:4@37-41 2:5", "Rev.21.1 ådnniàřèèjóë 21:1@91-95 4:5"}},
      // Not a whole line, so no heading: the name is read as a reference,
      // and the bare one after it has no book.
      {"# εήκδύιψήηεβυχ 3\nsee 3:4", {"Mic.3 ôpìjzaçýřgûm 3@2-30 1:3"}},
  };
  for (const auto& r : rows) EXPECT_EQ(hits(*k, r.text), r.want) << r.text;
}

}  // namespace
}  // namespace kavro::ffi
