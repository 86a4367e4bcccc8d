// The ASCII case fold at the edges of a to z and A to Z, where a fold by bit
// or by range would first go wrong.
#include <gtest/gtest.h>

#include <string>

#include "text/ascii.h"

namespace {

using namespace std::string_literals;

TEST(AsciiCase, FoldsOnlyAToZ) {
  // The neighbours of each range, DEL and bytes past ASCII stay as they are.
  EXPECT_EQ(text::upper_ascii("@AZ[`az{\x7F\xE9\xC9\0z"s), "@AZ[`AZ{\x7F\xE9\xC9\0Z"s);
}

TEST(AsciiCase, ComparesWholeTextsWithCaseFolded) {
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {"nValue", "NVALUE", true},
      {"", "", true},
      {"nValue", "nValu", false},
      {"@", "`", false},  // 0x40 and 0x60 differ by the case bit alone
      {"[", "{", false},
      {"\xE9", "\xC9", false},  // Latin-1 e-acute and E-acute
      {"a\0b"s, "A\0B"s, true},
  };
  for (const auto& c : cases) EXPECT_EQ(text::same_ignoring_ascii_case(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}  // namespace
