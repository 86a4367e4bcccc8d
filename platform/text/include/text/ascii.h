// ASCII helpers for texts that are bytes: names of the run-time, the kit and
// the registry ignore the case of a to z alone, whatever the locale, and a
// byte that cannot be shown as it is is shown as \xHH.
#pragma once

#include <string>
#include <string_view>

namespace text {

// a to z as A to Z; every other byte, those from 0x80 on included, unchanged.
constexpr char upper_ascii(char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}
std::string upper_ascii(std::string_view bytes);

// Whether two texts are the same once a to z are folded to A to Z.
bool same_ignoring_ascii_case(std::string_view a, std::string_view b);

// The four characters \xHH, two upper-case hex digits, that stand for a byte.
std::string byte_escape(unsigned char byte);

}  // namespace text
