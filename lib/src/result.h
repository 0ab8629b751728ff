// Result<T, E>: a value or the error that kept it from being made. The
// library reports failures caused by data, OSIS text or queries as values;
// only allocation failure throws (and the C boundary stops it).
#pragma once

#include <type_traits>
#include <utility>
#include <variant>

#include "error.h"

namespace kavro {

// Wraps an error so that Result can be built from it even when T and E are
// the same type.
template <class E>
struct Failure {
  E error;
};
template <class E>
Failure(E) -> Failure<E>;

template <class T, class E = KavroError>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  template <class F, class = std::enable_if_t<std::is_constructible_v<E, F&&>>>
  Result(Failure<F> f) : v_(std::in_place_index<1>, std::move(f.error)) {}  // NOLINT
  template <class F,
            class = std::enable_if_t<!std::is_same_v<T, E> && std::is_same_v<std::decay_t<F>, E>>>
  Result(F&& error) : v_(std::in_place_index<1>, std::forward<F>(error)) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const E& error() const& { return std::get<1>(v_); }
  E&& error() && { return std::get<1>(std::move(v_)); }

  friend bool operator==(const Result&, const Result&) = default;

 private:
  std::variant<T, E> v_;
};

}  // namespace kavro
