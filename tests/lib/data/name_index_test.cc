#include "data/name_index.h"

#include <gtest/gtest.h>

#include <optional>

namespace kavro {
namespace {

// Holders come back in list order whatever the order they were added in,
// and a record holds a key until the last of its holdings is taken away.
TEST(NameIndex, FirstHolderInListOrderUntilTheLastHoldingGoes) {
  NameIndex index;
  index.add("gen", 3);
  index.add("gen", 3);  // as its name and as an abbreviation
  index.add("gen", 1);
  index.add("genesis", 0);  // a longer key does not stand among "gen"'s holders
  index.add("ge", 2);

  const struct {
    const char* key;
    std::size_t record;
    std::size_t times;
    std::optional<std::size_t> first;  // of "gen", after the removal
  } kSteps[] = {
      {"gen", 1, 1, 3},
      {"gen", 3, 1, 3},  // record 3 still holds it once
      {"gen", 3, 1, std::nullopt},
      {"gen", 5, 1, std::nullopt},  // a record that never held it: nothing happens
  };
  EXPECT_EQ(index.first("gen"), 1u);
  for (const auto& s : kSteps) {
    index.remove(s.key, s.record, s.times);
    EXPECT_EQ(index.first("gen"), s.first) << s.record;
  }
  EXPECT_EQ(index.first("genesis"), 0u);
  EXPECT_EQ(index.first("ge"), 2u);
  EXPECT_EQ(index.first("g"), std::nullopt);

  // Several holdings taken at once.
  index.add("ex", 4);
  index.add("ex", 4);
  index.add("ex", 4);
  index.remove("ex", 4, 2);
  EXPECT_EQ(index.first("ex"), 4u);
  index.remove("ex", 4, 1);
  EXPECT_EQ(index.first("ex"), std::nullopt);
}

}  // namespace
}  // namespace kavro
