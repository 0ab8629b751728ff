// Reads the references given on the command line with the default data and
// prints, for each, the book it names, the rest of its line and the passage.
#include <cstdio>
#include <string>

#include "data/bible_data.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s \"John 3:16-18; 4:1\" ...\n", argv[0]);
    return 2;
  }
  const kavro::BibleData data = kavro::BibleData::create({}).value();
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view text = argv[i];
    const auto split = data.books.split_reference(text);
    if (!split) {
      std::printf("%s: no book name\n", argv[i]);
      status = 1;
      continue;
    }
    const auto [book, rest] = *split;
    std::printf("%s: book %u (%s), rest \"%.*s\"\n", argv[i], static_cast<unsigned>(book),
                data.books.get_name(book)->c_str(), static_cast<int>(rest.size()), rest.data());
    const auto passage = data.parse(text);
    if (!passage) {
      std::printf("  no valid passage\n");
      status = 1;
      continue;
    }
    for (const kavro::Segment& s : passage->segments) {
      const auto& n = s.numbers();
      std::printf("  segment kind %u: %u %u %u %u\n", static_cast<unsigned>(s.kind()), n[0], n[1],
                  n[2], n[3]);
    }
  }
  return status;
}
