// Direct registry calls for tests: laying out keys and values, and reading
// them back, as another program would, without the code under test. Each
// helper makes one registry call, or the few that set a scene, and closes
// every handle it opened.
#pragma once

#include <windows.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace test_support {

inline const BYTE* bytes(const std::string& text) { return reinterpret_cast<const BYTE*>(text.data()); }

// RegSetValueExA of the data's bytes, no terminating zero added.
LONG set(HKEY key, const char* name, const std::string& data, DWORD type = REG_SZ);

struct Read {
  LONG status = -1;
  DWORD type = 0xFFFF;
  DWORD size = 0;
  std::string data;  // the bytes the call wrote, when it succeeded
};

// RegQueryValueExA into a buffer of `capacity` bytes.
Read get(HKEY key, const char* name, DWORD capacity = 4096);

// Creates (or opens) a key below HKEY_CURRENT_USER; nullptr on failure.
HKEY create(const char* path);

LONG open(HKEY parent, const char* path, REGSAM access, HKEY* key);

// RegOpenKeyExA's status alone, closing what it opened.
LONG open_status(HKEY parent, const char* path, REGSAM access);

// The handle value a key's handle travels as through a signed 32-bit number.
HKEY through_32_bits(HKEY key);

// Keys and values by their path below HKEY_CURRENT_USER. The empty path
// names HKEY_CURRENT_USER itself and the empty name a key's default value.
// A step that should succeed and does not fails the test.

// Creates the key, and any missing key above it.
void make_key(const std::string& path);
bool key_exists(const std::string& path);

// Creates the key when it is missing and opens it with `access`; the
// caller closes the handle.
HKEY open_key(const std::string& path, REGSAM access);

void write_value(const std::string& path, const std::string& name, DWORD type, const std::string& data);
Read read_value(const std::string& path, const std::string& name);

// One value of a key as RegEnumValueA gives it.
struct NamedValue {
  std::string name;
  DWORD type;
  std::string data;
  friend bool operator==(const NamedValue&, const NamedValue&) = default;
};
void PrintTo(const NamedValue& value, std::ostream* out);

// Every value of the key in the order RegEnumValueA walks them; nullopt
// when the key cannot be opened for reading.
std::optional<std::vector<NamedValue>> list_values(const std::string& path);

}  // namespace test_support
