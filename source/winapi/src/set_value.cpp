// Writing one named value.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "call_arguments.h"
#include "runtime/number.h"
#include "winapi/registry.h"

using namespace winapi;

runtime::Value REGSETVALUEEX(const runtime::Arguments& arguments) {
  const runtime::Value& value = arguments.nth(4).value();
  // A text goes to Windows from its own bytes; the zero byte just past its
  // end may be counted too. An integer stands for the four bytes of its
  // 32-bit form, least significant first.
  std::string number_bytes;
  const char* data = nullptr;
  std::size_t data_size = 0;
  if (value.is_text()) {
    data = value.text().c_str();
    data_size = value.text().size() + 1;
  } else if (value.is_integer()) {
    number_bytes = runtime::int32_bytes(runtime::int32_form(value));
    data = number_bytes.data();
    data_size = number_bytes.size();
  } else {
    return {};
  }
  // Windows would read as many bytes as the count says: never let it read
  // past the data.
  std::int32_t count = read_int32(arguments.nth(5));
  if (count < 0 || static_cast<std::size_t>(count) > data_size) return status_value(ERROR_INVALID_PARAMETER);

  return status_value(RegSetValueExA(read_key(arguments.nth(1)), read_name(arguments.nth(2)), 0,
                                     read_dword(arguments.nth(3)), reinterpret_cast<const BYTE*>(data),
                                     static_cast<DWORD>(count)));
}
