#include "runtime/number.h"

#include <cmath>

namespace runtime {

namespace {

// Low 32 bits as two's complement; the unsigned step keeps the narrowing
// well defined.
std::int32_t low_32_bits(std::int64_t number) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(number)));
}

}  // namespace

std::int32_t int32_form(const Value& number) {
  if (number.is_integer()) return low_32_bits(number.integer());
  if (!number.is_floating()) return 0;
  const double whole = std::trunc(number.floating());
  // -2^63 is exact as a double; 2^63 is the first value past the range.
  // NaN fails both comparisons and the infinities fail one.
  constexpr double kLow = -9223372036854775808.0;
  constexpr double kHigh = 9223372036854775808.0;
  if (!(whole >= kLow && whole < kHigh)) return 0;
  return low_32_bits(static_cast<std::int64_t>(whole));
}

std::string int32_bytes(std::int32_t number) {
  const auto bits = static_cast<std::uint32_t>(number);
  std::string bytes(4, '\0');
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

std::int32_t int32_from_bytes(std::string_view bytes) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < bytes.size() && i < 4; ++i) {
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  return static_cast<std::int32_t>(bits);
}

}  // namespace runtime
