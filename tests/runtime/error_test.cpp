#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/error.h"
#include "support/runtime_error_matcher.h"

namespace {

using runtime::Value;
using testing::AllOf;
using testing::Property;
using testing::StrEq;
using testing::Throws;

TEST(Condition, ALogicalIsItsOwnCondition) {
  EXPECT_TRUE(runtime::condition(true));
  EXPECT_FALSE(runtime::condition(false));
}

TEST(Condition, AnythingElseRaisesBase1066) {
  for (const Value& value : {Value(), Value(0), Value(1.0), Value(""), Value(".T.")}) {
    SCOPED_TRACE(value);
    EXPECT_THAT([&] { runtime::condition(value); },
                Throws<runtime::Error>(AllOf(
                    test_support::run_time_error("BASE", 1066, "Argument error", "conditional"),
                    Property("what", &runtime::Error::what, StrEq("BASE/1066  Argument error: conditional")))));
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
