// KavroOptions' setters (copy, change one field) and build, which turns the
// options into a Kavro: data, patches, data set, context, matcher, format.
#include "lib/kavro_options.h"

#include <utility>

#include "data/bible_data.h"
#include "data/data_json.h"
#include "data/patch.h"
#include "filter/bible_filter.h"
#include "matcher/context.h"

namespace kavro::ffi {

namespace {

// Copies every field and replaces one, which suits the single-valued fields; the two patch lists
// append instead.
template <class T>
KavroOptions changed(const KavroOptions& options, T KavroOptions::*field, T value) {
  KavroOptions copy = options;
  copy.*field = std::move(value);
  return copy;
}

// Reads each patch text and applies it with `apply`, in order; the first
// text that does not read or does not apply ends the run.
template <class Apply>
std::optional<KavroError> apply_patches(BibleDataInput& input,
                                        const std::vector<std::string>& texts, Apply apply) {
  // Patches apply one after another to the same input, so a later patch sees whatever the earlier
  // ones changed.
  for (const std::string& text : texts) {
    auto patch = data_patch_from_json(text);
    if (!patch.ok()) return KavroError::Config(patch.error().text());
    // apply returns an error when it refuses the patch. That error's message becomes the Config
    // text, and no later patch is read.
    if (auto refused = apply(input, std::move(patch).value())) {
      return KavroError::Config(refused->message());
    }
  }
  return std::nullopt;
}

}  // namespace

KavroOptions KavroOptions::data(std::string json) const {
  return changed(*this, &KavroOptions::data_, std::optional<std::string>(std::move(json)));
}

// Appends rather than replaces: each call adds one more patch, so the same text added twice is
// applied twice.
KavroOptions KavroOptions::merge_data(std::string json) const {
  KavroOptions copy = *this;
  copy.merge_data_.push_back(std::move(json));
  return copy;
}

KavroOptions KavroOptions::remove_data(std::string json) const {
  KavroOptions copy = *this;
  copy.remove_data_.push_back(std::move(json));
  return copy;
}

KavroOptions KavroOptions::context_book(std::string book) const {
  return changed(*this, &KavroOptions::context_book_, std::optional<std::string>(std::move(book)));
}

KavroOptions KavroOptions::context_heading(std::string pattern) const {
  return changed(*this, &KavroOptions::context_heading_,
                 std::optional<std::string>(std::move(pattern)));
}

KavroOptions KavroOptions::format(const KavroFormat& format) const {
  return changed(*this, &KavroOptions::format_, format.options());
}

Result<Kavro, KavroError> KavroOptions::build() const {
  BibleDataInput input;
  if (data_) {
    auto read = bible_data_input_from_json(*data_);
    if (!read.ok()) return KavroError::Config(read.error().text());
    input = std::move(read).value();
  } else {
    input = bible_data_input_defaults();
  }
  // Merges run before removals whatever order the setters were called in. For example,
  // remove_data(A).merge_data(B) builds as merge B, then remove A.
  if (auto e = apply_patches(input, merge_data_, bible_data_input_merge)) return *std::move(e);
  if (auto e = apply_patches(input, remove_data_, bible_data_input_remove)) return *std::move(e);

  auto data = BibleData::create(std::move(input));
  if (!data.ok()) return KavroError::Config(data.error().message());

  // A context book wins: the heading pattern is then not even compiled.
  std::optional<BookContext> context;
  if (context_book_) {
    // The book is looked up in the data set after all patches, so a book added by a merge patch
    // can serve as the context.
    const auto id = data->books.search(*context_book_);
    if (!id) return KavroError::Config("unknown book `" + *context_book_ + "`");
    context = BookContext::book(*id);
  } else if (context_heading_) {
    auto headings = BookContext::headings(data->books.regexes.alternation, *context_heading_);
    if (!headings.ok()) return KavroError::Config(headings.error().message);
    context = std::move(headings).value();
  }

  // Any context is set on the matcher only after it is built; without one, the matcher is used as
  // BibleFilter made it.
  BibleMatcher matcher = BibleFilter::create(std::move(data).value()).create_matcher();
  if (context) matcher = std::move(matcher).with_context(std::move(*context));
  // format_ is copied into the Kavro, so this options value stays usable for later builds.
  return Kavro(std::move(matcher), format_);
}

}  // namespace kavro::ffi
