// What the key object's tests share: a store of their own, the key they work
// on, and direct access to the registry so that a test can lay out or read
// back a value's stored form byte for byte, as another program would.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "classes/reg32.h"
#include "registry_calls.h"
#include "runtime/value.h"
#include "support/registry_access.h"
#include "support/temp_registry.h"

namespace classes_test {

// HKEY_CURRENT_USER as the program passes it.
inline const runtime::Value kCurrentUser = 0x80000001u;
inline constexpr const char* kKeyPath = "SOFTWARE\\Tavrin\\Quelvar";

// Keys and values below HKEY_CURRENT_USER, laid out or read back around
// the key object.
using test_support::key_exists;
using test_support::make_key;
using test_support::read_value;
using test_support::write_value;

inline runtime::Date date(int year, int month, int day) { return runtime::Date::from_ymd(year, month, day).value(); }

class Reg32Test : public ::testing::Test {
 protected:
  void SetUp() override { clear_registry_calls(); }

  test_support::TempRegistry registry_;
};

}  // namespace classes_test
