/*
 * Folds case and escapes bytes without consulting the locale; both string functions rest on the
 * one-byte fold from the header.
 */
#include "text/ascii.h"

#include <algorithm>

namespace text {

std::string upper_ascii(std::string_view bytes) {
  std::string upper(bytes);
  for (char& byte : upper) byte = upper_ascii(byte);
  return upper;
}

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return upper_ascii(x) == upper_ascii(y); });
}

std::string byte_escape(unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  // High half first: 0xE9 gives digits 14 and 9, so \xE9.
  return {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

}  // namespace text
