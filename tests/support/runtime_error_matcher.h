// A run-time error by its fields, for gMock's Throws:
//
//   EXPECT_THAT([] { runtime::LEN(Value()); },
//               Throws<runtime::Error>(run_time_error("BASE", 1111, "Argument error", "LEN")));
//
// Each argument is a value or a matcher; testing::_ leaves a field unchecked.
#pragma once

#include <gmock/gmock.h>

#include "runtime/error.h"

namespace test_support {

template <typename Subsystem, typename Code, typename Description, typename Operation>
auto run_time_error(Subsystem subsystem, Code code, Description description, Operation operation) {
  using runtime::Error;
  return testing::AllOf(testing::Property("subsystem", &Error::subsystem, subsystem),
                        testing::Property("code", &Error::code, code),
                        testing::Property("description", &Error::description, description),
                        testing::Property("operation", &Error::operation, operation));
}

}  // namespace test_support
