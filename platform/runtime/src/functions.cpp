#include "runtime/functions.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "date_text.h"
#include "runtime/error.h"
#include "runtime/settings.h"
#include "text/ascii.h"

namespace runtime {

namespace {

// The code each function raises when handed an argument of a kind it cannot
// take. One table, so that a code is never used for two functions.
enum ArgumentErrorCode : int {
  kSpaceArgument = 1105,
  kStrtranArgument = 1126,
  kUpperArgument = 1102,
  kLenArgument = 1111,
  kCtodArgument = 1119,
  kDtocArgument = 1118,
};

[[noreturn]] void argument_error(int code, const char* operation) {
  raise(Error("BASE", code, "Argument error", operation));
}

// The longest text SPACE makes: far beyond anything the system asks for,
// and small enough that a stray huge count cannot exhaust memory.
constexpr std::int64_t kMaxSpace = std::int64_t{1} << 30;

}  // namespace

Value VALTYPE(const Value& value) {
  switch (value.kind()) {
    case Kind::nil: return "U";
    case Kind::text: return "C";
    case Kind::integer:
    case Kind::floating: return "N";
    case Kind::date: return "D";
    case Kind::logical: return "L";
    case Kind::array: return "A";
    case Kind::object: return "O";
  }
  return "U";
}

Value SPACE(const Value& count) {
  if (!count.is_number()) argument_error(kSpaceArgument, "SPACE");
  // A fraction is dropped; compared as a double first so that a floating
  // count too large for an integer never reaches the conversion.
  const double n = count.number();
  if (!(n >= 1)) return std::string();  // 0, negatives and NaN alike
  if (n > static_cast<double>(kMaxSpace)) argument_error(kSpaceArgument, "SPACE");
  const auto length = count.is_integer() ? count.integer() : static_cast<std::int64_t>(n);
  return std::string(static_cast<std::size_t>(length), ' ');
}

Value STRTRAN(const Value& text, const Value& search, const Value& replacement) {
  if (!text.is_text() || !search.is_text() || !(replacement.is_text() || replacement.is_nil())) {
    argument_error(kStrtranArgument, "STRTRAN");
  }
  const std::string& source = text.text();
  const std::string& from = search.text();
  if (from.empty()) return source;
  const std::string to = replacement.is_text() ? replacement.text() : std::string();

  std::string result;
  result.reserve(source.size());
  std::size_t start = 0;
  for (std::size_t found; (found = source.find(from, start)) != std::string::npos; start = found + from.size()) {
    result.append(source, start, found - start).append(to);
  }
  result.append(source, start);
  return result;
}

Value UPPER(const Value& text) {
  if (!text.is_text()) argument_error(kUpperArgument, "UPPER");
  // Bytes, not characters: only a to z change, whatever the locale.
  return text::upper_ascii(text.text());
}

Value LEN(const Value& value) {
  if (value.is_text()) return static_cast<std::int64_t>(value.text().size());
  if (value.is_array()) return static_cast<std::int64_t>(value.array()->size());
  argument_error(kLenArgument, "LEN");
}

Value CTOD(const Value& text) {
  if (!text.is_text()) argument_error(kCtodArgument, "CTOD");
  return parse_date_text(text.text(), settings().date_format, settings().epoch);
}

Value DTOC(const Value& date) {
  if (!date.is_date()) argument_error(kDtocArgument, "DTOC");
  return date_text(date.date(), settings().date_format);
}

}  // namespace runtime
