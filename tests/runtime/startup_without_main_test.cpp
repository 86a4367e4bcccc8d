// A program that registers no MAIN: the start-up has nothing to run.
#include <gtest/gtest.h>

#include <string>

#include "runtime/startup.h"

namespace {

TEST(StartupWithoutMain, ReportsAndExitsWith1) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runtime::start({"quelvar"}), 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("MAIN"), std::string::npos);
}

}  // namespace
