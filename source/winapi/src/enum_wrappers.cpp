// Listing a key's sub-keys and values, one entry per call.
#include <windows.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "call_arguments.h"
#include "runtime/number.h"
#include "winapi/registry.h"

using namespace winapi;

// The buffers start zeroed, so whatever a failed call leaves unwritten
// reads as empty: a stored result is only ever made of bytes Windows set or
// the zeros the buffer held.

runtime::Value REGENUMKEY(const runtime::Arguments& arguments) {
  std::array<CHAR, 1024> name{};
  DWORD position = read_dword(arguments.nth(2));
  // Windows is told 256 characters, the zero included: names of up to 255
  // characters fit.
  LONG status = RegEnumKeyA(read_key(arguments.nth(1)), position, name.data(), 256);
  arguments.nth(3).store(text_up_to_zero(name.data(), name.size()));
  return status_value(status);
}

runtime::Value REGENUMVALUE(const runtime::Arguments& arguments) {
  std::array<CHAR, 1024> name{};
  DWORD name_count = static_cast<DWORD>(name.size());
  DWORD type = REG_NONE;
  std::array<BYTE, 1024> data{};
  DWORD data_count = static_cast<DWORD>(data.size());
  DWORD position = read_dword(arguments.nth(2));
  LONG status = RegEnumValueA(read_key(arguments.nth(1)), position, name.data(), &name_count, nullptr, &type,
                              data.data(), &data_count);
  arguments.nth(3).store(text_up_to_zero(name.data(), name.size()));

  // After ERROR_MORE_DATA the count is the size needed, beyond the buffer.
  std::size_t data_size = std::min<std::size_t>(data_count, data.size());
  const char* bytes = reinterpret_cast<const char*>(data.data());
  if (type == REG_SZ) {
    // Texts stored without a terminating zero give all their bytes.
    arguments.nth(4).store(text_up_to_zero(bytes, data_size));
  } else if (type == REG_DWORD) {
    // Fewer than four bytes: the missing high bytes count as zero.
    arguments.nth(4).store(runtime::int32_from_bytes(std::string_view(bytes, data_size)));
  }
  return status_value(status);
}
