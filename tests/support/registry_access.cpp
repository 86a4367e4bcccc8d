#include "support/registry_access.h"

#include <gtest/gtest.h>

namespace test_support {

LONG set(HKEY key, const char* name, const std::string& data, DWORD type) {
  return RegSetValueExA(key, name, 0, type, bytes(data), static_cast<DWORD>(data.size()));
}

Read get(HKEY key, const char* name, DWORD capacity) {
  Read read;
  std::string buffer(capacity, '\x7F');
  read.size = capacity;
  read.status = RegQueryValueExA(key, name, nullptr, &read.type, reinterpret_cast<BYTE*>(buffer.data()), &read.size);
  if (read.status == ERROR_SUCCESS) read.data = buffer.substr(0, read.size);
  return read;
}

HKEY create(const char* path) {
  HKEY key = nullptr;
  return RegCreateKeyA(HKEY_CURRENT_USER, path, &key) == ERROR_SUCCESS ? key : nullptr;
}

LONG open(HKEY parent, const char* path, REGSAM access, HKEY* key) {
  return RegOpenKeyExA(parent, path, 0, access, key);
}

LONG open_status(HKEY parent, const char* path, REGSAM access) {
  HKEY key = nullptr;
  LONG status = RegOpenKeyExA(parent, path, 0, access, &key);
  if (status == ERROR_SUCCESS) RegCloseKey(key);
  return status;
}

HKEY through_32_bits(HKEY key) {
  auto number = static_cast<LONG>(reinterpret_cast<ULONG_PTR>(key));
  return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(number)));
}

void make_key(const std::string& path) {
  HKEY key = create(path.c_str());
  EXPECT_NE(key, nullptr) << "cannot create " << path;
  if (key != nullptr) RegCloseKey(key);
}

bool key_exists(const std::string& path) {
  return open_status(HKEY_CURRENT_USER, path.c_str(), KEY_QUERY_VALUE) == ERROR_SUCCESS;
}

HKEY open_key(const std::string& path, REGSAM access) {
  make_key(path);
  HKEY key = nullptr;
  EXPECT_EQ(open(HKEY_CURRENT_USER, path.c_str(), access, &key), ERROR_SUCCESS) << path;
  return key;
}

void write_value(const std::string& path, const std::string& name, DWORD type, const std::string& data) {
  HKEY key = nullptr;
  ASSERT_EQ(open(HKEY_CURRENT_USER, path.c_str(), KEY_SET_VALUE, &key), ERROR_SUCCESS) << path;
  EXPECT_EQ(set(key, name.c_str(), data, type), ERROR_SUCCESS) << path << " " << name;
  RegCloseKey(key);
}

Read read_value(const std::string& path, const std::string& name) {
  HKEY key = nullptr;
  EXPECT_EQ(open(HKEY_CURRENT_USER, path.c_str(), KEY_QUERY_VALUE, &key), ERROR_SUCCESS) << path;
  Read read = get(key, name.c_str());
  RegCloseKey(key);
  return read;
}

void PrintTo(const NamedValue& value, std::ostream* out) {
  *out << "{" << testing::PrintToString(value.name) << ", type " << value.type << ", "
       << testing::PrintToString(value.data) << "}";
}

std::optional<std::vector<NamedValue>> list_values(const std::string& path) {
  HKEY key = nullptr;
  if (open(HKEY_CURRENT_USER, path.c_str(), KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  std::vector<NamedValue> values;
  for (DWORD index = 0;; ++index) {
    char name[256];
    DWORD name_size = sizeof name;
    DWORD type = 0;
    std::string data(4096, '\0');
    DWORD data_size = static_cast<DWORD>(data.size());
    const LONG status = RegEnumValueA(key, index, name, &name_size, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.data()), &data_size);
    if (status == ERROR_NO_MORE_ITEMS) break;
    EXPECT_EQ(status, ERROR_SUCCESS) << path << " value " << index;
    if (status != ERROR_SUCCESS) break;
    data.resize(data_size);
    values.push_back({std::string(name, name_size), type, data});
  }
  RegCloseKey(key);
  return values;
}

}  // namespace test_support
