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
#include "support/temp_registry.h"

namespace classes_test {

// HKEY_CURRENT_USER as the program passes it.
inline const runtime::Value kCurrentUser = 0x80000001u;
inline constexpr const char* kKeyPath = "SOFTWARE\\Tavrin\\Quelvar";

// A value as the registry holds it.
struct StoredValue {
  LONG status = 0;
  DWORD type = 0;
  std::string bytes;
  friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

// Creates the key (and the keys above it) when it is missing.
void make_key(const std::string& path);
bool key_exists(const std::string& path);

// Writes or reads one value below HKEY_CURRENT_USER\path, bypassing the
// key object; names are plain texts, the empty text naming the default value.
void write_value(const std::string& path, const std::string& name, DWORD type, const std::string& bytes);
StoredValue read_value(const std::string& path, const std::string& name);

runtime::Date date(int year, int month, int day);

class Reg32Test : public ::testing::Test {
 protected:
  void SetUp() override { clear_registry_calls(); }

  test_support::TempRegistry registry_;
};

}  // namespace classes_test
