#pragma once
// A value or the reason there is none. The desktop queries use it so that the capture logic
// can carry a platform's own description into its messages.
#include <optional>
#include <string>
#include <utility>

namespace zorv::screen {

template <class T>
class Outcome {
 public:
  static Outcome ok(T value) { return Outcome(std::move(value), {}); }
  static Outcome fail(std::string why) { return Outcome(std::nullopt, std::move(why)); }

  explicit operator bool() const { return value_.has_value(); }
  const T& value() const { return *value_; }
  T& value() { return *value_; }
  const std::string& error() const { return error_; }

 private:
  Outcome(std::optional<T> value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}
  std::optional<T> value_;
  std::string error_;
};

}  // namespace zorv::screen
