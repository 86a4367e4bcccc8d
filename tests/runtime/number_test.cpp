/*
 * Checks the conversion of values to signed 32-bit numbers, and of those numbers to and from bytes
 * stored lowest first. The first table runs a value through int32_form and passes the result on to
 * int32_bytes. The second goes the other way, with texts shorter and longer than four bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "runtime/number.h"

namespace {

using runtime::Value;
using namespace std::string_literals;

// 4294967301 is 2^32 + 5 and keeps 5, while 2^31 wraps to the lowest negative number. Floating
// values outside the 64-bit range give 0 instead of their low bits, as do NaN, the infinities and
// values that are not numbers.
TEST(Int32Form, DropsTheFractionAndKeepsTheLow32Bits) {
  const struct {
    Value number;
    std::int32_t form;
    std::string bytes;
  } cases[] = {
      {2.9, 2, "\x02\0\0\0"s},
      {-2.9, -2, "\xFE\xFF\xFF\xFF"s},
      {-1, -1, "\xFF\xFF\xFF\xFF"s},
      {4294967295, -1, "\xFF\xFF\xFF\xFF"s},
      {4294967295.0, -1, "\xFF\xFF\xFF\xFF"s},
      {2147483647, 2147483647, "\xFF\xFF\xFF\x7F"s},
      {2147483648, -2147483647 - 1, "\0\0\0\x80"s},
      {4294967296, 0, "\0\0\0\0"s},
      {4294967296.0 + 5, 5, "\x05\0\0\0"s},
      {0x4142434400000000LL + 0x41424344, 0x41424344, "DCBA"},
      {std::numeric_limits<std::int64_t>::min(), 0, "\0\0\0\0"s},
      {-9223372036854775808.0, 0, "\0\0\0\0"s},  // the lowest 64-bit value
      {9223372036854775808.0, 0, "\0\0\0\0"s},   // the first one past the top
      {1e20, 0, "\0\0\0\0"s},
      {-1e20, 0, "\0\0\0\0"s},
      {std::nan(""), 0, "\0\0\0\0"s},
      {std::numeric_limits<double>::infinity(), 0, "\0\0\0\0"s},
      {-std::numeric_limits<double>::infinity(), 0, "\0\0\0\0"s},
      {Value(), 0, "\0\0\0\0"s},
      {"12", 0, "\0\0\0\0"s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::int32_form(c.number), c.form) << c.number;
    EXPECT_EQ(runtime::int32_bytes(runtime::int32_form(c.number)), c.bytes) << c.number;
  }
}

TEST(Int32FromBytes, ReadsUpToFourBytesLeastSignificantFirst) {
  // Missing high bytes count as zero: "12" is 0x31 and 0x32, so 49 + 50 * 256 = 12849.
  const struct {
    std::string bytes;
    std::int32_t number;
  } cases[] = {
      {"", 0},
      {"\x05"s, 5},
      {"12", 12849},
      {"5", 53},
      {"\xFF\xFF\xFF"s, 0xFFFFFF},  // three bytes never give a negative number
      {"\xFF\xFF\xFF\xFF"s, -1},
      {"\0\0\0\x80"s, -2147483647 - 1},
      {"DCBA", 0x41424344},
      {"\x01\0\0\0\xFF\xFF"s, 1},  // bytes after the fourth are ignored
  };
  for (const auto& c : cases) EXPECT_EQ(runtime::int32_from_bytes(c.bytes), c.number) << c.bytes.size();
}

}  // namespace
