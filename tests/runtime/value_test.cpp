/*
 * Checks the kinds a Value can take and how Arguments passes values to a routine. Copies of an
 * array value share their elements, and an argument made with ref() shares the caller's variable.
 * By-value and omitted arguments must leave the caller untouched when stored into.
 */
#include <gtest/gtest.h>

#include "runtime/arguments.h"
#include "runtime/value.h"

namespace {

using runtime::Kind;
using runtime::Value;

TEST(Value, FreshValueIsNilAndEachConstructorGivesItsKind) {
  EXPECT_TRUE(Value().is_nil());
  EXPECT_EQ(Value("abc").kind(), Kind::text);
  // The explicit length keeps the zero byte and what follows it.
  EXPECT_EQ(Value(std::string("a\0b", 3)).text().size(), 3u);
  EXPECT_EQ(Value(5).kind(), Kind::integer);
  EXPECT_EQ(Value(5u).kind(), Kind::integer);
  EXPECT_EQ(Value(5.0).kind(), Kind::floating);
  EXPECT_EQ(Value(true).kind(), Kind::logical);
  EXPECT_EQ(Value(runtime::Date()).kind(), Kind::date);
  EXPECT_EQ(Value::array({1, 2}).kind(), Kind::array);
}

TEST(Value, IntegerAndFloatingFormsStayApart) {
  EXPECT_NE(Value(5), Value(5.0));
  EXPECT_TRUE(Value(5).is_number());
  EXPECT_TRUE(Value(5.0).is_number());
  // Equality of values includes the kind, so a purely numeric comparison goes through number().
  EXPECT_EQ(Value(5).number(), Value(5.0).number());
}

TEST(Value, ArraysAreSharedByReference) {
  Value a = Value::array({1});
  Value b = a;
  // Both values refer to one array, so the element added through `b` makes the size seen through
  // `a` 2.
  b.array()->push_back(2);
  EXPECT_EQ(a.array()->size(), 2u);
}

TEST(Arguments, ByReferenceStoresReplaceTheCallersVariableWhateverItsKind) {
  Value variable = "text";
  runtime::Arguments args{runtime::ref(variable), 7, runtime::omitted()};
  EXPECT_TRUE(args.nth(1).is_by_reference());
  EXPECT_EQ(args.nth(1).value(), Value("text"));
  // The store turns the caller's text into an integer; the old kind sets no limit.
  args.nth(1).store(42);
  EXPECT_EQ(variable, Value(42));
  EXPECT_EQ(args.nth(1).value(), Value(42));
}

TEST(Arguments, StoresIntoByValueOrLeftOutArgumentsDoNothing) {
  Value variable = 1;
  runtime::Arguments args{variable, runtime::omitted()};
  args.nth(1).store(2);
  args.nth(2).store(3);
  // Position 9 is past the two arguments given. Such positions, like 0, act as arguments not
  // passed.
  args.nth(9).store(4);
  EXPECT_EQ(variable, Value(1));
  EXPECT_EQ(args.nth(1).value(), Value(1));
  EXPECT_FALSE(args.nth(2).is_passed());
  EXPECT_TRUE(args.nth(2).value().is_nil());
  EXPECT_FALSE(args.nth(0).is_passed());
  EXPECT_FALSE(args.nth(3).is_passed());
  EXPECT_EQ(args.count(), 2u);
}

TEST(Arguments, OneVariablePassedTwiceSeesEachStore) {
  Value variable;
  runtime::Arguments args{runtime::ref(variable), runtime::ref(variable)};
  // Both arguments refer to `variable` itself, so neither holds a copy that could go stale.
  args.nth(1).store("first");
  EXPECT_EQ(args.nth(2).value(), Value("first"));
  args.nth(2).store(2.5);
  EXPECT_EQ(variable, Value(2.5));
  EXPECT_EQ(args.nth(1).value(), Value(2.5));
}

}  // namespace
