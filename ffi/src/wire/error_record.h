// ffi::KavroError: the error record that the fallible exports return on a
// domain failure, and its wire codec: the variant's tag (signed 32-bit) and
// the full message text. Config is a failure while building an object from
// configuration, Query a failure in a query's lists.
//
// Inside kavro::ffi this name hides the library's kavro::KavroError; spell
// that one out.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "wire/writer.h"

namespace kavro::ffi {

struct KavroError {
  enum class Kind : std::int32_t { Config = 0, Query = 1 };

  static KavroError Config(std::string message) { return {Kind::Config, std::move(message)}; }
  static KavroError Query(std::string message) { return {Kind::Query, std::move(message)}; }

  Kind kind = Kind::Config;
  std::string message;

  friend bool operator==(const KavroError&, const KavroError&) = default;
};

void encode_to(Writer& w, const KavroError& error);

}  // namespace kavro::ffi
