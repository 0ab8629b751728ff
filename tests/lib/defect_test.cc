#include "defect.h"

#include <gtest/gtest.h>

#include "error.h"
#include "util/regex.h"

namespace kavro {
namespace {

TEST(ValueOrAbort, GivesTheValueOrStopsSayingWhatFailed) {
  EXPECT_EQ(value_or_abort(Result<int>(7), "counting"), 7);
  // Both shapes of error message: a member function and a field.
  EXPECT_DEATH(value_or_abort(Result<int>(KavroError::UnknownBook("Jo")), "finding a book"),
               "kavro: finding a book failed: unknown book \"Jo\"");
  EXPECT_DEATH(value_or_abort(Regex::compile("("), "compiling a broken pattern"),
               "kavro: compiling a broken pattern failed: .+");
}

}  // namespace
}  // namespace kavro
