// The run-time's value: a variable of any kind.
#pragma once

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "runtime/date.h"

namespace runtime {

class Value;

// Arrays and objects are shared by reference, as in the run-time: copying a
// value that holds one copies the reference, not the elements.
using Array = std::vector<Value>;
using ArrayRef = std::shared_ptr<Array>;

// Base of every class instance the run-time hands out.
class Object {
 public:
  virtual ~Object() = default;
};
using ObjectRef = std::shared_ptr<Object>;

enum class Kind { nil, text, integer, floating, date, logical, array, object };

// One value of the run-time. A text is a run of bytes that may hold zero
// bytes. A number is held either as an integer or in floating point; the two
// forms stay apart (an integer 5 and a floating 5.0 are different values),
// because some callers treat them differently. A fresh Value is nil.
class Value {
 public:
  Value() = default;
  Value(std::string text) : data_(std::move(text)) {}
  Value(const char* text) : data_(std::string(text)) {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t)))
  Value(T number) : data_(static_cast<std::int64_t>(number)) {}
  Value(double number) : data_(number) {}
  // A template, so that a pointer never turns into a logical by accident.
  template <std::same_as<bool> B>
  Value(B logical) : data_(Logical{logical}) {}
  Value(Date date) : data_(date) {}
  Value(ArrayRef array) : data_(std::move(array)) {}
  Value(ObjectRef object) : data_(std::move(object)) {}

  static Value array(Array elements) { return Value(std::make_shared<Array>(std::move(elements))); }

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool is_nil() const { return kind() == Kind::nil; }
  bool is_text() const { return kind() == Kind::text; }
  bool is_number() const { return is_integer() || is_floating(); }
  bool is_integer() const { return kind() == Kind::integer; }
  bool is_floating() const { return kind() == Kind::floating; }
  bool is_date() const { return kind() == Kind::date; }
  bool is_logical() const { return kind() == Kind::logical; }
  bool is_array() const { return kind() == Kind::array; }
  bool is_object() const { return kind() == Kind::object; }

  // Accessors for the kind the value holds; calling one for another kind is a
  // programming error (std::bad_variant_access).
  const std::string& text() const { return std::get<std::string>(data_); }
  std::int64_t integer() const { return std::get<std::int64_t>(data_); }
  double floating() const { return std::get<double>(data_); }
  Date date() const { return std::get<Date>(data_); }
  bool logical() const { return std::get<Logical>(data_).value; }
  const ArrayRef& array() const { return std::get<ArrayRef>(data_); }
  const ObjectRef& object() const { return std::get<ObjectRef>(data_); }

  // Either number form as a double (integers beyond 2^53 lose precision).
  double number() const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  // Wrapped so that no arithmetic type can land in the logical alternative.
  struct Logical {
    bool value;
    friend bool operator==(const Logical&, const Logical&) = default;
  };

  // The order matches Kind.
  std::variant<std::monostate, std::string, std::int64_t, double, Date, Logical, ArrayRef, ObjectRef> data_;
};

// Readable form for test failure messages: nil, "text" (bytes escaped),
// 5, 5.0, 2010-03-26, .T., {array of n}, {object}.
std::ostream& operator<<(std::ostream& out, const Value& value);
std::ostream& operator<<(std::ostream& out, const Date& date);

}  // namespace runtime
