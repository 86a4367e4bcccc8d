/*
 * Checks how a value becomes a branch condition and how the shared error handler slot is filled,
 * called and emptied.
 */
#include <gtest/gtest.h>

#include "runtime/error.h"

namespace {

using runtime::Value;

TEST(Condition, ALogicalIsItsOwnCondition) {
  EXPECT_TRUE(runtime::condition(true));
  EXPECT_FALSE(runtime::condition(false));
}

TEST(Condition, AnythingElseRaisesBase1066) {
  // The text ".T." and the number 1.0 are in the list because neither is converted to a logical.
  for (const Value& value : {Value(), Value(0), Value(1.0), Value(""), Value(".T.")}) {
    try {
      runtime::condition(value);
      ADD_FAILURE() << "no error for " << value;
    } catch (const runtime::Error& error) {
      EXPECT_EQ(error.subsystem(), "BASE");
      EXPECT_EQ(error.code(), 1066);
      EXPECT_EQ(error.description(), "Argument error");
      EXPECT_EQ(error.operation(), "conditional");
      EXPECT_STREQ(error.what(), "BASE/1066  Argument error: conditional");
    }
  }
}

TEST(ErrorHandler, TheSlotHoldsWhatWasInstalled) {
  int calls = 0;
  runtime::set_error_handler([&](const runtime::Error&) { ++calls; });
  ASSERT_TRUE(runtime::error_handler());
  runtime::error_handler()(runtime::Error("BASE", 1, "x", "y"));
  EXPECT_EQ(calls, 1);
  // Emptying the slot also drops the lambda, which refers to the local `calls`.
  runtime::set_error_handler(nullptr);
  EXPECT_FALSE(runtime::error_handler());
}

}  // namespace
