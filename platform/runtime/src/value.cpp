/*
 * Gives run-time values as a double and as stream text. Streaming a value branches on its kind:
 * dates go to the date operator here and texts through the escaper. An array shows just its size,
 * so its elements are not walked.
 */
#include "runtime/value.h"

#include <cstdio>
#include <ostream>

#include "text/ascii.h"

namespace runtime {

double Value::number() const {
  return is_integer() ? static_cast<double>(integer()) : floating();
}

std::ostream& operator<<(std::ostream& out, const Date& date) {
  if (date.is_empty()) return out << "{empty date}";
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
  return out << text;
}

namespace {

// Texts are bytes: anything outside printable ASCII is shown as \xNN, so a
// failure message never prints raw control bytes.
void write_escaped(std::ostream& out, const std::string& text) {
  out << '"';
  for (char c : text) {
    // Where char is signed, byte 0xE9 would be negative; as unsigned it is 233, fails the
    // printable test and comes out as \xE9.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '"' || byte == '\\') {
      out << '\\' << static_cast<char>(byte);
    } else if (byte >= 0x20 && byte < 0x7F) {
      out << static_cast<char>(byte);
    } else {
      out << text::byte_escape(byte);
    }
  }
  out << '"';
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Value& value) {
  switch (value.kind()) {
    case Kind::nil: return out << "nil";
    case Kind::text: write_escaped(out, value.text()); return out;
    case Kind::integer: return out << value.integer();
    case Kind::floating: {
      char text[64];
      // Seventeen significant digits tell any two doubles apart, and # keeps the decimal point, so
      // floating 1 prints as 1.0000000000000000 and integer 1 as 1.
      std::snprintf(text, sizeof text, "%#.17g", value.floating());
      return out << text;
    }
    case Kind::date: return out << value.date();
    case Kind::logical: return out << (value.logical() ? ".T." : ".F.");
    case Kind::array: return out << "{array of " << value.array()->size() << "}";
    case Kind::object: return out << "{object}";
  }
  return out;
}

}  // namespace runtime
