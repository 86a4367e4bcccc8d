/*
 * Lays out and reads back registry content with direct calls below HKEY_CURRENT_USER. Each
 * registry helper gets a handle of its own and closes it before returning, so no handle is shared
 * with the object under test. The calls pass through the recording wrappers as well, so set-up
 * belongs before a test injects failures or clears the record.
 */
#include "reg32_fixture.h"

#include <vector>

namespace classes_test {
namespace {

HKEY open_key(const std::string& path) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key), ERROR_SUCCESS)
      << path;
  return key;
}

}  // namespace

void make_key(const std::string& path) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, path.c_str(), &key), ERROR_SUCCESS) << path;
  RegCloseKey(key);
}

bool key_exists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

void write_value(const std::string& path, const std::string& name, DWORD type, const std::string& bytes) {
  HKEY key = open_key(path);
  EXPECT_EQ(RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                           static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

StoredValue read_value(const std::string& path, const std::string& name) {
  HKEY key = open_key(path);
  std::vector<BYTE> buffer(4096);
  StoredValue stored;
  // Goes in as the buffer's capacity and comes out as the stored byte count. A value over 4096
  // bytes comes back as a failure status with bytes empty.
  DWORD size = static_cast<DWORD>(buffer.size());
  stored.status = RegQueryValueExA(key, name.c_str(), nullptr, &stored.type, buffer.data(), &size);
  if (stored.status == ERROR_SUCCESS) stored.bytes.assign(reinterpret_cast<const char*>(buffer.data()), size);
  else stored.type = 0;
  RegCloseKey(key);
  return stored;
}

runtime::Date date(int year, int month, int day) { return runtime::Date::from_ymd(year, month, day).value(); }

}  // namespace classes_test
