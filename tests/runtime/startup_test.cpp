#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/settings.h"
#include "runtime/startup.h"

namespace {

using runtime::Value;

// What the registered routines do in the current test, and what they saw.
std::function<Value(const runtime::Arguments&)> main_body;
std::vector<std::string> calls;

// Needs a filled `main_body`, as calling an empty std::function throws; SetUp provides one.
Value test_main(const runtime::Arguments& arguments) {
  calls.push_back("MAIN");
  return main_body(arguments);
}
Value test_gui_gt(const runtime::Arguments&) {
  calls.push_back("GUI_GT");
  return Value();
}
Value test_errorsys(const runtime::Arguments&) {
  calls.push_back("ERRORSYS");
  return Value();
}

// These objects register the routines while they are constructed, before the tests run. The mixed
// case of "Main" lets the lookup test show that case is ignored.
const runtime::RoutineRegistration register_main("Main", test_main);
const runtime::RoutineRegistration register_gui_gt("GUI_GT", test_gui_gt);
const runtime::RoutineRegistration register_errorsys("ERRORSYS", test_errorsys);

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    // Also replaces the body left by the previous test, which may refer to that test's dead local
    // variables.
    main_body = [](const runtime::Arguments&) { return Value(); };
  }
  // Handlers installed by a test may refer to its locals, so they must not outlive it.
  void TearDown() override { runtime::set_error_handler(nullptr); }
};

TEST_F(Startup, RoutinesAreFoundWithoutRegardToCase) {
  EXPECT_EQ(runtime::find_routine("main"), &test_main);
  EXPECT_EQ(runtime::find_routine("MAIN"), &test_main);
  EXPECT_EQ(runtime::find_routine("NOSUCH"), nullptr);
}

TEST_F(Startup, CallsTheKitSetUpThenMainOnceWithTheArgumentsAsTexts) {
  std::vector<Value> seen;
  main_body = [&](const runtime::Arguments& arguments) {
    // Arguments count from 1, and the program name is not among them: the first one seen is "-x".
    for (std::size_t i = 1; i <= arguments.count(); ++i) seen.push_back(arguments.nth(i).value());
    return Value();
  };
  EXPECT_EQ(runtime::start({"quelvar", "-x", "two words"}), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"GUI_GT", "ERRORSYS", "MAIN"}));
  EXPECT_EQ(seen, (std::vector<Value>{"-x", "two words"}));
}

TEST_F(Startup, ExitCodeIsZeroWhateverMainReturns) {
  // Even 7 and the text "1", which could be taken for exit codes, have no effect.
  for (const Value& result : {Value(), Value(7), Value(false), Value("1")}) {
    main_body = [&](const runtime::Arguments&) { return result; };
    EXPECT_EQ(runtime::start({"quelvar"}), 0) << result;
  }
}

TEST_F(Startup, SetsTheSettingsBeforeMain) {
  // A different epoch is set first, so the test passes only if start() itself writes 1900.
  runtime::settings().epoch = 2000;
  runtime::Settings seen;
  main_body = [&](const runtime::Arguments&) {
    seen = runtime::settings();
    return Value();
  };
  EXPECT_EQ(runtime::start({}), 0);
  EXPECT_EQ(seen.date_format, "mm/dd/yy");
  EXPECT_EQ(seen.epoch, 1900);
}

TEST_F(Startup, ARunTimeErrorGoesToTheInstalledHandlerAndExitsWith1) {
  std::vector<int> handled;
  bool ran_on = false;
  runtime::set_error_handler([&](const runtime::Error& error) { handled.push_back(error.code()); });
  main_body = [&](const runtime::Arguments&) {
    // Nil is no condition, so this raises error 1066; the next line must not run even though a
    // handler took the error.
    runtime::condition(Value());
    ran_on = true;
    return Value();
  };
  EXPECT_EQ(runtime::start({"quelvar"}), 1);
  EXPECT_EQ(handled, std::vector<int>{1066});
  EXPECT_FALSE(ran_on);
}

TEST_F(Startup, WhateverElseEscapesMainIsReportedWithExitCode1) {
  const struct {
    const char* what;
    std::function<void()> body;
    const char* message;
  } cases[] = {
      {"run-time error without a handler", [] { runtime::condition(Value()); }, "BASE/1066  Argument error: conditional"},
      {"standard exception", [] { throw std::logic_error("broken"); }, "broken"},
      {"anything else", [] { throw 42; }, "unexpected failure"},
  };
  for (const auto& c : cases) {
    main_body = [&](const runtime::Arguments&) {
      c.body();
      return Value();
    };
    ::testing::internal::CaptureStderr();
    const int exit_code = runtime::start({"quelvar"});
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(exit_code, 1) << c.what;
    // Searches for the message as a part of the output, so other text around it does not matter.
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.what << ": " << errors;
  }
}

TEST_F(Startup, AHandlerThatFailsStillEndsWithExitCode1) {
  // The handler itself throws here, and it is the text of that second exception that must reach
  // standard error.
  runtime::set_error_handler([](const runtime::Error&) { throw std::runtime_error("dialog lost"); });
  // The return type is spelled out because a body without a return statement would otherwise be
  // deduced as void.
  main_body = [](const runtime::Arguments&) -> Value { runtime::raise(runtime::Error("BASE", 1, "x", "y")); };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runtime::start({"quelvar"}), 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("dialog lost"), std::string::npos);
}

}  // namespace
