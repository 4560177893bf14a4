#pragma once
// The one way a fallible call answers: its value, or the message that says why there is none.
//
//   Result<Size> frame_size(Window w) { if (gone) return fail("the window is gone"); return Size{...}; }
//   if (auto size = frame_size(w)) use(size.value()); else log(size.error());
#include <string>
#include <utility>
#include <variant>

namespace zorv {

// What a failing call returns; it converts to a Result of any type.
struct Failure {
  std::string message;
};
inline Failure fail(std::string message) { return Failure{std::move(message)}; }

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.message)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T value_or(T fallback) const { return ok() ? value() : std::move(fallback); }
  // The message of a failure; empty on success.
  const std::string& error() const {
    static const std::string none;
    return ok() ? none : std::get<1>(state_);
  }

 private:
  std::variant<T, std::string> state_;
};

// A call that has nothing to answer but whether it worked.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : ok_(false), error_(std::move(failure.message)) {}

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  bool ok_ = true;
  std::string error_;
};

}  // namespace zorv
