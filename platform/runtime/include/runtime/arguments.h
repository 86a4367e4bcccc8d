// Arguments of a run-time function: by position, each passed by value,
// passed by reference (a caller's variable), or left out.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "runtime/value.h"

namespace runtime {

class Argument {
 public:
  // A left-out argument: it reads as nil and takes no store.
  Argument() = default;

  // Passed by value: the function reads a copy; stores go nowhere.
  template <typename T>
    requires std::constructible_from<Value, T&&>
  Argument(T&& value) : passing_(Passing::by_value), value_(std::forward<T>(value)) {}

  // Passed by reference: reads and stores go to the caller's variable, which
  // must outlive the call.
  static Argument reference(Value& variable) {
    Argument argument;
    argument.passing_ = Passing::by_reference;
    argument.variable_ = &variable;
    return argument;
  }

  bool is_passed() const { return passing_ != Passing::omitted; }
  bool is_by_reference() const { return passing_ == Passing::by_reference; }

  // The argument's value, read through the reference when there is one;
  // nil when left out.
  const Value& value() const { return is_by_reference() ? *variable_ : value_; }

  // Replaces whatever the caller's variable held, whatever its kind. Into an
  // argument passed by value or left out this stores nothing, and that is not
  // an error.
  void store(Value value) const {
    if (is_by_reference()) *variable_ = std::move(value);
  }

 private:
  enum class Passing { omitted, by_value, by_reference };

  Passing passing_ = Passing::omitted;
  Value value_;
  Value* variable_ = nullptr;
};

// Shorthands for a call site: f({key, name, ref(handle), omitted()}).
inline Argument ref(Value& variable) { return Argument::reference(variable); }
inline Argument omitted() { return Argument(); }

// The argument list of one call. Positions count from 1, as the run-time
// counts them; a position past the last one given reads as left out.
class Arguments {
 public:
  Arguments() = default;
  Arguments(std::initializer_list<Argument> arguments) : arguments_(arguments) {}
  explicit Arguments(std::vector<Argument> arguments) : arguments_(std::move(arguments)) {}

  // How many positions the caller gave, left-out ones between them included.
  std::size_t count() const { return arguments_.size(); }

  const Argument& nth(std::size_t position) const {
    static const Argument left_out;
    if (position == 0 || position > arguments_.size()) return left_out;
    return arguments_[position - 1];
  }

 private:
  std::vector<Argument> arguments_;
};

}  // namespace runtime
