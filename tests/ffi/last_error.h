// Test helper: this thread's last-error message, taken the way a host takes
// it (the slot is empty afterwards).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kavro.h"

namespace kavro::ffi::testing {

inline std::string take_message() {
  FfiString s{};
  EXPECT_EQ(boltffi_last_error_message(&s), 0);
  EXPECT_NE(s.ptr, nullptr);
  std::string text(reinterpret_cast<const char*>(s.ptr), s.len);
  boltffi_free_string(s);
  return text;
}

}  // namespace kavro::ffi::testing
