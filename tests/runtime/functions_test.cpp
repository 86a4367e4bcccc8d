#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/date.h"
#include "runtime/error.h"
#include "runtime/functions.h"
#include "support/runtime_error_matcher.h"

namespace {

using runtime::Value;
using test_support::run_time_error;
using testing::_;
using testing::Throws;
using namespace std::string_literals;

runtime::Date ymd(int year, int month, int day) { return runtime::Date::from_ymd(year, month, day).value(); }

TEST(Functions, ValtypeGivesOneLetterPerKind) {
  const struct {
    Value value;
    const char* code;
  } cases[] = {
      {Value(), "U"},      {Value("x"), "C"},           {Value(3), "N"},       {Value(2.5), "N"},
      {Value(ymd(2010, 3, 26)), "D"}, {Value(runtime::Date()), "D"}, {Value(false), "L"},
      {Value::array({}), "A"}, {Value(std::make_shared<runtime::Object>()), "O"},
  };
  for (const auto& c : cases) EXPECT_EQ(runtime::VALTYPE(c.value), Value(c.code)) << c.value;
}

TEST(Functions, SpaceGivesBlanksAndNothingForZeroOrLess) {
  EXPECT_EQ(runtime::SPACE(3), Value("   "));
  // The fraction is dropped, not rounded: 2.9 gives two blanks.
  EXPECT_EQ(runtime::SPACE(2.9), Value("  "));
  EXPECT_EQ(runtime::SPACE(0), Value(""));
  EXPECT_EQ(runtime::SPACE(-5), Value(""));
  // A hugely negative count still gives the empty text, whereas the hugely positive 1e20 is an
  // argument error further down.
  EXPECT_EQ(runtime::SPACE(-1e300), Value(""));
}

TEST(Functions, StrtranRemovesEveryZeroByte) {
  // Built from a count and a byte, since a plain "\0" literal would convert to an empty string.
  const std::string zero(1, '\0');
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"", ""}, {"abc", "abc"}, {"a\0b"s, "ab"}, {"abc\0"s, "abc"}, {"\0\0x\0\0"s, "x"}, {"\0"s, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(runtime::STRTRAN(c.text, zero, ""), Value(c.expected)) << c.text.size();
}

TEST(Functions, StrtranReplacesEveryOccurrence) {
  EXPECT_EQ(runtime::STRTRAN("aXbXXc", "X", "yy"), Value("ayybyyyyc"));
  // Matches do not overlap: the search goes on after the replaced bytes, so "aaaa" holds two
  // matches of "aa", not three.
  EXPECT_EQ(runtime::STRTRAN("aaaa", "aa", "b"), Value("bb"));
  EXPECT_EQ(runtime::STRTRAN("abc", "", "z"), Value("abc"));
  EXPECT_EQ(runtime::STRTRAN("abc", "b", Value()), Value("ac"));
}

TEST(Functions, UpperChangesOnlyAsciiLetters) {
  EXPECT_EQ(runtime::UPPER(".t."), Value(".T."));
  // The byte E9 stays as it is, and the z behind the zero byte still changes, so a zero byte does
  // not end the text.
  EXPECT_EQ(runtime::UPPER("az AZ 09 \xE9\0z"s), Value("AZ AZ 09 \xE9\0Z"s));
}

TEST(Functions, LenCountsBytesOfATextAndElementsOfAnArray) {
  EXPECT_EQ(runtime::LEN(""), Value(0));
  EXPECT_EQ(runtime::LEN("a\0b"s), Value(3));
  EXPECT_EQ(runtime::LEN(Value::array({1, 2})), Value(2));
}

TEST(Functions, LenOfAValueWithoutALengthRaisesBase1111) {
  for (const Value& value : {Value(), Value(5), Value(1.5), Value(true), Value(runtime::Date())}) {
    EXPECT_THAT([&] { runtime::LEN(value); },
                Throws<runtime::Error>(run_time_error("BASE", 1111, "Argument error", "LEN")))
        << value;
  }
}

TEST(Functions, ArgumentsOfTheWrongKindRaiseAnArgumentErrorNamingTheFunction) {
  const struct {
    const char* operation;
    std::function<void()> call;
  } cases[] = {
      {"SPACE", [] { runtime::SPACE("3"); }},
      {"SPACE", [] { runtime::SPACE(Value()); }},
      {"SPACE", [] { runtime::SPACE(1e20); }},
      {"STRTRAN", [] { runtime::STRTRAN(Value(), "a", ""); }},
      {"STRTRAN", [] { runtime::STRTRAN("a", 1, ""); }},
      {"UPPER", [] { runtime::UPPER(Value()); }},
      {"CTOD", [] { runtime::CTOD(5); }},
      {"DTOC", [] { runtime::DTOC("03/26/10"); }},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(c.call, Throws<runtime::Error>(run_time_error("BASE", _, "Argument error", c.operation)))
        << c.operation;
  }
}

}  // namespace
