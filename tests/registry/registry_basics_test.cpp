/*
 * Walks one key handle through creating, writing, reading back under another letter case, a
 * scheduled write failure and closing, with a second close that must be refused.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <winreg_test.h>

#include <string>

#include "support/temp_registry.h"

namespace {

TEST(RegistryBasics, WritesReadsAndSeesTheSeam) {
  test_support::TempRegistry temp;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Test", &key), ERROR_SUCCESS);
  const std::string data = "00.00";
  ASSERT_EQ(RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
  char buffer[16] = {};
  DWORD type = 0;
  DWORD size = sizeof buffer;
  ASSERT_EQ(RegQueryValueExA(key, "NAME", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD{REG_SZ});
  EXPECT_EQ(std::string(buffer, size), data);
  // Counting starts here, so the earlier write of Name is left out: A is write 1 and succeeds, B
  // is write 2 and fails, and the read after it shows that nothing was stored.
  winreg_test_fail_call("RegSetValueExA", 2, ERROR_DISK_FULL);
  EXPECT_EQ(RegSetValueExA(key, "A", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, "B", 0, REG_SZ, nullptr, 0), ERROR_DISK_FULL);
  EXPECT_EQ(RegQueryValueExA(key, "B", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

}  // namespace
