// The open and query functions that take neither an access mask nor a value
// name, and the operation that does nothing.
#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

#include "call_arguments.h"
#include "winapi/registry.h"

using namespace winapi;

runtime::Value REGOPENKEY(const runtime::Arguments& arguments) {
  HKEY handle = nullptr;
  LONG status = RegOpenKeyA(read_key(arguments.nth(1)), read_name(arguments.nth(2)), &handle);
  arguments.nth(3).store(opened_handle_value(status, handle));
  return status_value(status);
}

runtime::Value REGQUERYVALUE(const runtime::Arguments& arguments) {
  std::array<CHAR, 1024> data{};
  LONG size = static_cast<LONG>(data.size());
  LONG status = RegQueryValueA(read_key(arguments.nth(1)), read_name(arguments.nth(2)), data.data(), &size);
  // The count includes a terminating zero when Windows counts one; the
  // bytes are kept as they are. After a failure the buffer holds nothing a
  // caller could use, so nothing is stored.
  if (status == ERROR_SUCCESS) {
    std::size_t length = std::min(static_cast<std::size_t>(std::max<LONG>(size, 0)), data.size());
    arguments.nth(3).store(std::string(data.data(), length));
  }
  return status_value(status);
}

runtime::Value REGNOOP(const runtime::Arguments&) {
  return {};
}
