// KavroOptions: how a Kavro is to be built, as the host composes it: the
// reference data as JSON, merge and remove patches, a context for bare
// references and a format. An immutable value: every setter returns a
// changed copy and leaves the receiver as it was. Nothing is read or checked
// when it is set; build reads every text anew each time it runs, so one
// options value can be built any number of times, from any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lib/kavro.h"
#include "lib/kavro_format.h"
#include "result.h"
#include "segments/formatter.h"
#include "wire/error_record.h"

namespace kavro::ffi {

class KavroOptions {
 public:
  // No data (the embedded defaults), no patches, no context, the default
  // format.
  static KavroOptions create() { return {}; }

  // The full reference data, replacing any given before.
  KavroOptions data(std::string json) const;
  // Patches, applied in the order added: every merge before every removal.
  KavroOptions merge_data(std::string json) const;
  KavroOptions remove_data(std::string json) const;
  // A book for bare references; it wins over a heading pattern.
  KavroOptions context_book(std::string book) const;
  // A heading template in which "{book}" stands for any book name.
  KavroOptions context_heading(std::string pattern) const;
  // A copy of the format's options.
  KavroOptions format(const KavroFormat& format) const;

  // The data (or the defaults), each merge, each removal, the data set, the
  // context, the matcher and the format, in that order. The first failure is
  // a Config error with its message: the JSON reader's text for a patch or
  // data text, the library error's message for a refused patch or data
  // set, "unknown book `{}`" for a context book the data lack, the regular
  // expression compiler's text for a heading pattern.
  Result<Kavro, KavroError> build() const;

  friend bool operator==(const KavroOptions&, const KavroOptions&) = default;

 private:
  KavroOptions() = default;

  std::optional<std::string> data_;
  std::vector<std::string> merge_data_;
  std::vector<std::string> remove_data_;
  std::optional<std::string> context_book_;
  std::optional<std::string> context_heading_;
  FormatOptions format_ = FormatOptions::defaults();
};

}  // namespace kavro::ffi
