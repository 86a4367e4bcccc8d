// Reading one named value into a buffer of 1024 bytes.
#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

#include "call_arguments.h"
#include "winapi/registry.h"

using namespace winapi;

runtime::Value REGQUERYVALUEEX(const runtime::Arguments& arguments) {
  // Windows is always handed the buffer, also for a call made only to learn
  // the size, so data over 1024 bytes gives ERROR_MORE_DATA either way.
  std::array<BYTE, 1024> data{};
  DWORD type = REG_SZ;
  DWORD size = static_cast<DWORD>(data.size());
  LONG status = RegQueryValueExA(read_key(arguments.nth(1)), read_name(arguments.nth(2)), nullptr, &type,
                                 data.data(), &size);
  // Stored in the order 4, 3, 5: one variable passed in two places ends up
  // with the later store.
  if (status == ERROR_SUCCESS) {
    const char* bytes = reinterpret_cast<const char*>(data.data());
    arguments.nth(4).store(std::string(bytes, std::min<std::size_t>(size, data.size())));
  }
  arguments.nth(3).store(static_cast<std::int32_t>(type));
  arguments.nth(5).store(static_cast<std::int32_t>(size));
  return status_value(status);
}
