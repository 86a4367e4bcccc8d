// A fresh registry store per test, plus the shared direct registry calls for
// setting up and checking keys and values without going through the layer
// under test, taking and giving handles as the layer's numbers.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "runtime/arguments.h"
#include "runtime/value.h"
#include "support/registry_access.h"
#include "support/temp_registry.h"
#include "winapi/registry.h"
#include "winreg_test.h"

namespace winapi_test {

using runtime::omitted;
using runtime::ref;
using runtime::Value;
using namespace std::string_literals;

// HKEY_CURRENT_USER (0x80000001) as the unsigned number and as the signed
// 32-bit number that the layer hands back.
inline const Value kCurrentUser = std::int64_t{2147483649};
inline const Value kCurrentUserSigned = std::int64_t{-2147483647};

constexpr std::int64_t kAllAccess = 0x3F;
constexpr std::int64_t kReadOnly = 0x19;

// A handle number as Windows takes it: its low 32 bits, sign-extended.
inline HKEY as_hkey(const Value& handle) {
  return reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(handle.integer())));
}

inline Value as_number(HKEY key) {
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(key));
}

// A value as Windows keeps it.
struct Stored {
  DWORD type;
  std::string bytes;
  friend bool operator==(const Stored&, const Stored&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Stored& stored) {
  return out << "type " << stored.type << ", " << Value(stored.bytes);
}

using test_support::key_exists;

class LayerTest : public ::testing::Test {
 protected:
  // Creates the key under HKEY_CURRENT_USER when missing and opens it with
  // `mask`; the handle as the layer would hand it back.
  static Value open_key(const std::string& path, std::int64_t mask = kAllAccess) {
    return as_number(test_support::open_key(path, static_cast<REGSAM>(mask)));
  }

  static void put(const Value& key, const char* name, DWORD type, const std::string& bytes) {
    ASSERT_EQ(test_support::set(as_hkey(key), name, bytes, type), ERROR_SUCCESS);
  }

  // The value, or nothing when the key holds none of that name.
  static std::optional<Stored> get(const Value& key, const char* name) {
    const test_support::Read read = test_support::get(as_hkey(key), name);
    if (read.status != ERROR_SUCCESS) return std::nullopt;
    return Stored{read.type, read.data};
  }

  test_support::TempRegistry registry_;
};

}  // namespace winapi_test
