// Prose generation for the benchmarks (corpus.h).
#include "corpus.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <tuple>

namespace kavro::bench {

namespace {

struct Vocabulary {
  std::span<const char* const> words;
  std::span<const char* const> refs;
};

constexpr const char* kEnglishWords[] = {
    "the",     "word",      "of",     "grace",     "people",   "today",   "we",      "read",
    "that",    "light",     "shines", "in",        "darkness", "and",     "truth",   "remains",
    "for",     "all",       "who",    "seek",      "with",     "hope",    "every",   "morning",
    "brings",  "new",       "mercy",  "here",      "sermon",   "notes",   "written", "under",
    "heading", "while",     "study",  "continues", "through",  "chapter", "verse",   "passage",
    "Is",      "it",        "so",     "Am",        "me",       "Job",     "act",     "mark",
    "long-",   "suffering", "well-",  "known"};
constexpr const char* kEnglishRefs[] = {
    "John 3:16", "Gen 1:1-3",     "1 Cor 13:4-7", "Rom 8:28; 12:1", "Ps 23",
    "Is 40:3",   "Matt 5:3-12",   "Jude 5",       "Rev. 21:1-22:5", "Gen-\nesis 12:1",
    "see 3:16",  "Acts 2:38, 41", "Ex 20:1-17",   "II Kings 2:11",  "Phil 4:13"};

// Words that are also names ("hechos", "Juanito", "πράξεις") stand among
// the others, as "Is" and "Job" do in English.
constexpr const char* kSpanishWords[] = {
    "la",        "palabra",   "de",       "gracia",    "para",     "el",        "pueblo",
    "hoy",       "leemos",    "que",      "luz",       "brilla",   "en",        "las",
    "tinieblas", "y",         "verdad",   "permanece", "todos",    "quienes",   "buscan",
    "con",       "esperanza", "cada",     "mañana",    "trae",     "nueva",     "misericordia",
    "aquí",      "notas",     "del",      "sermón",    "escritas", "bajo",      "título",
    "mientras",  "estudio",   "continúa", "través",    "capítulo", "versículo", "pasaje",
    "está",      "también",   "corazón",  "oración",   "fe",       "según",     "Juanito",
    "hechos",    "así",       "él",       "Dios",      "Señor",    "iglesia",   "lección"};
constexpr const char* kSpanishRefs[] = {
    "Génesis 1:1-3",      "Éxodo 20:1-17",         "Juan 3:16",       "Hechos 2:38, 41",
    "Romanos 8:28; 12:1", "1 Corintios 13:4-7",    "Salmos 23",       "Isaías 40:3",
    "Mateo 5:3-12",       "Apocalipsis 21:1-22:5", "Filipenses 4:13", "Gálatas 5:22",
    "Efesios 2:8-9",      "Hebreos 11:1",          "Santiago 1:5",    "Números 6:24-26",
    "Josué 1:9",          "Miqueas 6:8",           "Lucas 2:14",      "Marcos 1:1",
    "Jeremías 29:11",     "Eclesiastés 3:1",       "Gén. 12:1",       "Éx 3:14"};

constexpr const char* kGreekWords[] = {
    "ο",        "λόγος",      "της",        "χάριτος",     "για",       "τον",      "λαό",
    "σήμερα",   "διαβάζουμε", "ότι",        "το",          "φως",       "λάμπει",   "στο",
    "σκοτάδι",  "και",        "η",          "αλήθεια",     "μένει",     "όλους",    "όσοι",
    "ζητούν",   "με",         "ελπίδα",     "κάθε",        "πρωί",      "φέρνει",   "νέο",
    "έλεος",    "εδώ",        "σημειώσεις", "κηρύγματος",  "γραμμένες", "κάτω",     "από",
    "τίτλο",    "ενώ",        "μελέτη",     "συνεχίζεται", "μέσα",      "κεφάλαιο", "στίχος",
    "περικοπή", "είναι",      "επίσης",     "καρδιά",      "προσευχή",  "πίστη",    "Θεός",
    "Κύριος",   "εκκλησία",   "μάθημα",     "Ιωάννη",      "πράξεις",   "Μάρκο",    "ψαλμοί"};
constexpr const char* kGreekRefs[] = {
    "Γένεσις 1:1-3",       "Έξοδος 20:1-17",      "Ιωάννης 3:16",      "Πράξεις 2:38, 41",
    "Ρωμαίους 8:28; 12:1", "1 Κορινθίους 13:4-7", "Ψαλμοί 23",         "Ησαΐας 40:3",
    "Ματθαίος 5:3-12",     "Αποκάλυψη 21:1-22:5", "Φιλιππησίους 4:13", "Γαλάτας 5:22",
    "Εφεσίους 2:8-9",      "Εβραίους 11:1",       "Ιακώβου 1:5",       "Αριθμοί 6:24-26",
    "Δανιήλ 3:25",         "Λουκάς 2:14",         "Μάρκος 1:1",        "Ιερεμίας 29:11",
    "Παροιμίες 3:5-6",     "Λευιτικόν 19:18",     "Δευτερονόμιον 6:4", "ΙΩΆΝΝΗΣ 1:1"};

Vocabulary vocabulary(Language language) {
  switch (language) {
    case Language::Spanish:
      return {kSpanishWords, kSpanishRefs};
    case Language::Greek:
      return {kGreekWords, kGreekRefs};
    case Language::English:
      break;
  }
  return {kEnglishWords, kEnglishRefs};
}

// Builds text that depends only on its arguments, because the generator is reseeded with 42 on
// every call. The loop checks the size only before adding a word, so the result can run past
// `bytes` by one word, its separator and one reference.
std::string generate(std::size_t bytes, References refs, Vocabulary vocabulary) {
  std::string s;
  // The extra 64 bytes leave room for that overrun, so the string usually does not reallocate at
  // the end.
  s.reserve(bytes + 64);
  std::uint32_t seed = 42;
  // A linear congruential step that keeps bits 16 to 30 of the new seed, giving a value from 0 to
  // 32767. Taken modulo the vocabulary size, it picks the next word.
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  // Counts the bytes of words and separators since the last reference. The reference's own bytes
  // are not counted, so each gap holds about 500 bytes of words.
  std::size_t since_ref = 0;
  std::size_t ref = 0;
  int words = 0;
  while (s.size() < bytes) {
    const std::size_t before = s.size();
    s += vocabulary.words[next() % vocabulary.words.size()];
    // Every 14th word ends its line (words 14, 28, 42, …), so a word ending in a hyphen that lands
    // there becomes a hyphenated line end.
    s += ++words % 14 == 0 ? '\n' : ' ';
    since_ref += s.size() - before;
    // With References::None this branch never runs, and the text is words alone.
    if (refs == References::Every500Bytes && since_ref >= 500) {
      // References are taken in list order, not at random, and wrap around. With the 15 English
      // references, the 16th inserted is "John 3:16" again.
      s += vocabulary.refs[ref++ % vocabulary.refs.size()];
      s += ' ';
      since_ref = 0;
    }
  }
  return s;
}

}  // namespace

// Memoises one text per (size, kind, language). std::map never moves its nodes and nothing is
// erased, so the returned reference stays valid for the rest of the program. The lock is held
// while the text is generated, so a concurrent caller waits for the text instead of building it
// twice.
const std::string& prose(std::size_t bytes, References refs, Language language) {
  static std::mutex mutex;
  static std::map<std::tuple<std::size_t, References, Language>, std::string> texts;
  const std::lock_guard lock(mutex);
  // try_emplace adds an empty string only for a new key. `fresh` is true on that first call alone,
  // so each text is generated once.
  auto [it, fresh] = texts.try_emplace({bytes, refs, language});
  if (fresh) it->second = generate(bytes, refs, vocabulary(language));
  return it->second;
}

// The view points at a raw string literal with static storage, so it never dangles.
std::string_view foreign_names_patch() {
  return R"json({"books": [
  {"id": 1, "abbreviations": ["Génesis", "Gén", "Γένεσις", "Бытие"]},
  {"id": 2, "abbreviations": ["Éxodo", "Éx", "Έξοδος", "Исход"]},
  {"id": 3, "abbreviations": ["Levítico", "Λευιτικόν"]},
  {"id": 4, "abbreviations": ["Números", "Núm", "Αριθμοί"]},
  {"id": 5, "abbreviations": ["Deuteronomio", "Δευτερονόμιον"]},
  {"id": 6, "abbreviations": ["Josué"]},
  {"id": 19, "abbreviations": ["Salmos", "Ψαλμοί", "Псалтирь"]},
  {"id": 20, "abbreviations": ["Proverbios", "Παροιμίες"]},
  {"id": 21, "abbreviations": ["Eclesiastés"]},
  {"id": 23, "abbreviations": ["Isaías", "Ησαΐας"]},
  {"id": 24, "abbreviations": ["Jeremías", "Ιερεμίας"]},
  {"id": 26, "abbreviations": ["Ezequiel"]},
  {"id": 27, "abbreviations": ["Δανιήλ"]},
  {"id": 33, "abbreviations": ["Miqueas"]},
  {"id": 40, "abbreviations": ["Mateo", "Ματθαίος", "Матфея"]},
  {"id": 41, "abbreviations": ["Marcos", "Μάρκος", "Марка"]},
  {"id": 42, "abbreviations": ["Lucas", "Λουκάς", "Луки"]},
  {"id": 43, "abbreviations": ["Juan", "Ιωάννης", "Иоанна"]},
  {"id": 44, "abbreviations": ["Hechos", "Πράξεις", "Деяния"]},
  {"id": 45, "abbreviations": ["Romanos", "Ρωμαίους", "Римлянам"]},
  {"id": 46, "abbreviations": ["1 Corintios", "1 Κορινθίους"]},
  {"id": 47, "abbreviations": ["2 Corintios", "2 Κορινθίους"]},
  {"id": 48, "abbreviations": ["Gálatas", "Γαλάτας"]},
  {"id": 49, "abbreviations": ["Efesios", "Εφεσίους"]},
  {"id": 50, "abbreviations": ["Filipenses", "Φιλιππησίους"]},
  {"id": 51, "abbreviations": ["Colosenses", "Κολοσσαείς"]},
  {"id": 58, "abbreviations": ["Hebreos", "Εβραίους"]},
  {"id": 59, "abbreviations": ["Santiago", "Ιακώβου"]},
  {"id": 60, "abbreviations": ["1 Pedro", "Α΄ Πέτρου"]},
  {"id": 62, "abbreviations": ["1 Juan", "1 Ιωάννου"]},
  {"id": 64, "abbreviations": ["3 Juan"]},
  {"id": 65, "abbreviations": ["Judas", "Ιούδα"]},
  {"id": 66, "abbreviations": ["Apocalipsis", "Αποκάλυψη", "Откровение"]},
  {"id": 18, "abbreviations": ["Ιώβ", "Иов"]}]})json";
}

}  // namespace kavro::bench
